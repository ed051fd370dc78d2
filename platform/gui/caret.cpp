/*
 * Keeps a single caret for the whole program in file-level state: its control, its rectangle, its
 * blink phase and when it last moved. SyncCaret reads the focused control's caret, repaints the
 * old and new places and restarts blinking. BlinkTick flips the phase on a timer until GTK's blink
 * timeout has passed since the last move, then leaves the caret drawn. PaintCaret draws it
 * inverted while that control paints, and ForgetCaretCtrl clears the state for a given control.
 */
#include "platform/gui/caret.h"

#include "platform/draw/color.h"
#include "platform/draw/draw.h"
#include "platform/gui/input_method.h"
#include "platform/gui/timer.h"
#include "platform/gui/top_window.h"

#include <gtk/gtk.h>

namespace quibo {

namespace {

struct CaretState {
  Ctrl* ctrl = nullptr;
  Rect rect = Null;
  bool on = true;
  int64 since = 0; // when the caret last moved; blinking stops after the timeout
};

CaretState caret;
const int kBlinkTimerId = 1;
constexpr int kDefaultBlinkTime = 1200;  // ms for one on-and-off cycle
constexpr int kDefaultBlinkTimeout = 10; // s of blinking after the last move

struct BlinkSettings {
  bool blink = true;
  int time = kDefaultBlinkTime;
  int timeout = kDefaultBlinkTimeout;
};

// The settings are read again on every tick; a non-positive time or timeout keeps the default.
BlinkSettings GetBlinkSettings() {
  BlinkSettings b;
  if (GtkSettings* s = gtk_settings_get_default()) {
    gboolean blink = TRUE;
    gint time = 0, timeout = 0;
    g_object_get(s, "gtk-cursor-blink", &blink, "gtk-cursor-blink-time", &time, "gtk-cursor-blink-timeout",
                 &timeout, nullptr);
    b.blink = blink;
    if (time > 0)
      b.time = time;
    if (timeout > 0)
      b.timeout = timeout;
  }
  return b;
}

// A control off the screen (no open window) counts as active, so that tests see its caret.
bool WindowActive(const Ctrl& c) {
  TopWindow* w = c.GetTopWindow();
  if (!w || !w->IsOpen() || !w->GetGtkWindow())
    return true;
  return gtk_window_is_active(w->GetGtkWindow());
}

void RefreshCaret() {
  if (caret.ctrl && !IsNull(caret.rect))
    caret.ctrl->Refresh(caret.rect);
}

void ScheduleBlink();

void BlinkTick() {
  BlinkSettings b = GetBlinkSettings();
  if (!caret.ctrl || IsNull(caret.rect))
    return;
  int64 now = GetGuiClock().Msecs();
  // With the 10 s default, a caret unmoved for 10000 ms stops blinking and is left drawn.
  if (now - caret.since >= int64(b.timeout) * 1000) {
    if (!caret.on) {
      caret.on = true;
      RefreshCaret();
    }
    return; // steady from now on
  }
  // Each tick schedules the next one, so the chain ends only at the timeout or when the caret is
  // gone.
  caret.on = !caret.on;
  RefreshCaret();
  ScheduleBlink();
}

void ScheduleBlink() {
  BlinkSettings b = GetBlinkSettings();
  // With blinking turned off, no ticks run and the caret stays drawn.
  if (!b.blink) {
    KillTimeCallback({&caret, kBlinkTimerId});
    return;
  }
  // Each phase lasts half the cycle: 1200 ms gives 600 ms on and 600 ms off.
  SetTimeCallback(b.time / 2, BlinkTick, {&caret, kBlinkTimerId});
}

} // namespace

void SyncCaret() {
  Ctrl* c = Ctrl::GetFocusCtrl();
  Rect r = Null;
  // Only an enabled control with an area, in an active window, can show a caret.
  if (c && c->GetArea() && c->IsEnabled() && WindowActive(*c))
    r = c->GetCaret();
  if (IsNull(r) || r.IsEmpty())
    c = nullptr, r = Null;
  // The input method is told before the early return, so it follows the caret even when nothing
  // changed.
  InputMethodFollowCaret();
  if (c == caret.ctrl && r == caret.rect)
    return;
  // The old place is repainted before the state changes, which erases the caret there; the new
  // place is repainted afterwards.
  RefreshCaret();
  caret.ctrl = c;
  caret.rect = r;
  caret.on = true;
  // Any move or change of control restarts the blink timeout.
  caret.since = GetGuiClock().Msecs();
  if (c) {
    RefreshCaret();
    ScheduleBlink();
  } else {
    KillTimeCallback({&caret, kBlinkTimerId});
  }
}

void PaintCaret(Ctrl& c, Draw& w) {
  if (&c == caret.ctrl && caret.on && !IsNull(caret.rect))
    w.DrawRect(caret.rect, InvertColor());
}

Ctrl* GetCaretCtrl() { return caret.ctrl; }
Rect GetShownCaret() { return caret.rect; }
bool IsCaretBlinkOn() { return caret.ctrl && caret.on; }

// State is cleared only for the caret's own control, and nothing is repainted.
void ForgetCaretCtrl(Ctrl* c) {
  if (caret.ctrl != c)
    return;
  caret.ctrl = nullptr;
  caret.rect = Null;
  KillTimeCallback({&caret, kBlinkTimerId});
}

// By default a control reports no caret, so SyncCaret shows none for it.
Rect Ctrl::GetCaret() const { return Null; }

} // namespace quibo
