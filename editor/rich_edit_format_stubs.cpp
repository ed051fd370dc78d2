// Stand-in of the language dialog, bound to the language list, until the formatting work
// replaces this file.
#include "editor/rich_edit.h"

namespace quibo {

void RichEdit::LanguageDialog() {}

} // namespace quibo
