// Files dropped on a window: a real drag under Xvfb (xdotool) from a GTK drag source of this
// process onto the window's view and its status bar.
#include "platform/gui/gui_start.h"
#include "platform/gui/widgets/status_bar.h"
#include "platform/gui/top_window.h"
#include "tests/platform/gui/uri_list_source.h"
#include "tests/platform/gui/xdotool.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

// Records the files dropped on the view and on the frame (the status bar) separately, with the
// point of each drop.
class DropWindow : public TopWindow {
 public:
  StatusBar status;
  std::vector<String> view_files, frame_files;
  Point view_point, frame_point;
  bool view_hovered = false;

  DropWindow() { AddFrame(status); }
  // Runs for hover queries and for the drop alike; when AcceptFiles fails it leaves at once, and
  // only the drop itself (IsPaste) stores files and point, so view_hovered may come from a hover
  // alone.
  void DragAndDrop(Point p, PasteClip& clip) override {
    if (!clip.AcceptFiles())
      return;
    view_hovered = true;
    if (clip.IsPaste()) {
      view_files = clip.GetFiles();
      view_point = p;
    }
  }
  // Receives drops on controls added with AddFrame, here the status bar.
  void FrameDragAndDrop(Point p, PasteClip& clip) override {
    if (clip.AcceptFiles() && clip.IsPaste()) {
      frame_files = clip.GetFiles();
      frame_point = p;
    }
  }
};

TEST(WindowDrop, FilesDroppedOnTheViewAndOnTheStatusBar) {
  DropWindow win;
  win.SetRect(Rect(40, 40, 440, 340));
  win.Open();
  // The 80x80 source lies right of the window (x 40 to 440), so the drags start at its centre
  // 640,140, outside the window.
  UriListSource source(Point(600, 100));
  ASSERT_TRUE(ProcessEventsUntil([&] {
    return gtk_widget_get_mapped(GTK_WIDGET(win.GetGtkWindow())) && gtk_widget_get_mapped(source.window) &&
           win.status.GetScreenRect().Height() > 0;
  }));
  // The default uri-list decoded: "%20" becomes a space and the file: scheme is removed.
  const std::vector<String> files = {"/tmp/a b.rtf", "/tmp/c.txt"};

  ASSERT_TRUE(RunXdotool(XdotoolDrag(Point(640, 140), Point(200, 150))));
  ASSERT_TRUE(ProcessEventsUntil([&] { return !win.view_files.empty(); }));
  EXPECT_EQ(win.view_files, files);
  EXPECT_TRUE(win.view_hovered);
  Rect view = win.GetScreenView();
  // The view's point is relative to the view: the screen point minus the view's screen top-left.
  EXPECT_EQ(win.view_point, Point(200, 150) - view.TopLeft());
  EXPECT_TRUE(win.frame_files.empty());

  Rect bar = win.status.GetScreenRect();
  Point on_bar = bar.CenterPoint();
  ASSERT_TRUE(RunXdotool(XdotoolDrag(Point(640, 140), on_bar)));
  ASSERT_TRUE(ProcessEventsUntil([&] { return !win.frame_files.empty(); }));
  EXPECT_EQ(win.frame_files, files);
  // The frame's point is relative to the window, whose top-left SetRect put at screen 40,40.
  EXPECT_EQ(win.frame_point, on_bar - Point(40, 40));
  win.Close();
}

// A view that takes only a picture file, so it reads the paths while the drag still hovers.
class PictureDropWindow : public TopWindow {
 public:
  // One entry per hover query, so the test can check that every motion read the same files.
  std::vector<std::vector<String>> hover_files;
  std::vector<String> dropped;

  void DragAndDrop(Point, PasteClip& clip) override {
    if (!clip.IsAvailable("files"))
      return;
    std::vector<String> files = clip.GetFiles();
    if (clip.IsQuery())
      hover_files.push_back(files);
    // A first file that is not a png returns without AcceptFiles, so the drop is refused.
    if (files.empty() || !files[0].ends_with(".png"))
      return;
    if (clip.AcceptFiles())
      dropped = files;
  }
};

TEST(WindowDrop, HoverReadsTheFilesOnceForTheWholeDrag) {
  PictureDropWindow win;
  win.SetRect(Rect(40, 40, 440, 340));
  win.Open();
  struct Case {
    const char* uris;
    std::vector<String> files;
    bool dropped;
  } cases[] = {
      {"file:///tmp/p.png\r\nfile:///tmp/q.txt\r\n", {"/tmp/p.png", "/tmp/q.txt"}, true},
      {"file:///tmp/q.txt\r\n", {"/tmp/q.txt"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uris);
    win.hover_files.clear();
    win.dropped.clear();
    // A new source for each case with the case's list; it is destroyed at the end of the
    // iteration, so data_asked starts again at 0.
    UriListSource source(Point(600, 100), c.uris);
    ASSERT_TRUE(ProcessEventsUntil([&] {
      return gtk_widget_get_mapped(GTK_WIDGET(win.GetGtkWindow())) && gtk_widget_get_mapped(source.window);
    }));
    ASSERT_TRUE(RunXdotool(XdotoolDrag(Point(640, 140), Point(200, 150))));
    // The drag has ended, dropped or refused; a busy machine may take its time.
    ASSERT_TRUE(
        ProcessEventsUntil([&] { return source.drag_ended && win.dropped.empty() != c.dropped; }, 60000));
    ASSERT_FALSE(win.hover_files.empty());
    for (const std::vector<String>& f : win.hover_files)
      EXPECT_EQ(f, c.files);
    EXPECT_EQ(win.dropped, c.dropped ? c.files : std::vector<String>());
    EXPECT_EQ(source.data_asked, 1); // the hover's read serves every motion and the drop
  }
  win.Close();
}

} // namespace
} // namespace quibo
