// Stand-in of the paragraph format dialog the tool bar opens; the formatting work replaces
// this file.
#include "editor/rich_edit.h"

namespace quibo {

void RichEdit::OpenParaFormatDialog() {}

} // namespace quibo
