// The GTK menu mapped on screen now, for tests that open menus with real keys or clicks.
#pragma once

#include <glib.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>

namespace quibo::test {

inline GtkWidget* ShownMenu() {
  GtkWidget* found = nullptr;
  GList* tops = gtk_window_list_toplevels();
  for (GList* l = tops; l; l = l->next) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(l->data));
    if (child && GTK_IS_MENU(child) && gtk_widget_get_mapped(child))
      found = child;
  }
  g_list_free(tops);
  return found;
}

// A grab of this program holds the keyboard (an open menu's); before it, keys go to the
// window below.
inline bool KeyboardGrabbed() {
  GdkDisplay* d = gdk_display_get_default();
  return d && gdk_display_device_is_grabbed(d, gdk_seat_get_keyboard(gdk_display_get_default_seat(d)));
}

// Calls `act` with the menu once a menu is shown and holds the keyboard, from a timer, so
// that it runs inside the menu's own loop. A menu still open `max_ms` after this started is
// closed as a failure, so that a lost key or click cannot hang the test. Ends its timer when
// it goes.
class WhenMenuOpen {
 public:
  explicit WhenMenuOpen(std::function<void(GtkWidget* menu)> act, int max_ms = 60000)
      : act_(std::move(act)), give_up_(g_get_monotonic_time() + gint64(max_ms) * 1000) {
    source_ = g_timeout_add(20, Look, this);
  }
  ~WhenMenuOpen() {
    if (source_)
      g_source_remove(source_);
  }
  WhenMenuOpen(const WhenMenuOpen&) = delete;
  WhenMenuOpen& operator=(const WhenMenuOpen&) = delete;
  bool Acted() const { return acted_; }

 private:
  static gboolean Look(gpointer data) {
    auto* self = static_cast<WhenMenuOpen*>(data);
    GtkWidget* menu = ShownMenu();
    if (g_get_monotonic_time() > self->give_up_) {
      ADD_FAILURE() << (self->acted_ ? "the menu stayed open" : "no menu took the keyboard");
      if (menu)
        gtk_menu_shell_cancel(GTK_MENU_SHELL(menu));
      self->source_ = 0;
      return G_SOURCE_REMOVE;
    }
    if (!self->acted_ && menu && KeyboardGrabbed()) {
      self->acted_ = true;
      self->act_(menu);
    }
    return G_SOURCE_CONTINUE;
  }

  std::function<void(GtkWidget*)> act_;
  gint64 give_up_;
  bool acted_ = false;
  guint source_ = 0;
};

} // namespace quibo::test
