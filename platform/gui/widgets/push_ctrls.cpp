/*
 * Pusher turns mouse and key events into pressed and hover flags. It calls Released only when the
 * button goes up over the control. ToolButton builds on it with state-dependent painting, frame
 * layout at either end of its owner, and a repeat timer that starts on the press and is renewed by
 * RepeatTick. DataPusher paints a value's text, cut to fit by EllipsisText, inside a framed field.
 */
#include "platform/gui/widgets/push_ctrls.h"

#include "platform/draw/draw.h"
#include "platform/draw/font.h"
#include "platform/gui/widgets/display.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/widgets/popup_list.h"
#include "platform/gui/widgets/tool_bar.h"

#include <algorithm>

namespace quibo {

namespace {
constexpr int kToolButtonMargin = 2; // pixels around a tool button's image
constexpr int kRepeatTimer = 1;      // a ToolButton's timer id
constexpr int kTextIndent = 3;       // pixels before a pusher's text
constexpr int kMinPusherWidth = 40;  // layout units
constexpr char32_t kEllipsis = U'\u2026';
} // namespace

// ----- Pusher -----

Pusher::Pusher() { NoWantFocus(); }

void Pusher::Push() {
  if (IsEnabled())
    Action();
}

void Pusher::SetHover(bool b) {
  if (hover_ != b) {
    hover_ = b;
    Refresh();
  }
}

void Pusher::LeftDown(Point, dword) {
  // A disabled control ignores the press entirely, so IsHeld stays false.
  if (!IsEnabled())
    return;
  if (IsWantFocus())
    SetFocus();
  pressed_ = true;
  // Hover is set together with pressed, so IsPressed is true at once even if no mouse move arrived
  // before the click.
  hover_ = true;
  Refresh();
}

void Pusher::LeftUp(Point p, dword) {
  // Releasing outside the control, after a press dragged away, clears the press without pushing.
  // The flags are cleared and a repaint is queued before Released runs.
  const bool push = pressed_ && Rect(GetSize()).Contains(p);
  pressed_ = false;
  Refresh();
  if (push)
    Released();
}

// While the button is held, leaving the rectangle clears hover, so the control paints unpressed
// until the pointer returns.
void Pusher::MouseMove(Point p, dword) { SetHover(Rect(GetSize()).Contains(p)); }

void Pusher::MouseEnter(Point, dword) { SetHover(true); }

void Pusher::MouseLeave() { SetHover(false); }

// Cancelling drops the press without pushing.
void Pusher::CancelMode() {
  pressed_ = false;
  Refresh();
}

bool Pusher::Key(dword key, int) {
  // Other keys are returned unhandled, so the parent can take them.
  if (key != K_SPACE && key != K_ENTER)
    return false;
  Push();
  return true;
}

// ----- ToolButton -----

ToolButton::ToolButton() = default;

ToolButton& ToolButton::SetImage(const Image& img) {
  image_ = img;
  // The frame width follows the image size, so the owner lays its frames out again.
  if (GetFrameOwner())
    GetFrameOwner()->RefreshLayout();
  Refresh();
  return *this;
}

ToolButton& ToolButton::Left(bool b) {
  left_ = b;
  return *this;
}

ToolButton& ToolButton::Check(bool b) {
  if (checked_ != b) {
    checked_ = b;
    Refresh();
  }
  return *this;
}

ToolButton& ToolButton::Repeat(bool b) {
  repeat_ = b;
  // Turning repeat off also stops a pending tick.
  if (!b)
    KillTimeCallback(kRepeatTimer);
  return *this;
}

void ToolButton::LeftDown(Point p, dword keyflags) {
  Pusher::LeftDown(p, keyflags);
  // IsHeld is false when the base ignored the press because the button is disabled, so no timer
  // starts. The first push happens at once, and the first tick after kRepeatDelay.
  if (!repeat_ || !IsHeld())
    return;
  SetTimeCallback(
      ToolBar::kRepeatDelay, [this] { RepeatTick(); }, kRepeatTimer);
  Push();
}

// Runs again while held; a pointer held away from the button waits, a disabled button or
// one let go ends it.
void ToolButton::RepeatTick() {
  if (!IsHeld() || !IsEnabled())
    return;
  // The next tick is scheduled even while the pointer is away from the button, so moving back over
  // it resumes pushing without a new press.
  SetTimeCallback(
      ToolBar::kRepeatPeriod, [this] { RepeatTick(); }, kRepeatTimer);
  if (IsPressed())
    Push();
}

void ToolButton::LeftUp(Point p, dword keyflags) {
  // The timer is stopped before the base clears the press, so no tick runs after the release.
  KillTimeCallback(kRepeatTimer);
  Pusher::LeftUp(p, keyflags);
}

void ToolButton::CancelMode() {
  KillTimeCallback(kRepeatTimer);
  Pusher::CancelMode();
}

// A repeating button ran on the press already.
void ToolButton::Released() {
  if (!repeat_)
    Push();
}

void ToolButton::Paint(Draw& w) {
  const Rect r(GetSize());
  const bool up = IsEnabled() && (IsHover() || HasFocus());
  const bool in = IsPressed() || checked_; // pushed in
  // Face colours: pressed gives the grey blend, checked gives the same blend lightened under the
  // pointer, and hover alone gives a blend of face and paper. A frame is drawn only when the
  // button is up or in.
  const Color pushed = Blend(SFaceColor(), SGray(), 64);
  Color face = SFaceColor();
  if (IsPressed())
    face = pushed;
  else if (checked_)
    face = up ? Blend(pushed, SPaperColor(), 64) : pushed; // lighter under the pointer
  else if (up)
    face = Blend(SFaceColor(), SPaperColor());
  w.DrawRect(r, face);
  if (up || in)
    DrawFrame(w, r, SGray());
  const Size isz = image_.GetSize();
  const int shift = in ? 1 : 0;
  // The image is centred and moves 1 pixel down and right when pushed in. For example, a 16-pixel
  // image in a 30-pixel button sits at (30 - 16) / 2 = 7, or 8 when in.
  const int x = (r.Width() - isz.cx) / 2 + shift, y = (r.Height() - isz.cy) / 2 + shift;
  if (IsEnabled())
    w.DrawImage(x, y, image_);
  else
    w.DrawImage(x, y, image_, SGray());
}

Size ToolButton::GetMinSize() const { return image_.GetSize(); }

Size ToolButton::GetStdSize() const {
  const Size isz = image_.GetSize();
  return Size(isz.cx + 2 * kToolButtonMargin, isz.cy + 2 * kToolButtonMargin);
}

void ToolButton::FrameLayout(Rect& r) {
  // The button takes its standard width, or the whole rectangle if that is narrower, from the
  // chosen edge and shrinks r. For example, with a standard width of 20 and r running from 100 to
  // 300, the button gets 280..300 and r.right becomes 280.
  const int w = std::min(GetStdSize().cx, r.Width());
  if (left_) {
    SetFrameRect(Rect(r.left, r.top, r.left + w, r.bottom));
    r.left += w;
  } else {
    SetFrameRect(Rect(r.right - w, r.top, r.right, r.bottom));
    r.right -= w;
  }
}

// ----- DataPusher -----

String EllipsisText(const String& text, const Font& font, int width) {
  WString t = FromUtf8(text);
  // Text that fits is returned unchanged. Otherwise characters are dropped from the end until the
  // rest fits in the room left beside the ellipsis. The work is done on UTF-32, so no multi-byte
  // character is split. When nothing fits, n reaches 0 and only the ellipsis is left.
  if (font.GetTextWidth(t) <= width)
    return text;
  const int room = width - font.GetWidth(kEllipsis);
  size_t n = t.size();
  while (n > 0 && font.GetTextWidth(std::u32string_view(t.data(), n)) > room)
    --n;
  t.resize(n);
  t += kEllipsis;
  return ToUtf8(t);
}

// Unlike the Pusher base, this field takes the keyboard focus.
DataPusher::DataPusher() { WantFocus(); }

void DataPusher::SetData(const Value& v) {
  // Setting an equal value skips the repaint.
  if (v == value_)
    return;
  value_ = v;
  Refresh();
}

void DataPusher::Paint(Draw& w) {
  const Rect r(GetSize());
  const bool active = IsEnabled() && IsEditable();
  // Pressed gives the grey blend; enabled and editable gives paper; anything else gives the face
  // colour. The frame is highlighted while focused.
  w.DrawRect(r, IsPressed() ? Blend(SFaceColor(), SGray(), 64) : active ? SPaperColor() : SFaceColor());
  DrawFrame(w, r, HasFocus() ? SHighlight() : SGray());
  const Font font = StandardFont();
  const String text = EllipsisText(DisplayText(value_), font, r.Width() - 2 * kTextIndent);
  if (text.empty())
    return;
  // The clip is inset by 1 pixel so the text never covers the frame. The text starts kTextIndent
  // pixels in and is centred vertically.
  w.Clip(r.Deflated(1));
  w.DrawText(kTextIndent, (r.Height() - font.GetCy()) / 2, FromUtf8(text), font,
             active ? STextColor() : SGray());
  w.End();
}

// The height is one list row plus 2 pixels for the frame.
Size DataPusher::GetMinSize() const { return Size(Zx(kMinPusherWidth), StdRowHeight() + 2); }

} // namespace quibo
