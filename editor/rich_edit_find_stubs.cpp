// Stand-in of finding and replacing until the find work lands: the buttons do nothing.
#include "editor/rich_edit.h"

namespace quibo {

void RichEdit::Find() {}
void RichEdit::Replace() {}

} // namespace quibo
