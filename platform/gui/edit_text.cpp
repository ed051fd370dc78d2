/*
 * Asks for one line of text in a modal dialog with a label, an edit field, an OK button and a
 * Cancel button. The text is written back and true is returned only when the dialog ends with
 * IDOK; otherwise text is left unchanged.
 */
#include "platform/gui/edit_text.h"

#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"

namespace quibo {

namespace {

// Layout units of the dialog.
constexpr int kWidth = 320, kHeight = 64, kMargin = 4, kLabelWidth = 80, kRowHeight = 22;
constexpr int kButtonWidth = 64, kButtonGap = 4;

} // namespace

bool EditText(String& text, const String& title, const String& label, std::function<int(int)> filter,
              int maxlen) {
  TopWindow dlg;
  Label caption(label);
  EditString field;
  Button ok("OK"), cancel("Cancel");
  dlg.Title(title).LayoutSize(Size(kWidth, kHeight));
  dlg.Add(caption.LeftPosZ(kMargin, kLabelWidth).TopPosZ(kMargin, kRowHeight));
  dlg.Add(field.HSizePosZ(kMargin + kLabelWidth, kMargin).TopPosZ(kMargin, kRowHeight));
  // OK sits to the left of Cancel: its right offset of 4 + 64 + 4 = 72 leaves a gap of kButtonGap
  // between the two buttons.
  dlg.Add(ok.RightPosZ(kMargin + kButtonWidth + kButtonGap, kButtonWidth).BottomPosZ(kMargin, kRowHeight));
  dlg.Add(cancel.RightPosZ(kMargin, kButtonWidth).BottomPosZ(kMargin, kRowHeight));
  // These layout ids let a modal hook find the field and the buttons with FindById.
  field.LayoutId("text");
  ok.LayoutId("ok");
  cancel.LayoutId("cancel");
  if (filter)
    field.SetFilter(std::move(filter));
  // A maxlen of zero or less sets no limit.
  if (maxlen > 0)
    field.MaxChars(maxlen);
  field.SetData(text);
  ok.Ok().WhenAction = dlg.Acceptor(IDOK);
  cancel.Cancel().WhenAction = dlg.Rejector(IDCANCEL);
  ArrangeOKCancel(ok, cancel);
  field.SetFocus();
  if (dlg.Execute() != IDOK)
    return false;
  text = field.GetText();
  return true;
}

} // namespace quibo
