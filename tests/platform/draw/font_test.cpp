#include "platform/draw/font.h"

#include <thread>

#include <gtest/gtest.h>

#include "platform/draw/font_engine.h"

namespace quibo {
namespace {

// The tests see only the fonts of tests/fonts.conf: Liberation and DejaVu.

TEST(Font, FaceListIsGenericThenSortedFamilies) {
  int n = Font::GetFaceCount();
  ASSERT_GT(n, 4);
  for (int i = 5; i < n; i++)
    EXPECT_LT(Font::GetFaceName(i - 1), Font::GetFaceName(i));
  int sans = Font::FindFaceNameIndex("Liberation Sans");
  ASSERT_GE(sans, 4);
  EXPECT_EQ(Font::GetFaceName(sans), "Liberation Sans");
  EXPECT_EQ(Font::FindFaceNameIndex("liberation sans"), sans);
  int mono = Font::FindFaceNameIndex("Liberation Mono");
  ASSERT_GE(mono, 4);
  EXPECT_TRUE(Font::GetFaceInfo(mono) & Font::FIXEDPITCH);
  EXPECT_FALSE(Font::GetFaceInfo(sans) & Font::FIXEDPITCH);
  EXPECT_TRUE(Font::GetFaceInfo(sans) & Font::SCALEABLE);
  EXPECT_EQ(Font::GetFaceInfo(n), 0);
}

TEST(Font, SansSerifMetricsAtTwelvePoints) {
  // Liberation Sans at an em of 100 dots: ascender 1854, descender 434 and line gap 67
  // of 2048 units.
  FontMetrics m = SansSerif(100).GetMetrics();
  EXPECT_EQ(m.ascent, 91);
  EXPECT_EQ(m.descent, 21);
  EXPECT_EQ(m.external, 3);
  EXPECT_EQ(SansSerif(100).GetWidth('H'), 72); // 1479 units
  EXPECT_EQ(SansSerif(100).GetWidth(' '), 28); // 569 units
  EXPECT_EQ(SansSerif(100).GetWidth('\t'), 0);
  // The generic face and the named family measure alike.
  Font named(Font::FindFaceNameIndex("Liberation Sans"), 100);
  EXPECT_EQ(named.GetMetrics(), m);
  EXPECT_EQ(named.GetTextWidth(U"Hello"), SansSerif(100).GetTextWidth(U"Hello"));
  // Monospace advances are all equal.
  EXPECT_EQ(Monospace(100).GetWidth('i'), Monospace(100).GetWidth('W'));
  EXPECT_TRUE(Monospace(100).IsFixedPitch());
}

TEST(Font, MeasuresTheSameTwiceAndInTwoThreads) {
  Font f = SansSerif(100);
  int first = f.GetTextWidth(U"Hello");
  EXPECT_GT(first, 0);
  EXPECT_EQ(f.GetTextWidth(U"Hello"), first);
  EXPECT_EQ(f.GetTextWidth("Hello"), first);
  int widths[2] = {};
  auto work = [](int* out, int salt) {
    int w = 0;
    for (int i = 0; i < 200; i++) {
      Serif(salt + i).Bold(i & 1).GetTextWidth(U"Hello"); // fills the caches meanwhile
      w = SansSerif(100).GetTextWidth(U"Hello");
    }
    *out = w;
  };
  std::thread a(work, &widths[0], 40), b(work, &widths[1], 41);
  a.join();
  b.join();
  EXPECT_EQ(widths[0], first);
  EXPECT_EQ(widths[1], first);
}

TEST(Font, BoldIsWiderAndMetricsScaleWithHeight) {
  EXPECT_GT(SansSerif(100).Bold().GetTextWidth(U"Hello"), SansSerif(100).GetTextWidth(U"Hello"));
  EXPECT_GE(Serif(100).Italic().GetTextWidth(U"Hello"), 1);
  EXPECT_EQ(SansSerif(200).GetAscent(), 181);
  EXPECT_EQ(SansSerif(0).GetAscent(), 0);
  EXPECT_EQ(SansSerif(-100).GetWidth('H'), 0);
  // Underline and strikeout do not change measuring.
  EXPECT_EQ(SansSerif(100).Underline().Strikeout().GetTextWidth(U"Hello"),
            SansSerif(100).GetTextWidth(U"Hello"));
  // A width field scales advances only.
  EXPECT_EQ(SansSerif(100).Width(200).GetWidth('H'), 144);
  EXPECT_EQ(SansSerif(100).Width(200).GetAscent(), 91);
}

TEST(Font, MissingCharactersFallBackToAnotherFace) {
  // Liberation Sans has no U+2200 (for all); DejaVu Sans has.
  Font f = SansSerif(100);
  EXPECT_GT(f.GetWidth(0x2200), 0);
  char32_t text[] = {U'A', 0x2200};
  auto glyphs = font_engine::ResolveGlyphs(f, text, 2);
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_NE(glyphs[1].index, 0u);
  EXPECT_NE(glyphs[0].face, glyphs[1].face);
  EXPECT_EQ(glyphs[1].advance, f.GetWidth(0x2200));
  // A character no installed font has still gets a width (the face's missing glyph).
  EXPECT_GT(f.GetWidth(0x4E00), 0);
}

// Glyphs are looked up through tables kept per font: each font, asked in turn, still gets
// its own faces and advances, the same as the widths the layout measured.
TEST(Font, GlyphsOfEachFontAskedInTurn) {
  std::u32string text = U"Wa\u00e9\u2200x";
  for (int round = 0; round < 2; round++)
    for (Font f : {SansSerif(100), SansSerif(100).Bold(), SansSerif(150), Serif(100).Italic(),
                   SansSerif(100).Width(200)}) {
      auto glyphs = font_engine::ResolveGlyphs(f, text.data(), int(text.size()));
      ASSERT_EQ(glyphs.size(), text.size());
      for (std::size_t i = 0; i < text.size(); i++) {
        EXPECT_EQ(glyphs[i].advance, f.GetWidth(int(text[i]))) << i;
        EXPECT_NE(glyphs[i].index, 0u) << i;
      }
      EXPECT_NE(glyphs[0].face, glyphs[3].face); // U+2200 comes from a fallback face
    }
  char32_t w = U'W';
  EXPECT_NE(font_engine::ResolveGlyphs(SansSerif(100), &w, 1)[0].face,
            font_engine::ResolveGlyphs(Serif(100), &w, 1)[0].face);
}

TEST(Font, SyntheticBoldWhereTheFamilyHasNone) {
  int math = Font::FindFaceNameIndex("DejaVu Math TeX Gyre");
  ASSERT_GE(math, 4);
  Font regular(math, 240);
  Font bold = Font(math, 240).Bold();
  EXPECT_EQ(bold.GetWidth('x'), regular.GetWidth('x') + 10); // 240 / 24 added
  char32_t x = U'x';
  EXPECT_NE(font_engine::ResolveGlyphs(regular, &x, 1)[0].face,
            font_engine::ResolveGlyphs(bold, &x, 1)[0].face);
}

TEST(Font, TestMetricsSeam) {
  UseTestFontMetrics(true);
  Font f = Serif(100);
  EXPECT_EQ(f.GetAscent(), 80);
  EXPECT_EQ(f.GetDescent(), 20);
  EXPECT_EQ(f.GetExternal(), 0);
  EXPECT_EQ(f.GetWidth('W'), 50);
  EXPECT_EQ(f.GetWidth(0x4E00), 50);
  EXPECT_EQ(Font(Font::SANSSERIF, 33).GetDescent(), 7);
  EXPECT_EQ(f.GetTextWidth(U"abc"), 150);
  UseTestFontMetrics(false);
  EXPECT_EQ(SansSerif(100).GetAscent(), 91);
}

// The font file a font draws "W" with.
String DrawnWith(Font f) {
  char32_t w = U'W';
  font_engine::FaceSource source;
  if (!font_engine::GetFaceSource(font_engine::ResolveGlyphs(f, &w, 1)[0].face, source))
    return String();
  return source.path;
}

TEST(Font, MissingFacesDrawInTheirFamily) {
  struct Case {
    const char* name;
    Font::Family family;
    Font drawn_as; // the font whose file draws it
  } cases[] = {
      // Word's code-page variants are their face; tests/fonts.conf declares Liberation
      // Serif equal to Times New Roman, as the system's metric aliases do.
      {"Times New Roman CYR", Font::Family::kSerif, Serif(100)},
      {"Times New Roman Greek", Font::Family::kAny, Serif(100)},
      {"Liberation Mono CE", Font::Family::kSerif, Monospace(100)},
      {"Liberation Mono Tur", Font::Family::kAny, Monospace(100)},
      {"Liberation Mono Baltic", Font::Family::kAny, Monospace(100)},
      {"Liberation Mono (Hebrew)", Font::Family::kAny, Monospace(100)},
      // A face nothing answers to draws in its family's generic face.
      {"Quibo Missing Roman", Font::Family::kSerif, Serif(100)},
      {"Quibo Missing Swiss", Font::Family::kSans, SansSerif(100)},
      {"Quibo Missing Modern", Font::Family::kMonospace, Monospace(100)},
      {"Quibo Missing Modern CYR", Font::Family::kMonospace, Monospace(100)},
      {"Arial CE", Font::Family::kSans, SansSerif(100)},
      // fontconfig's "fantasy" is commonly a pi font, whose letters are pictures: a missing
      // decorative face draws as a face of no family does.
      {"Quibo Missing Decorative", Font::Family::kDecorative,
       Font(Font::FindOrAddFaceName("Quibo Missing Anything"), 100)},
      // An installed face draws as itself whatever family is given.
      {"Liberation Serif", Font::Family::kMonospace, Serif(100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int face = Font::FindOrAddFaceName(c.name, c.family);
    ASSERT_GE(face, 0);
    EXPECT_EQ(Font::GetFaceName(face), c.name); // the name is kept
    String expected = DrawnWith(c.drawn_as);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(DrawnWith(Font(face, 100)), expected);
    EXPECT_EQ(DrawnWith(Font(face, 100).Bold()), DrawnWith(Font(c.drawn_as).Bold()));
    EXPECT_EQ(Font(face, 100).GetTextWidth(U"Hello"), c.drawn_as.GetTextWidth(U"Hello"));
  }
  // A face keeps the family it was first named with.
  int face = Font::FindOrAddFaceName("Quibo Missing Roman", Font::Family::kMonospace);
  EXPECT_EQ(DrawnWith(Font(face, 100)), DrawnWith(Serif(100)));
}

// Symbol-font bullets and marks that no installed face has draw as the characters they
// stand for, not as the missing-glyph box.
TEST(Font, SymbolFontBulletsDrawAsTheirCharacters) {
  struct Case {
    char32_t symbol, shown;
  } cases[] = {{0xF0B7, 0x2022}, {0xF0A7, 0x25AA}, {0xF0FC, 0x2713}, {0xF06C, 0x25CF}};
  for (Font f : {SansSerif(100), Serif(100).Bold(), Font(Font::FindOrAddFaceName("Symbol"), 100)})
    for (const Case& c : cases) {
      SCOPED_TRACE(int(c.symbol));
      auto symbol = font_engine::ResolveGlyphs(f, &c.symbol, 1)[0];
      auto shown = font_engine::ResolveGlyphs(f, &c.shown, 1)[0];
      EXPECT_NE(symbol.index, 0u);
      EXPECT_EQ(symbol.face, shown.face);
      EXPECT_EQ(symbol.index, shown.index);
      EXPECT_EQ(f.GetWidth(int(c.symbol)), f.GetWidth(int(c.shown)));
    }
  // Other private-use characters stay as they are.
  char32_t other = 0xF0B6;
  EXPECT_EQ(font_engine::ResolveGlyphs(SansSerif(100), &other, 1)[0].index, 0u);
}

} // namespace
} // namespace quibo
