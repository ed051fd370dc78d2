// Files dropped on a window: a real drag under Xvfb (xdotool) from a GTK drag source of this
// process onto the window's view and its status bar.
#include "platform/gui/gui_start.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/top_window.h"
#include "tests/platform/gui/xdotool.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

namespace quibo {
namespace {

class DropWindow : public TopWindow {
 public:
  StatusBar status;
  std::vector<String> view_files, frame_files;
  Point view_point, frame_point;
  bool view_hovered = false;

  DropWindow() { AddFrame(status); }
  void DragAndDrop(Point p, PasteClip& clip) override {
    if (!clip.AcceptFiles())
      return;
    view_hovered = true;
    if (clip.IsPaste()) {
      view_files = clip.GetFiles();
      view_point = p;
    }
  }
  void FrameDragAndDrop(Point p, PasteClip& clip) override {
    if (clip.AcceptFiles() && clip.IsPaste()) {
      frame_files = clip.GetFiles();
      frame_point = p;
    }
  }
};

// A small window whose whole area drags a uri-list of two files.
struct FileSource {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_POPUP);
  GtkWidget* box = gtk_event_box_new();
  FileSource(Point at) {
    gtk_container_add(GTK_CONTAINER(window), box);
    gtk_window_move(GTK_WINDOW(window), at.x, at.y);
    gtk_window_resize(GTK_WINDOW(window), 80, 80);
    GtkTargetEntry uris = {const_cast<char*>("text/uri-list"), 0, 0};
    gtk_drag_source_set(box, GDK_BUTTON1_MASK, &uris, 1, GDK_ACTION_COPY);
    g_signal_connect(
        box, "drag-data-get",
        G_CALLBACK(+[](GtkWidget*, GdkDragContext*, GtkSelectionData* sd, guint, guint, gpointer) {
          const char* list = "file:///tmp/a%20b.rtf\r\nfile:///tmp/c.txt\r\n";
          gtk_selection_data_set(sd, gtk_selection_data_get_target(sd), 8,
                                 reinterpret_cast<const guchar*>(list), int(strlen(list)));
        }),
        nullptr);
    gtk_widget_show_all(window);
  }
  ~FileSource() { gtk_widget_destroy(window); }
};

TEST(WindowDrop, FilesDroppedOnTheViewAndOnTheStatusBar) {
  DropWindow win;
  win.SetRect(Rect(40, 40, 440, 340));
  win.Open();
  FileSource source(Point(600, 100));
  ASSERT_TRUE(ProcessEventsUntil([&] {
    return gtk_widget_get_mapped(GTK_WIDGET(win.GetGtkWindow())) && gtk_widget_get_mapped(source.window) &&
           win.status.GetScreenRect().Height() > 0;
  }));
  const std::vector<String> files = {"/tmp/a b.rtf", "/tmp/c.txt"};

  ASSERT_TRUE(RunXdotool(XdotoolDrag(Point(640, 140), Point(200, 150))));
  ASSERT_TRUE(ProcessEventsUntil([&] { return !win.view_files.empty(); }));
  EXPECT_EQ(win.view_files, files);
  EXPECT_TRUE(win.view_hovered);
  Rect view = win.GetScreenView();
  EXPECT_EQ(win.view_point, Point(200, 150) - view.TopLeft());
  EXPECT_TRUE(win.frame_files.empty());

  Rect bar = win.status.GetScreenRect();
  Point on_bar = bar.CenterPoint();
  ASSERT_TRUE(RunXdotool(XdotoolDrag(Point(640, 140), on_bar)));
  ASSERT_TRUE(ProcessEventsUntil([&] { return !win.frame_files.empty(); }));
  EXPECT_EQ(win.frame_files, files);
  EXPECT_EQ(win.frame_point, on_bar - Point(40, 40));
  win.Close();
}

} // namespace
} // namespace quibo
