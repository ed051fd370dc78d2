#include "formats/document_io.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(DocumentIo, KindFollowsTheExtensionAlone) {
  struct Case {
    const char* name;
    std::optional<DocumentKind> kind;
  } cases[] = {
      {"a.qtf", DocumentKind::kQtf}, {"/d/b.MTF", DocumentKind::kQtf},
      {"c.Rtf", DocumentKind::kRtf}, {"d.txt", DocumentKind::kPlainText},
      {"e", std::nullopt},           {"f.rtf.bak", std::nullopt},
      {"/g.rtf/h", std::nullopt},    {"i.pdf", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DocumentKindOf(c.name), c.kind) << c.name;
  for (const char* rtf : {"{\\rtf1 x}", "{\r\n\\rtf1 x}", "{ \t\n\\rtf"})
    EXPECT_TRUE(LooksLikeRtf(rtf)) << rtf;
  for (const char* other : {" {\\rtf1 x}", "{\\rt", "{\n", "{x\\rtf1}", "\\rtf1"})
    EXPECT_FALSE(LooksLikeRtf(other)) << other;
}

TEST(DocumentIo, EachKindReadsAndWritesBack) {
  struct Case {
    DocumentKind kind;
    String bytes;
    const char* plain;
  } cases[] = {
      {DocumentKind::kQtf, "[* bold] text&second", "bold text\nsecond"},
      {DocumentKind::kRtf, "{\\rtf1\\ansi {\\b Hello} world\\par next}", "Hello world\nnext"},
      {DocumentKind::kPlainText, "[* not QTF] & 100%\nline\ttab", "[* not QTF] & 100%\nline\ttab"},
      {DocumentKind::kPlainText, String("before\0after\r\n", 14), "beforeafter\n"},
      {DocumentKind::kPlainText, "caf\xE9", "caf\xC3\xA9"},
  };
  for (const Case& c : cases) {
    DecodedDocument d = DecodeDocument(c.bytes, c.kind);
    ASSERT_TRUE(d.Ok()) << d.error;
    EXPECT_EQ(ToUtf8(d.doc.GetPlainText()), c.plain) << c.bytes;
    DecodedDocument back = DecodeDocument(EncodeDocument(d.doc, c.kind), c.kind);
    EXPECT_EQ(back.doc.GetPlainText(), d.doc.GetPlainText()) << c.bytes;
  }
  RichText two = DecodeDocument("one&two", DocumentKind::kQtf).doc;
  EXPECT_EQ(EncodeDocument(two, DocumentKind::kPlainText), "one\r\ntwo");
}

// Plain text shows what the page shows: list labels as characters every font has, never a
// bullet or mark that only a symbol font draws, and the page fields as their last numbers.
TEST(DocumentIo, PlainTextShowsListLabels) {
  struct Case {
    const char* qtf;
    const char* text;
  } cases[] = {
      {"[i200;O0; round&][i200;O1; white&][i200;O2; box&]plain",
       "\u2022\tround\r\n\u25E6\twhite\r\n\u25AA\tbox\r\nplain"},
      {"[i200;m.;N1; one&][i200;m.;N11; sub&][i200;m.;N1; two&][i200;nA;m);NA!; again]",
       "1.\tone\r\n1.1.\tsub\r\n2.\ttwo\r\nAA)\tagain"},
      {"[i200;O9; \uF0B7-|text bullet \uF0FC&][i200;O9; \uE123-|x \uE123]",
       "\u2022\ttext bullet \u2713\r\n\u2022\tx \uE123"},
      {"{{1:1 [i200;m.;N1; a]:: [i200;m.;N1; b]}}", "1.\ta\r\n1.\tb"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FromUtf8(EncodeDocument(ParseQTF(c.qtf), DocumentKind::kPlainText)), FromUtf8(c.text)) << c.qtf;
}

// Private-use characters other than the symbol fonts' bullets and marks are text of their
// own (a key symbol, a company's logo in its font): plain text keeps them.
TEST(DocumentIo, PlainTextKeepsPrivateUseCharactersThatAreNoSymbolMarks) {
  struct Case {
    const char* text;
    const char* plain;
  } cases[] = {
      {"\uF700 up", "\uF700 up"},                 // a key symbol
      {"logo \uE000\uF8FF", "logo \uE000\uF8FF"}, // the ends of the area
      {"\U000F0001\U0010FFFD", "\U000F0001\U0010FFFD"},
      {"\uF0FC done \uF0B7", "\u2713 done \u2022"}, // symbol-font marks
  };
  for (const Case& c : cases) {
    RichText doc = DecodeDocument(c.text, DocumentKind::kPlainText).doc;
    EXPECT_EQ(FromUtf8(EncodeDocument(doc, DocumentKind::kPlainText)), FromUtf8(c.plain)) << c.text;
  }
}

} // namespace
} // namespace quibo
