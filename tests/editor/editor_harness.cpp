#include "tests/editor/editor_harness.h"

#include "platform/core/file.h"
#include "platform/draw/image_draw.h"
#include "platform/draw/raster.h"
#include "richtext/model/richpos.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quibo::test {

namespace {

// Private-use stand-ins of the marks while the fixture is parsed.
constexpr char32_t kAnchorChar = 0xE000;
constexpr char32_t kCursorChar = 0xE001;

void ReplaceAll(String& s, const String& what, const String& with) {
  for (size_t i = s.find(what); i != String::npos; i = s.find(what, i + with.size()))
    s.replace(i, what.size(), with);
}

int FindChar(const RichText& t, char32_t c) {
  for (int pos = 0; pos < t.GetLength(); ++pos)
    if (t.GetRichPos(pos).chr == int(c))
      return pos;
  return -1;
}

} // namespace

MarkedText ParseMarked(const String& qtf) {
  String s = qtf;
  ReplaceAll(s, kAnchorMark, "\xEE\x80\x80");
  ReplaceAll(s, kCursorMark, "\xEE\x80\x81");
  MarkedText m;
  m.text = ParseQTF(s);
  int a = FindChar(m.text, kAnchorChar);
  int c = FindChar(m.text, kCursorChar);
  // Take the later mark out first, so that the earlier one keeps its position.
  if (a > c) {
    m.text.Remove(a, 1);
    if (c >= 0)
      m.text.Remove(c, 1);
    --a;
  } else {
    if (c >= 0)
      m.text.Remove(c, 1);
    if (a >= 0) {
      m.text.Remove(a, 1);
      --c;
    }
  }
  m.cursor = std::max(c, 0);
  m.anchor = a >= 0 ? a : m.cursor;
  return m;
}

void SetViewSize(RichEdit& edit, Size view) {
  edit.SetOffscreenSize(view);
  Size inner = edit.GetSize();
  edit.SetOffscreenSize(Size(2 * view.cx - inner.cx, 2 * view.cy - inner.cy));
}

std::unique_ptr<RichEdit> MakeEditor(const String& qtf, Size view) {
  auto edit = std::make_unique<RichEdit>();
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

TestClock::TestClock() { SetGuiClock(&clock_); }
TestClock::~TestClock() { SetGuiClock(nullptr); }

void TestClock::Advance(int ms) {
  clock_.Advance(ms);
  RunDueTimers();
}

StubWordCheck::StubWordCheck(std::set<WString> wrong) : calls_(std::make_shared<std::vector<Call>>()) {
  SetWordCheck([wrong = std::move(wrong), calls = calls_](const WString& word, int language) {
    calls->push_back({word, language});
    return !wrong.count(word);
  });
}

StubWordCheck::~StubWordCheck() { SetWordCheck(nullptr); }

} // namespace quibo::test
