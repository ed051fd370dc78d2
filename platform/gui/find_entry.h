// The GtkEntry of a GTK-backed field: the widget itself, or the first entry inside it (number
// fields keep their spin buttons beside the entry in a box). Internal to platform/gui.
#pragma once

#include <gtk/gtk.h>

namespace quibo {

inline GtkEntry* FindEntry(GtkWidget* w) {
  if (GTK_IS_ENTRY(w))
    return GTK_ENTRY(w);
  if (!GTK_IS_CONTAINER(w))
    return nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(w));
  GtkEntry* found = nullptr;
  for (GList* c = children; c && !found; c = c->next)
    found = FindEntry(GTK_WIDGET(c->data));
  g_list_free(children);
  return found;
}

} // namespace quibo
