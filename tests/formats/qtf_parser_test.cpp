/*
 * Drives ParseQTF over short QTF inputs and checks the resulting RichText through the qtftest
 * helpers. Outline flattens a whole document into one string, LastParaText reads the final
 * paragraph where the parser appends its errors, and Para fetches a paragraph resolved against the
 * document's styles. Table-driven cases cover escapes and raw blocks, error paragraphs and their
 * look, reads at the very end of the buffer, character and paragraph codes, styles, access keys,
 * charsets, objects, headers and footers, and the depth limit on nested headers.
 */
#include "formats/qtf_parser.h"
#include "formats/qtf_tables.h"
#include "qtf_test_util.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

using qtftest::LastParaText;
using qtftest::Outline;

// Parses and flattens in one step, resolving paragraph formats against the parsed document's own
// styles, so table rows can compare plain strings.
std::string OutlineOf(const char* qtf) {
  RichText doc = ParseQTF(qtf);
  return Outline(doc, doc.styles);
}

// Resolves part i through doc.styles; i counts parts, so it must name a paragraph, not a table.
RichPara Para(const RichText& doc, int i) { return doc.GetPara(i, doc.styles); }

TEST(QtfParser, DocumentStructure) {
  struct Case {
    const char* qtf;
    const char* outline;
  };
  // In an outline "|" separates paragraphs, so "&" and "^^" each start one, while "`&" and "\\["
  // give the literal character. "-|" is a tab and "_" a no-break space. "@$hex;" gives that code
  // point, and a control code, a value past U+10FFFF or a surrogate yields nothing. Between two
  // 0x01 bytes, codes are literal and a newline breaks the paragraph. A CR LF outside such a block
  // is dropped. A PAGENUMBER field shows as 127, and an unknown field as nothing.
  const Case cases[] = {
      {"", ""},
      {"a&b", "a|b"},
      {"[* a]b", "ab"},
      {"a`&b", "a&b"},
      {"a\\[b", "a[b"},
      {"x-|y_z", "x\ty\u00A0z"},
      {"@$20AC;", "\u20AC"},
      {"a@$1F;b", "ab"},
      {"a@$110000;b@$D800;c@$FFFFFFFFFFFF;d", "abcd"},
      {"\x01[raw]&\x01"
       "b",
       "[raw]&b"},
      {"\x01"
       "a\nb\x01",
       "a|b"},
      {"a\r\nb", "ab"},
      {"caf\xC3\xA9", "caf\u00E9"},
      {"{:VALUE:PAGENUMBER:}x", "\x7Fx"},
      {"{:NOSUCHFIELD:p:}x", "x"},
      {"a^^b", "a|b"},
      {"$ + - : @ ^ { | }", "$ + - : @ ^ { | }"},
  };
  // The input is streamed into the failure message so a failing row names its case.
  for (const Case& c : cases)
    EXPECT_EQ(OutlineOf(c.qtf), c.outline) << c.qtf;
  // An empty input gives one empty paragraph.
  EXPECT_EQ(ParseQTF("").GetPartCount(), 1);
}

TEST(QtfParser, ErrorParagraphs) {
  struct Case {
    const char* qtf;
    const char* last; // text of the last paragraph
  };
  // The error text follows whatever was parsed before it in the same paragraph. For an unmatched
  // "]" it quotes the rest of the input with control bytes skipped, cut to 20 characters: 25
  // digits follow the bracket in the third row, and the quote ends at the twentieth. Invalid UTF-8
  // quotes what follows the bad sequence, or ends with a period when nothing follows.
  const Case cases[] = {
      {"[*", "ERROR: Unexpected end of text."},
      {"]x", "ERROR: Unmatched ']': x"},
      {"ab]0123456789012345678901234", "abERROR: Unmatched ']': 01234567890123456789"},
      {"a]\x01\x02"
       "b",
       "aERROR: Unmatched ']': b"},
      {"[p", "ERROR: Unexpected end of text."},
      {"[O", "ERROR: Unexpected end of text."},
      {"[@", "ERROR: Unexpected end of text."},
      {"[.999 x]", "ERROR: Invalid face number:  x]"},
      {"[s! x]", "ERROR: Expected number: ! x]"},
      {"@@PNG:x", "ERROR: Expected number: x"},
      {"[~x", "ERROR: Expected number: x"},
      {"[ $$5#0123456789012345678901234567890:x]", "ERROR: Invalid UUID !: :x]"},
      {"[ $$2000000000:x]", "ERROR: Invalid style number: :x]"},
      {"[ $$-1:x]", "ERROR: Invalid style number: :x]"},
      {"a\xC3(", "aERROR: Invalid UTF-8 sequence: ("},
      {"a\xEE\xB8\x85z", "aERROR: Invalid UTF-8 sequence: \xEF\xBF\xBD\xEF\xBF\xBDz"},
      {"a\xF0", "aERROR: Invalid UTF-8 sequence."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LastParaText(ParseQTF(c.qtf)), c.last) << c.qtf;
  // The error text is bold, underlined, dark red.
  RichText doc = ParseQTF("]");
  // A lone "]" leaves no text before the error, so the paragraph holds exactly one part, whose
  // format the checks read.
  RichPara p = Para(doc, 0);
  ASSERT_EQ(p.part.GetCount(), 1);
  EXPECT_TRUE(p.part[0].format.IsBold());
  EXPECT_TRUE(p.part[0].format.IsUnderline());
  EXPECT_EQ(p.part[0].format.ink, Color(128, 0, 0));
  EXPECT_EQ(p.part[0].format.GetHeight(), 84);
}

// Each input stops inside an escape, a code or a multi-byte sequence. std::string gives a buffer
// sized to the text, so any read past the NUL is caught by a sanitizer. The check itself only asks
// that some document comes back.
TEST(QtfParser, EscapesAtTheEndReadNothingBeyond) {
  // Exact-size buffers: anything read past the NUL shows under the sanitizers.
  for (const char* s :
       {"abc`", "abc\\", "[@", "{{1@", "{{1F", "@@#5", "[t", "[%EN", "^Habc`", "{:a`", "a\xF0"}) {
    std::string text(s);
    RichText doc = ParseQTF(text);
    EXPECT_GE(doc.GetPartCount(), 1) << s;
  }
  // A trailing "`" escapes nothing and is dropped.
  EXPECT_EQ(OutlineOf("abc`"), "abc");
  // Text that ends inside a table's cell format codes gets a message of its own.
  EXPECT_EQ(LastParaText(ParseQTF("{{1@")), "ERROR: Unexpected end of text in cell format.");
}

TEST(QtfParser, Colors) {
  struct Case {
    const char* code;
    Color ink;
  };
  // One number in "@(n)" gives a gray that wraps modulo 256: 300 becomes 44 and -1 becomes 255. An
  // unclosed "(1.2.3" still reads. Digits and letters come from the color table, and "@n" gives
  // the null Color().
  const Case cases[] = {
      {"@(300)", Color(44, 44, 44)}, {"@(-1)", Color(255, 255, 255)}, {"@(1.2.3)", Color(1, 2, 3)},
      {"@(1.2.3", Color(1, 2, 3)},   {"@#", Color(128, 0, 0)},        {"@6", Color(255, 0, 0)},
      {"@Y", Color(255, 255, 192)},  {"@x", Color(255, 255, 255)},    {"@n", Color()},
      {"@m", Color(128, 0, 255)},
  };
  for (const Case& c : cases) {
    // Wrapping the code as "[code x]" puts the color on the first part's ink.
    RichText doc = ParseQTF(std::string("[") + c.code + " x]");
    EXPECT_EQ(Para(doc, 0).part[0].format.ink, c.ink) << c.code;
  }
}

TEST(QtfParser, FormatCodes) {
  RichText doc = ParseQTF("[*/_-TcdR8`^link^@4$2 x]");
  RichPara::CharFormat f = Para(doc, 0).part[0].format;
  EXPECT_TRUE(f.IsBold() && f.IsItalic() && f.IsUnderline() && f.IsStrikeout() && f.IsExtra());
  EXPECT_TRUE(f.capitals && f.dashed);
  EXPECT_EQ(f.GetFace(), Font::SERIF);
  EXPECT_EQ(f.GetHeight(), 300);
  EXPECT_EQ(f.script, SCRIPT_SUPER);
  EXPECT_EQ(f.link, "link");
  EXPECT_EQ(f.ink, Color(0, 128, 0));
  EXPECT_EQ(f.paper, Color(255, 255, 255));

  // "t5;" gives the tab size and "=" centre alignment. "r-5;" is clamped up to 0. "i99999999999;"
  // saturates and is clamped to 65535. "ph" gives 1.5 line spacing, and "`:" keeps a colon inside
  // the label. "P", "k" and "Q" set new page, keep and orphan.
  RichPara::Format p = Para(ParseQTF("[t5;=l100;r-5;i99999999999;b1;a2;ph:lab`:el:O9;PkQ x]"), 0).format;
  EXPECT_EQ(p.tabsize, 5);
  EXPECT_EQ(p.align, RICH_ALIGN_CENTER);
  EXPECT_EQ(p.lm, 100);
  EXPECT_EQ(p.rm, 0);         // negative geometry is clamped
  EXPECT_EQ(p.indent, 65535); // huge numbers saturate and are clamped
  EXPECT_EQ(p.linespacing, LSP15);
  EXPECT_EQ(p.label, "lab:el");
  EXPECT_EQ(p.bullet, BULLET_TEXT);
  EXPECT_TRUE(p.newpage && p.keep && p.orphan);

  // A negative first-line indent hangs, as far as the left margin, in either order.
  struct Hanging {
    const char* qtf;
    int indent;
  } hanging[] = {{"[l300;i-300; x]", -300},
                 {"[i-200;l300; x]", -200},
                 {"[l300;i-99999999999; x]", -300},
                 {"[i-50; x]", 0},
                 {"[l300;i-200;O0; x]", 0}};
  for (const Hanging& c : hanging)
    EXPECT_EQ(Para(ParseQTF(c.qtf), 0).format.indent, c.indent) << c.qtf;

  // "t" before another byte is ignored and that byte is read as a code.
  EXPECT_TRUE(Para(ParseQTF("[t* x]"), 0).part[0].format.IsBold());
  // "tP" reads a header and a footer, and flips the flag.
  RichPara::Format h = Para(ParseQTF("[tPhead^^foot^^ x]"), 0).format;
  EXPECT_TRUE(h.newhdrftr);
  EXPECT_EQ(h.header_qtf, "head");
  EXPECT_EQ(h.footer_qtf, "foot");
  // Each "tP" flips the flag, so two of them leave it false.
  EXPECT_FALSE(Para(ParseQTF("[tPa^^b^^tPa^^b^^ x]"), 0).format.newhdrftr);

  // "n(;m);" sets the texts before and after the number. "N1a!" sets the first two level styles,
  // and "!" resets numbering. After "~~", each "~" adds a stop: ">" is right-aligned and "." gives
  // fill 1, "=" is centred and "_" gives fill 3, and ">>" sets the RIGHTPOS flag on the position.
  RichPara::Format n = Para(ParseQTF("[n(;m);N1a!~~~>.500~=_700~>>300 x]"), 0).format;
  EXPECT_EQ(n.before_number, "(");
  EXPECT_EQ(n.after_number, ")");
  EXPECT_EQ(n.level_style[0], NUMBER_1);
  EXPECT_EQ(n.level_style[1], NUMBER_a);
  EXPECT_TRUE(n.reset_number);
  ASSERT_EQ(n.tabs.size(), 3u);
  EXPECT_EQ(n.tabs[0], (RichTab{500, RICH_ALIGN_RIGHT, 1}));
  EXPECT_EQ(n.tabs[1], (RichTab{700, RICH_ALIGN_CENTER, 3}));
  EXPECT_EQ(n.tabs[2], (RichTab{RichTab::RIGHTPOS | 300, RICH_ALIGN_RIGHT, 0}));

  // "g" picks the standard font at QtfGuiFontHeight, which must be positive.
  RichPara::CharFormat gui = Para(ParseQTF("[g x]"), 0).part[0].format;
  EXPECT_EQ(gui.GetFace(), Font::STDFONT);
  EXPECT_EQ(gui.GetHeight(), QtfGuiFontHeight());
  EXPECT_GT(QtfGuiFontHeight(), 0);
  // A face that is not installed keeps its name; no name is sans-serif.
  EXPECT_EQ(Font::GetFaceName(Para(ParseQTF("[!no such face! x]"), 0).part[0].format.GetFace()),
            "no such face");
  EXPECT_EQ(Para(ParseQTF("[!! x]"), 0).part[0].format.GetFace(), Font::SANSSERIF);

  // "%%" sets the value expected here, and "%-" afterwards resets it to 0. Language text is
  // matched without regard to case, so "cs-cz" equals "CS-CZ".
  EXPECT_EQ(Para(ParseQTF("[%% x]"), 0).part[0].format.language, 178867);
  EXPECT_EQ(Para(ParseQTF("[%%%- x]"), 0).part[0].format.language, 0);
  EXPECT_EQ(Para(ParseQTF("[%cs-cz x]"), 0).part[0].format.language, QtfLanguageFromText("CS-CZ"));
}

TEST(QtfParser, Styles) {
  // A style line reads "[codes $$number,next#id:name]". The 32 hex digits form four 8-digit words,
  // swapped in pairs into the halves: 11111111 and 22222222 give 0x2222222211111111. Paragraphs
  // pick styles by number, or by name in either kind of quote. Number 7 and the name None are
  // unknown and fall back to Default.
  const char* qtf =
      "[*+110 $$1,2#11111111222222223333333344444444:Heading]"
      "[/ $$2,0#00000000000000000000000000000005:Body]"
      "[ $$0,0#00000000000000000000000000000000:Default]"
      "[s1; a&][s2; b&][s7; c&][s'Body' d&][s\"Heading\" e&][s'None' f]";
  RichText doc = ParseQTF(qtf);
  Uuid heading(0x2222222211111111ull, 0x4444444433333333ull);
  Uuid body(0, 0x0000000500000000ull);
  ASSERT_EQ(doc.styles.GetCount(), 3);
  EXPECT_EQ(doc.GetStyle(heading).name, "Heading");
  EXPECT_TRUE(doc.GetStyle(heading).format.IsBold());
  EXPECT_EQ(doc.GetStyle(heading).format.GetHeight(), 110);
  EXPECT_EQ(doc.GetStyle(heading).next, body);
  EXPECT_EQ(doc.GetStyle(body).next, Uuid());
  // Expected style per paragraph. The unknown number and the unknown name both give the all-zero
  // Default id.
  const Uuid expected[] = {heading, body, Uuid(), body, heading, Uuid()};
  for (int i = 0; i < 6; i++)
    EXPECT_EQ(Para(doc, i).format.style, expected[i]) << i;
  // Paragraphs take their style's codes: Heading is bold and Body italic.
  EXPECT_TRUE(Para(doc, 0).part[0].format.IsBold());
  EXPECT_TRUE(Para(doc, 1).part[0].format.IsItalic());
  // A style without "#" takes a new random id; number 0 the all-zero id.
  RichText gen = ParseQTF("[* $$3:X][s3; a]");
  ASSERT_EQ(gen.styles.GetCount(), 2);
  // Number 3 has no "#", so its id is generated and not null. The count of 2 is that style plus
  // Default.
  EXPECT_FALSE(IsNull(Para(gen, 0).format.style));
}

TEST(QtfParser, AccessKey) {
  // The first letter matching the access key is split off as its own underlined part, and the rest
  // of the run keeps its format.
  RichText doc = ParseQTF("Open", 'O');
  RichPara p = Para(doc, 0);
  ASSERT_EQ(p.part.GetCount(), 2);
  EXPECT_EQ(ToUtf8(p.part[0].text), "O");
  EXPECT_TRUE(p.part[0].format.IsUnderline());
  EXPECT_EQ(ToUtf8(p.part[1].text), "pen");
  EXPECT_FALSE(p.part[1].format.IsUnderline());
  // Only the first match is marked.
  RichText two = ParseQTF("a b", 'B');
  EXPECT_EQ(Para(two, 0).part.GetCount(), 2);
}

TEST(QtfParser, Charsets) {
  // "{A}" selects charset 18 (one byte a character); "{_}" UTF-8.
  EXPECT_EQ(OutlineOf("[{_} caf\xC3\xA9]"), "caf\u00E9");
  // With "{0}", each byte is one character, so the lone byte reads as U+00E9.
  EXPECT_EQ(OutlineOf("[{0} caf\xE9]"), "caf\u00E9");
  // Charsets are also accepted by name, and each bracket sets its own.
  EXPECT_EQ(OutlineOf("[{A} x][{utf-8} \xC3\xA9]"), "x\u00E9");
}

TEST(QtfParser, Objects) {
  // Three objects alternate with text. "&" between width and height keeps the ratio and "*" does
  // not, and "/-3" sets the y delta. The data comes in three written forms. "@@#1234" and the
  // space after it yield no part, so "z" and "w" merge into one text part, giving six parts in
  // all.
  RichText doc = ParseQTF("@@foo:100&50/-3`a``b\x01`x@@bar:1*2(YWJj)y@@baz:3*4\xC1\xE1\xE2z@@#1234 w");
  RichPara p = Para(doc, 0);
  ASSERT_EQ(p.part.GetCount(), 6);
  EXPECT_EQ(p.part[0].object.GetTypeName(), "foo");
  EXPECT_EQ(p.part[0].object.Write(), "a`b");
  EXPECT_EQ(p.part[0].object.GetSize(), Size(100, 50));
  EXPECT_TRUE(p.part[0].object.IsKeepRatio());
  EXPECT_EQ(p.part[0].object.GetYDelta(), -3);
  EXPECT_EQ(p.part[2].object.Write(), "abc");
  EXPECT_FALSE(p.part[2].object.IsKeepRatio());
  EXPECT_EQ(p.part[4].object.Write(),
            "\xE1"
            "b");                          // 7-bit form: top bits in the head
  EXPECT_EQ(ToUtf8(p.part[5].text), "zw"); // "@@#" never resolves
  // Sizes from the input are clamped.
  RichText big = ParseQTF("@@foo:99999999999&99999999(eA==)");
  // Each dimension saturates at 65535.
  EXPECT_EQ(Para(big, 0).part[0].object.GetSize(), Size(65535, 65535));
}

TEST(QtfParser, HeaderAndFooter) {
  // "^H" and "^F" take QTF up to "^^". The header is kept both as text and as a parsed document in
  // doc.header, and neither enters the body.
  RichText doc = ParseQTF("^H[* head]^^^Ffoot^^body");
  EXPECT_EQ(doc.header_qtf, "[* head]");
  EXPECT_EQ(doc.footer_qtf, "foot");
  ASSERT_TRUE(doc.header);
  EXPECT_EQ(LastParaText(*doc.header), "head");
  EXPECT_EQ(Outline(doc, doc.styles), "body");
}

TEST(QtfParser, HeadersNestOnlyFourDeep) {
  // Each level escapes the next; the fifth level is refused.
  std::string qtf = "x";
  // Each round escapes "`" and "^" with a backtick and wraps the result in "^H...^^y", so an inner
  // "^^" cannot close an outer header. Eight rounds ask for eight levels.
  for (int i = 0; i < 8; i++) {
    std::string esc;
    for (char c : qtf) {
      if (c == '`' || c == '^')
        esc += '`';
      esc += c;
    }
    qtf = "^H" + esc + "^^y";
  }
  RichText doc = ParseQTF(qtf);
  const RichText* d = &doc;
  int depth = 0;
  // Following the header pointers counts the parsed levels. The deepest document must hold the
  // nesting error at the start of its last paragraph.
  while (d->header) {
    d = d->header.get();
    depth++;
  }
  EXPECT_LE(depth, kQtfMaxHeaderDepth + 1);
  EXPECT_EQ(LastParaText(*d).rfind("ERROR: Header nesting too deep", 0), 0u) << LastParaText(*d);
}

} // namespace
} // namespace quibo
