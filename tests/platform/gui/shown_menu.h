// The GTK menu mapped on screen now, for tests that open menus with real keys or clicks.
#pragma once

#include <gtk/gtk.h>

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

} // namespace quibo::test
