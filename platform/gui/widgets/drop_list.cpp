/*
 * A drop list holding keys and shown values in two parallel vectors, with the current key in
 * value_. Choose is the path by which keys, the wheel and the pop-up from Drop change value_ and
 * fire the update action. SetData sets value_ without any action. Optional tool buttons sit
 * between the text and the arrow.
 */
#include "platform/gui/widgets/drop_list.h"

#include "platform/draw/draw.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/widgets/popup_list.h"

#include <algorithm>

namespace quibo {

namespace {
constexpr int kArrowWidth = 16; // layout units
constexpr int kArrowSize = 4;   // half the arrow's base, pixels
constexpr int kMinTextWidth = 40;
constexpr int kButtonWidth = 18; // layout units, a button of the row in front of the arrow
} // namespace

DropList::DropList() { WantFocus(); }

DropList& DropList::Add(const Value& key, const Value& value) {
  keys_.push_back(key);
  values_.push_back(value);
  Refresh();
  return *this;
}

void DropList::ClearList() {
  keys_.clear();
  values_.clear();
  Refresh();
}

// Linear search: when keys repeat, the first equal one wins; -1 when no key matches.
int DropList::FindKey(const Value& key) const {
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == key)
      return static_cast<int>(i);
  return -1;
}

void DropList::SetIndex(int i) { SetData(i >= 0 && i < GetCount() ? keys_[i] : Value()); }

// No action fires, and the key need not be in the list.
void DropList::SetData(const Value& key) {
  value_ = key;
  Refresh();
}

DropList& DropList::SetDisplay(const Display& rows) {
  display_ = &rows;
  Refresh();
  return *this;
}

DropList& DropList::SetValueDisplay(const Display& box) {
  value_display_ = &box;
  Refresh();
  return *this;
}

DropList& DropList::SetLineCy(int cy) {
  line_cy_ = cy;
  return *this;
}

Rect DropList::GetArrowRect() const {
  Size sz = GetSize();
  // The arrow is 16 layout units wide, narrowed to the control's width when that is smaller.
  int cx = std::min(Zx(kArrowWidth), sz.cx);
  return Rect(sz.cx - cx, 0, sz.cx, sz.cy);
}

Rect DropList::GetTextRect() const {
  const Rect arrow = GetArrowRect();
  // Buttons take room left of the arrow, and the right edge stays at least 1. With the arrow at x
  // = 100 and two buttons where Zx(18) = 18, the right edge is 64.
  return Rect(1, 1, std::max(arrow.left - GetButtonCount() * Zx(kButtonWidth), 1), GetSize().cy - 1);
}

ToolButton& DropList::InsertButton(int i) {
  // An out-of-range position clamps to the ends; buttons_ owns the button, and Ctrl::Add only
  // makes it a child.
  i = std::clamp(i, 0, GetButtonCount());
  auto b = std::make_unique<ToolButton>();
  ToolButton& r = *b;
  buttons_.insert(buttons_.begin() + i, std::move(b));
  Ctrl::Add(r);
  PlaceButtons();
  Refresh();
  return r;
}

void DropList::PlaceButtons() {
  int x = Zx(kArrowWidth);
  // Placed from the last button leftwards, each one right-aligned past the arrow and the buttons
  // after it.
  for (int i = GetButtonCount() - 1; i >= 0; --i) {
    buttons_[i]->RightPos(x, Zx(kButtonWidth)).VSizePos(1, 1);
    x += Zx(kButtonWidth);
  }
}

void DropList::Paint(Draw& w) {
  Size sz = GetSize();
  Rect view(Point(0, 0), sz);
  bool active = IsEnabled() && IsEditable();
  w.DrawRect(view, active ? SPaperColor() : SFaceColor());
  Rect arrow = GetArrowRect();
  Rect text = GetTextRect();
  int i = GetIndex();
  // The value display wins over the row display, which wins over the standard one.
  const Display& box = value_display_ ? *value_display_ : display_ ? *display_ : StdDisplay();
  bool mark = HasFocus();
  box.Paint(w, text, i >= 0 ? values_[i] : Value(), mark ? SHighlightText() : STextColor(),
            mark     ? SHighlight()
            : active ? SPaperColor()
                     : SFaceColor(),
            mark ? dword(Display::FOCUS) : 0);
  w.DrawRect(arrow, SFaceColor());
  Point c = arrow.CenterPoint();
  w.DrawPolygon({Point(c.x - kArrowSize, c.y - kArrowSize / 2), Point(c.x + kArrowSize, c.y - kArrowSize / 2),
                 Point(c.x, c.y + kArrowSize / 2 + 1)},
                active ? STextColor() : SGray());
  DrawFrame(w, view, SGray());
}

void DropList::LeftDown(Point p, dword) {
  if (!IsEnabled())
    return;
  SetFocus();
  // With WhenPush set, a click on the text calls it and a click anywhere else opens the list.
  if (WhenPush && GetTextRect().Contains(p))
    WhenPush();
  else
    Drop();
}

void DropList::UserPush() {
  if (WhenPush)
    WhenPush();
  else
    Drop();
}

bool DropList::Key(dword key, int) {
  if (!IsEditable() || keys_.empty())
    return false;
  int i = GetIndex();
  switch (key) {
    // With no current entry, Up and Down both pick the first entry; otherwise they stop at the
    // ends.
    case K_UP: Choose(i < 0 ? 0 : std::max(i - 1, 0)); return true;
    case K_DOWN: Choose(i < 0 ? 0 : std::min(i + 1, GetCount() - 1)); return true;
    case K_HOME: Choose(0); return true;
    case K_END: Choose(GetCount() - 1); return true;
    case K_ALT | K_DOWN:
    case K_F4: Drop(); return true;
  }
  return false;
}

void DropList::MouseWheel(Point, int zdelta, dword) {
  // Only a focused list turns with the wheel, one step per event whatever the size of zdelta.
  if (HasFocus())
    Key(zdelta > 0 ? K_UP : K_DOWN, 1);
}

Size DropList::GetMinSize() const {
  return Size(Zx(kMinTextWidth + kArrowWidth + GetButtonCount() * kButtonWidth), StdRowHeight() + 2);
}

int DropList::WidthForText(int cx) const {
  // The text rectangle keeps one pixel at each side.
  return cx + 2 + Zx(kArrowWidth) + GetButtonCount() * Zx(kButtonWidth);
}

void DropList::Drop() {
  if (!IsEnabled() || !IsEditable() || keys_.empty())
    return;
  PopUpListStyle style;
  style.display = display_;
  style.row_height = line_cy_;
  style.cursor = GetIndex();
  // The pop-up lists values_, not keys; Choose ignores an index outside the list.
  Choose(PopUpList(*this, values_, style));
}

void DropList::UserSelect(int i) { Choose(i); }

void DropList::Choose(int i) {
  if (i < 0 || i >= GetCount())
    return;
  // Picking the current key again fires nothing.
  if (keys_[i] == value_)
    return;
  value_ = keys_[i];
  Refresh();
  UpdateAction();
}

} // namespace quibo
