// Stand-ins of the clipboard commands until the clipboard work replaces this file.
#include "editor/rich_edit.h"

namespace quibo {

void RichEdit::Copy() {}
void RichEdit::Paste() {}

} // namespace quibo
