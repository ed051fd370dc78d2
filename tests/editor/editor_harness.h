// The editor test harness, shared by every editor test: an editor made from a QTF fixture
// with marks for the anchor and the cursor, laid out off-screen at a chosen view size;
// painting into an image with the picture kept for a person when a check fails; a manual
// clock for the editor's timers; a stub word checker.
//
// The marks of the fixtures are marked_text.h's.
#pragma once

#include "editor/rich_edit.h"
#include "editor/core/spell_marks.h"
#include "tests/editor/marked_text.h"
#include "platform/draw/image.h"
#include "platform/gui/widgets/bar.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/timer.h"

#include "formats/qtf_writer.h"

#include <memory>
#include <set>
#include <string>

namespace quibo::test {

// The default size of a test editor's view (the frames come around it).
constexpr Size kTestViewSize(600, 400);

// The editor's document as QTF, for exact comparisons.
inline std::string Qtf(const RichEdit& e) { return Qtf(e.Core()); }

// The editor's plain text on one line: '|' for a paragraph end, '#' beyond ASCII.
inline std::string Plain(const RichEdit& e) { return Plain(e.Core()); }

// The editor's blank border beside the page column in the harness: the editor's default
// at GUI zoom 1, fixed so that the tests' pixel positions do not follow the theme font.
inline constexpr int kHarnessViewBorder = 16;
// The harness's page for documents without their own, fixed so that the tests' figures do
// not follow the locale's paper (the default page's).
inline constexpr Size kHarnessPageSize(3968, 6074);
// An editor holding the fixture, with cursor and anchor placed (the anchor first, so that
// the selection runs from it to the cursor), sized so that its view is `view`; its view
// border is kHarnessViewBorder and its page for documents without their own kHarnessPageSize.
std::unique_ptr<RichEdit> MakeEditor(const String& qtf, Size view = kTestViewSize);
// Sizes the editor's control so that its view (inside ruler, scroll bar and edge) is `view`.
void SetViewSize(RichEdit& edit, Size view);

// The editor's view painted into an image.
Image PaintEditor(RichEdit& edit);
// Writes the image as test-output/editor/NAME.png and answers the path ("" on failure).
String SaveTestImage(const Image& img, const String& name);

// The pixel at (x, y) as a colour (alpha dropped); Null outside the image.
Color PixelAt(const Image& img, int x, int y);
// Pixels within `tolerance` of a colour in each channel, inside r.
int CountColor(const Image& img, Color c, const Rect& r, int tolerance = 0);

// Installs a manual GUI clock for the lifetime of the object.
class TestClock {
 public:
  TestClock();
  ~TestClock();
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;
  // Moves the clock and runs the timers that became due.
  void Advance(int ms);
  ManualClock& Get() { return clock_; }

 private:
  ManualClock clock_;
};

// A word checker for the lifetime of the object: the listed words are wrong, every other
// word is right; each call is recorded.
class StubWordCheck {
 public:
  explicit StubWordCheck(std::set<WString> wrong = {});
  ~StubWordCheck();
  StubWordCheck(const StubWordCheck&) = delete;
  StubWordCheck& operator=(const StubWordCheck&) = delete;
  struct Call {
    WString word;
    int language;
  };
  const std::vector<Call>& Calls() const { return *calls_; }

 private:
  std::shared_ptr<std::vector<Call>> calls_;
};

// The rectangles an editor asked to repaint (view coordinates), recorded while this lives;
// Paint paints the view and starts a new record, so Rects tells what the editor asked for
// since its last painting.
class RepaintWatch {
 public:
  explicit RepaintWatch(RichEdit& edit) : edit_(edit) {}
  std::vector<Rect> Rects() const { return recorder_.Of(edit_); }
  // A request covered the whole view.
  bool WholeView() const;
  Image Paint();
  void Clear() { recorder_.Clear(); }

 private:
  RichEdit& edit_;
  RefreshRecorder recorder_;
};

// The clipboard and the primary selection held in memory while this lives; offers for
// pastes come from PasteClip::FromData.
class MemoryClipboard {
 public:
  MemoryClipboard() { UseMemoryClipboard(true); }
  ~MemoryClipboard() { UseMemoryClipboard(false); }
  MemoryClipboard(const MemoryClipboard&) = delete;
  MemoryClipboard& operator=(const MemoryClipboard&) = delete;
};

// Keys and mouse events delivered as the program would deliver them (through the parent
// chain and the window's key scan, with double and triple clicks and the left-button
// repeat), at times of the test clock, so that runs are deterministic.
class EditorInput {
 public:
  EditorInput(RichEdit& edit, TestClock& clock) : edit_(edit), clock_(clock) {}
  bool Key(dword key, int count = 1);
  // Each character as a key.
  void Type(const WString& text);
  void Press(Point p, int button = 1, dword keyflags = 0);
  void Release(Point p, int button = 1, dword keyflags = 0);
  // Press and release; clicks closer in time than the double-click time count together.
  void Click(Point p, dword keyflags = 0);
  void DoubleClick(Point p, dword keyflags = 0);
  void TripleClick(Point p, dword keyflags = 0);
  void MoveTo(Point p, dword keyflags = 0);
  void Wheel(Point p, int zdelta, dword keyflags = 0);
  // Lets time pass; due timers run.
  void Wait(int ms) { clock_.Advance(ms); }

 private:
  RichEdit& edit_;
  TestClock& clock_;
};

// Pause between two events that must not count as one double click.
constexpr int kApartMs = 2000;
// Pause between the clicks of a double or triple click.
constexpr int kClickGapMs = 50;

inline SelectionKind GetSelectionKind(const RichEdit& edit) { return GetSelectionKind(edit.Core()); }

// The entries of a bar as text, one per line, for comparing with a table: the item's
// text, then "[key]" when it has a key, "(off)" when disabled, "[x]" or "[ ]" for a check
// item, "(o)"/"( )" for a radio item; "---" for a separator, "|||" for a break, "___" for
// a gap, "<ctrl>" for a control; a sub-menu's entries follow it indented by two blanks.
String ListBar(const std::function<void(Bar&)>& build);
// A key code as text ("Ctrl+Shift+Z", "Ctrl+0x20FF54").
String KeyText(dword key);

} // namespace quibo::test
