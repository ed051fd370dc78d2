/*
 * Tests paragraph and character formats by their observable results: the values of a fresh
 * paragraph format, number texts, counter advance, tab order, restyling, geometry clamping and
 * copy and move. The Levels helper builds a NumberFormat from a list of per-level styles. A
 * RichPara::Number's counters in n are then either rendered by GetText under that format or
 * advanced by Next. The restyle tests compare a run against the old style to see which attributes
 * follow the new one.
 */
#include "richtext/model/char_para_format.h"

#include <gtest/gtest.h>

#include "richtext/model/para.h"
#include "richtext/model/style.h"

namespace quibo {
namespace {

TEST(FormatTest, DefaultParagraphFormat) {
  RichPara::Format f;
  EXPECT_EQ(f.GetFace(), 2);
  EXPECT_EQ(f.GetHeight(), 100);
  EXPECT_EQ(f.GetStyle(), 0);
  EXPECT_EQ(f.GetWidth(), 0);
  EXPECT_TRUE(IsNull(f.paper));
  EXPECT_EQ(f.ink, Black());
  EXPECT_EQ(f.rulerink, Black());
  EXPECT_EQ(f.align, 1);
  EXPECT_EQ(f.tabsize, 296);
  for (int v : {f.ruler, f.before, f.lm, f.indent, f.rm, f.after, f.rulerstyle, f.bullet, f.linespacing,
                f.language, int(f.script)})
    EXPECT_EQ(v, 0);
  for (bool b : {f.newpage, f.firstonpage, f.keep, f.keepnext, f.orphan, f.newhdrftr, f.reset_number,
                 f.capitals, f.dashed})
    EXPECT_FALSE(b);
  for (const String* s : {&f.label, &f.header_qtf, &f.footer_qtf, &f.before_number, &f.after_number, &f.link})
    EXPECT_TRUE(s->empty());
  EXPECT_TRUE(f.indexentry.empty());
  EXPECT_TRUE(f.tabs.empty());
  EXPECT_TRUE(IsNull(f.style));
  // The default style id is itself the null id, so both checks hold together.
  EXPECT_EQ(f.style, RichStyle::GetDefaultId());
}

// Styles fill level_style from level 1 upward; levels past the list keep the value of a fresh
// NumberFormat, and each style is narrowed to a byte.
RichPara::NumberFormat Levels(std::initializer_list<int> styles) {
  RichPara::NumberFormat f;
  int i = 0;
  for (int s : styles)
    f.level_style[i++] = std::uint8_t(s);
  return f;
}

TEST(FormatTest, NumberTexts) {
  struct Case {
    std::initializer_list<int> styles;
    std::initializer_list<int> counters;
    const char* text;
  };
  // Levels of style 0 are left out, so {4, 7, 2} under {1, 0, 1} reads "4.2". Letter styles count
  // without a zero digit: 26 gives "z", 27 gives "aa". Roman numerals stop at 3999; 4000 falls
  // back to digits. Zero gives an empty text, and negatives take a minus sign. Style 2 shows one
  // less than the counter, so INT_MIN must print without overflowing.
  const Case cases[] = {
      {{1, 0, 1}, {4, 7, 2}, "4.2"},
      {{4, 3}, {2, 28}, "B.ab"},
      {{6}, {1994}, "MCMXCIV"},
      {{5}, {1994}, "mcmxciv"},
      {{5}, {4}, "iv"},
      {{6}, {90}, "XC"},
      {{6}, {3999}, "MMMCMXCIX"},
      {{6}, {4000}, "4000"},
      {{6}, {-4}, "-IV"},
      {{6}, {0}, ""},
      {{3}, {26}, "z"},
      {{3}, {27}, "aa"},
      {{4}, {702}, "ZZ"},
      {{4}, {703}, "AAA"},
      {{3}, {0}, ""},
      {{3}, {-2}, "-b"},
      {{3}, {INT_MIN}, "-fxshrxx"},
      {{1}, {-5}, "-5"},
      {{2}, {1}, "0"},
      {{2}, {0}, "-1"},
      {{2}, {INT_MIN}, "-2147483649"},
      {{0, 0, 1}, {9, 9, 3}, "3"},
      {{3, 0, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 0, 0, 8}, "a.8"},
  };
  for (const Case& c : cases) {
    RichPara::Number n;
    int i = 0;
    for (int v : c.counters)
      n.n[i++] = v;
    // The expected text is streamed so a failing case names itself.
    EXPECT_EQ(n.GetText(Levels(c.styles)), c.text) << c.text;
  }
}

TEST(FormatTest, NumberTextHasBeforeAndAfter) {
  RichPara::NumberFormat f;
  f.before_number = "(";
  f.after_number = ")";
  RichPara::Number n;
  // With no numbered level, only the before and after texts remain.
  EXPECT_EQ(n.GetText(f), "()");
  f.level_style[0] = NUMBER_1;
  n.n[0] = 12;
  EXPECT_EQ(n.GetText(f), "(12)");
}

TEST(FormatTest, NumberNext) {
  struct Case {
    bool reset;
    std::initializer_list<int> styles;
    int expected[8];
  };
  // Next raises the deepest numbered level: 5 becomes 6 under {1, 1}, or 1 on reset. Deeper
  // counters clear to 0, as with {1}. Without styles nothing moves unless reset clears level 1.
  const Case cases[] = {
      {false, {1, 1}, {3, 6, 0, 0, 0, 0, 0, 0}},
      {true, {1, 1}, {3, 1, 0, 0, 0, 0, 0, 0}},
      {false, {1}, {4, 0, 0, 0, 0, 0, 0, 0}},
      {false, {}, {3, 5, 9, 1, 1, 1, 1, 1}}, // not numbered: nothing moves
      {true, {}, {0, 5, 9, 1, 1, 1, 1, 1}},  // reset without styles clears level 1
      {false, {0, 0, 0, 0, 0, 0, 0, 2}, {3, 5, 9, 1, 1, 1, 1, 2}},
  };
  for (const Case& c : cases) {
    RichPara::Number n;
    const int start[8] = {3, 5, 9, 1, 1, 1, 1, 1};
    std::copy(start, start + 8, n.n);
    RichPara::NumberFormat f = Levels(c.styles);
    f.reset_number = c.reset;
    n.Next(f);
    for (int i = 0; i < 8; i++)
      EXPECT_EQ(n.n[i], c.expected[i]) << "level " << i + 1;
  }
}

TEST(FormatTest, NumberingOverParagraphs) {
  RichPara::NumberFormat l1 = Levels({1});
  RichPara::NumberFormat l2 = Levels({1, 3});
  RichPara::Number n;
  String texts;
  // Level-one formats bump counter 1 and clear counter 2, so the second run of l2 restarts at "a".
  for (const RichPara::NumberFormat* f : {&l1, &l2, &l2, &l1, &l2}) {
    n.Next(*f);
    texts += n.GetText(*f) + " ";
  }
  EXPECT_EQ(texts, "1 1.a 1.b 2 2.a ");
}

TEST(FormatTest, SortTabs) {
  RichPara::Format f;
  auto tab = [](int pos, int align) {
    RichPara::Tab t;
    t.pos = pos;
    t.align = std::uint8_t(align);
    return t;
  };
  // The expected order is by position, equal positions left-aligned before right-aligned, with the
  // right-measured tab last.
  f.tabs = {tab(500, RICH_ALIGN_RIGHT), tab(200, RICH_ALIGN_LEFT), tab(500, RICH_ALIGN_LEFT), tab(-10, 3),
            tab(RichTab::RIGHTPOS | 100, 1)};
  f.SortTabs();
  ASSERT_EQ(f.tabs.size(), 5u);
  EXPECT_EQ(f.tabs[0], tab(-10, 3));
  EXPECT_EQ(f.tabs[1], tab(200, RICH_ALIGN_LEFT));
  EXPECT_EQ(f.tabs[2], tab(500, RICH_ALIGN_LEFT));
  EXPECT_EQ(f.tabs[3], tab(500, RICH_ALIGN_RIGHT));
  EXPECT_EQ(f.tabs[4], tab(RichTab::RIGHTPOS | 100, 1));
}

TEST(FormatTest, RestyleKeepsWhatTheTextSetItself) {
  RichPara::CharFormat old_style, new_style;
  old_style.Face(Font::SANSSERIF).Height(100);
  new_style.Face(Font::SERIF).Height(150).Bold();
  new_style.ink = Blue();
  new_style.capitals = true;

  // Every attribute equal to the old style's follows the new one, while link and language stay as
  // the run set them.
  RichPara::CharFormat plain = old_style;
  plain.link = "http://x";
  plain.language = 42;
  plain.Restyle(old_style, new_style);
  EXPECT_EQ(plain.GetFace(), Font::SERIF);
  EXPECT_EQ(plain.GetHeight(), 150);
  EXPECT_TRUE(plain.IsBold());
  EXPECT_EQ(plain.ink, Blue());
  EXPECT_TRUE(plain.capitals);
  EXPECT_EQ(plain.link, "http://x");
  EXPECT_EQ(plain.language, 42);

  // Face, ink and italic differ from the old style, so they count as the run's own and survive the
  // restyle.
  RichPara::CharFormat own = old_style;
  own.Face(Font::MONOSPACE).Italic().Width(30);
  own.ink = Red();
  own.Restyle(old_style, new_style);
  EXPECT_EQ(own.GetFace(), Font::MONOSPACE);
  EXPECT_EQ(own.ink, Red());
  EXPECT_TRUE(own.IsItalic());   // the old style was not italic, the run was
  EXPECT_TRUE(own.IsBold());     // bold equalled the old style's, so it follows
  EXPECT_EQ(own.GetWidth(), 30); // width never changes
}

TEST(FormatTest, RestyleEveryFlag) {
  RichPara::CharFormat old_style, new_style;
  new_style.Bold().Italic().Underline().Strikeout().Extra();
  new_style.script = SCRIPT_SUPER;
  new_style.dashed = true;
  new_style.paper = Yellow();
  // A run equal to the old style takes each flag, the script, dashing and paper of the new style.
  RichPara::CharFormat f = old_style;
  f.Restyle(old_style, new_style);
  EXPECT_EQ(f.GetStyle(), new_style.GetStyle());
  EXPECT_EQ(f.script, SCRIPT_SUPER);
  EXPECT_TRUE(f.dashed);
  EXPECT_EQ(f.paper, Yellow());
}

TEST(FormatTest, ClampGeometry) {
  RichPara::Format f;
  f.lm = -100;
  f.rm = 70000;
  f.indent = 65535;
  f.linespacing = -300;
  // lm rises to 0, rm falls to 65535 and linespacing rises to -128.
  f.ClampGeometry();
  EXPECT_EQ(f.lm, 0);
  EXPECT_EQ(f.rm, 65535);
  EXPECT_EQ(f.indent, 65535);
  EXPECT_EQ(f.linespacing, -128);
  // A plain paragraph's first line hangs as far as the text area's edge; under a bullet
  // it does not hang.
  RichPara::Format h;
  // An indent of -500 under lm 300 hangs only to -300, the text area's edge.
  h.lm = 300;
  h.indent = -500;
  h.ClampGeometry();
  EXPECT_EQ(h.indent, -300);
  h.bullet = BULLET_ROUND;
  h.ClampGeometry();
  EXPECT_EQ(h.indent, 0);
}

TEST(FormatTest, ValueSemantics) {
  RichPara::Format a;
  a.label = "x";
  a.tabs.push_back(RichTab());
  RichPara::Format b = a;
  EXPECT_EQ(a, b);
  b.tabs[0].pos = 5;
  EXPECT_NE(a, b);
  // The moved-from b is expected empty, and the self-assignment that follows must keep c's label.
  RichPara::Format c = std::move(b);
  EXPECT_EQ(c.tabs[0].pos, 5);
  EXPECT_TRUE(b.tabs.empty());
  EXPECT_TRUE(b.label.empty());
  c = c;
  EXPECT_EQ(c.label, "x");
}

} // namespace
} // namespace quibo
