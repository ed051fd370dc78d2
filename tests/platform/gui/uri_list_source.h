// A drag source of this process for end-to-end drop tests: a small pop-up window whose whole
// area drags a uri-list, as a file manager does (or other data under one target name). It
// counts how often its data is asked and tells when a drag from it has ended.
#pragma once

#include "platform/core/text.h"
#include "platform/draw/geometry.h"

#include <gtk/gtk.h>

namespace quibo {

struct UriListSource {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_POPUP);
  GtkWidget* box = gtk_event_box_new();
  String list;
  int data_asked = 0;
  bool drag_ended = false;
  explicit UriListSource(Point at, String uris = "file:///tmp/a%20b.rtf\r\nfile:///tmp/c.txt\r\n",
                         const char* target_name = "text/uri-list")
      : list(std::move(uris)) {
    gtk_container_add(GTK_CONTAINER(window), box);
    gtk_window_move(GTK_WINDOW(window), at.x, at.y);
    gtk_window_resize(GTK_WINDOW(window), 80, 80);
    GtkTargetEntry target = {const_cast<char*>(target_name), 0, 0};
    gtk_drag_source_set(box, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_COPY);
    g_signal_connect(
        box, "drag-data-get",
        G_CALLBACK(+[](GtkWidget*, GdkDragContext*, GtkSelectionData* sd, guint, guint, gpointer self) {
          auto* source = static_cast<UriListSource*>(self);
          ++source->data_asked;
          gtk_selection_data_set(sd, gtk_selection_data_get_target(sd), 8,
                                 reinterpret_cast<const guchar*>(source->list.data()),
                                 int(source->list.size()));
        }),
        this);
    g_signal_connect(box, "drag-end", G_CALLBACK(+[](GtkWidget*, GdkDragContext*, gpointer self) {
                       static_cast<UriListSource*>(self)->drag_ended = true;
                     }),
                     this);
    gtk_widget_show_all(window);
  }
  ~UriListSource() { gtk_widget_destroy(window); }
};

} // namespace quibo
