/* A small GTK program that stands for "another program" in the editor's X tests: a text
 * view at a known place that can be dragged from and dropped on. Arguments: x y text [drop].
 * It starts with all its text selected, ready to be dragged from; with "drop" it starts with
 * nothing selected and the cursor at the end instead, because a text view refuses drops into
 * its own selection, from any program. It prints its whole text as one line (newlines as
 * '|') on standard output each time the text changes, and "drag-begin" and "drag-motion"
 * when a drag starts from the view or moves over it, so that a test can wait for them. */
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void Print(GtkTextBuffer* buffer, gpointer unused) {
  (void)unused;
  GtkTextIter a, b;
  gtk_text_buffer_get_bounds(buffer, &a, &b);
  gchar* text = gtk_text_buffer_get_text(buffer, &a, &b, FALSE);
  for (gchar* p = text; *p; ++p)
    if (*p == '\n')
      *p = '|';
  printf("%s\n", text);
  fflush(stdout);
  g_free(text);
}

static void PrintLine(const char* line) {
  printf("%s\n", line);
  fflush(stdout);
}

static void DragBegin(GtkWidget* view, GdkDragContext* context, gpointer unused) {
  (void)view;
  (void)context;
  (void)unused;
  PrintLine("drag-begin");
}

/* Only told: the view's own handling follows. */
static gboolean DragMotion(GtkWidget* view, GdkDragContext* context, gint x, gint y, guint time,
                           gpointer unused) {
  (void)view;
  (void)context;
  (void)x;
  (void)y;
  (void)time;
  (void)unused;
  PrintLine("drag-motion");
  return FALSE;
}

/* "ready" once the view has been drawn: the window is then mapped where it was asked to
 * be, so a pointer moved there meets it. */
static gboolean ReadyOnce(GtkWidget* view, cairo_t* cr, gpointer unused) {
  (void)cr;
  (void)unused;
  g_signal_handlers_disconnect_by_func(view, G_CALLBACK(ReadyOnce), NULL);
  PrintLine("ready");
  return FALSE;
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc < 4)
    return 2;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 300, 120);
  gtk_window_move(GTK_WINDOW(window), atoi(argv[1]), atoi(argv[2]));
  GtkWidget* view = gtk_text_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
  gtk_text_buffer_set_text(buffer, argv[3], -1);
  GtkTextIter a, b;
  gtk_text_buffer_get_bounds(buffer, &a, &b);
  if (argc > 4 && strcmp(argv[4], "drop") == 0)
    gtk_text_buffer_place_cursor(buffer, &b);
  else
    gtk_text_buffer_select_range(buffer, &a, &b);
  g_signal_connect(buffer, "changed", G_CALLBACK(Print), NULL);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  g_signal_connect(view, "draw", G_CALLBACK(ReadyOnce), NULL);
  g_signal_connect(view, "drag-begin", G_CALLBACK(DragBegin), NULL);
  g_signal_connect(view, "drag-motion", G_CALLBACK(DragMotion), NULL);
  gtk_widget_show_all(window);
  gtk_widget_grab_focus(view);
  gtk_main();
  return 0;
}
