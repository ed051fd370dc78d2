// The four table dialogs: inserting a table, the table's properties, splitting a cell and
// the cell properties. Each lays its controls out in layout units (zoomed by the GUI font
// zoom) under their layout ids, with OK and Cancel in the platform's order; the commands
// that run them are RichEdit's (table_commands.cpp, table_cell_commands.cpp).
#pragma once

#include "editor/formatting/unit_edit.h"
#include "platform/gui/widgets/color_pusher.h"
#include "platform/gui/widgets/static_ctrls.h"
#include "platform/gui/widgets/switch_ctrl.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"
#include "richtext/model/table.h"

namespace quibo {

// The exit code of "Remove table".
constexpr int kRemoveTableCode = 7;

// The most columns, rows of a split, and cells of a split the dialogs accept.
constexpr int kMaxTableDialogCount = 20;

template <class Base>
class WithCreateTableLayout : public Base {
 public:
  static constexpr Size kSize = Size(164, 88);
  WithCreateTableLayout();

  Option header;
  Label dv___1;
  EditInt columns;
  Button ok;
  Button cancel;
};

template <class Base>
class WithTablePropertiesLayout : public Base {
 public:
  static constexpr Size kSize = Size(340, 244);
  WithTablePropertiesLayout();

  Label dv___0;
  UnitEdit before;
  Label dv___2;
  UnitEdit after;
  Label dv___4;
  UnitEdit lm;
  Label dv___6;
  UnitEdit rm;
  Label dv___8;
  UnitEdit frame;
  Label dv___10;
  ColorPusher framecolor;
  Label dv___12;
  UnitEdit grid;
  Label dv___14;
  ColorPusher gridcolor;
  Label dv___16;
  EditInt header;
  Option equalize;
  EditString ratios;
  Option keep;
  Option newpage;
  Option newhdrftr;
  Button hdrftr;
  Button destroy;
  Button ok;
  Button cancel;
};

// The table properties dialog with the page header and footer being edited.
class RichEditTableProperties : public WithTablePropertiesLayout<TopWindow> {
 public:
  RichEditTableProperties();

  // Shows a table's format; the lengths in `unit`. The ratio field shows equal columns.
  void Load(const RichTable::Format& fmt, int unit);
  // Reads the controls back into fmt: an empty length or count keeps the value there;
  // the header and footer are the edited ones when "New header / footer" is checked.
  void Store(RichTable::Format& fmt) const;
  // The header and footer controls: off for a table inside a cell or a header.
  void EnableHeaderFooter(bool allowed);

  // "New header / footer" changed: the "..." button follows it; checked, the header and
  // footer are edited at once.
  void OnNewHeaderFooter();
  void OnHeaderFooterButton();

  String header_qtf;
  String footer_qtf;
  int unit = UNIT_DOTS;
};

template <class Base>
class WithSplitCellLayout : public Base {
 public:
  static constexpr Size kSize = Size(148, 92);
  WithSplitCellLayout();

  Label dv___0;
  EditInt cx;
  Label dv___2;
  EditInt cy;
  Button ok;
  Button cancel;
};

template <class Base>
class WithCellPropertiesLayout : public Base {
 public:
  static constexpr Size kSize = Size(300, 284);
  WithCellPropertiesLayout();

  LabelBox dv___0;
  Label dv___1;
  UnitEdit leftb;
  Label dv___3;
  UnitEdit rightb;
  Label dv___5;
  UnitEdit topb;
  Label dv___7;
  UnitEdit bottomb;
  LabelBox dv___9;
  Label dv___10;
  UnitEdit leftm;
  Label dv___12;
  UnitEdit rightm;
  Label dv___14;
  UnitEdit topm;
  Label dv___16;
  UnitEdit bottomm;
  LabelBox dv___18;
  Switch align;
  Label dv___24;
  UnitEdit minheight;
  Label dv___20;
  ColorPusher border;
  Label dv___22;
  ColorPusher color;
  Option round;
  Option keep;
  Button ok;
  Button cancel;
};

// The cell properties dialog.
class CellPropertiesDialog : public WithCellPropertiesLayout<TopWindow> {
 public:
  // Shows a cell format (Null lengths empty, the void colour as "(no change)"); over
  // several cells the two options start undetermined.
  void Load(const RichCell::Format& fmt, int unit, bool several);
  // The format to apply: empty fields give Null, "(no change)" the void colour.
  RichCell::Format Store() const;
  // Whether the option is to be applied (not left undetermined).
  bool IsKeepSet() const;
  bool IsRoundSet() const;
};

extern template class WithCreateTableLayout<TopWindow>;
extern template class WithTablePropertiesLayout<TopWindow>;
extern template class WithSplitCellLayout<TopWindow>;
extern template class WithCellPropertiesLayout<TopWindow>;

} // namespace quibo
