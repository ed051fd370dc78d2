/*
 * Implements small tool-bar pieces: a button that shows a value as text, a painted image button, a
 * frame that docks a button at a control's right edge, an arrow image rendered on first use, and a
 * list of targets shown as a pop-up menu. Texts that become labels or menu items pass through
 * EscapeAccessKeys so that a '&' shows as itself. TargetList keeps its rows and the chosen row;
 * PopUp builds the menu from the rows, and UserChoose records the pick and fires WhenSelect.
 */
#include "editor/tool_bar_fields.h"

#include "platform/draw/draw.h"
#include "platform/draw/svg.h"
#include "platform/gui/bar.h"

#include <algorithm>
#include <mutex>

namespace quibo {

namespace {

// Menu texts take '&' as an access-key mark; a target's own '&' must show as itself.
String EscapeAccessKeys(const String& s) {
  String r;
  // Each '&' is doubled, e.g. "R&D" becomes "R&&D".
  for (char c : s) {
    if (c == '&')
      r += '&';
    r += c;
  }
  return r;
}

// Room around a button's image.
constexpr int kImageButtonMargin = 2;
constexpr int kSmallLeftSize = 8;

} // namespace

ImageButton::ImageButton() { NoWantFocus(); }

ImageButton& ImageButton::SetImage(const Image& img) {
  image_ = img;
  Refresh();
  return *this;
}

void ImageButton::Paint(Draw& w) {
  const Size sz = GetSize();
  const Size isz = image_.GetSize();
  w.DrawImage((sz.cx - isz.cx) / 2, (sz.cy - isz.cy) / 2, image_);
}

void ImageButton::LeftDown(Point, dword) { Push(); }

// A disabled button ignores both clicks and direct calls.
void ImageButton::Push() {
  if (IsEnabled())
    Action();
}

void ButtonFrame::FrameLayout(Rect& r) {
  // The button takes its minimum width but never more than the rect has; the rest is left to the
  // control.
  const int w = std::min(button_.GetMinSize().cx, r.Width());
  button_.SetFrameRect(Rect(r.right - w, r.top, r.right, r.bottom));
  r.right -= w;
}

Size ImageButton::GetMinSize() const {
  const Size isz = image_.GetSize();
  return Size(isz.cx + 2 * kImageButtonMargin, isz.cy + 2 * kImageButtonMargin);
}

const Image& SmallLeftImage() {
  static Image img;
  static std::once_flag once;
  // call_once renders the image once, even when the first calls come from several threads.
  std::call_once(once, [] {
    img = RenderSvgImage(
        "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8' viewBox='0 0 8 8'>"
        "<path d='M6 0.5v7L1.5 4z' fill='#3c3c3c'/></svg>",
        Size(kSmallLeftSize, kSmallLeftSize));
  });
  return img;
}

TextPusher::TextPusher() { NoWantFocus(); }

void TextPusher::SetData(const Value& v) {
  value_ = v;
  SetLabel(EscapeAccessKeys(IsNull(v) ? String() : v.GetString()));
}

void TargetList::Clear() {
  rows_.clear();
  cursor_ = -1;
}

void TargetList::UserChoose(int i) {
  if (i < 0 || i >= GetCount())
    return;
  cursor_ = i;
  if (WhenSelect)
    WhenSelect();
}

void TargetList::PopUp() {
  if (rows_.empty())
    return;
  MenuBar::Execute([this](Bar& bar) {
    for (int i = 0; i < GetCount(); i++)
      bar.Add(EscapeAccessKeys(rows_[i].text), [this, i] { UserChoose(i); });
  });
}

} // namespace quibo
