// Helpers of the table command tests: a table's shape as text, dialogs answered by script,
// and the check that one Undo gives back the start and Redo the result.
#pragma once

#include "editor/rich_edit.h"
#include "formats/qtf_writer.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/top_window.h"
#include "tests/editor/editor_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quibo::test {

// A cell's text, paragraphs joined by '|' ("_" when empty).
inline std::string CellText(const RichTxt& t) {
  std::string out;
  for (char32_t c : t.GetPlainText(false))
    out += c == '\n' ? '|' : c < 128 ? char(c) : '#';
  return out.empty() ? "_" : out;
}

// Table n row by row (" / " between rows): each starting cell's text with ":vN" and ":hN"
// for the further rows and columns it covers, "~" for a covered slot.
inline std::string Shape(const RichText& text, int n = 1) {
  if (!text.IsTableNumber(n))
    return "(no table)";
  const RichTable& t = text.GetTable(n);
  std::string out;
  for (int r = 0; r < t.GetRows(); r++) {
    if (r)
      out += " / ";
    for (int c = 0; c < t.GetColumns(); c++) {
      if (c)
        out += ' ';
      if (!t.IsStartingCell(r, c)) {
        out += '~';
        continue;
      }
      const RichCell& cell = t.GetCell(r, c);
      out += CellText(cell.text);
      if (cell.vspan > 0)
        out += ":v" + std::to_string(cell.vspan);
      if (cell.hspan > 0)
        out += ":h" + std::to_string(cell.hspan);
    }
  }
  return out;
}

// The cursor's cell as "row,column".
inline std::string CursorCell(const RichEdit& e) {
  if (!e.cursorpos.table)
    return "(not in a table)";
  return std::to_string(e.cursorpos.cell_row) + "," + std::to_string(e.cursorpos.cell_col);
}

// The control of a dialog with that layout id, as T.
template <class T>
T& DialogCtrl(TopWindow& dlg, const char* id) {
  T* c = dynamic_cast<T*>(dlg.FindById(id));
  if (!c) {
    ADD_FAILURE() << "no control " << id;
    std::abort();
  }
  return *c;
}

using DialogStep = std::function<int(TopWindow& dlg)>;

// Answers the modal runs in turn with the steps while it lives; a run beyond them fails
// the test and cancels. When the last step's OK was refused and the dialog asks again,
// the script gives up (Cancel).
class DialogScript {
 public:
  explicit DialogScript(std::vector<DialogStep> steps) : steps_(std::move(steps)) {
    SetModalHook([this](TopWindow& dlg) {
      if (runs_ >= int(steps_.size())) {
        if (&dlg != last_)
          ADD_FAILURE() << "unexpected dialog " << dlg.GetTitle();
        return IDCANCEL;
      }
      titles_.push_back(dlg.GetTitle());
      last_ = &dlg;
      return steps_[runs_++](dlg);
    });
  }
  ~DialogScript() { SetModalHook(nullptr); }
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;
  int Runs() const { return runs_; }
  const std::vector<String>& Titles() const { return titles_; }

 private:
  std::vector<DialogStep> steps_;
  std::vector<String> titles_;
  TopWindow* last_ = nullptr;
  int runs_ = 0;
};

// One Undo gives back `start` (and the history as it was), Redo gives back the result.
inline void ExpectOneUndoStep(RichEdit& e, const std::string& start) {
  const std::string result = Qtf(e);
  const int records = e.GetUndoCount();
  EXPECT_GT(records, 0);
  e.Undo();
  EXPECT_EQ(Qtf(e), start) << "after undo";
  EXPECT_EQ(e.GetUndoCount(), 0) << "one undo step";
  e.Redo();
  EXPECT_EQ(Qtf(e), result) << "after redo";
  EXPECT_EQ(e.GetUndoCount(), records);
}

} // namespace quibo::test
