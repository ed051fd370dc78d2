// Stand-ins for the style commands the editor's bars and dialogs offer; the styles work
// replaces this file.
#include "editor/rich_edit.h"

namespace quibo {

void RichEdit::StyleKeys() {}

} // namespace quibo
