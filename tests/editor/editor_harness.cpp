/*
 * Helpers that drive a RichEdit in tests without a screen: MakeEditor sizes an editor offscreen
 * and loads marked QTF with its anchor and cursor, and PaintEditor renders it to an Image for
 * PixelAt, CountColor and SaveTestImage. TestClock and StubWordCheck install a clock and a word
 * check through global setters for their lifetime. EditorInput turns keys, text and mouse gestures
 * into input events, timing presses with the test clock. ListBar renders a bar built by a callback
 * as indented text.
 */
#include "tests/editor/editor_harness.h"

#include "platform/core/file.h"
#include "platform/core/printf_format.h"
#include "platform/gui/input.h"
#include "platform/draw/image_draw.h"
#include "platform/codecs/image_codecs.h"
#include "richtext/model/richpos.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quibo::test {

// Sizes in two steps so that the inner size, not the outer one, equals view: if asking for 400×300
// gives an inner 380×290, the second call asks for 420×310, which, if the frames keep their size,
// leaves an inner 400×300.
void SetViewSize(RichEdit& edit, Size view) {
  edit.SetOffscreenSize(view);
  Size inner = edit.GetSize();
  edit.SetOffscreenSize(Size(2 * view.cx - inner.cx, 2 * view.cy - inner.cy));
}

std::unique_ptr<RichEdit> MakeEditor(const String& qtf, Size view) {
  auto edit = std::make_unique<RichEdit>();
  edit->View().SetViewBorder(kHarnessViewBorder);
  edit->View().SetDefaultPageSize(kHarnessPageSize);
  SetViewSize(*edit, view);
  MarkedText m = ParseMarked(qtf);
  edit->Pick(std::move(m.text));
  edit->Move(m.anchor);
  edit->Move(m.cursor, true);
  return edit;
}

Image PaintEditor(RichEdit& edit) {
  ImageDraw w(edit.GetSize());
  edit.Paint(w);
  return w.GetImage();
}

// A failure to create the directory is ignored here and shows up as a failed write, for which an
// empty String is returned.
String SaveTestImage(const Image& img, const String& name) {
  std::filesystem::path dir = std::filesystem::path(QUIBO_TEST_OUT) / "editor";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::filesystem::path path = dir / (name + ".png");
  std::ofstream f(path, std::ios::binary);
  f << PNGEncoder().SaveString(img);
  return f ? path.string() : String();
}

Color PixelAt(const Image& img, int x, int y) {
  if (x < 0 || y < 0 || x >= img.GetWidth() || y >= img.GetHeight())
    return Null;
  const RGBA& p = img[y][x];
  return Color(p.r, p.g, p.b);
}

// Clips the rectangle to the image, then counts pixels whose red, green and blue each lie within
// tolerance of c; tolerance 0 counts exact matches only.
int CountColor(const Image& img, Color c, const Rect& r, int tolerance) {
  Rect area = r & Rect(img.GetSize());
  int n = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      const RGBA& p = img[y][x];
      n += std::abs(p.r - c.GetR()) <= tolerance && std::abs(p.g - c.GetG()) <= tolerance &&
           std::abs(p.b - c.GetB()) <= tolerance;
    }
  return n;
}

// The clock stays installed only while this object lives.
TestClock::TestClock() { SetGuiClock(&clock_); }
TestClock::~TestClock() { SetGuiClock(nullptr); }

void TestClock::Advance(int ms) {
  clock_.Advance(ms);
  RunDueTimers();
}

// The call log is shared, so the installed lambda and this object both hold it.
StubWordCheck::StubWordCheck(std::set<WString> wrong) : calls_(std::make_shared<std::vector<Call>>()) {
  SetWordCheck([wrong = std::move(wrong), calls = calls_](const WString& word, int language) {
    calls->push_back({word, language});
    return !wrong.count(word);
  });
}

StubWordCheck::~StubWordCheck() { SetWordCheck(nullptr); }

bool RepaintWatch::WholeView() const {
  Rect view(edit_.GetSize());
  for (const Rect& r : Rects())
    if (r.Contains(view))
      return true;
  return false;
}

Image RepaintWatch::Paint() {
  Image img = PaintEditor(edit_);
  recorder_.Clear();
  return img;
}

bool EditorInput::Key(dword key, int count) { return InputKey(edit_, key, count); }

void EditorInput::Type(const WString& text) {
  for (char32_t c : text)
    Key(dword(c));
}

// The press carries the test clock's time in milliseconds, so the editor's click timing follows
// Wait, not real time.
void EditorInput::Press(Point p, int button, dword keyflags) {
  InputMousePress(edit_, button, p, keyflags, unsigned(clock_.Get().Msecs()));
}

void EditorInput::Release(Point p, int button, dword keyflags) {
  InputMouseRelease(edit_, button, p, keyflags);
}

void EditorInput::Click(Point p, dword keyflags) {
  Press(p, 1, keyflags);
  Release(p, 1, keyflags);
}

// Waits kApartMs first so the first click does not join an earlier one, then kClickGapMs between
// the two.
void EditorInput::DoubleClick(Point p, dword keyflags) {
  Wait(kApartMs);
  Click(p, keyflags);
  Wait(kClickGapMs);
  Click(p, keyflags);
}

void EditorInput::TripleClick(Point p, dword keyflags) {
  DoubleClick(p, keyflags);
  Wait(kClickGapMs);
  Click(p, keyflags);
}

void EditorInput::MoveTo(Point p, dword keyflags) { InputMouseMove(edit_, p, keyflags); }

void EditorInput::Wheel(Point p, int zdelta, dword keyflags) { InputMouseWheel(edit_, p, zdelta, keyflags); }

String KeyText(dword key) {
  String s;
  if (key & K_CTRL)
    s += "Ctrl+";
  if (key & K_ALT)
    s += "Alt+";
  if (key & K_SHIFT)
    s += "Shift+";
  dword code = key & ~(K_CTRL | K_ALT | K_SHIFT);
  // A letter key with a modifier comes as its key symbol.
  if (code > K_DELTA + 32 && code < K_DELTA + 127)
    code -= K_DELTA;
  // Printable ASCII from 33 to 126 is shown as itself, anything else in hex.
  if (code > 32 && code < 127)
    s += char(code);
  else
    s += Format("0x%X", int(code));
  return s;
}

namespace {

void ListEntries(const Bar& bar, const String& indent, String& out) {
  for (const Bar::Entry& e : bar.GetEntries()) {
    out += indent;
    switch (e.kind) {
      case Bar::Entry::SEPARATOR: out += "---"; break;
      case Bar::Entry::BREAK: out += "|||"; break;
      case Bar::Entry::GAP: out += "___"; break;
      case Bar::Entry::CONTROL: out += "<ctrl>"; break;
      case Bar::Entry::ITEM:
      case Bar::Entry::SUB:
        out += e.text;
        if (e.key)
          out += " [" + KeyText(e.key) + "]";
        if (!e.enabled)
          out += " (off)";
        if (e.check >= 0)
          out += e.radio ? (e.check ? " (o)" : " ( )") : (e.check ? " [x]" : " [ ]");
        break;
    }
    out += "\n";
    // A submenu is built into a fresh CollectingBar and listed two spaces deeper.
    if (e.kind == Bar::Entry::SUB && e.sub) {
      CollectingBar sub;
      e.sub(sub);
      ListEntries(sub, indent + "  ", out);
    }
  }
}

} // namespace

String ListBar(const std::function<void(Bar&)>& build) {
  CollectingBar bar;
  build(bar);
  String out;
  ListEntries(bar, "", out);
  return out;
}

} // namespace quibo::test
