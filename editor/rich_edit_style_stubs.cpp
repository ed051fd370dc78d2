// Stand-ins of the style dialogs until the style commands replace this file.
#include "editor/rich_edit.h"

namespace quibo {

void RichEdit::StoreStyle() {}
void RichEdit::ManageStyles() {}

} // namespace quibo
