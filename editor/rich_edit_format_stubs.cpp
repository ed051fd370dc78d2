// Stand-ins of formatting commands bound to the tool-bar controls until the formatting
// work replaces this file: the label field's editor and the language dialog.
#include "editor/rich_edit.h"

namespace quibo {

void RichEdit::EditLabel() {}
void RichEdit::LanguageDialog() {}

} // namespace quibo
