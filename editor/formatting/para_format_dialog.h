// The "Paragraph format" dialog: the paragraph panel with OK and Cancel. The editor's
// command builds a new one per run.
#pragma once

#include "editor/formatting/para_formatting.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"

namespace quibo {

class ParaFormatDlg : public TopWindow {
 public:
  // Layout units.
  static constexpr Size kSize = Size(488, 416);

  ParaFormatDlg();

  ParaFormatting para;
  Button ok;
  Button cancel;
};

} // namespace quibo
