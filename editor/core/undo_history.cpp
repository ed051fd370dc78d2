#include "editor/core/undo_history.h"

namespace quibo {

namespace {

// Reverses the newest action of from on text, moving each record's reverse to `to`.
// Answers the cursor of the last record applied (the oldest of the action), or -1.
template <class From, class To>
int ReverseNewestAction(From& from, To& to, RichText& text, int cursor) {
  if (from.empty())
    return -1;
  const int serial = from.back()->serial;
  int restore = -1;
  while (!from.empty() && from.back()->serial == serial) {
    std::unique_ptr<UndoRec> rec = std::move(from.back());
    from.pop_back();
    // The reverse is made from the text as it is before Apply.
    std::unique_ptr<UndoRec> reverse = rec->GetRedo(text);
    reverse->serial = serial;
    reverse->cursor = cursor;
    reverse->state = rec->state;
    to.push_back(std::move(reverse));
    rec->Apply(text);
    restore = rec->cursor;
  }
  return restore;
}

} // namespace

void UndoHistory::Clear() {
  undo.clear();
  redo.clear();
  serial = 0;
  incserial = false;
  state = 0;
  base = next_state++;
}

void UndoHistory::NextAction() {
  if (incserial)
    serial++;
  incserial = false;
}

void UndoHistory::Trim() {
  // Whole actions only: dropping records one by one could leave an action without its
  // first records, and undoing that half would damage the text.
  while (int(undo.size()) > steps && undo.front()->serial != serial) {
    const int oldest = undo.front()->serial;
    while (!undo.empty() && undo.front()->serial == oldest) {
      base = undo.front()->state;
      undo.pop_front();
    }
  }
}

void UndoHistory::Add(std::unique_ptr<UndoRec> rec, int cursor) {
  redo.clear();
  // An action records one state; after an undo or redo even the same serial is a new state.
  if (!incserial || !state)
    state = next_state++;
  incserial = true;
  Trim();
  rec->cursor = cursor;
  rec->serial = serial;
  rec->state = state;
  undo.push_back(std::move(rec));
}

int UndoHistory::Undo(RichText& text, int cursor) {
  state = 0;
  return ReverseNewestAction(undo, redo, text, cursor);
}

int UndoHistory::Redo(RichText& text, int cursor) {
  state = 0;
  return ReverseNewestAction(redo, undo, text, cursor);
}

} // namespace quibo
