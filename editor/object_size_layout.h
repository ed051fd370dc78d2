// The object size window: width and height in length units and in percent, the descent,
// keep-ratio, OK and Cancel. The editor's "Object position" command fills and runs it.
#pragma once

#include "editor/formatting/unit_edit.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"

namespace quibo {

struct ObjectSizeLayout {
  // The window's size in layout units (zoomed by the GUI font zoom).
  static constexpr Size kSize = Size(290, 102);

  Label dv___0;
  UnitEdit width;
  Label dv___2;
  UnitEdit height;
  Label dv___4;
  EditDouble widthp;
  Label dv___6;
  EditDouble heightp;
  Label dv___8;
  UnitEdit ydelta;
  Option keepratio;
  Button ok;
  Button cancel;

  // Labels, positions and layout ids, into parent.
  static void InitLayout(Ctrl& parent, ObjectSizeLayout& layout);
};

template <class Base>
struct WithObjectSizeLayout : Base, ObjectSizeLayout {};

} // namespace quibo
