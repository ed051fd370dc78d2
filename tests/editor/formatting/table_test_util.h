// Helpers of the table command tests: a table's shape as text, dialogs answered by script,
// and the check that one Undo gives back the start and Redo the result.
#pragma once

#include "editor/rich_edit.h"
#include "formats/qtf_writer.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/top_window.h"
#include "tests/editor/editor_harness.h"
#include "tests/editor/table_shape.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quibo::test {

// The cursor's cell as "row,column".
inline std::string CursorCell(const RichEdit& e) { return CursorCell(e.Core()); }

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
inline void ExpectOneUndoStep(RichEdit& e, const std::string& start) { ExpectOneUndoStep(e.Core(), start); }

} // namespace quibo::test
