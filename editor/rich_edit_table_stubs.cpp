// Stand-ins of the table commands the tool-bar builders offer; the table work replaces
// this file.
#include "editor/rich_edit.h"

namespace quibo {

void RichEdit::InsertTable() {}
void RichEdit::TableProperties() {}
void RichEdit::RemoveTableRow() {}
void RichEdit::InsertTableColumn() {}
void RichEdit::RemoveTableColumn() {}
void RichEdit::JoinCell() {}
void RichEdit::SplitCell() {}
void RichEdit::CellProperties() {}

} // namespace quibo
