/*
 * Wraps a GTK box that holds a separator and, below it, a left-aligned label that ellipsizes at
 * its end. Three texts compete for the label: a help text wins over a temporary one, and a
 * temporary one wins over the text of Set. Each setter stores its text but writes the label only
 * when no stronger text is up. The timer and ShowHelp("") fall back in that same order.
 */
#include "platform/gui/widgets/status_bar.h"

#include "platform/gui/gui_start.h"

#include <gtk/gtk.h>

namespace quibo {

namespace {
GtkWidget* NewStatusBox() {
  EnsureGui();
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_start(GTK_BOX(box), gtk_separator_new(GTK_ORIENTATION_HORIZONTAL), FALSE, FALSE, 0);
  GtkWidget* label = gtk_label_new("");
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
  gtk_widget_set_margin_start(label, 6);
  gtk_widget_set_margin_top(label, 3);
  gtk_widget_set_margin_bottom(label, 3);
  gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
  gtk_widget_show_all(box);
  return box;
}
const int kTemporaryTimer = 1;
} // namespace

StatusBar::StatusBar() : Ctrl(WRAPPER, NewStatusBox()) {
  GList* children = gtk_container_get_children(GTK_CONTAINER(GetWidget()));
  // The label is the box's last child, since NewStatusBox packs it after the separator.
  label_ = GTK_WIDGET(g_list_last(children)->data);
  g_list_free(children);
}

void StatusBar::ShowText(const String& text) { gtk_label_set_text(GTK_LABEL(label_), text.c_str()); }

void StatusBar::Set(const String& text) {
  text_ = text;
  // While a help or temporary text is up, the text is only stored, and it appears once both have
  // gone.
  if (!help_ && temporary_.empty())
    ShowText(text_);
}

void StatusBar::Temporary(const String& text, int ms) {
  temporary_ = text;
  if (!help_)
    ShowText(temporary_);
  // When the timer fires, the temporary text is dropped and the Set text comes back, unless help
  // is up; in that case ShowHelp("") brings it back later.
  SetTimeCallback(
      ms,
      [this] {
        temporary_.clear();
        if (!help_)
          ShowText(text_);
      },
      kTemporaryTimer);
}

void StatusBar::ShowHelp(const String& text) {
  help_ = !text.empty();
  // An empty text ends help and restores the temporary text if it is still pending, and the Set
  // text otherwise.
  ShowText(help_ ? text : temporary_.empty() ? text_ : temporary_);
}

String StatusBar::GetText() const { return gtk_label_get_text(GTK_LABEL(label_)); }

int StatusBar::Height() const {
  int min = 0, nat = 0;
  gtk_widget_get_preferred_height(GetWidget(), &min, &nat);
  return nat;
}

void StatusBar::FrameLayout(Rect& r) {
  // Takes its natural height off the bottom, clamped to the rectangle's height.
  int h = std::min(Height(), r.Height());
  SetFrameRect(Rect(r.left, r.bottom - h, r.right, r.bottom));
  r.bottom -= h;
}

void StatusBar::FrameAddSize(Size& sz) { sz.cy += Height(); }

} // namespace quibo
