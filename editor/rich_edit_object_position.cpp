// The "Object position" command: the selected object's size and descent in a dialog.
#include "editor/rich_edit.h"

namespace quibo {

void RichEdit::EditObjectPosition() {}

} // namespace quibo
