// The editor's "Find / Replace" window: the text to find and its replacement, each with
// the list of texts used before, the whole-word and ignore-case options, and the Replace,
// Find and Cancel buttons. The editor owns one, lays it out when it is constructed and
// stores its fields with its settings; finding and replacing are the editor's.
#pragma once

#include "platform/gui/top_window.h"
#include "platform/gui/widgets.h"

#include <vector>

namespace quibo {

// An edit field with the texts entered before (stand-in until the platform's edit field
// with a drop-down history is there).
class HistoryField : public EditField {
 public:
  // Puts the current text at the top of the history (once; empty texts are not kept).
  void AddHistory();
  std::vector<String> history;
  static constexpr int kMaxHistory = 20;
};

class FindReplaceWindow : public TopWindow {
 public:
  // Layout units (zoomed by the GUI font zoom).
  static constexpr Size kSize = Size(264, 128);

  FindReplaceWindow();

  Label find_label;
  HistoryField find;
  Label replace_label;
  HistoryField replace;
  Option wholeword;
  Option ignorecase;
  Button amend;
  Button ok;
  Button cancel;
};

} // namespace quibo
