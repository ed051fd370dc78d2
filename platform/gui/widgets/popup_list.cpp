// The pop-up list is a GTK menu whose items hold drawing areas painted by the Display:
// GTK's menu places it (flipping at the screen's edge), grabs the pointer and the keyboard
// and closes it on Escape or a click outside.
#include "platform/gui/widgets/popup_list.h"

#include "platform/draw/cairo_draw.h"
#include "platform/draw/font.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/dialog_hooks.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <memory>

namespace quibo {

namespace {

constexpr int kRowPadding = 4;

// State shared between PopUpList and the GTK callbacks: done ends the nested loop, and chosen
// holds the activated row (-1 if none). rows points at the caller's vector, which lives only for
// the call.
struct ListRun {
  bool done = false;
  int chosen = -1;
  const Display* display = nullptr;
  const std::vector<Value>* rows = nullptr;
};

// Each menu item and its drawing area carry their row index under the "quibo-row" key, stored as a
// pointer-sized integer.
int RowOf(GtkWidget* w) { return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(w), "quibo-row")); }

gboolean DrawRow(GtkWidget* area, cairo_t* cr, gpointer data) {
  auto* run = static_cast<ListRun*>(data);
  int i = RowOf(area);
  // A row index outside the list paints nothing; returning TRUE stops GTK from drawing further.
  if (i < 0 || i >= int(run->rows->size()))
    return TRUE;
  GtkWidget* item = gtk_widget_get_parent(area);
  // A row counts as marked while its parent menu item is prelit, which is how GTK shows the
  // pointer or keyboard selection. A marked row is painted in highlight colours with the CURSOR
  // flag.
  bool marked = item && (gtk_widget_get_state_flags(item) & GTK_STATE_FLAG_PRELIGHT);
  Size sz(gtk_widget_get_allocated_width(area), gtk_widget_get_allocated_height(area));
  CairoDraw w(cr, sz, 0);
  run->display->Paint(w, Rect(Point(0, 0), sz), (*run->rows)[i], marked ? SHighlightText() : STextColor(),
                      marked ? SHighlight() : SPaperColor(), marked ? dword(Display::CURSOR) : 0);
  return TRUE;
}

// OnActivate records the row. OnDeactivate ends the run and wakes the event loop, so RunEventLoop
// checks its condition again.
void OnActivate(GtkMenuItem* item, gpointer data) {
  static_cast<ListRun*>(data)->chosen = RowOf(GTK_WIDGET(item));
}

void OnDeactivate(GtkMenuShell*, gpointer data) {
  static_cast<ListRun*>(data)->done = true;
  WakeEventLoop();
}

} // namespace

int StdRowHeight() {
  Font f = StandardFont();
  // For example, an ascent of 13 and a descent of 3 give 13 + 3 + 4 = 20 pixels.
  return f.GetAscent() + f.GetDescent() + kRowPadding;
}

int PopUpList(Ctrl& owner, const std::vector<Value>& rows, const PopUpListStyle& style) {
  // When the hook is installed, no GTK menu is built. The hook gets the rows' texts and the
  // cursor, and any answer out of range becomes -1. The hook is asked even for an empty list.
  if (const PopUpHook& hook = GetPopUpHook()) {
    std::vector<String> texts;
    for (const Value& v : rows)
      texts.push_back(DisplayText(v));
    int i = hook(PopUpCall{&owner, texts, style.cursor});
    return i >= 0 && i < int(rows.size()) ? i : -1;
  }
  if (rows.empty())
    return -1;
  // The run is shared with the loop's condition lambda. The callbacks get only its raw pointer, so
  // they are disconnected before the menu is destroyed.
  auto run = std::make_shared<ListRun>();
  run->display = style.display ? style.display : &StdDisplay();
  run->rows = &rows;
  GtkWidget* anchor = owner.GetBox();
  // Without a set width, the list is as wide as the owner's box, and at least 1 pixel.
  int width = style.width > 0 ? style.width : std::max(gtk_widget_get_allocated_width(anchor), 1);
  int height = style.row_height > 0 ? style.row_height : StdRowHeight();
  GtkWidget* menu = gtk_menu_new();
  for (size_t i = 0; i < rows.size(); ++i) {
    GtkWidget* item = gtk_menu_item_new();
    GtkWidget* area = gtk_drawing_area_new();
    g_object_set_data(G_OBJECT(item), "quibo-row", GINT_TO_POINTER(int(i)));
    g_object_set_data(G_OBJECT(area), "quibo-row", GINT_TO_POINTER(int(i)));
    gtk_widget_set_size_request(area, width, height);
    g_signal_connect(area, "draw", G_CALLBACK(DrawRow), run.get());
    gtk_container_add(GTK_CONTAINER(item), area);
    g_signal_connect(item, "activate", G_CALLBACK(OnActivate), run.get());
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    gtk_widget_show_all(item);
  }
  // Sinking the floating reference makes the menu owned here until the final unref.
  g_object_ref_sink(menu);
  g_signal_connect(menu, "deactivate", G_CALLBACK(OnDeactivate), run.get());
  // The menu's top-left corner is placed at the anchor's bottom-left corner.
  gtk_menu_popup_at_widget(GTK_MENU(menu), anchor, GDK_GRAVITY_SOUTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
  // A menu that did not become visible ends the run at once, so the call returns -1.
  if (!gtk_widget_get_visible(menu))
    run->done = true;
  else if (style.cursor >= 0 && style.cursor < int(rows.size())) {
    GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
    gtk_menu_shell_select_item(GTK_MENU_SHELL(menu), GTK_WIDGET(g_list_nth_data(items, style.cursor)));
    g_list_free(items);
  }
  RunEventLoop([run] { return run->done; });
  g_signal_handlers_disconnect_by_data(menu, run.get());
  gtk_widget_destroy(menu);
  g_object_unref(menu);
  return run->chosen;
}

} // namespace quibo
