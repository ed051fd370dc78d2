// The "Language" dialog: the platform's language selector, whose value is a packed
// language code (platform/core/language.h).
#pragma once

#include "platform/gui/widgets/lng_ctrl.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"

namespace quibo {

class RichLanguageDlg : public TopWindow {
 public:
  // Layout units.
  static constexpr Size kSize = Size(148, 68);

  RichLanguageDlg();

  LNGCtrl lang;
  Button ok;
  Button cancel;
};

} // namespace quibo
