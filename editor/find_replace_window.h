// The editor's "Find / Replace" window: the text to find and its replacement, each with
// the list of texts used before, the whole-word and ignore-case options, and the Replace,
// Find and Cancel buttons. The editor owns one, lays it out when it is constructed and
// stores its fields with its settings; finding and replacing are the editor's.
#pragma once

#include "platform/gui/widgets/drop_choice.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"

namespace quibo {

class FindReplaceWindow : public TopWindow {
 public:
  // Layout units (zoomed by the GUI font zoom).
  static constexpr Size kSize = Size(264, 128);

  FindReplaceWindow();

  Label find_label;
  WithDropChoice<EditField> find;
  Label replace_label;
  WithDropChoice<EditField> replace;
  Option wholeword;
  Option ignorecase;
  Button amend;
  // Replaces every match in the document, no selection needed.
  Button all;
  Button ok;
  Button cancel;
};

} // namespace quibo
