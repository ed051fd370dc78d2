/*
 * Builds the find and replace window in code: two labelled drop-choice fields, two options and
 * four buttons, each given a layout id and placed in scaled layout units. The fields stretch with
 * the window; Replace sits bottom left, Find and Cancel bottom right.
 */
#include "editor/find_replace_window.h"

#include "platform/gui/gui_start.h"

namespace quibo {

namespace {

// GTK puts the default button at the right end of a row, the cancel button before it.
constexpr bool kSwapOkCancel = true;

} // namespace

FindReplaceWindow::FindReplaceWindow() {
  Title("Find / Replace");
  // Zx and Zy scale the layout units; the minimum size equals the start size, so the window can
  // only grow.
  Size sz(Zx(kSize.cx), Zy(kSize.cy));
  SetViewSize(sz);
  SetMinViewSize(sz);
  Sizeable();
  find_label.SetText("&Find:");
  replace_label.SetText("&Replace:");
  wholeword.SetLabel("&Whole word");
  ignorecase.SetLabel("&Ignore case");
  amend.SetLabel("&Replace");
  all.SetLabel("Replace &all");
  ok.SetLabel("Find");
  cancel.SetLabel("Cancel");
  ok.Ok();
  cancel.Cancel();
  cancel.WhenAction = [this] { Close(); };
  find_label.LayoutId("dv___0");
  find.LayoutId("find");
  replace_label.LayoutId("dv___2");
  replace.LayoutId("replace");
  wholeword.LayoutId("wholeword");
  ignorecase.LayoutId("ignorecase");
  amend.LayoutId("amend");
  all.LayoutId("all");
  ok.LayoutId("ok");
  cancel.LayoutId("cancel");
  Add(find_label.LeftPos(Zx(4), Zx(46)).TopPos(Zy(4), Zy(19)));
  Add(find.HSizePos(Zx(50), Zx(4)).TopPos(Zy(4), Zy(19)));
  Add(replace_label.LeftPos(Zx(4), Zx(46)).TopPos(Zy(28), Zy(19)));
  Add(replace.HSizePos(Zx(50), Zx(4)).TopPos(Zy(28), Zy(19)));
  Add(wholeword.LeftPos(Zx(4), Zx(156)).TopPos(Zy(56), Zy(18)));
  Add(ignorecase.LeftPos(Zx(4), Zx(156)).TopPos(Zy(76), Zy(18)));
  Add(all.RightPos(Zx(4), Zx(96)).TopPos(Zy(56), Zy(24)));
  Add(amend.LeftPos(Zx(4), Zx(72)).BottomPos(Zy(4), Zy(24)));
  // Offsets from the right edge: with the swap, Find ends 4 units from the edge and Cancel sits
  // left of it at 72, each 64 wide.
  int ok_right = kSwapOkCancel ? 4 : 72, cancel_right = kSwapOkCancel ? 72 : 4;
  Add(ok.RightPos(Zx(ok_right), Zx(64)).BottomPos(Zy(4), Zy(24)));
  Add(cancel.RightPos(Zx(cancel_right), Zx(64)).BottomPos(Zy(4), Zy(24)));
}

} // namespace quibo
