// The bytes the RTF writer produces for small documents, and how it deals with names,
// characters and sizes that could break the output.
#include "formats/qtf_parser.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"
#include "platform/core/language.h"
#include "platform/draw/font.h"
#include "richtext/model/plain_text_build.h"
#include "rtf_picture_fixtures.h"
#include "rtf_reader_test_util.h"

#include <gtest/gtest.h>

#include <vector>

namespace quibo {
namespace {

// The body: everything after the page words, of which the footer's distance is the last.
std::string Body(const String& rtf) {
  std::size_t at = rtf.find("\\footery");
  if (at == String::npos)
    return rtf;
  at += 8;
  while (at < rtf.size() && (isdigit((unsigned char)rtf[at]) || rtf[at] == '-'))
    at++;
  return rtf.substr(at);
}

String Rtf(const char* qtf) { return EncodeRTF(ParseQTF(qtf)); }

TEST(RtfWriter, SmallDocuments) {
  struct Case {
    const char* qtf;
    const char* body;
  } cases[] = {
      {"", "\\pard\\s0\\widctlpar\\fi0\\fs24}"},
      {"Hello", "\\pard\\s0\\widctlpar\\fi0\\fs24 Hello}"},
      {"a&b", "\\pard\\s0\\widctlpar\\fi0\\fs24 a\\par\\fi0 b}"},
      {"a\\{b\\}\\\\c", "\\pard\\s0\\widctlpar\\fi0\\fs24 a\\{b\\}\\\\c}"},
      {"[= centred]", "\\pard\\s0\\widctlpar\\qc\\fi0\\fs24 centred}"},
      {"[* bold] plain", "\\pard\\s0\\widctlpar\\fi0\\fs24\\b bold\\b0  plain}"},
      {"a-|b", "\\pard\\s0\\widctlpar\\fi0\\fs24 a\\tab b}"},
      {"[~1000; 1-|2]", "\\pard\\s0\\widctlpar\\tx2400\\fi0\\fs24 1\\tab 2}"},
      {"[pd double]", "\\pard\\s0\\widctlpar\\sl480\\slmult1\\fi0\\fs24 double}"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Body(Rtf(c.qtf)), c.body) << c.qtf;
}

TEST(RtfWriter, Header) {
  String rtf =
      EncodeRTF(ParseQTF("x"), 255, PageSetup{PageSource::kGiven, Size(4960, 7015), 472, 472, 472, 472});
  // The default face goes by the name of the face it is drawn with.
  String sans = Font::GetDrawnFaceName(Font::SANSSERIF) + "{\\*\\falt sans-serif};}";
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss " + sans, 0), 0u) << rtf;
  EXPECT_NE(rtf.find("\\paperw11904\\paperh16836\\margl1133\\margr1133\\margt1133\\margb1133"), String::npos);
  EXPECT_EQ(rtf.find("colortbl"), String::npos);
  EXPECT_EQ(rtf.find("ansicpg"), String::npos);
  String cp =
      EncodeRTF(ParseQTF("x"), 16, PageSetup{PageSource::kGiven, Size(4960, 7015), 472, 472, 472, 472});
  EXPECT_NE(cp.find("\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 " + sans), String::npos) << cp;
}

TEST(RtfWriter, CharactersOutsideAscii) {
  RichText doc = RichTextFromPlainText(U"\u00e9\ufffd\U0001F600\x01x");
  EXPECT_EQ(Body(EncodeRTF(doc)),
            "\\pard\\s0\\widctlpar\\fi0\\fs24 \\u233\\'e9\\u-3\\'3f\\uc0 \\u-10179\\uc1 \\u-8704\\'3fx}");
  EXPECT_EQ(rtftest::ParaText(rtftest::First(ParseRTF(EncodeRTF(doc)))),
            "\xC3\xA9\xEF\xBF\xBD\xF0\x9F\x98\x80x");
  // After "\u" comes the character's byte in the declared code page (the ANSI page
  // without one), "?" where the page lacks it; letters after it stay text.
  struct Case {
    byte charset;
    const char32_t* text;
    const char* body;
  } cases[] = {
      {255, U"\u20ac1 \u0416x \u65e5y", "\\u8364\\'801 \\u1046\\'3fx \\u26085\\'3fy}"},
      {16, U"\u20ac1 \u0416x \u65e5y", "\\u8364\\'881 \\u1046\\'c6x \\u26085\\'3fy}"},
  };
  for (const Case& c : cases) {
    RichText d = RichTextFromPlainText(c.text);
    String rtf = EncodeRTF(d, c.charset, PageSetup{PageSource::kGiven, Size(4960, 7015), 472, 472, 472, 472});
    EXPECT_EQ(Body(rtf).substr(Body(rtf).find("\\fs24 ") + 6), c.body) << int(c.charset);
    EXPECT_EQ(rtftest::ParaText(rtftest::First(ParseRTF(rtf))), ToUtf8(WString(c.text)));
  }
}

// Text that starts with a digit must not run into the control word before it.
TEST(RtfWriter, DigitsAfterControlWords) {
  EXPECT_EQ(rtftest::ParaText(rtftest::First(ParseRTF(Rtf("[* 12]3")))), "123");
}

// Runs that differ only in what RTF does not carry (here the language) follow each
// other without control words between them; long ones stay text.
TEST(RtfWriter, RunsWithoutControlWordsBetween) {
  RichPara p;
  RichPara::CharFormat f;
  f.Bold();
  p.AppendText(U"x", f);
  std::u32string expected = U"x";
  for (int i = 0; i < 200; i++) {
    RichPara::CharFormat g;
    g.language = i % 2 ? LNG_ENGLISH : 0;
    p.AppendText(i % 3 ? U"1234567890" : U"abcdefghijklmnopqrstuvwxyz", g);
    expected += i % 3 ? U"1234567890" : U"abcdefghijklmnopqrstuvwxyz";
  }
  RichText doc;
  doc.SetPara(0, p, doc.GetStyles());
  EXPECT_EQ(rtftest::ParaText(rtftest::First(ParseRTF(EncodeRTF(doc)))), ToUtf8(expected));
}

// Names with braces, backslashes and characters outside ASCII keep the groups balanced.
TEST(RtfWriter, StyleNamesAreEscaped) {
  RichText doc = ParseQTF("x");
  RichStyle s;
  s.name =
      "C:\\temp{x} Note} \xC3\x9C"
      "berschrift; end";
  doc.SetStyle(Uuid::Create(), s);
  String rtf = EncodeRTF(doc);
  EXPECT_NE(rtf.find("C:\\\\temp\\{x\\} Note\\} \\u220\\'dcberschrift_ end;"), String::npos) << rtf;
  int depth = 0;
  for (std::size_t i = 0; i < rtf.size(); i++) {
    if (rtf[i] == '\\') {
      i++;
      continue;
    }
    if (rtf[i] == '{')
      depth++;
    if (rtf[i] == '}')
      depth--;
    ASSERT_TRUE(depth > 0 || i + 1 == rtf.size()) << i;
  }
  EXPECT_EQ(depth, 0);
}

// Formats of the text before a table do not leak into its cells or past it.
TEST(RtfWriter, NoFormatLeaksThroughTables) {
  RichText back = ParseRTF(Rtf("[*= Intro]&{{1 A}}&After"));
  EXPECT_EQ(rtftest::Shape(back), "Intro|[A]|After");
  const RichTable& t = back.GetPartTable(1);
  RichPara a = t.GetCell(0, 0).text.GetPara(0, back.GetStyles());
  RichPara after = back.GetPara(2, back.GetStyles());
  EXPECT_FALSE(a.part[0].format.IsBold());
  EXPECT_FALSE(after.part[0].format.IsBold());
  EXPECT_EQ(after.format.align, RICH_ALIGN_LEFT);
  EXPECT_EQ(a.format.align, RICH_ALIGN_LEFT);
}

// RTF has no off form for keeping a paragraph together or with the next: other readers
// take "\\keepn0" for "\\keepn". A paragraph that drops either flag starts afresh with
// "\\pard", so that a reader that takes every such word for on reads each paragraph's
// flags as the document has them.
TEST(RtfWriter, KeepFlagsGoOffOnlyByStartingAfresh) {
  const char* const cases[] = {
      "[K Heading&]Body",
      "[k Together&]Loose&[k Together again]",
      "[kK Both&][k Keep only&][K Next only&]Neither",
      "[K a&][K b&]c&[K d]",
  };
  for (const char* qtf : cases) {
    SCOPED_TRACE(qtf);
    const RichText doc = ParseQTF(qtf);
    const String rtf = EncodeRTF(doc);
    String every_word_on;
    for (std::size_t i = 0; i < rtf.size(); i++) {
      every_word_on += rtf[i];
      if (rtf.compare(i, 5, "\\keep") != 0)
        continue;
      std::size_t word_end = i + (rtf.compare(i, 6, "\\keepn") == 0 ? 6 : 5);
      every_word_on += rtf.substr(i + 1, word_end - i - 1);
      i = word_end - 1;
      while (i + 1 < rtf.size() && (isdigit((unsigned char)rtf[i + 1]) || rtf[i + 1] == '-'))
        i++;
    }
    const RichText back = ParseRTF(every_word_on);
    ASSERT_EQ(back.GetPartCount(), doc.GetPartCount()) << rtf;
    for (int i = 0; i < doc.GetPartCount(); i++) {
      const RichPara::Format want = doc.GetPara(i, doc.GetStyles()).format;
      const RichPara::Format got = back.GetPara(i, back.GetStyles()).format;
      EXPECT_EQ(got.keep, want.keep) << "paragraph " << i << " of\n" << rtf;
      EXPECT_EQ(got.keepnext, want.keepnext) << "paragraph " << i << " of\n" << rtf;
    }
  }
}

// A paragraph formatted as its style reads back with that format.
TEST(RtfWriter, StyleFormatIsWritten) {
  RichText doc;
  RichStyle s;
  s.name = "Heading";
  s.format.align = RICH_ALIGN_CENTER;
  s.format.before = 100;
  Uuid id = Uuid::Create();
  doc.SetStyle(id, s);
  RichPara p;
  p.format = s.format;
  p.format.style = id;
  p.AppendText(U"Title", p.format);
  doc.SetPara(0, p, doc.GetStyles());
  RichPara back = rtftest::First(ParseRTF(EncodeRTF(doc)));
  EXPECT_EQ(back.format.align, RICH_ALIGN_CENTER);
  EXPECT_EQ(back.format.before, 100);
}

TEST(RtfWriter, Tables) {
  // Edges from relative widths 1 and 3 over 4000 dots: 1000 and 4000 dots.
  RichText doc;
  RichTable t;
  RichTable::Format tf;
  tf.column = {2500, 7500};
  tf.grid = 4;
  tf.framecolor = Color();
  t.SetCellText(0, 0, RichTxt());
  t.SetCellText(3, 1, RichTxt());
  t.SetSpan(0, 0, 2, 0);
  t.SetFormat(tf);
  doc.SetPartTable(0, std::move(t));
  String rtf = EncodeRTF(doc, 255, PageSetup{PageSource::kGiven, Size(4000 + 944, 7015), 472, 472, 472, 472});
  EXPECT_NE(rtf.find("\\cellx2400"), String::npos) << rtf;
  EXPECT_NE(rtf.find("\\cellx9600"), String::npos);
  EXPECT_NE(rtf.find("\\brdrw10"), String::npos);
  EXPECT_EQ(rtf.find("\\clbrdrl\\brdrs\\brdrw24"), String::npos); // no frame: Null colour
  std::size_t first = rtf.find("\\clvmgf");
  ASSERT_NE(first, String::npos);
  int merges = 0;
  for (std::size_t at = rtf.find("\\clvmrg"); at != String::npos; at = rtf.find("\\clvmrg", at + 1))
    merges++;
  EXPECT_EQ(merges, 2);
}

// Spans that are negative or reach past the row never make the writer loop or read
// outside the row.
TEST(RtfWriter, BadSpans) {
  // A negative span is none; a span past the row ends at the row's end. The negative
  // vertical span of cell (1, 1) is none either.
  struct Case {
    int hspan;
    const char* shape;
  } cases[] = {{-2, "|[_ _ _ / _ _ _]|"},
               {-1, "|[_ _ _ / _ _ _]|"},
               {5, "|[_:h2 ~ ~ / _ _ _]|"},
               {1000000, "|[_:h2 ~ ~ / _ _ _]|"}};
  for (const Case& k : cases) {
    RichText doc;
    RichTable t;
    RichTable::Format tf;
    tf.column = {1, 1, 1};
    t.SetCellText(0, 0, RichTxt());
    t.SetCellText(1, 2, RichTxt());
    t.SetFormat(tf);
    ASSERT_TRUE(t.IsCell(1, 1));
    t.GetCell(0, 0).hspan = k.hspan;
    t.GetCell(1, 1).vspan = -5;
    doc.SetPartTable(0, std::move(t));
    String rtf = EncodeRTF(doc);
    EXPECT_NE(rtf.find("\\row}"), String::npos) << k.hspan;
    EXPECT_EQ(rtftest::Shape(ParseRTF(rtf)), k.shape) << k.hspan;
  }
}

// A cell whose horizontal span runs into a slot that a vertical merge from the row above
// also covers owns that slot: the merge ends above it and the cell keeps its text. The
// cases name (row, column, vspan, hspan) of the spanning cells of a table of 3 x 3.
TEST(RtfWriter, SpanIntoMergedSlotKeepsText) {
  struct Span {
    int r, c, v, h;
  };
  struct Case {
    std::vector<Span> spans;
    const char* shape;
  } cases[] = {
      // (0,1) merged down one row; (1,0) spans into it.
      {{{0, 1, 1, 0}, {1, 0, 0, 1}}, "|[00 01 02 / 10:h1 ~ 12 / 20 21 22]|"},
      // The merge runs over three rows; the middle row takes its slot, the last row's slot
      // stays an empty cell of its own.
      {{{0, 1, 2, 0}, {1, 0, 0, 1}}, "|[00 01 02 / 10:h1 ~ 12 / 20 _ 22]|"},
      // A wide merge of two columns; the cell below spans into its first column only.
      {{{0, 1, 1, 1}, {1, 0, 0, 1}}, "|[00 01:h1 ~ / 10:h1 ~ _ / 20 21 22]|"},
      // Merges that nothing runs into are kept (the two merged columns read back as one).
      {{{0, 1, 2, 1}}, "|[00 01:v2 / 10 ~ / 20 ~]|"},
  };
  for (const Case& k : cases) {
    RichText doc;
    RichTable t;
    RichTable::Format tf;
    tf.column = {1, 1, 1};
    for (int r = 0; r < 3; r++)
      for (int c = 0; c < 3; c++)
        t.SetCellText(r, c, ParseQTF((std::to_string(r) + std::to_string(c)).c_str()));
    for (const Span& s : k.spans)
      t.SetSpan(s.r, s.c, s.v, s.h);
    t.SetFormat(tf);
    t.Normalize();
    doc.SetPartTable(0, std::move(t));
    String rtf = EncodeRTF(doc);
    EXPECT_EQ(rtftest::Shape(ParseRTF(rtf)), k.shape) << rtf;
  }
}

// Indents wider than the cell still give increasing edges.
TEST(RtfWriter, NarrowTables) {
  RichText doc = ParseQTF("{{1:1:1 a:: b:: c}}");
  RichTable t = doc.GetPartTable(0);
  RichTable::Format tf = t.GetFormat();
  tf.lm = 3000;
  tf.rm = 3000;
  t.SetFormat(tf);
  doc.SetPartTable(0, std::move(t));
  RichText back = ParseRTF(EncodeRTF(doc));
  EXPECT_EQ(rtftest::Shape(back), "|[a b c]|");
  // The left margin stays and the columns, squeezed to a dot each, stay equal.
  ASSERT_TRUE(back.IsTable(1));
  const RichTable::Format& bf = back.GetPartTable(1).GetFormat();
  EXPECT_NEAR(bf.lm, 3000, 1);
  ASSERT_EQ(bf.column.size(), 3u);
  for (int w : bf.column)
    EXPECT_NEAR(w, 3333, 1);
}

TEST(RtfWriter, Pictures) {
  RichText doc;
  RichPara p;
  RichObject o;
  o.Read("testobject", "data", Size(600, 300));
  p.AppendObject(o, RichPara::CharFormat());
  doc.SetPara(0, p, doc.GetStyles());
  String rtf = EncodeRTF(doc);
  EXPECT_NE(rtf.find("{\\pict\\picw2540\\pich1270\\picwgoal1440\\pichgoal720\\pngblip\r\n89504e47"),
            String::npos)
      << rtf.substr(0, 600);
  RichPara back = rtftest::First(ParseRTF(rtf));
  ASSERT_EQ(back.part.GetCount(), 1);
  EXPECT_EQ(back.part[0].object.GetSize(), Size(600, 300));
  // A huge object is rendered at a capped size but keeps its size on the page.
  RichPara big;
  o.SetSize(20000, 20000);
  big.AppendObject(o, RichPara::CharFormat());
  doc.SetPara(0, big, doc.GetStyles());
  rtf = EncodeRTF(doc);
  EXPECT_LT(rtf.size(), 300u * 1024 * 1024);
  EXPECT_EQ(rtftest::First(ParseRTF(rtf)).part[0].object.GetSize(), Size(20000, 20000));
}

// PNG and JPEG pictures travel as the bytes they came in: read into objects holding
// exactly those bytes, and written back with them unchanged at their size on the page.
TEST(RtfWriter, PicturesKeepTheirBytes) {
  using rtftest::Bytes;
  using rtftest::Hex;
  std::string png = rtftest::kPng, jpeg = rtftest::kJpeg;
  RichText doc = ParseRTF("{\\rtf1 a{\\pict\\pngblip\\picwgoal1440\\pichgoal720 " + png +
                          "}b{\\pict\\jpegblip\\picw999\\pich999 " + jpeg + "}c}");
  auto pictures = [](const RichText& text) {
    std::vector<RichObject> out;
    RichPara p = rtftest::First(text);
    for (int i = 0; i < p.part.GetCount(); i++)
      if (p.part[i].IsObject())
        out.push_back(p.part[i].object);
    return out;
  };
  std::vector<RichObject> read = pictures(doc);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].GetData().GetString(), Bytes(png));
  EXPECT_EQ(read[0].GetSize(), Size(600, 300));
  EXPECT_EQ(read[1].GetData().GetString(), Bytes(jpeg));
  EXPECT_EQ(read[1].GetSize(), Size(50, 25));

  String rtf = EncodeRTF(doc);
  // The hexadecimal text of the bytes, in lines of 32 bytes.
  auto lines = [](const std::string& bytes) {
    std::string hex = Hex(bytes), out;
    for (std::size_t i = 0; i < hex.size(); i += 64)
      out += "\r\n" + hex.substr(i, 64);
    return out;
  };
  EXPECT_NE(
      rtf.find("{\\pict\\picw2540\\pich1270\\picwgoal1440\\pichgoal720\\pngblip" + lines(Bytes(png)) + "}"),
      String::npos)
      << rtf;
  EXPECT_NE(
      rtf.find("{\\pict\\picw211\\pich105\\picwgoal120\\pichgoal60\\jpegblip" + lines(Bytes(jpeg)) + "}"),
      String::npos)
      << rtf;
  std::vector<RichObject> back = pictures(ParseRTF(rtf));
  ASSERT_EQ(back.size(), 2u);
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(back[i].GetTypeName(), "rawimage");
    EXPECT_EQ(back[i].GetData().GetString(), read[i].GetData().GetString());
    EXPECT_EQ(back[i].GetSize(), read[i].GetSize());
  }
  // Written again, the document is the same text.
  EXPECT_EQ(EncodeRTF(ParseRTF(rtf)), rtf);
}

// Which objects go out with their own bytes and which are rendered to PNG.
TEST(RtfWriter, PictureBytesOrRendering) {
  std::string png = rtftest::Bytes(rtftest::kPng), bmp = rtftest::Bytes(rtftest::kBmp);
  enum { KEPT, RENDERED, NONE };
  const struct {
    const char* kind;
    std::string data;
    int written;
  } cases[] = {
      {"rawimage", png, KEPT},
      {"PING", png, KEPT},
      // Other forms, and kinds that do not show their bytes, are rendered.
      {"rawimage", bmp, RENDERED},
      {"PNG", png, RENDERED},
      // Bytes that no decoder reads go out as they came, under the word their marks name;
      // bytes of no form give no picture at all.
      {"rawimage", "\x89PNG\r\n\x1a\n damaged", KEPT},
      {"rawimage", "no picture", NONE},
  };
  for (const auto& c : cases) {
    RichObject o;
    o.Read(c.kind, c.data, Size(600, 300));
    RichText doc;
    RichPara p;
    p.AppendObject(o, RichPara::CharFormat());
    doc.SetPara(0, p, doc.GetStyles());
    String rtf = EncodeRTF(doc);
    std::size_t at = rtf.find("{\\pict");
    if (c.written == NONE) {
      EXPECT_EQ(at, String::npos) << c.kind;
      continue;
    }
    ASSERT_NE(at, String::npos) << c.kind;
    std::string hex;
    for (std::size_t i = rtf.find("\\pngblip", at) + 8; i < rtf.size() && rtf[i] != '}'; i++)
      if (rtf[i] != '\r' && rtf[i] != '\n')
        hex += rtf[i];
    EXPECT_EQ(hex.substr(0, 16), "89504e470d0a1a0a") << c.kind;
    EXPECT_EQ(hex == rtftest::Hex(c.data), c.written == KEPT) << c.kind;
  }
}

TEST(RtfWriter, Bullets) {
  RichText doc;
  RichPara p;
  p.format.bullet = BULLET_ROUND;
  p.format.indent = 150;
  p.AppendText(U"round", p.format);
  doc.SetPara(0, p, doc.GetStyles());
  p.format.bullet = BULLET_BOX;
  doc.SetPara(1, p, doc.GetStyles());
  String rtf = EncodeRTF(doc);
  EXPECT_NE(rtf.find("{\\f1\\ftech\\fcharset2 Symbol;}{\\f2\\fnil\\fcharset2 Wingdings;}"), String::npos);
  EXPECT_NE(
      rtf.find("{\\pntext\\f1\\fs24 \\'b7\\tab }{\\*\\pn\\pnlvlblt\\pnf1\\pnfs24\\pnql{\\pntxtb \\'b7}"),
      String::npos)
      << rtf;
  EXPECT_NE(rtf.find("\\'6e"), String::npos);
  // The text bullet is written once as list text; the paragraph goes on after its TAB.
  String text = Rtf("[i300;O9; 1.-|item]");
  EXPECT_NE(text.find("{\\pntext\\fs24 1.\\tab }"), String::npos) << text;
  EXPECT_EQ(text.find("1.\\tab item"), String::npos);
  EXPECT_EQ(rtftest::ParaText(rtftest::First(ParseRTF(text))), "1.\titem");
  // Each distinct label is a list of the list table, for readers that show text bullets
  // only through lists; the same label shares one list.
  String lists = Rtf("[i300;O9; 1.-|a&][i300;O9; 1.-|b&][i300;O9; \xC3\xA9)]");
  EXPECT_NE(lists.find("{\\*\\listtable{\\list\\listtemplateid1000\\listsimple{\\listlevel\\levelnfc255"
                       "\\levelstartat1\\levelfollow0{\\leveltext\\'021.;}{\\levelnumbers;}\\f0}\\listid1000}"
                       "{\\list\\listtemplateid1001\\listsimple{\\listlevel\\levelnfc255\\levelstartat1"
                       "\\levelfollow2{\\leveltext\\'02\\u233\\'e9);}{\\levelnumbers;}\\f0}\\listid1001}}"
                       "{\\*\\listoverridetable{\\listoverride\\listid1000\\listoverridecount0\\ls1000}"
                       "{\\listoverride\\listid1001\\listoverridecount0\\ls1001}}"),
            String::npos)
      << lists;
  std::size_t first = lists.find("\\ls1000{\\pntext");
  ASSERT_NE(first, String::npos) << lists;
  EXPECT_NE(lists.find("\\ls1000{\\pntext", first + 1), String::npos);
  EXPECT_NE(lists.find("\\ls1001{\\pntext"), String::npos);
  EXPECT_EQ(Rtf("[i300;O0; round]").find("listtable"), String::npos);
  // A bullet of one character is a bullet of the list, in the face it is drawn in: a
  // symbol font's bullet is no character of the text's face.
  String symbol = Rtf("[i300;O9; [!Symbol! \xEF\x82\xB7]-|item]");
  std::size_t face = symbol.rfind("{\\f", symbol.find("Symbol;}"));
  ASSERT_NE(face, String::npos) << symbol;
  String symbol_font = symbol.substr(face + 1, symbol.find_first_not_of("0123456789", face + 3) - face - 1);
  EXPECT_NE(symbol.find("{\\listlevel\\levelnfc23\\levelstartat1\\levelfollow0{\\leveltext\\'01\\u-3913"
                        "\\'3f;}{\\levelnumbers;}" +
                        symbol_font + "}"),
            String::npos)
      << symbol;
  EXPECT_NE(Rtf("[i300;O9; a;b-|c]").find("{\\leveltext\\'03a\\'3bb;}"), String::npos);
  // Without a TAB the whole paragraph is the bullet and reads back without one.
  for (const char* qtf : {"[i300;O9; whole]", "[i300;O9; [* bold]plain]"}) {
    String rtf = Rtf(qtf);
    EXPECT_EQ(rtf.find("\\tab"), String::npos) << rtf;
    RichPara back = rtftest::First(ParseRTF(rtf));
    EXPECT_EQ(back.format.bullet, BULLET_TEXT) << qtf;
    EXPECT_EQ(rtftest::ParaText(back), rtftest::ParaText(rtftest::First(ParseQTF(qtf)))) << rtf;
  }
}

// A text bullet indented further than the one before it in a run of them is a list level
// deeper, so that readers of the list table show it nested; a paragraph without a bullet
// ends the run. Our reader reads the paragraphs back as they were.
TEST(RtfWriter, NestedTextBulletsKeepTheirListLevel) {
  const char* qtf =
      "[l177;i118;O9; \xE2\x80\xA2-|Top&][l473;i118;O9; \xE2\x97\xA6-|Nested&]"
      "[l769;i118;O9; \xE2\x80\xA2-|Deeper&][l177;i118;O9; \xE2\x80\xA2-|Back&]"
      "[ plain&][l473;i118;O9; \xE2\x80\xA2-|After plain]";
  const String rtf = Rtf(qtf);
  auto before = [&](const char* text) {
    const std::size_t at = rtf.find(text);
    const std::size_t ls = at == String::npos ? at : rtf.rfind("\\ls", at);
    return ls == String::npos ? String() : rtf.substr(ls, rtf.find('{', ls) - ls);
  };
  EXPECT_EQ(before(" Top"), "\\ls1000");
  EXPECT_EQ(before(" Nested"), "\\ls1001\\ilvl1");
  EXPECT_EQ(before(" Deeper"), "\\ls1000\\ilvl2");
  EXPECT_EQ(before(" Back"), "\\ls1000");
  EXPECT_EQ(before(" After plain"), "\\ls1000");
  // The bullet's list has a level for each depth it is used at, the other list two.
  const std::size_t list = rtf.find("\\listtemplateid1000");
  ASSERT_NE(list, String::npos) << rtf;
  const String first = rtf.substr(list, rtf.find("\\listid1000", list) - list);
  EXPECT_EQ(first.find("\\listsimple"), String::npos) << first;
  int levels = 0;
  for (std::size_t at = first.find("{\\listlevel"); at != String::npos;
       at = first.find("{\\listlevel", at + 1))
    levels++;
  EXPECT_EQ(levels, 3) << first;
  RichText back = ParseRTF(rtf), original = ParseQTF(qtf);
  ASSERT_EQ(back.GetPartCount(), original.GetPartCount());
  for (int i = 0; i < back.GetPartCount(); i++) {
    const RichPara a = back.GetPara(i, back.GetStyles()), b = original.GetPara(i, original.GetStyles());
    EXPECT_EQ(a.format.lm, b.format.lm) << i;
    EXPECT_EQ(a.format.bullet, b.format.bullet) << i;
    EXPECT_EQ(rtftest::ParaText(a), rtftest::ParaText(b)) << i;
  }
}

// What RTF has words for beyond the formats: page headers and footers with their page
// fields, links, numbered paragraphs, the text's language and background.
TEST(RtfWriter, HeadersLinksNumbersAndLanguages) {
  struct Case {
    const char* qtf;
    std::vector<const char*> has;
  } cases[] = {
      {"^H[* Head]^^^FPage {:VALUE:PAGENUMBER:} of {:VALUE:PAGECOUNT:}^^Body",
       {"{\\header\\pard\\plain", "\\b Head\\par}", "{\\footer\\pard\\plain",
        "Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} of {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}",
        "}\\pard\\s0\\widctlpar\\fi0\\fs24 Body}"}},
      {"^FFoot only^^Body", {"{\\footer\\pard\\plain"}},
      // A paragraph that starts a new header ends the section before it.
      {"one&[tPH two^^^^ two]", {"one\\sect\\sectd\\sbknone{\\header\\pard\\plain", "H two\\par}{\\footer"}},
      {"{{1 cell}}&[tPH^^^^ after]", {"\\row}\\sect\\sectd\\sbknone{\\header"}},
      {"[^https://example.org/a\\b\"c^ link] after",
       {"{\\field{\\*\\fldinst HYPERLINK \"https://example.org/a\\\\\\\\b%22c\"}{\\fldrslt \\fs24 "
        "link}}\\fs24  after"}},
      {"[^#intro^ [* to ]label]", {"HYPERLINK \\\\l \"intro\"}{\\fldrslt \\fs24\\b to \\b0 label}}"}},
      {"[i200;m.;N1; one&][i200;m.;N1; two&][i200;m.;N11; sub]",
       {"{\\pntext\\fs24 1.\\tab}{\\*\\pn\\pnlvl1\\pndec\\pnstart1\\pnhang\\pnfs24{\\pntxtb }{\\pntxta "
        ".}}\\li480\\fi-480\\fs24 one",
        "{\\pntext 2.\\tab}{\\*\\pn\\pnlvl1\\pndec\\pnstart2",
        "{\\pntext 2.1.\\tab}{\\*\\pn\\pnlvl2\\pndec\\pnstart1\\pnprev\\pnhang",
        // One list of the list table holds the levels, for readers that know only lists.
        "\\ls1000\\ilvl0{\\pntext", "\\ls1000\\ilvl1{\\pntext",
        "{\\listlevel\\levelnfc0\\levelstartat1\\levelfollow0{\\leveltext\\'04\\'00.\\'01.;}{"
        "\\levelnumbers\\'01\\'03;}}"}},
      {"[nA;m);NA; x&][NAi; y]",
       {"{\\pntext\\fs24 AA)\\tab}{\\*\\pn\\pnlvl1\\pnucltr\\pnstart1\\pnhang\\pnfs24{\\pntxtb A}{\\pntxta "
        ")}}",
        "\\pnlvl2\\pnlcrm\\pnstart1\\pnprev", "{\\leveltext\\'03A\\'00);}{\\levelnumbers\\'02;}",
        "\\levelnfc2\\levelstartat1\\levelfollow0{\\leveltext\\'03\\'00.\\'01;}"}},
      // A paragraph's label is its bookmark, begun and ended before its text.
      {"[:intro: Intro]", {"{\\*\\bkmkstart intro}{\\*\\bkmkend intro}"}},
      {"[%DE-DE Hallo] [%- none] [%CS-CZ ahoj]", {"\\lang1031 Hallo\\lang1024  none \\lang1029 ahoj"}},
      // The text's background also in the word that other word processors read.
      {"[$6 marked] plain", {"\\cb1\\chcbpat1 marked\\cb0\\chcbpat0  plain"}},
  };
  for (const Case& c : cases) {
    String rtf = Rtf(c.qtf);
    for (const char* has : c.has)
      EXPECT_NE(rtf.find(has), String::npos) << c.qtf << "\nwants " << has << "\nRTF:\n" << rtf;
  }
  // A link never enters a list label, and a field that is neither number is left out.
  EXPECT_EQ(Rtf("[i300;O9; [^x^ 1.]-|a]").find("\\pntext{\\field"), String::npos);
  EXPECT_EQ(Rtf("{:VALUE:OTHER:}x").find("\\field"), String::npos);
}

} // namespace
} // namespace quibo
