// "Set style": the dialog of "Store as style", which redefines a style with the format of
// the cursor's paragraph or makes a new style of it.
#pragma once

#include "platform/gui/widgets/array_ctrl.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"

namespace quibo {

class SetStyleDlg : public TopWindow {
 public:
  // Layout units.
  static constexpr Size kSize = Size(216, 280);
  // The result of "New".
  static constexpr int kNewStyle = 6;

  SetStyleDlg();

  // The document's styles by name: a hidden key (the style's id) and the name column.
  ArrayCtrl style;
  Button newstyle;
  Button ok;
  Button cancel;
};

// The characters a new style's name may hold (codes 32 to 127); 0 refuses one.
int StyleNameFilter(int c);

} // namespace quibo
