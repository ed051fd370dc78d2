// The "Language" dialog and its language selector: a list of language and country
// pairs whose value is a packed language code (platform/core/language.h).
#pragma once

#include "platform/gui/top_window.h"
#include "platform/gui/widgets.h"

#include <span>

namespace quibo {

// Stands in for the platform's language selector until it lands: one list of the
// common language-country pairs; a code outside the table is still kept and shown.
class LanguageSelector : public DropList {
 public:
  LanguageSelector();
  void SetData(const Value& v) override;
};

// The codes the selector offers, in its order.
std::span<const int> SelectableLanguages();

class RichLanguageDlg : public TopWindow {
 public:
  // Layout units.
  static constexpr Size kSize = Size(148, 68);

  RichLanguageDlg();

  LanguageSelector lang;
  Button ok;
  Button cancel;
};

} // namespace quibo
