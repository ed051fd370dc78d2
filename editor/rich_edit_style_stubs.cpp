// Stand-in of the style manager until the style commands replace this file.
#include "editor/rich_edit.h"

namespace quibo {

void RichEdit::ManageStyles() {}

} // namespace quibo
