/*
 * Turns GTK signals on a control's drawing area into calls on quibo::Ctrl. Mouse presses,
 * releases, motion and the wheel pass through Target, which sends them to the capturing control
 * with translated coordinates. The module-wide MouseState counts clicks, tracks the held left
 * button for auto-repeat and drag detection, and remembers the hovered control and its cursor.
 * Keys go through RouteKey, up the parent and frame-owner chain to the top window's hot keys.
 * WindowKeyPress and WindowKeyRelease handle keys at window level and offer them to the input
 * method first when a painted control has focus. ForgetInputCtrl clears every pointer MouseState
 * keeps to a control.
 */
#include "platform/gui/ctrl_events.h"

#include "platform/gui/caret.h"
#include "platform/gui/input.h"
#include "platform/gui/input_method.h"
#include "platform/gui/keys.h"
#include "platform/gui/timer.h"
#include "platform/gui/top_window.h"

#include <cstdlib>
#include <vector>

namespace quibo {

namespace {

struct MouseState {
  // Click counting.
  int last_button = 0;
  // The GDK event time of the last press, in milliseconds.
  unsigned last_time = 0;
  Point last_pos;
  // Ranges from 1 to 3; a quick fourth click starts again at 1.
  int clicks = 0;
  Ctrl* last_ctrl = nullptr;
  // Left button held.
  bool left_held = false;
  // Set when the pointer first moves past the drag threshold, so LeftDrag fires at most once per
  // press.
  bool dragged = false;
  Point press_pos;
  Ctrl* left_target = nullptr;
  Point last_move_pos;
  // The key flags of the last press or move, reused by each repeat tick.
  dword last_flags = 0;
  // Presses not yet matched by a release; it never goes below 0.
  int buttons_held = 0;
  Cursor cursor;
  // The control last given MouseEnter; UpdateCursor sets it.
  Ctrl* hover = nullptr;
};

MouseState mouse;
const int kRepeatTimerId = 1;
constexpr int kMaxKeyGroups = 4; // XKB has at most four groups

int SettingInt(const char* name, int fallback) {
  int v = fallback;
  if (GtkSettings* s = gtk_settings_get_default())
    g_object_get(s, name, &v, nullptr);
  // A zero or negative setting, or no settings object at all, gives the fallback.
  return v > 0 ? v : fallback;
}

// Where input for `c` goes: the capture, when some control holds it.
Ctrl& Target(Ctrl& c, Point& p) {
  Ctrl* t = Ctrl::GetCaptureCtrl();
  // With no capture, or when c holds it, input stays on c. Otherwise p is moved from c's widget
  // into the capturer's widget, using the drawing area where a control has one. If the translation
  // fails, p keeps its old value.
  if (!t || t == &c)
    return c;
  GtkWidget* from = CtrlEvents::Area(&c) ? CtrlEvents::Area(&c) : c.GetWidget();
  GtkWidget* to = CtrlEvents::Area(t) ? CtrlEvents::Area(t) : t->GetWidget();
  int x = p.x, y = p.y;
  if (gtk_widget_translate_coordinates(from, to, p.x, p.y, &x, &y))
    p = Point(x, y);
  return *t;
}

// Declared ahead because RepeatTick and ScheduleRepeat call each other.
void ScheduleRepeat(int delay);

void RepeatTick() {
  // Each tick sends LeftRepeat at the last known position and schedules the next tick one period
  // later. The chain stops once the button is up or the target was forgotten.
  if (!mouse.left_held || !mouse.left_target)
    return;
  mouse.left_target->LeftRepeat(mouse.last_move_pos, mouse.last_flags | K_MOUSELEFT);
  ScheduleRepeat(kMouseRepeatPeriod);
}

// The timer key is &mouse with kRepeatTimerId; KillTimeCallback uses the same key to stop the
// repeat.
void ScheduleRepeat(int delay) { SetTimeCallback(delay, RepeatTick, {&mouse, kRepeatTimerId}); }

void UpdateCursor(Ctrl& c, Point p, dword flags) {
  Cursor k = c.CursorImage(p, flags);
  // The cursor is rebuilt only when its shape or the hovered control changes, not on every motion.
  if (k == mouse.cursor && mouse.hover == &c)
    return;
  mouse.cursor = k;
  mouse.hover = &c;
  GtkWidget* area = CtrlEvents::Area(&c);
  GdkWindow* w = area ? gtk_widget_get_window(area) : nullptr;
  // Without a realized area, mouse.cursor and mouse.hover are still updated, so GetLastCursor
  // reports the new shape.
  if (!w)
    return;
  GdkCursor* gc = gdk_cursor_new_from_name(gdk_window_get_display(w), k.GetName());
  gdk_window_set_cursor(w, gc);
  if (gc)
    g_object_unref(gc);
}

} // namespace

const char* Cursor::GetName() const {
  // These are CSS cursor names that gdk_cursor_new_from_name takes; ARROW and any unlisted kind
  // get "default".
  switch (kind_) {
    case IBEAM: return "text";
    case HAND: return "pointer";
    case SIZE_HORZ: return "ew-resize";
    case SIZE_VERT: return "ns-resize";
    case SIZE_BOTTOM_RIGHT: return "nwse-resize";
    case WAIT: return "wait";
    case CROSS: return "crosshair";
    case MOVE: return "move";
    case ARROW: break;
  }
  return "default";
}

Cursor GetLastCursor() { return mouse.cursor; }

bool Ctrl::GetMouseLeft() { return mouse.left_held; }

void ForgetInputCtrl(Ctrl* c) {
  if (mouse.last_ctrl == c)
    mouse.last_ctrl = nullptr;
  // Forgetting the left target also ends the held state and stops the repeat timer, so no tick
  // reaches c.
  if (mouse.left_target == c) {
    mouse.left_target = nullptr;
    mouse.left_held = false;
    KillTimeCallback({&mouse, kRepeatTimerId});
  }
  if (mouse.hover == c)
    mouse.hover = nullptr;
}

void CancelMouseMode() {
  // The capturing control cancels its mode before ForgetMouseButtons releases the capture.
  if (Ctrl* c = Ctrl::GetCaptureCtrl())
    c->CancelMode();
  ForgetMouseButtons();
}

void ForgetMouseButtons() {
  // Resets the held-button state without sending any Up call to a control.
  mouse.left_held = false;
  mouse.left_target = nullptr;
  mouse.buttons_held = 0;
  KillTimeCallback({&mouse, kRepeatTimerId});
  if (Ctrl* c = Ctrl::GetCaptureCtrl())
    c->ReleaseCapture();
}

GtkWindow* ModalWindowOver(GtkWindow* window) {
  // Returns the modal window holding the current grab in the window's group. It returns null when
  // there is no grab, when the grab lies inside `window` itself, or when the holder is not a modal
  // GtkWindow.
  GtkWidget* grab = gtk_window_group_get_current_grab(gtk_window_get_group(window));
  GtkWidget* holder = grab ? gtk_widget_get_toplevel(grab) : nullptr;
  if (!holder || holder == GTK_WIDGET(window) || !GTK_IS_WINDOW(holder) ||
      !gtk_window_get_modal(GTK_WINDOW(holder)))
    return nullptr;
  return GTK_WINDOW(holder);
}

// Mod1 counts as Alt. GDK button masks describe the buttons held before the event.
dword KeyFlagsFromState(guint state) {
  dword f = 0;
  if (state & GDK_SHIFT_MASK)
    f |= K_SHIFT;
  if (state & GDK_CONTROL_MASK)
    f |= K_CTRL;
  if (state & GDK_MOD1_MASK)
    f |= K_ALT;
  if (state & GDK_BUTTON1_MASK)
    f |= K_MOUSELEFT;
  if (state & GDK_BUTTON2_MASK)
    f |= K_MOUSEMIDDLE;
  if (state & GDK_BUTTON3_MASK)
    f |= K_MOUSERIGHT;
  return f;
}

void InputMousePress(Ctrl& c, int button, Point p, dword keyflags, unsigned time) {
  Ctrl& t = Target(c, p);
  int dbl_time = SettingInt("gtk-double-click-time", 400);
  int dbl_dist = SettingInt("gtk-double-click-distance", 5);
  // The time difference is unsigned, so a press stamped earlier wraps to a huge value and never
  // counts as a repeat. Example with the fallbacks 400 ms and 5 px: a press at 1000 at (10,10),
  // then one at 1300 at (13,12) on the same control with the same button, gives click 2.
  bool next_click = mouse.last_ctrl == &t && mouse.last_button == button && mouse.clicks > 0 &&
                    mouse.clicks < 3 && time - mouse.last_time <= static_cast<unsigned>(dbl_time) &&
                    std::abs(p.x - mouse.last_pos.x) <= dbl_dist &&
                    std::abs(p.y - mouse.last_pos.y) <= dbl_dist;
  mouse.clicks = next_click ? mouse.clicks + 1 : 1;
  mouse.last_ctrl = &t;
  mouse.last_button = button;
  mouse.last_time = time;
  mouse.last_pos = p;
  // Counted for every button; the left button alone also drives repeat and drag.
  ++mouse.buttons_held;
  if (button == 1) {
    keyflags |= K_MOUSELEFT;
    mouse.left_held = true;
    mouse.dragged = false;
    mouse.press_pos = p;
    mouse.left_target = &t;
    mouse.last_move_pos = p;
    mouse.last_flags = keyflags;
    // The repeat timer starts on every left press, including doubles and triples; the release
    // stops it.
    ScheduleRepeat(kMouseRepeatDelay);
    if (mouse.clicks == 1)
      t.LeftDown(p, keyflags);
    else if (mouse.clicks == 2)
      t.LeftDouble(p, keyflags);
    else
      t.LeftTriple(p, keyflags);
  } else if (button == 3) {
    t.RightDown(p, keyflags | K_MOUSERIGHT);
  } else if (button == 2) {
    t.MiddleDown(p, keyflags | K_MOUSEMIDDLE);
  }
  SyncCaret();
}

void InputMouseRelease(Ctrl& c, int button, Point p, dword keyflags) {
  Ctrl& t = Target(c, p);
  if (mouse.buttons_held > 0)
    --mouse.buttons_held;
  if (button == 1) {
    // The left flag is cleared because the handler sees the state after the release.
    keyflags &= ~K_MOUSELEFT;
    mouse.left_held = false;
    mouse.left_target = nullptr;
    KillTimeCallback({&mouse, kRepeatTimerId});
    t.LeftUp(p, keyflags);
  } else if (button == 3) {
    t.RightUp(p, keyflags & ~K_MOUSERIGHT);
  } else if (button == 2) {
    t.MiddleUp(p, keyflags & ~K_MOUSEMIDDLE);
  }
  // The capture lasts through the release that ends the mouse action: the release of the
  // last button held (the flags tell which were held before this release).
  dword released = button == 1 ? K_MOUSELEFT : button == 2 ? K_MOUSEMIDDLE : K_MOUSERIGHT;
  // Example: left is released while right is still held. keyflags, taken from the GDK state before
  // this release, has K_MOUSERIGHT, so `others` is nonzero and the capture stays.
  dword others = keyflags & (K_MOUSELEFT | K_MOUSEMIDDLE | K_MOUSERIGHT) & ~released;
  if (!others) {
    // buttons_held is reset here so that a lost release cannot keep it above 0.
    mouse.buttons_held = 0;
    if (Ctrl::GetCaptureCtrl())
      Ctrl::GetCaptureCtrl()->ReleaseCapture();
  }
  SyncCaret();
}

void InputMouseMove(Ctrl& c, Point p, dword keyflags) {
  Ctrl& t = Target(c, p);
  // Left-button tracking applies only when the move reaches the control that got the press,
  // directly or through the capture.
  if (mouse.left_held && &t == mouse.left_target) {
    keyflags |= K_MOUSELEFT;
    mouse.last_move_pos = p;
    mouse.last_flags = keyflags;
    int threshold = SettingInt("gtk-dnd-drag-threshold", 8);
    // The threshold applies to each axis separately. Example: a press at (100,100) with the
    // fallback 8 starts a drag at (109,100), and LeftDrag gets the press point.
    if (!mouse.dragged &&
        (std::abs(p.x - mouse.press_pos.x) > threshold || std::abs(p.y - mouse.press_pos.y) > threshold)) {
      mouse.dragged = true;
      t.LeftDrag(mouse.press_pos, keyflags);
    }
  }
  // UpdateCursor below always sets mouse.hover to t, so MouseEnter is sent once until the hover
  // moves to another control.
  if (mouse.hover != &t)
    t.MouseEnter(p, keyflags);
  t.MouseMove(p, keyflags);
  UpdateCursor(t, p, keyflags);
  SyncCaret();
}

void InputMouseWheel(Ctrl& c, Point p, int zdelta, dword keyflags) {
  Ctrl& t = Target(c, p);
  t.MouseWheel(p, zdelta, keyflags);
  SyncCaret();
}

void InputMouseLeave(Ctrl& c) {
  // While a control holds the capture, leaving is ignored, so the hover survives a drag outside
  // the control.
  if (mouse.hover == &c && !Ctrl::GetCaptureCtrl()) {
    mouse.hover = nullptr;
    c.MouseLeave();
  }
}

namespace {

bool RouteKey(Ctrl& c, dword key, int count) {
  // Disabled controls are skipped, but the walk goes on above them; the first Key that returns
  // true ends it.
  for (Ctrl* q = &c; q; q = q->GetParent() ? q->GetParent() : q->GetFrameOwner())
    if (q->IsEnabled() && q->Key(key, count))
      return true;
  // When no control takes the key, the top window's HotKey decides.
  if (TopWindow* w = c.GetTopWindow())
    return w->HotKey(key);
  return false;
}

} // namespace

bool InputKeyFromParent(Ctrl& c, dword key) {
  // The walk starts one level above c, so c's own Key is not asked here. With nothing above c,
  // only the top window's hot keys are tried.
  Ctrl* up = c.GetParent() ? c.GetParent() : c.GetFrameOwner();
  bool used = false;
  if (up)
    used = RouteKey(*up, key, 1);
  else if (TopWindow* w = c.GetTopWindow())
    used = w->HotKey(key);
  return used;
}

bool InputKey(Ctrl& c, dword key, int count) {
  if (key == 0)
    return false;
  bool used = RouteKey(c, key, count);
  SyncCaret();
  return used;
}

bool IsTypedChar(char32_t ch) {
  // Tab counts as typed although it is below 32.
  if (ch == '\t')
    return true;
  if (ch < 32 || ch == 127 || (ch >= 0x80 && ch < 0xA0)) // control characters; 127 marks objects
    return false;
  if (ch >= 0xD800 && ch <= 0xDFFF) // surrogates
    return false;
  // The expression (ch & 0xFFFE) == 0xFFFE matches the last two code points of every plane, for
  // example U+1FFFE and U+1FFFF.
  if ((ch >= 0xFDD0 && ch <= 0xFDEF) || (ch & 0xFFFE) == 0xFFFE || ch > 0x10FFFF) // non-characters
    return false;
  return true;
}

void InputText(Ctrl& c, const String& utf8) {
  // Each typed character is routed as its own key with count 1; whether it was used is not
  // reported.
  for (char32_t ch : FromUtf8(utf8))
    if (IsTypedChar(ch))
      RouteKey(c, ch, 1);
  SyncCaret();
}

// ----- GTK signals -----

namespace {

Ctrl* CtrlOf(GtkWidget* w) { return Ctrl::FromWidget(w); }

gboolean OnDraw(GtkWidget* w, cairo_t* cr, gpointer) {
  if (Ctrl* c = CtrlOf(w))
    CtrlEvents::AreaDraw(c, cr);
  // TRUE stops other draw handlers on the area.
  return TRUE;
}

gboolean OnButtonPress(GtkWidget* w, GdkEventButton* e, gpointer) {
  Ctrl* c = CtrlOf(w);
  if (!c || e->type != GDK_BUTTON_PRESS) // our own click counting makes doubles and triples
    return TRUE;
  InputMousePress(*c, static_cast<int>(e->button), Point(int(e->x), int(e->y)), KeyFlagsFromState(e->state),
                  e->time);
  return TRUE;
}

gboolean OnButtonRelease(GtkWidget* w, GdkEventButton* e, gpointer) {
  if (Ctrl* c = CtrlOf(w))
    InputMouseRelease(*c, static_cast<int>(e->button), Point(int(e->x), int(e->y)),
                      KeyFlagsFromState(e->state));
  return TRUE;
}

gboolean OnMotion(GtkWidget* w, GdkEventMotion* e, gpointer) {
  if (Ctrl* c = CtrlOf(w))
    InputMouseMove(*c, Point(int(e->x), int(e->y)), KeyFlagsFromState(e->state));
  return TRUE;
}

gboolean OnScroll(GtkWidget* w, GdkEventScroll* e, gpointer) {
  Ctrl* c = CtrlOf(w);
  if (!c)
    return FALSE;
  // Each notch is worth ±120, positive upward. A smooth delta is scaled and its sign flipped, so a
  // delta_y of 0.5 gives -60. Horizontal scrolling leaves 0 and is not delivered, but the event is
  // still consumed.
  int zdelta = 0;
  if (e->direction == GDK_SCROLL_UP)
    zdelta = 120;
  else if (e->direction == GDK_SCROLL_DOWN)
    zdelta = -120;
  else if (e->direction == GDK_SCROLL_SMOOTH)
    zdelta = static_cast<int>(-e->delta_y * 120);
  if (zdelta)
    InputMouseWheel(*c, Point(int(e->x), int(e->y)), zdelta, KeyFlagsFromState(e->state));
  return TRUE;
}

// Another program or a GTK grab took the pointer: the mouse action ends.
gboolean OnGrabBroken(GtkWidget*, GdkEvent*, gpointer) {
  if (Ctrl* c = Ctrl::GetCaptureCtrl())
    c->CancelMode();
  ForgetMouseButtons();
  // FALSE lets other handlers also see the broken grab.
  return FALSE;
}

gboolean OnLeave(GtkWidget* w, GdkEventCrossing*, gpointer) {
  if (Ctrl* c = CtrlOf(w))
    InputMouseLeave(*c);
  return FALSE;
}

gboolean OnFocusIn(GtkWidget* w, GdkEventFocus*, gpointer) {
  // A window under a modal dialog became active (clicked, or focused from outside, with no
  // window manager to refuse): the focus stays in the dialog, which takes the activation
  // back (see TopWindow) and gets the keys meanwhile.
  GtkWidget* top = gtk_widget_get_toplevel(w);
  if (GTK_IS_WINDOW(top) && ModalWindowOver(GTK_WINDOW(top)))
    return FALSE;
  if (Ctrl* c = CtrlOf(w))
    CtrlEvents::ChangeFocus(c);
  return FALSE;
}

gboolean OnFocusOut(GtkWidget* w, GdkEventFocus*, gpointer) {
  Ctrl* c = CtrlOf(w);
  // Focus is cleared only if c still holds it, so a late focus-out cannot undo focus that has
  // already moved to another control.
  if (c && c->HasFocus())
    CtrlEvents::ChangeFocus(nullptr);
  // A control that does not want focus is made unfocusable once it gives focus up.
  if (c && !c->IsWantFocus())
    gtk_widget_set_can_focus(w, FALSE);
  return FALSE;
}

// The drawing area loses its GDK window (closed, taken out of its window): the input method
// must not keep it as its client window.
void OnUnrealize(GtkWidget*, gpointer p) { ForgetPreeditCtrl(static_cast<Ctrl*>(p)); }

} // namespace

void CtrlEvents::Connect(Ctrl* c) {
  // The handlers look the control up from the widget with Ctrl::FromWidget; only OnUnrealize uses
  // the data pointer.
  GtkWidget* a = c->area_;
  // GDK delivers these events to the area only with these masks set.
  gtk_widget_add_events(a, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                               GDK_SCROLL_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK |
                               GDK_FOCUS_CHANGE_MASK | GDK_ENTER_NOTIFY_MASK | GDK_LEAVE_NOTIFY_MASK);
  g_signal_connect(a, "draw", G_CALLBACK(OnDraw), c);
  g_signal_connect(a, "button-press-event", G_CALLBACK(OnButtonPress), c);
  g_signal_connect(a, "button-release-event", G_CALLBACK(OnButtonRelease), c);
  g_signal_connect(a, "motion-notify-event", G_CALLBACK(OnMotion), c);
  g_signal_connect(a, "scroll-event", G_CALLBACK(OnScroll), c);
  g_signal_connect(a, "leave-notify-event", G_CALLBACK(OnLeave), c);
  g_signal_connect(a, "grab-broken-event", G_CALLBACK(OnGrabBroken), c);
  g_signal_connect(a, "focus-in-event", G_CALLBACK(OnFocusIn), c);
  g_signal_connect(a, "focus-out-event", G_CALLBACK(OnFocusOut), c);
  g_signal_connect(a, "unrealize", G_CALLBACK(OnUnrealize), c);
  ConnectDragAndDrop(c);
}

namespace {

// The code of a key event; Ctrl and Alt shortcuts of a non-Latin group take the Latin
// letter or digit of the same key in another group.
dword KeyCodeOf(GdkEventKey* e) {
  bool shift = e->state & GDK_SHIFT_MASK, ctrl = e->state & GDK_CONTROL_MASK, alt = e->state & GDK_MOD1_MASK;
  GdkKeymap* map = gdk_keymap_get_for_display(gdk_window_get_display(e->window));
  // The level-0 keysym of this key in the event's group, with no modifiers.
  guint unshifted = 0;
  gdk_keymap_translate_keyboard_state(map, e->hardware_keycode, GdkModifierType(0), e->group, &unshifted,
                                      nullptr, nullptr, nullptr);
  if (ctrl || alt) {
    std::vector<unsigned> by_group;
    GdkKeymapKey* keys = nullptr;
    guint* vals = nullptr;
    gint n = 0;
    // Collects the level-0 keysym of each group 0 to 3 for this hardware key; the first entry in a
    // group wins, and groups with no entry stay 0.
    if (gdk_keymap_get_entries_for_keycode(map, e->hardware_keycode, &keys, &vals, &n)) {
      for (gint i = 0; i < n; ++i)
        if (keys[i].level == 0 && keys[i].group >= 0 && keys[i].group < kMaxKeyGroups) {
          if (by_group.size() <= size_t(keys[i].group))
            by_group.resize(keys[i].group + 1, 0);
          if (!by_group[keys[i].group])
            by_group[keys[i].group] = vals[i];
        }
      g_free(keys);
      g_free(vals);
    }
    // A zero result keeps the keysym of the current group.
    if (unsigned latin = ShortcutKeysym(unshifted, by_group))
      unshifted = latin;
  }
  return MakeKeyCode(e->keyval, unshifted, shift, ctrl, alt);
}

// The control that holds a GTK widget (itself, or the nearest wrapper above it).
Ctrl* OwnerOf(GtkWidget* w) {
  // Walks up the widget parents; a null widget gives null.
  for (; w; w = gtk_widget_get_parent(w))
    if (Ctrl* c = Ctrl::FromWidget(w))
      return c;
  return nullptr;
}

} // namespace

bool CtrlEvents::WindowKeyPress(GtkWindow* window, GdkEventKey* e) {
  GtkWidget* focus = gtk_window_get_focus(window);
  Ctrl* c = OwnerOf(focus);
  // Focus on the control's own drawing area means a painted control, not a GTK widget that the
  // control wraps.
  if (c && Area(c) == focus) {
    // A painted control: the input method sees every press first, also with Ctrl or Alt
    // (its own sequences such as Ctrl+Shift+U); what it leaves is a key.
    if (InputMethodFilterKey(*c, e))
      return true;
    dword key = KeyCodeOf(e);
    // A zero key code counts as unused.
    return key && InputKey(*c, key, 1);
  }
  dword key = KeyCodeOf(e);
  if (c && focus) {
    // A control over a GTK widget: its Key first, then the widget edits, then the parents
    // and the window. Enter and Escape in a one-line field belong to the window (default
    // and cancel buttons) unless the field's Key took them.
    bool used = key && c->IsEnabled() && c->Key(key, 1);
    if (!used) {
      bool window_key = GTK_IS_ENTRY(focus) && (key == K_ENTER || key == K_ESCAPE);
      // This lets GTK's focused widget and its ancestors handle the key.
      used = !window_key && gtk_window_propagate_key_event(window, e);
    }
    // The walk starts above c, since c's Key was already asked.
    if (!used && key)
      used = InputKeyFromParent(*c, key);
    SyncCaret();
    return used;
  }
  // No control owns the focus widget: the window itself gets the key, if it is a TopWindow.
  if (!key)
    return false;
  if (TopWindow* w = dynamic_cast<TopWindow*>(CtrlOf(GTK_WIDGET(window))))
    return InputKey(*w, key, 1);
  return false;
}

bool CtrlEvents::WindowKeyRelease(GtkWindow* window, GdkEventKey* e) {
  GtkWidget* focus = gtk_window_get_focus(window);
  Ctrl* c = OwnerOf(focus);
  // Releases go only to the input method of a painted control; no control ever gets a key-up.
  return c && Area(c) == focus && InputMethodFilterKey(*c, e);
}

} // namespace quibo
