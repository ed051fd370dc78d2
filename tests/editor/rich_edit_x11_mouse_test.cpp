// The editor in a real window under Xvfb, driven by xdotool: real double and triple clicks,
// the middle button pasting the primary selection of another program at the click point,
// text dragged within the editor through the platform's real drag and drop, and a table
// border dragged with the button resting between moves.
#include "editor/rich_edit.h"
#include "platform/codecs/image_codecs.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/top_window.h"
#include "richtext/model/object_kinds.h"
#include "tests/editor/editor_harness.h"
#include "tests/editor/x11_child.h"
#include "tests/platform/gui/uri_list_source.h"
#include "tests/platform/gui/xdotool.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace quibo {
namespace {

using test::RunServing;

// The editor, counting the repeats the GUI clock sends while the left button is held.
struct RepeatCountingEdit : RichEdit {
  int repeats = 0;
  void LeftRepeat(Point p, dword keyflags) override {
    repeats++;
    RichEdit::LeftRepeat(p, keyflags);
  }
};

class RichEditXdotool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::HaveProgram("xdotool") || !test::HaveProgram("xclip"))
      GTEST_SKIP() << "xdotool or xclip is not installed";
    win.Title("quibo mouse").Sizeable();
    win.Add(edit.SizePos());
    win.SetViewSize(Size(500, 300));
    edit.SetQTF("[ alpha beta gamma]&[ second line here]");
    edit.EndSizeTracking();
    win.Open();
    ASSERT_TRUE(ProcessEventsUntil([&] { return edit.GetPaintCount() > 0 && edit.GetSize().cx > 300; }));
    SettleEvents();
  }
  void TearDown() override { win.Close(); }

  // The screen point of a text position (half way down its caret).
  Point Screen(int pos) const {
    Rect c = edit.CaretToView(edit.Get().GetCaret(pos, edit.GetPageRect()));
    return edit.GetScreenView().TopLeft() + Point(c.left + 2, (c.top + c.bottom) / 2);
  }
  static String X(int v) { return AsString(v); }
  // Runs the script; every event it made has been handled on return.
  void Xdotool(const std::vector<String>& args) { EXPECT_TRUE(RunXdotool(args)); }
  // Runs the steps, each seen before the next.
  void Xdotool(const std::vector<XdotoolStep>& steps) { EXPECT_TRUE(RunXdotoolSteps(steps)); }
  static XdotoolStep MoveTo(Point p, std::function<bool()> seen = nullptr) {
    return {{"mousemove", X(p.x), X(p.y)}, std::move(seen)};
  }
  // The left button pressed and seen by the editor.
  static XdotoolStep Press() {
    return {{"mousedown", "1"}, [] { return Ctrl::GetMouseLeft(); }};
  }
  // A drag from the editor runs.
  bool Dragging() const { return Ctrl::GetDragAndDropSource() == &edit; }
  // The drop marker shows where a drop at the screen point would land.
  bool ShowsDropAt(Point screen) const {
    const int pos = edit.GetMousePos(screen - edit.GetScreenView().TopLeft());
    if (pos < 0 || pos >= edit.Get().GetLength())
      return false;
    const Rect c = edit.CaretToView(edit.Get().GetCaret(pos, edit.GetPageRect()));
    return edit.View().GetDropMarker() ==
           Rect(c.left - 1, c.top, c.left + 1, c.bottom).Offseted(0, edit.GetScrollPos());
  }
  // A drag of the editor's selection from `from` to `to` within the editor, with `key` held
  // once it runs (none when null): each step seen before the next.
  std::vector<XdotoolStep> DragWithin(Point from, Point to, const char* key = nullptr) {
    std::vector<XdotoolStep> steps = {MoveTo(from), Press(),
                                      MoveTo(from + Point(10, 2), [this] { return Dragging(); })};
    if (key)
      steps.push_back({{"keydown", key}, nullptr});
    steps.push_back(MoveTo(to - Point(20, 0), [this] { return !IsNull(edit.View().GetDropMarker()); }));
    steps.push_back(MoveTo(to - Point(2, 0), [this, to] { return ShowsDropAt(to - Point(2, 0)); }));
    steps.push_back({{"mouseup", "1"}, [this] { return !Dragging(); }});
    if (key)
      steps.push_back({{"keyup", key}, nullptr});
    return steps;
  }
  // Ctrl+Z pressed with the pointer in the editor's window (keys go to the window under it).
  void UndoByKey() {
    Point in = Screen(edit.Get().GetLength()) + Point(20, 0);
    Xdotool({MoveTo(in, [this] { return gtk_window_is_active(win.GetGtkWindow()); }),
             {{"key", "ctrl+z"}, nullptr}});
  }
  String Plain() const { return ToUtf8(edit.Get().GetPlainText()); }
  // A small green picture inserted at pos; the cursor back at 0.
  void InsertPicture(int pos) {
    ImageBuffer b(Size(8, 8));
    b.Fill(RGBA{0, 128, 0, 255});
    RichPara para;
    para.AppendObject(CreatePNGObject(Image(std::move(b)), Size(300, 200)), RichPara::CharFormat());
    RichText picture;
    picture.SetPara(0, para, picture.GetStyles());
    edit.Move(pos);
    edit.PasteInsert(std::move(picture), "image/raw");
    edit.Move(0);
  }
  // The screen point in the middle of the picture at pos.
  Point PictureCentre(int pos) const {
    const Rect shown = edit.GetObjectRect(pos).Offseted(edit.GetTextRect().left, -edit.GetScrollPos());
    return edit.GetScreenView().TopLeft() + shown.CenterPoint();
  }

  TopWindow win;
  RepeatCountingEdit edit;
};

TEST_F(RichEditXdotool, RealDoubleAndTripleClicksSelectWordAndParagraph) {
  Point p = Screen(8); // in "beta"
  Xdotool({"mousemove", X(p.x), X(p.y), "click", "--repeat", "2", "--delay", "80", "1"});
  EXPECT_EQ(edit.GetAnchor(), 6);
  EXPECT_EQ(edit.GetCursor(), 11); // the word and its blank
  EXPECT_EQ(RunServing({"xclip", "-selection", "primary", "-o"}), "beta ");
  // Far enough from the double click that the triple one counts from one again.
  p = Screen(2); // in "alpha"
  Xdotool({"mousemove", X(p.x), X(p.y), "click", "--repeat", "3", "--delay", "80", "1"});
  EXPECT_EQ(edit.GetAnchor(), 0);
  EXPECT_EQ(edit.GetCursor(), 17); // the paragraph with its end
}

TEST_F(RichEditXdotool, MiddleClickPastesTheSelectionAtTheClickPoint) {
  edit.Move(3);
  char tmpl[] = "/tmp/quibo-primary-XXXXXX";
  int fd = mkstemp(tmpl);
  (void)!write(fd, "NEW ", 4);
  close(fd);
  {
    test::XclipOwner owner("primary", "UTF8_STRING", tmpl);
    ASSERT_TRUE(owner.IsReady());
    Point p = Screen(17); // before "second"
    Xdotool({"mousemove", X(p.x - 2), X(p.y), "click", "2"});
  }
  unlink(tmpl);
  EXPECT_EQ(Plain(), "alpha beta gamma\nNEW second line here");
}

TEST_F(RichEditXdotool, DragMovesTextWithinTheEditorOnce) {
  edit.Move(6);
  edit.Move(11, true);                     // "beta "
  Point from = Screen(8), to = Screen(29); // before "here"
  Xdotool(DragWithin(from, to));
  EXPECT_EQ(Plain(), "alpha gamma\nsecond line beta here");
  EXPECT_EQ(edit.GetCursor() - edit.GetAnchor(), 5); // the moved text stays selected
  // Dropped into its own selection, the text stays as it was.
  const String before = Plain();
  Point mid = Screen(edit.GetAnchor() + 2);
  Xdotool({MoveTo(mid),
           Press(),
           MoveTo(mid + Point(10, 2), [this] { return Dragging(); }),
           MoveTo(mid + Point(4, 0), [this, mid] { return ShowsDropAt(mid + Point(4, 0)); }),
           {{"mouseup", "1"}, [this] { return !Dragging(); }}});
  EXPECT_EQ(Plain(), before);
}

// With Ctrl pressed once the drag runs, the text is copied: the selection stays where it was.
TEST_F(RichEditXdotool, CtrlDragCopiesTextWithinTheEditor) {
  edit.Move(6);
  edit.Move(11, true);                     // "beta "
  Point from = Screen(8), to = Screen(29); // before "here"
  Xdotool(DragWithin(from, to, "ctrl"));
  EXPECT_EQ(Plain(), "alpha beta gamma\nsecond line beta here");
}

// The GTK text view peer as a child at a known place; its output lines are collected while
// this process serves its events.
class TextPeer {
 public:
  // A drop target starts with nothing selected (see the peer).
  enum Role { kDragFrom, kDropOn };
  TextPeer(Point at, const char* text, Role role = kDragFrom) {
    std::vector<String> args = {QUIBO_TEXT_PEER, AsString(at.x), AsString(at.y), text};
    if (role == kDropOn)
      args.push_back("drop");
    std::vector<char*> argv;
    for (String& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    g_spawn_async_with_pipes(nullptr, argv.data(), nullptr, GSpawnFlags(G_SPAWN_DO_NOT_REAP_CHILD), nullptr,
                             nullptr, &pid_, nullptr, &out_, nullptr, nullptr);
    EXPECT_TRUE(WaitFor("ready")) << Output(); // drawn: shown on the screen
    SettleEvents();
  }
  ~TextPeer() {
    if (pid_) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      g_spawn_close_pid(pid_);
    }
    if (out_ >= 0)
      close(out_);
  }
  // Waits until the output holds the text; the output so far.
  bool WaitFor(const char* text, int max_ms = 60000) {
    return ProcessEventsUntil(
        [&] {
          Read();
          return output_.find(text) != String::npos;
        },
        max_ms);
  }
  const String& Output() {
    Read();
    return output_;
  }
  // How many times the peer printed the line.
  int Count(const char* line) {
    Read();
    int n = 0;
    for (size_t at = output_.find(String(line) + "\n"); at != String::npos;
         at = output_.find(String(line) + "\n", at + 1))
      n++;
    return n;
  }

 private:
  void Read() {
    char buf[4096];
    fd_set set;
    FD_ZERO(&set);
    FD_SET(out_, &set);
    timeval tv{0, 0};
    while (out_ >= 0 && select(out_ + 1, &set, nullptr, nullptr, &tv) > 0) {
      ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0)
        break;
      output_.append(buf, std::size_t(n));
    }
  }
  GPid pid_ = 0;
  int out_ = -1;
  String output_;
};

// A drag of the editor's selection from `from` to `to` on the peer, with `key` held once it
// runs (none when null): each step seen by the editor or the peer before the next.
std::vector<XdotoolStep> DragToPeer(TextPeer& peer, Point from, Point to, const char* key) {
  auto dragging = [] { return Ctrl::GetDragAndDropSource() != nullptr; };
  auto x = [](int v) { return AsString(v); };
  auto move_to = [&](Point p, std::function<bool()> seen) {
    return XdotoolStep{{"mousemove", x(p.x), x(p.y)}, std::move(seen)};
  };
  std::vector<XdotoolStep> steps = {move_to(from, nullptr),
                                    {{"mousedown", "1"}, [] { return Ctrl::GetMouseLeft(); }},
                                    move_to(from + Point(15, 3), dragging)};
  if (key)
    steps.push_back({{"keydown", key}, nullptr});
  // Each move over the peer is seen there before the next.
  int motions = peer.Count("drag-motion");
  for (Point p : {to - Point(20, 0), to - Point(2, 0)})
    steps.push_back(move_to(p, [&peer, seen = ++motions] { return peer.Count("drag-motion") >= seen; }));
  steps.push_back({{"mouseup", "1"}, [=] { return !dragging(); }});
  if (key)
    steps.push_back({{"keyup", key}, nullptr});
  return steps;
}

// Text dragged from another program's text view into the editor.
TEST_F(RichEditXdotool, DragFromAnotherProgram) {
  const Point peer_at(20, 20);
  TextPeer peer(peer_at, "peer words");
  // From the peer (its text is selected) into the editor, before "second".
  Point from = peer_at + Point(30, 12), to = Screen(17);
  Xdotool({MoveTo(from),
           {{"mousedown", "1"}, nullptr},
           MoveTo(from + Point(15, 3), [&] { return peer.Count("drag-begin") > 0; }),
           MoveTo(to - Point(20, 0), [&] { return !IsNull(edit.View().GetDropMarker()); }),
           MoveTo(to - Point(2, 0), [&] { return ShowsDropAt(to - Point(2, 0)); }),
           {{"mouseup", "1"}, [&] { return Plain().find("peer words") != String::npos; }}});
  EXPECT_EQ(Plain(), "alpha beta gamma\npeer wordssecond line here");
}

// A drag that rests near the bottom edge scrolls the editor on the drag clock (before the
// drop, which would scroll to its text anyway), and the drop lands once.
TEST_F(RichEditXdotool, DragRestingAtTheBottomEdgeScrolls) {
  String qtf;
  for (int i = 0; i < 60; i++)
    qtf += "[ line " + AsString(i) + "]&";
  edit.SetQTF(qtf + "[ end]");
  SettleEvents();
  ASSERT_EQ(edit.GetScrollPos(), 0);
  const Point peer_at(20, 20);
  TextPeer peer(peer_at, "dropped");
  Point from = peer_at + Point(30, 12);
  Rect view = edit.GetScreenView();
  Point edge(view.CenterPoint().x, view.bottom - 4);
  Xdotool({MoveTo(from),
           {{"mousedown", "1"}, nullptr},
           MoveTo(from + Point(15, 3), [&] { return peer.Count("drag-begin") > 0; }),
           MoveTo(edge - Point(20, 0), [&] { return !IsNull(edit.View().GetDropMarker()); }),
           MoveTo(edge)});
  // While the drag still rests there.
  EXPECT_TRUE(ProcessEventsUntil([&] { return edit.GetScrollPos() > 0; }));
  Xdotool({{{"mouseup", "1"}, [&] { return Plain().find("dropped") != String::npos; }}});
  const String text = Plain();
  EXPECT_NE(text.find("dropped"), String::npos);
  EXPECT_EQ(text.find("dropped"), text.rfind("dropped"));
}

// Text dragged from the editor onto another program's text view, behind its text. GTK
// suggests a copy for a plain drag to another program, so the editor keeps its text; with
// Shift held it is a move, and the editor removes its text once the peer took it.
TEST_F(RichEditXdotool, DragToAnotherProgram) {
  const Point peer_at(20, 20);
  struct Case {
    const char* key; // held once the drag runs ("" for none)
    const char* editor_after;
  } cases[] = {
      {"", "alpha beta gamma\nsecond line here"},
      {"shift", "alpha gamma\nsecond line here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    edit.SetQTF("[ alpha beta gamma]&[ second line here]");
    SettleEvents();
    TextPeer peer(peer_at, "peer words", TextPeer::kDropOn);
    edit.Move(6);
    edit.Move(11, true); // "beta "
    Point from = Screen(8), to = peer_at + Point(250, 12);
    Xdotool(DragToPeer(peer, from, to, *c.key ? c.key : nullptr));
    EXPECT_TRUE(peer.WaitFor("peer wordsbeta \n")) << peer.Output();
    EXPECT_TRUE(ProcessEventsUntil([&] { return Plain() == c.editor_after; }));
    EXPECT_EQ(Plain(), c.editor_after);
  }
}

// A drag that moves text is one step for Undo, whether the drop lands in the editor or in
// another program: one Ctrl+Z gives back the document exactly.
TEST_F(RichEditXdotool, OneUndoGivesBackADragMove) {
  const Point peer_at(20, 20);
  struct Case {
    const char* name;
    bool to_peer;
    const char* moved; // the editor's text after the drag
  } cases[] = {
      {"within the editor", false, "alpha gamma\nsecond line beta here"},
      {"to another program", true, "alpha gamma\nsecond line here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit.SetQTF("[ alpha ][* beta ][ gamma]&[/ second line here]");
    SettleEvents();
    std::unique_ptr<TextPeer> peer;
    if (c.to_peer)
      peer = std::make_unique<TextPeer>(peer_at, "peer words", TextPeer::kDropOn);
    edit.Move(6);
    edit.Move(11, true); // "beta "
    const String before = edit.GetQTF();
    Point from = Screen(8);
    // GTK suggests a copy to another program; Shift makes it a move.
    Xdotool(c.to_peer ? DragToPeer(*peer, from, peer_at + Point(250, 12), "shift")
                      : DragWithin(from, Screen(29)));
    ASSERT_TRUE(ProcessEventsUntil([&] { return Plain() == c.moved; }));
    ASSERT_EQ(Plain(), c.moved);
    UndoByKey();
    EXPECT_EQ(edit.GetQTF(), before);
  }
}

// A picture pressed and dragged to another place in the text moves there, as selected text
// does; one Ctrl+Z puts it back.
TEST_F(RichEditXdotool, PictureDraggedToAnotherPlace) {
  InsertPicture(6); // "alpha |beta"
  SettleEvents();
  ASSERT_FALSE(edit.Get().GetRichPos(6).object.IsNullInstance());
  const String before = edit.GetQTF();
  Point from = PictureCentre(6), to = Screen(30); // before "here"
  Xdotool(DragWithin(from, to));
  EXPECT_TRUE(edit.Get().GetRichPos(6).object.IsNullInstance());
  EXPECT_FALSE(edit.Get().GetRichPos(29).object.IsNullInstance()); // "second line |here"
  EXPECT_EQ(edit.Get().GetLength(), 34);
  UndoByKey();
  EXPECT_EQ(edit.GetQTF(), before);
}

// The find window's Find button selects the match as the user's own selection would: a
// selected picture is let go, and the match is offered to other programs as the primary
// selection.
TEST_F(RichEditXdotool, FoundMatchLetsGoOfAPictureAndIsThePrimarySelection) {
  InsertPicture(6); // "alpha |beta gamma", "second" at 18
  // Another program holds the primary selection until the editor claims it.
  const std::string other = std::string(QUIBO_TEST_OUT) + "/primary-of-another-program.txt";
  std::filesystem::create_directories(QUIBO_TEST_OUT);
  std::ofstream(other) << "other";
  const test::XclipOwner owner("primary", "UTF8_STRING", other.c_str());
  ASSERT_TRUE(owner.IsReady());
  ASSERT_EQ(RunServing({"xclip", "-selection", "primary", "-o"}), "other");
  const Point picture = PictureCentre(6);
  ASSERT_TRUE(RunXdotool({"mousemove", X(picture.x), X(picture.y), "click", "1"}));
  ASSERT_TRUE(ProcessEventsUntil([&] { return edit.Core().GetSelection().objectpos == 6; }));
  FindReplace& find = edit.GetFindReplace();
  // In other case than the match: the find field may offer its own text as the primary
  // selection.
  find.window.find.SetData(String("SECOND"));
  find.window.ignorecase.Set(true);
  edit.OpenFindReplace();
  ASSERT_FALSE(
      RunServing({"xdotool", "search", "--sync", "--onlyvisible", "--name", "Find / Replace"}).empty());
  const Point button = find.window.ok.GetScreenRect().CenterPoint();
  ASSERT_TRUE(RunXdotool({"mousemove", X(button.x), X(button.y), "click", "1"}));
  ASSERT_TRUE(ProcessEventsUntil([&] { return find.IsMatchSelected(); }));
  EXPECT_EQ(edit.GetAnchor(), 18);
  EXPECT_EQ(edit.GetCursor(), 24);
  EXPECT_EQ(edit.Core().GetSelection().objectpos, -1);
  EXPECT_EQ(RunServing({"xclip", "-selection", "primary", "-o"}), "second");
  find.window.Close();
}

// A picture file dragged from a file manager: the editor reads the path while the drag
// hovers and shows that it takes it, so the drop arrives and inserts the picture.
TEST_F(RichEditXdotool, PictureFileDroppedFromAnotherProgram) {
  char path[] = "/tmp/quibo-drop-XXXXXX.png";
  int fd = mkstemps(path, 4);
  ASSERT_GE(fd, 0);
  ImageBuffer b(Size(6, 4));
  b.Fill(RGBA{0, 128, 0, 255});
  const String png = PNGEncoder().SaveString(Image(std::move(b)));
  (void)!write(fd, png.data(), png.size());
  close(fd);
  gchar* uri = g_filename_to_uri(path, nullptr, nullptr);
  UriListSource source(Point(20, 20), String(uri) + "\r\n");
  g_free(uri);
  ASSERT_TRUE(ProcessEventsUntil([&] { return gtk_widget_get_mapped(source.window); }));
  const int length = edit.Get().GetLength();
  EXPECT_TRUE(RunXdotool(XdotoolDrag(Point(60, 60), Screen(17))));
  EXPECT_TRUE(ProcessEventsUntil([&] { return edit.Get().GetLength() > length; }));
  unlink(path);
  ASSERT_EQ(edit.Get().GetLength(), length + 1);
  EXPECT_EQ(edit.Get().GetRichPos(17).object.GetTypeName(), "rawimage");
  EXPECT_EQ(edit.Get().GetRichPos(17).object.GetPixelSize(), Size(6, 4));
  EXPECT_EQ(source.data_asked, 1);
}

// A table's column border dragged slowly, the button held while the pointer rests so that
// repeats come between the moves, is still one step for Undo.
TEST_F(RichEditXdotool, ATableBorderDraggedSlowlyIsOneUndoStep) {
  edit.SetQTF("[ x]&{{3000:3000:4000 [ a]:: [ b]:: [ c]}}&[ y]");
  SettleEvents();
  const String before = edit.GetQTF();
  const Point cell = Screen(2) - edit.GetScreenView().TopLeft();
  int x = 0;
  while (x < edit.GetSize().cx && edit.GetBorderAt(Point(x, cell.y)).column != 0)
    x++;
  ASSERT_LT(x, edit.GetSize().cx);
  const Point border = edit.GetScreenView().TopLeft() + Point(x, cell.y);
  auto column = [&] { return edit.Get().GetTableFormat(1).column[0]; };
  const int start = column();
  Xdotool({MoveTo(border), Press(), MoveTo(border + Point(20, 0), [&] { return column() != start; })});
  const int rested = column();
  const int repeats = edit.repeats;
  ASSERT_TRUE(ProcessEventsUntil([&] { return edit.repeats >= repeats + 2; }));
  Xdotool({MoveTo(border + Point(40, 0), [&] { return column() != rested; }),
           {{"mouseup", "1"}, [] { return !Ctrl::GetMouseLeft(); }}});
  ASSERT_NE(column(), rested);
  UndoByKey();
  EXPECT_EQ(edit.GetQTF(), before);
}

} // namespace
} // namespace quibo
