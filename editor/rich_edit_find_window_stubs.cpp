// Stand-in of opening the find window from the tool bar; the find work replaces this file.
#include "editor/rich_edit.h"

namespace quibo {

void RichEdit::OpenFindReplace() {}

} // namespace quibo
