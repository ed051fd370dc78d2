/*
 * Keeps the program's single GTK input-method context attached to whichever painted control has
 * focus. Focus changes call Leave and Enter, and key events go through InputMethodFilterKey first.
 * The context's signals update the composition text kept in `im`. Whenever that text or its place
 * changes, the old and new rectangles are refreshed, and PaintPreedit draws the composition over
 * the client's own painting. Committed text goes to the focused control as typed characters.
 */
#include "platform/gui/input_method.h"

#include "platform/draw/color.h"
#include "platform/draw/draw.h"
#include "platform/gui/ctrl_events.h"
#include "platform/gui/input.h"

#include <algorithm>

namespace quibo {

namespace {

// The state shared by every function here; client and shown are meaningful only together.
struct InputMethodState {
  GtkIMContext* context = nullptr;
  Ctrl* client = nullptr; // the painted control the context is focused in
  Point spot;             // the cursor location last given to the context
  bool spot_set = false;
  String preedit;    // the composition in progress
  Rect shown = Null; // where it is drawn, in the client's view
};

InputMethodState im;

GtkWidget* AreaOf(Ctrl* c) { return c ? CtrlEvents::Area(c) : nullptr; }

// The composition's rectangle in the client's view: at GetPreedit, one line of its font.
Rect PreeditRect(Ctrl& c) {
  if (im.preedit.empty())
    return Null;
  Font f = c.GetPreeditFont();
  Point p = c.GetPreedit();
  return RectC(p.x, p.y, f.GetTextWidth(std::string_view(im.preedit)) + 1, f.GetCy());
}

void RefreshPreedit() {
  if (im.client && !IsNull(im.shown))
    im.client->Refresh(im.shown);
}

// The old rectangle is refreshed before the text changes and the new one after, so a shrinking
// composition leaves no trace.
void ShowPreedit(const String& text) {
  RefreshPreedit();
  im.preedit = text;
  im.shown = im.client ? PreeditRect(*im.client) : Rect(Null);
  RefreshPreedit();
}

// Committed text goes to the current focus control, which need not be im.client.
void OnCommit(GtkIMContext*, gchar* text, gpointer) {
  if (Ctrl* c = Ctrl::GetFocusCtrl())
    InputText(*c, text ? text : "");
}

void OnPreeditChanged(GtkIMContext* context, gpointer) {
  gchar* text = nullptr;
  gtk_im_context_get_preedit_string(context, &text, nullptr, nullptr);
  ShowPreedit(text ? text : "");
  g_free(text);
}

void OnPreeditEnd(GtkIMContext*, gpointer) { ShowPreedit(String()); }

// The context is created lazily on first use, and its signals are connected only once.
GtkIMContext* Context() {
  if (!im.context) {
    im.context = gtk_im_multicontext_new();
    g_signal_connect(im.context, "commit", G_CALLBACK(OnCommit), nullptr);
    g_signal_connect(im.context, "preedit-changed", G_CALLBACK(OnPreeditChanged), nullptr);
    g_signal_connect(im.context, "preedit-end", G_CALLBACK(OnPreeditEnd), nullptr);
  }
  return im.context;
}

// The spot is sent to GTK only when it has moved since the last call; Leave clears spot_set to
// force the next send.
void PlaceSpot(Ctrl& c) {
  Point p = c.GetPreedit();
  if (im.spot_set && p == im.spot)
    return;
  im.spot = p;
  im.spot_set = true;
  GdkRectangle r{p.x, p.y, 1, 1};
  gtk_im_context_set_cursor_location(Context(), &r);
}

// The context leaves its client: a composition in progress ends uncommitted.
void Leave() {
  // The composition is cleared while im.client is still set so that its rectangle is repainted,
  // and the context is reset before it loses focus.
  if (!im.client)
    return;
  ShowPreedit(String());
  gtk_im_context_reset(Context());
  gtk_im_context_focus_out(Context());
  gtk_im_context_set_client_window(Context(), nullptr);
  im.client = nullptr;
  im.spot_set = false;
}

// The context enters a painted control placed in a realized window.
bool Enter(Ctrl& c) {
  if (im.client == &c)
    return true;
  // A control without a drawing area or without a realized GdkWindow is refused, and the previous
  // client stays attached.
  GtkWidget* area = AreaOf(&c);
  GdkWindow* w = area ? gtk_widget_get_window(area) : nullptr;
  if (!w)
    return false;
  Leave();
  im.client = &c;
  gtk_im_context_set_client_window(Context(), w);
  gtk_im_context_focus_in(Context());
  PlaceSpot(c);
  return true;
}

} // namespace

void InputMethodFocusChanged(Ctrl* old_focus, Ctrl* new_focus) {
  if (old_focus && old_focus == im.client)
    Leave();
  if (new_focus && AreaOf(new_focus))
    Enter(*new_focus);
}

bool InputMethodFilterKey(Ctrl& c, GdkEventKey* e) {
  // A key release reaches the context only for its current client; a press may first move the
  // context to this control.
  if (e->type == GDK_KEY_RELEASE && im.client != &c)
    return false;
  if (!Enter(c))
    return false;
  PlaceSpot(c);
  return gtk_im_context_filter_keypress(Context(), e);
}

void InputMethodFollowCaret() {
  Ctrl* c = im.client;
  if (!c || c != Ctrl::GetFocusCtrl())
    return;
  PlaceSpot(*c);
  Rect r = PreeditRect(*c);
  // Only a moved or resized composition is repainted, old place then new.
  if (r != im.shown) {
    RefreshPreedit();
    im.shown = r;
    RefreshPreedit();
  }
}

void PaintPreedit(Ctrl& c, Draw& w) {
  if (&c != im.client || im.preedit.empty() || IsNull(im.shown))
    return;
  Font f = c.GetPreeditFont();
  const Rect& r = im.shown;
  w.DrawRect(r, SPaperColor());
  w.DrawText(r.left, r.top, std::string_view(im.preedit), f, STextColor());
  // The underline sits one pixel below the baseline or two pixels above the bottom, whichever is
  // lower: with ascent 12 and height 16 it lands at row 14.
  int underline = std::max(f.GetAscent() + 1, r.Height() - 2);
  w.DrawRect(r.left, r.top + underline, r.Width(), 1, STextColor());
}

// Does nothing until a context exists and has a client.
void ResetInputMethod() {
  if (!im.context || !im.client)
    return;
  gtk_im_context_reset(im.context);
  ShowPreedit(String());
}

void ForgetPreeditCtrl(Ctrl* c) {
  if (c && c == im.client)
    Leave();
}

String GetPreeditText() { return im.preedit; }
// Returns null whenever no composition is in progress, even while a client is attached.
Ctrl* GetPreeditCtrl() { return im.preedit.empty() ? nullptr : im.client; }

void Ctrl::CancelPreedit() {
  // Only the focused control that holds the context can cancel its composition.
  if (HasFocus() && im.client == this)
    ResetInputMethod();
}

} // namespace quibo
