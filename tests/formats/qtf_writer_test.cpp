#include "formats/qtf_writer.h"
#include "qtf_test_util.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

const char* kZeros = "00000000000000000000000000000000";

RichPara::CharFormat EnUs() {
  RichPara::CharFormat f;
  f.language = 178867;
  return f;
}

// A document of one paragraph with the given parts, in the "Default" style.
RichText OneParagraph(std::initializer_list<std::pair<const char32_t*, RichPara::CharFormat>> parts) {
  RichText doc;
  RichPara p;
  p.format.language = 178867;
  for (const auto& [text, f] : parts)
    p.AppendText(text, f);
  doc.SetPara(0, p, doc.styles);
  return doc;
}

TEST(QtfWriter, WholeDocumentExample) {
  RichPara::CharFormat bold = EnUs();
  bold.Bold();
  RichText doc = OneParagraph({{U"Hi", bold}});
  EXPECT_EQ(RichTextToQtf(doc),
            std::string("[ $$0,0#") + kZeros + ":Default]\r\n[{_}%EN-US \r\n[s0; [* Hi]]]");
  // Without line breaks, without charset and language codes, without styles.
  EXPECT_EQ(RichTextToQtf(doc, 255, QTF_BODY | QTF_NOCHARSET | QTF_NOLANG),
            std::string("[ $$0,0#") + kZeros + ":Default][ [s0; [* Hi]]]");
  EXPECT_EQ(RichTextToQtf(doc, 255, QTF_BODY | QTF_NOSTYLES), "[{_}%EN-US [ [* Hi]]]");
  // Without the body bit only the style lines are written.
  EXPECT_EQ(RichTextToQtf(doc, 255, QTF_CRLF), std::string("[ $$0,0#") + kZeros + ":Default]\r\n");
}

TEST(QtfWriter, HeaderAndFooterLines) {
  RichText doc = OneParagraph({{U"x", EnUs()}});
  doc.header_qtf = "Q`&A [v2] a`_b^^";
  doc.footer_qtf = "f";
  String qtf = RichTextToQtf(doc, 255, QTF_NOSTYLES);
  // Escape characters and "^" of an embedded text are escaped, so "^^" ends it.
  EXPECT_EQ(qtf, "^HQ``&A [v2] a``_b`^`^^^\r\n^Ff^^\r\n");
  RichText back = ParseQTF(RichTextToQtf(doc));
  EXPECT_EQ(back.header_qtf, doc.header_qtf);
  EXPECT_EQ(back.footer_qtf, doc.footer_qtf);
}

TEST(QtfWriter, PartCodes) {
  struct Case {
    const char* name;
    RichPara::CharFormat format;
    const char* expected; // the body between "[s0; " and "]]]"
  };
  RichPara::CharFormat plain = EnUs();
  RichPara::CharFormat italic = plain;
  italic.Italic();
  RichPara::CharFormat super = plain;
  super.script = SCRIPT_SUPER;
  RichPara::CharFormat sub = plain;
  sub.script = SCRIPT_SUB;
  RichPara::CharFormat serif = plain;
  serif.Face(Font::SERIF);
  RichPara::CharFormat big = plain;
  big.Height(110);
  RichPara::CharFormat link = plain;
  link.link = "http://x/y";
  RichPara::CharFormat red = plain;
  red.ink = Color(128, 0, 0);
  red.Height(84);
  RichPara::CharFormat paper = plain;
  paper.paper = Color(1, 2, 3);
  RichPara::CharFormat french = plain;
  french.language = (6 << 15) | (18 << 10) | (6 << 5) | 18; // FR-FR
  const Case cases[] = {
      {"plain", plain, "x"},
      {"italic", italic, "[/ x]"},
      {"superscript", super, "[` x]"},
      {"subscript", sub, "[, x]"},
      {"serif", serif, "[R x]"},
      {"height not a digit", big, "[+110 x]"},
      {"link", link, "[^http`:`/`/x`/y^ x]"},
      {"ink then digit height", red, "[@3;2 x]"},
      {"paper", paper, "[$(1.2.3) x]"},
      {"language", french, "[%FR-FR x]"},
  };
  for (const Case& c : cases) {
    RichText doc = OneParagraph({{U"x", c.format}, {U"", plain}});
    // The paragraph language is that of its last part: keep it English with an empty
    // plain part that packing drops, so write a second plain part instead.
    RichText doc2 = OneParagraph({{U"x", c.format}, {U"y", plain}});
    String qtf = RichTextToQtf(doc2, 255, QTF_BODY);
    std::string body = qtf.substr(qtf.find("[s0; ") + 5);
    EXPECT_EQ(body, std::string(c.expected) + "y]]") << c.name;
  }
}

TEST(QtfWriter, TextCharacters) {
  struct Case {
    const char32_t* text;
    const char* expected;
  };
  const Case cases[] = {
      {U"a:b", "a:b"},
      {U"a::b", "a`::b"},
      {U"a\tb", "a-|b"},
      {U"a\u00A0b", "a_b"},
      {U"[x]", "`[x`]"},
      {U"50% (ok)?", "50% (ok)?"},
      {U"\u20AC", "\xE2\x82\xAC"},
      {U"\uEE05", "@$EE05;"},
      {U"a\x01"
       U"b",
       "ab"},
  };
  for (const Case& c : cases) {
    RichText doc = OneParagraph({{c.text, EnUs()}});
    String qtf = RichTextToQtf(doc, 255, QTF_BODY);
    std::string body = qtf.substr(qtf.find("[s0; ") + 5);
    EXPECT_EQ(body, std::string(c.expected) + "]]") << ToUtf8(c.text);
  }
}

TEST(QtfWriter, ColonsAcrossPartsDoNotMakeACellSeparator) {
  RichPara::CharFormat wide = EnUs();
  wide.Width(30); // a difference that QTF does not carry
  RichText doc = OneParagraph({{U"a:", EnUs()}, {U":b", wide}});
  RichText back = ParseQTF(RichTextToQtf(doc));
  EXPECT_EQ(qtftest::LastParaText(back), "a::b");
}

TEST(QtfWriter, ColorsAndHeights) {
  EXPECT_EQ(QtfColorText(Color()), "N");
  EXPECT_EQ(QtfColorText(Color(192, 192, 192)), "1");
  EXPECT_EQ(QtfColorText(Color(255, 255, 255)), "2");
  EXPECT_EQ(QtfColorText(Color(17, 17, 17)), "(17)");
  EXPECT_EQ(QtfColorText(Color(1, 2, 3)), "(1.2.3)");
}

TEST(QtfWriter, ParagraphFormatCodes) {
  RichPara::Format base;
  struct Case {
    const char* name;
    void (*change)(RichPara::Format&);
    const char* expected;
  };
  const Case cases[] = {
      {"align", [](RichPara::Format& f) { f.align = RICH_ALIGN_JUSTIFY; }, "#"},
      {"margins",
       [](RichPara::Format& f) {
         f.lm = 100;
         f.rm = 20;
         f.indent = 5;
       },
       "l100;r20;i5;"},
      {"hanging first line",
       [](RichPara::Format& f) {
         f.lm = 300;
         f.indent = -300;
       },
       "l300;i-300;"},
      {"rule",
       [](RichPara::Format& f) {
         f.ruler = 4;
         f.rulerink = Color(255, 0, 0);
         f.rulerstyle = 1;
       },
       "H4;h6L1;"},
      {"spacing",
       [](RichPara::Format& f) {
         f.before = 10;
         f.after = 20;
         f.linespacing = LSP15;
       },
       "b10;a20;ph"},
      {"flags",
       [](RichPara::Format& f) { f.newpage = f.firstonpage = f.keep = f.keepnext = f.orphan = true; },
       "PFkKQ"},
      {"bullet", [](RichPara::Format& f) { f.bullet = BULLET_BOX; }, "O2;"},
      {"label", [](RichPara::Format& f) { f.label = "sec:1"; }, ":sec`:1:"},
      {"header",
       [](RichPara::Format& f) {
         f.newhdrftr = true;
         f.header_qtf = "h^x";
         f.footer_qtf = "f";
       },
       "tPh`^x^^f^^"},
      {"numbering",
       [](RichPara::Format& f) {
         f.before_number = "(";
         f.level_style[0] = NUMBER_1;
         f.level_style[2] = NUMBER_a;
         f.reset_number = true;
       },
       "n`(;N1-a!"},
      {"tab size", [](RichPara::Format& f) { f.tabsize = 100; }, "t100;"},
      {"tabs",
       [](RichPara::Format& f) {
         f.tabs = {{500, RICH_ALIGN_RIGHT, 1}, {700, RICH_ALIGN_CENTER, 3}};
       },
       "~~~>.500~=_700;"},
  };
  for (const Case& c : cases) {
    RichPara::Format f;
    c.change(f);
    String out;
    QtfParaFormatCodes(out, f, base);
    EXPECT_EQ(out, c.expected) << c.name;
  }
  // Removing every tab stop of a style writes "~~" alone.
  RichPara::Format with_tabs;
  with_tabs.tabs = {{300, RICH_ALIGN_LEFT, 0}};
  String out;
  QtfParaFormatCodes(out, RichPara::Format(), with_tabs);
  EXPECT_EQ(out, "~~");
}

TEST(QtfWriter, StylesAndNextStyles) {
  RichText doc = OneParagraph({{U"x", EnUs()}});
  Uuid a(0x1122334455667788ull, 0x99AABBCCDDEEFF00ull);
  Uuid b(7, 9);
  RichStyle sa;
  sa.name = "Heading";
  sa.format.Bold();
  sa.next = b;
  RichStyle sb;
  sb.name = "Body";
  sb.next = b; // itself, number 2
  doc.SetStyle(a, sa);
  doc.SetStyle(b, sb);
  String qtf = RichTextToQtf(doc, 255, QTF_CRLF);
  EXPECT_EQ(qtf,
            "[* $$1,2#5566778811223344DDEEFF0099AABBCC:Heading]\r\n"
            "[ $$2,2#00000007000000000000000900000000:Body]\r\n" +
                std::string("[ $$0,0#") + kZeros + ":Default]\r\n")
      << qtf;
}

TEST(QtfWriter, ParagraphStyles) {
  RichText doc;
  // An empty paragraph writes its own character format among its codes.
  RichPara empty;
  empty.format.Italic();
  empty.format.language = 178867;
  doc.SetPara(0, empty, doc.styles);
  // A paragraph whose style the map lacks is written as "Default", which is what it
  // shows, instead of a number the reader would refuse.
  RichPara lost;
  lost.format.style = Uuid(5, 5);
  lost.format.language = 178867;
  lost.AppendText(U"x", RichPara::CharFormat());
  doc.SetPara(1, lost, GetStyle(doc.styles, Uuid()).format);
  String qtf = RichTextToQtf(doc, 255, QTF_BODY);
  EXPECT_NE(qtf.find("[s0;/ &]"), std::string::npos) << qtf;
  EXPECT_NE(qtf.find("[s0;%- x]"), std::string::npos) << qtf;
  RichText back = ParseQTF(qtf);
  EXPECT_EQ(qtftest::LastParaText(back), "x");
  EXPECT_EQ(back.GetPara(1, back.styles).format.style, Uuid());
}

TEST(QtfWriter, ObjectsAndFields) {
  RichText doc;
  RichPara p;
  RichObject unknown;
  unknown.Read("foo", "a`b", Size(100, 50));
  unknown.KeepRatio(false);
  unknown.SetYDelta(-5);
  p.AppendObject(unknown, RichPara::CharFormat());
  p.AppendField("VALUE", "PAGENUMBER", RichPara::CharFormat());
  doc.SetPara(0, p, doc.styles);
  String qtf = RichTextToQtf(doc, 255, QTF_BODY);
  EXPECT_NE(qtf.find("@@foo:100*50/-5(YWBi)"), std::string::npos) << qtf;
  EXPECT_NE(qtf.find("{:VALUE:PAGENUMBER:}"), std::string::npos) << qtf;
  RichText back = ParseQTF(qtf);
  EXPECT_EQ(qtftest::Diff(doc, back), "");
}

// A run of plain letters longer than a line is broken after 81 columns, and the column
// counts from the break again: every line of the run after its first is full, whatever
// came before it, and the text reads back whole.
TEST(QtfWriter, LinesOfALongRunAreFullAfterEachBreak) {
  for (const char32_t* before : {U"", U"ab ", U"a:b "}) {
    for (int length : {81, 82, 200, 400}) {
      const WString text = WString(before) + WString(length, U'x');
      SCOPED_TRACE(ToUtf8(text.substr(0, 8)) + " " + std::to_string(length));
      const String qtf =
          RichTextToQtf(OneParagraph({{text.c_str(), EnUs()}}), 255, QTF_BODY | QTF_NOSTYLES | QTF_CRLF);
      std::vector<String> lines;
      for (std::size_t at = 0;;) {
        std::size_t end = qtf.find("\r\n", at);
        lines.push_back(qtf.substr(at, end == String::npos ? String::npos : end - at));
        if (end == String::npos)
          break;
        at = end + 2;
      }
      // The line that starts the paragraph holds its codes and the run's start; every line
      // after a break inside the run is full, but for the last.
      std::size_t first = 0;
      while (first < lines.size() && lines[first].rfind("[ ", 0) != 0)
        first++;
      ASSERT_LT(first, lines.size()) << qtf;
      EXPECT_LE(lines[first].size(), 84u);
      for (std::size_t i = first + 1; i + 1 < lines.size(); i++)
        EXPECT_EQ(lines[i].size(), 81u) << i << ": " << lines[i];
      if (length > 200) {
        EXPECT_GT(lines.size(), first + 3) << qtf;
      }
      EXPECT_LE(lines.back().size(), 81u + 2);
      EXPECT_EQ(ParseQTF(qtf).GetPlainText(), text);
    }
  }
}

} // namespace
} // namespace quibo
