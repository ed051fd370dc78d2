// The undo history of one document: the ring of undo records (oldest first), the redo
// list (newest last) and the serial that groups the records of one user action.
//
// A user action starts with NextAction and may add several records; Undo and Redo
// reverse a whole action. The ring keeps at most `steps` records before a new one is
// added (so steps + 1 after it), and trims by whole actions, oldest first: an action
// is never left without its first records, and the action being recorded is never
// trimmed. No GUI here: EditCore wraps it with the cursor and the selection.
#pragma once

#include "editor/core/undo_records.h"

#include <deque>
#include <memory>
#include <vector>

namespace quibo {

class UndoHistory {
 public:
  static constexpr int kDefaultSteps = 500;

  // Records kept in the ring before a new one is added.
  int steps = kDefaultSteps;

  // Drops every record and restarts the serials.
  void Clear();

  // Starts a new action: the serial moves on when the current action recorded anything.
  void NextAction();

  // Adds the record to the current action with the cursor to restore; the redo list is
  // emptied and the oldest whole actions beyond the limit are dropped first.
  void Add(std::unique_ptr<UndoRec> rec, int cursor);

  // Undoes the newest action on text, filling the redo list (each redo record takes the
  // cursor given). Answers the cursor of the oldest record undone, or -1 when there was
  // nothing to undo.
  int Undo(RichText& text, int cursor);
  // Redoes the newest undone action likewise, appending to the ring without trimming and
  // keeping the rest of the redo list. -1 when there was nothing to redo.
  int Redo(RichText& text, int cursor);

  int GetUndoCount() const { return int(undo.size()); }
  int GetRedoCount() const { return int(redo.size()); }
  bool CanUndo() const { return !undo.empty(); }
  bool CanRedo() const { return !redo.empty(); }

  // The newest record, so that typing can grow its insertion record; null when empty.
  UndoRec* GetNewest() const { return undo.empty() ? nullptr : undo.back().get(); }

  // The document as it is now is the saved one. Undo and redo may come back to it; an edit
  // after undoing past it, or trimming past it, makes it unreachable until the next mark.
  void MarkSaved() { saved = CurrentState(); }
  bool IsAtSaved() const { return saved == CurrentState(); }

  int GetSerial() const { return serial; }
  // Whether the current action has recorded anything yet.
  bool IsActionStarted() const { return incserial; }

 private:
  void Trim();
  int64 CurrentState() const { return undo.empty() ? base : undo.back()->state; }

  std::deque<std::unique_ptr<UndoRec>> undo;
  std::vector<std::unique_ptr<UndoRec>> redo;
  int serial = 0;
  bool incserial = false;
  // States are numbered across Clear, so that a mark from before it never matches after.
  int64 next_state = 1;
  int64 state = 0; // of the action being recorded; 0 after undo or redo: a new one follows
  int64 base = 0;  // the state under the oldest record of the ring
  int64 saved = 0;
};

} // namespace quibo
