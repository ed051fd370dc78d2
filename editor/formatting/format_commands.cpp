// The formatting commands of the tool-bar controls: each reads its control (or asks the
// label's dialog) and has the core apply that one property as one undo step.
#include "editor/font_heights.h"
#include "editor/rich_edit.h"

namespace quibo {

void RichEdit::SetFace() {
  const Value v = tools_.GetChosenFace();
  if (IsNull(v))
    return;
  core.SetFaceIndex(v.To<int>());
  SetFocus();
}

void RichEdit::SetHeight() {
  const double points = tools_.GetChosenHeight();
  if (IsNull(points) || points <= 0)
    return;
  core.SetHeightDots(PointsToDots(points));
  // Back to the text after Enter; a height applied because the user left the box for
  // another control leaves the focus there.
  if (tools_.HeightHasFocus() || !GetFocusCtrl())
    SetFocus();
}

void RichEdit::SetInk() {
  core.SetInkColor(tools_.GetChosenInk());
  SetFocus();
}

void RichEdit::SetPaper() {
  core.SetPaperColor(tools_.GetChosenPaper());
  SetFocus();
}

void RichEdit::SetLanguage() {
  const Value v = tools_.GetChosenLanguage();
  if (IsNull(v))
    return;
  core.SetLanguageCode(v.To<int>());
  SetFocus();
}

void RichEdit::EditLabel() {
  if (IsSelection() || !OnLabel)
    return;
  String label = core.GetFormatInfo().label;
  if (!OnLabel(label) || label == core.GetFormatInfo().label)
    return;
  core.SetLabel(label);
  SetFocus();
}

} // namespace quibo
