// Stand-in of the undo history until the undo and redo records land: no record is kept.
#include "editor/rich_edit.h"

namespace quibo {

class UndoHistory {};

void RichEdit::HistoryDeleter::operator()(UndoHistory* h) const { delete h; }

std::unique_ptr<UndoHistory, RichEdit::HistoryDeleter> RichEdit::MakeHistory() {
  return std::unique_ptr<UndoHistory, HistoryDeleter>(new UndoHistory);
}

void RichEdit::NextUndo() {}
void RichEdit::Undo() {}
void RichEdit::Redo() {}
int RichEdit::GetUndoCount() const { return 0; }
int RichEdit::GetRedoCount() const { return 0; }
void RichEdit::ClearHistory() {}

} // namespace quibo
