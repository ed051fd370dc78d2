// Stand-in of "To single paragraph" (the text of a selection as one paragraph); the work
// on applying formats replaces this file.
#include "editor/rich_edit.h"

namespace quibo {

void RichEdit::ToPara() {}

} // namespace quibo
