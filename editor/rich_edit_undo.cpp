// The control's side of undo: the history is the core's; the modification flag of the
// control and the owner's bar follow it.
#include "editor/rich_edit.h"

namespace quibo {

void RichEdit::ClearModify() {
  core.ClearModify();
  // The owner's bar enables Save by the flag.
  RefreshBar();
}

void RichEdit::CoreModified(bool on) {
  if (on)
    Ctrl::SetModify();
  else
    Ctrl::ClearModify();
}

} // namespace quibo
