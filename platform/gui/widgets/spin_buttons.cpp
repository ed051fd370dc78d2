/*
 * Builds the spin column as a vertical GTK box holding an up and a down button, each with a small
 * arrow and one shared style that drops the theme's padding. A press steps once through Press,
 * which also schedules Repeat after kSpinRepeatDelay. Repeat then reschedules itself every
 * kSpinRepeatPeriod until Release kills the timer. As a frame, the column takes its natural width
 * from the owner's right end.
 */
#include "platform/gui/widgets/spin_buttons.h"

#include "platform/gui/gui_start.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace quibo {

namespace {

// The arrows' size in pixels: two buttons stacked stay within a one-line entry's height.
constexpr int kSpinArrowSize = 8;

// Buttons without the theme's minimum size and padding, so that the column fits the field.
GtkCssProvider* SpinButtonStyle() {
  // The provider is made on the first call and kept; every button of every SpinButtons adds this
  // same one.
  static GtkCssProvider* css = [] {
    GtkCssProvider* p = gtk_css_provider_new();
    gtk_css_provider_load_from_data(p, "button { min-height: 0; min-width: 0; padding: 0 3px; margin: 0; }",
                                    -1, nullptr);
    return p;
  }();
  return css;
}

void OnPressed(GtkButton* b, gpointer p) {
  auto* s = static_cast<SpinButtons*>(p);
  // Only the up button counts as +1; any other button steps down (-1).
  s->Press(GTK_WIDGET(b) == s->GetButton(1) ? 1 : -1);
}

void OnReleased(GtkButton*, gpointer p) { static_cast<SpinButtons*>(p)->Release(); }

GtkWidget* NewButtonColumn() {
  EnsureGui();
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  // Homogeneous, so that the two buttons share the column's height equally.
  gtk_box_set_homogeneous(GTK_BOX(box), TRUE);
  return box;
}

} // namespace

SpinButtons::SpinButtons(std::function<void(int)> step)
    : Ctrl(WRAPPER, NewButtonColumn()), step_(std::move(step)) {
  // The first pass (+1) fills up_ and the second (-1) fills down_.
  for (int dir : {1, -1}) {
    GtkWidget* arrow =
        gtk_image_new_from_icon_name(dir > 0 ? "pan-up-symbolic" : "pan-down-symbolic", GTK_ICON_SIZE_MENU);
    gtk_image_set_pixel_size(GTK_IMAGE(arrow), kSpinArrowSize);
    GtkWidget* b = gtk_button_new();
    gtk_button_set_image(GTK_BUTTON(b), arrow);
    gtk_style_context_add_provider(gtk_widget_get_style_context(b), GTK_STYLE_PROVIDER(SpinButtonStyle()),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    gtk_widget_set_can_focus(b, FALSE); // the field keeps the focus
    gtk_widget_set_name(b, dir > 0 ? "spin-up" : "spin-down");
    gtk_widget_add_events(b, GDK_SCROLL_MASK); // the wheel over a button steps the field too
    g_signal_connect(b, "pressed", G_CALLBACK(OnPressed), this);
    g_signal_connect(b, "released", G_CALLBACK(OnReleased), this);
    gtk_box_pack_start(GTK_BOX(GetWidget()), b, TRUE, TRUE, 0);
    (dir > 0 ? up_ : down_) = b;
  }
  gtk_widget_show_all(GetWidget());
}

SpinButtons::~SpinButtons() {
  // The handlers carry this as their data, so disconnecting them keeps a later press or release
  // from reaching a destroyed object.
  g_signal_handlers_disconnect_by_data(up_, this);
  g_signal_handlers_disconnect_by_data(down_, this);
  // Detaches from the control whose frame it still is.
  if (Ctrl* owner = GetFrameOwner())
    owner->RemoveFrame(*this);
}

void SpinButtons::Press(int direction) {
  // The first step is immediate, and the delay counts from the press.
  SetTimeCallback(kSpinRepeatDelay, [this, direction] { Repeat(direction); });
  step_(direction);
}

void SpinButtons::Release() { KillTimeCallback(); }

void SpinButtons::Repeat(int direction) {
  // Each repeat schedules the next at the shorter period: a 700 ms hold steps at 0, 400, 500, 600
  // and 700 ms, five steps in all.
  SetTimeCallback(kSpinRepeatPeriod, [this, direction] { Repeat(direction); });
  step_(direction);
}

Size SpinButtons::GetColumnSize() const {
  GtkRequisition min, nat;
  gtk_widget_get_preferred_size(GetWidget(), &min, &nat);
  // Natural width but minimum height, so that the column never asks the field to be taller than
  // the stacked buttons need.
  return Size(nat.width, min.height);
}

void SpinButtons::FrameLayout(Rect& r) {
  // Clamped to the rectangle's width, so that r.right never passes r.left.
  const int w = std::min(GetColumnSize().cx, r.Width());
  SetFrameRect(Rect(r.right - w, r.top, r.right, r.bottom));
  r.right -= w;
}

void SpinButtons::FrameAddSize(Size& sz) {
  const Size column = GetColumnSize();
  sz.cx += column.cx;
  // The width adds up, while the height only grows to the column's.
  sz.cy = std::max(sz.cy, column.cy);
}

} // namespace quibo
