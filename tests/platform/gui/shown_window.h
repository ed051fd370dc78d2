// The window of the program mapped on screen with a given title, for tests that watch a
// progress window come and go.
#pragma once

#include "platform/core/text.h"

#include <gtk/gtk.h>

namespace quibo::test {

inline GtkWindow* ShownWindow(const String& title) {
  GList* all = gtk_window_list_toplevels();
  GtkWindow* found = nullptr;
  for (GList* w = all; w && !found; w = w->next) {
    const char* t = gtk_window_get_title(GTK_WINDOW(w->data));
    if (gtk_widget_get_mapped(GTK_WIDGET(w->data)) && t && title == t)
      found = GTK_WINDOW(w->data);
  }
  g_list_free(all);
  return found;
}

} // namespace quibo::test
