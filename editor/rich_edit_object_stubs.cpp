// Stand-in of the new-object command until the tool-bar controls work replaces this file.
#include "editor/rich_edit.h"

namespace quibo {

void RichEdit::InsertNewObject(int) {}

} // namespace quibo
