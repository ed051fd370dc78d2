// Stand-in of the image insertion command until the tool-bar work replaces this file.
#include "editor/rich_edit.h"

namespace quibo {

void RichEdit::InsertImage() {}

} // namespace quibo
