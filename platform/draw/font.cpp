#include "platform/draw/font.h"

#include <atomic>

namespace quibo {

namespace {

std::atomic<int> g_std_height{13};
std::atomic<bool> g_test_metrics{false};

const char* const kGenericFaces[] = {"STDFONT", "serif", "sans-serif", "monospace"};

FontMetrics TestMetrics(int h) {
  FontMetrics m;
  if (h <= 0)
    return m;
  m.ascent = h * 4 / 5;
  m.descent = h - m.ascent;
  m.ave_width = m.max_width = h / 2;
  return m;
}

} // namespace

// Provisional: the FreeType measuring replaces these with the faces' own metrics.
FontMetrics Font::GetMetrics() const { return TestMetrics(GetHeight()); }

int Font::GetWidth(int ch) const {
  int h = GetHeight();
  return h <= 0 || ch < 32 ? 0 : h / 2;
}

int Font::GetTextWidth(std::u32string_view text) const {
  int w = 0;
  for (char32_t c : text)
    w += GetWidth(int(c));
  return w;
}

int Font::GetTextWidth(std::string_view utf8) const { return GetTextWidth(FromUtf8(utf8)); }

int Font::GetFaceCount() { return 4; }

String Font::GetFaceName(int face) { return face >= 0 && face < 4 ? String(kGenericFaces[face]) : String(); }

int Font::FindFaceNameIndex(std::string_view name) {
  String n = ToLowerAscii(name);
  for (int i = 0; i < 4; i++)
    if (n == ToLowerAscii(kGenericFaces[i]))
      return i;
  return -1;
}

int Font::GetFaceInfo(int face) { return face == MONOSPACE ? FIXEDPITCH | SCALEABLE : face >= 0 && face < 4 ? SCALEABLE : 0; }

Font StandardFont() { return StdFont(GetStdFontHeight()); }
int GetStdFontHeight() { return g_std_height.load(std::memory_order_relaxed); }
void SetStdFontHeight(int height) { g_std_height.store(height > 0 ? height : 13, std::memory_order_relaxed); }

void UseTestFontMetrics(bool on) { g_test_metrics.store(on); }
bool IsTestFontMetrics() { return g_test_metrics.load(); }

} // namespace quibo
