#include "formats/document_io.h"

#include "formats/plain_text.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(DocumentIo, KindFollowsTheExtensionAlone) {
  struct Case {
    const char* name;
    std::optional<DocumentKind> kind;
  } cases[] = {
      {"a.qtf", DocumentKind::kQtf},
      {"/d/b.MTF", DocumentKind::kQtf},
      {"b.Qzx", DocumentKind::kQtf},
      {"b.QTF", DocumentKind::kQtf},
      {"c.Rtf", DocumentKind::kRtf},
      {"d.txt", DocumentKind::kPlainText},
      {"D.TXT", DocumentKind::kPlainText},
      {"e", std::nullopt},
      {"f.rtf.bak", std::nullopt},
      {"/g.rtf/h", std::nullopt},
      {"i.pdf", std::nullopt},
      {".rtf", std::nullopt}, // a hidden file's name, no extension
      {"j.", std::nullopt},
      {"k.qtfx", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DocumentKindOf(c.name), c.kind) << c.name;
    // The application reads and writes a name the table does not know as plain text.
    EXPECT_EQ(DocumentKindForFile(c.name), c.kind.value_or(DocumentKind::kPlainText)) << c.name;
  }
  for (const char* rtf : {"{\\rtf1 x}", "{\r\n\\rtf1 x}", "{ \t\n\\rtf"})
    EXPECT_TRUE(LooksLikeRtf(rtf)) << rtf;
  for (const char* other : {" {\\rtf1 x}", "{\\rt", "{\n", "{x\\rtf1}", "\\rtf1"})
    EXPECT_FALSE(LooksLikeRtf(other)) << other;
}

// An office file is known by its container's whole magic: a text that merely starts with
// its first bytes stays text.
TEST(DocumentIo, AnOfficeContainerNeedsItsWholeMagic) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view bytes;
    bool office;
  } const cases[] = {
      {"PK\x03\x04\x14\x00\x06\x00"sv, true},
      {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0"sv, true},
      {"PK\x03 text"sv, false},
      {"PK"sv, false},
      {"\xD0\xCF\x11\xE0\xA1\xB1\x1A text"sv, false},
      {"{\\rtf1 PK\x03\x04}"sv, false},
      {""sv, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LooksLikeOfficeContainer(c.bytes), c.office) << c.bytes;
}

// A file's bytes are opened as what their marks say before what the name says: an office
// container, RTF bytes under another name, an ".rtf" name over other bytes, text marks.
TEST(DocumentIo, OpeningFindsTheKindByTheBytesBeforeTheName) {
  using namespace std::string_view_literals;
  using enum FoundKind;
  constexpr DocumentKind kRtf = DocumentKind::kRtf, kQtf = DocumentKind::kQtf,
                         kText = DocumentKind::kPlainText;
  struct Case {
    const char* name;
    std::string_view bytes;
    FoundKind found;
    DocumentKind kind; // as read
    bool whole;
    const char* text;
  } const cases[] = {
      {"a.rtf", "{\\rtf1 {\\b Hello} world}"sv, kByName, kRtf, true, "Hello world"},
      {"a.RTF", "\xEF\xBB\xBF\r\n{\r\n\\rtf1 marked}"sv, kByName, kRtf, true, "marked"},
      {"a.rtf", "{\\rtf1 Text{\\*\\annotation Why?}\\par}"sv, kByName, kRtf, false, "Text"},
      // Nothing but blanks: no text to lose, the name stands.
      {"a.rtf", ""sv, kByName, kRtf, true, ""},
      {"a.rtf", " \r\n\t"sv, kByName, kRtf, true, ""},
      {"a.rtf", "Hello plain\nsecond"sv, kOtherUnderRtfName, kText, true, "Hello plain\nsecond"},
      {"a.rtf", " {\\rt"sv, kOtherUnderRtfName, kText, true, " {\\rt"},
      {"a.rtf", "\xFF\xFE{\0\\\0r\0t\0f\0"sv, kOtherUnderRtfName, kText, true, "{\\rtf"},
      {"e", "{\\rtf1 sniffed}"sv, kRtfUnderOtherName, kRtf, true, "sniffed"},
      {"e.doc", "\xEF\xBB\xBF\r\n{\\rtf1\\ansi web {\\b export}\\par}"sv, kRtfUnderOtherName, kRtf, true,
       "web export"},
      {"e.txt", " \n{\\rtf1 x}"sv, kRtfUnderOtherName, kRtf, true, "x"},
      {"e.qtf", "{\\rtf1 x}"sv, kRtfUnderOtherName, kRtf, true, "x"},
      {"e2.doc", "text {\\rtf1 later}"sv, kByName, kText, true, "text {\\rtf1 later}"},
      {"f.mtf", "[* bold] text"sv, kByName, kQtf, true, "bold text"},
      {"g.txt", "before\0after"sv, kByName, kText, false, "beforeafter"},
      {"g", "\xFE\xFF\0a\0b"sv, kByName, kText, true, "ab"},
      {"h.docx", "PK\x03\x04\x14\x00"sv, kOfficeContainer, kText, false, ""},
      {"h.rtf", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0"sv, kOfficeContainer, kRtf, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(String(c.name) + " " + String(c.bytes)));
    const OpenedDocument opened = OpenDocumentBytes(c.name, String(c.bytes));
    EXPECT_EQ(opened.found, c.found);
    EXPECT_EQ(opened.kind, c.kind);
    EXPECT_EQ(opened.ReadWhole(), c.whole);
    EXPECT_EQ(ToUtf8(opened.doc.GetPlainText()), c.text);
  }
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

// Plain text is read in the encoding its byte-order mark tells, else as the UTF-16 its NULs
// show, UTF-8 or (bytes that are not UTF-8) windows-1252, and written back in it; what the
// document cannot hold (NUL bytes of no UTF-16, damaged UTF-16) is left out and named.
TEST(DocumentIo, PlainTextKeepsTheEncodingOfItsMark) {
  const char* const kDamaged = "damaged UTF-16 (a lone surrogate or half a unit), shown as U+FFFD";
  struct Case {
    const char* what;
    String bytes;
    const char* plain;
    TextEncoding encoding;
    const char* left_out;
    String written; // EncodeDocument in the form read
  } cases[] = {
      {"UTF-8", "caf\xC3\xA9\r\n\xE6\x97\xA5", "caf\u00E9\n\u65E5", TextEncoding::kUtf8, "",
       "caf\xC3\xA9\r\n\xE6\x97\xA5"},
      {"UTF-8 with its mark", "\xEF\xBB\xBFHi \xC3\xA9", "Hi \u00E9", TextEncoding::kUtf8Mark, "",
       "\xEF\xBB\xBFHi \xC3\xA9"},
      {"UTF-16LE", String("\xFF\xFEH\0i\0 \0\xE9\0\r\0\n\0\xE5\x65", 16), "Hi \u00E9\n\u65E5",
       TextEncoding::kUtf16Le, "", String("\xFF\xFEH\0i\0 \0\xE9\0\r\0\n\0\xE5\x65", 16)},
      {"UTF-16BE, a pair", String("\xFE\xFF\0H\0i\xD8\x3D\xDE\x00", 10), "Hi\U0001F600",
       TextEncoding::kUtf16Be, "", String("\xFE\xFF\0H\0i\xD8\x3D\xDE\x00", 10)},
      {"Latin-1", "caf\xE9", "caf\u00E9", TextEncoding::kWindows1252, "", "caf\xE9"},
      {"windows-1252, its undefined bytes", "\x80\x81\x8D\x8F\x90\x9D\x9F\xFF",
       "\u20AC\u0081\u008D\u008F\u0090\u009D\u0178\u00FF", TextEncoding::kWindows1252, "",
       "\x80\x81\x8D\x8F\x90\x9D\x9F\xFF"},
      // One byte that is not UTF-8 makes the whole file 8-bit: it is written back as it was.
      {"UTF-8 and a stray byte", "\xC3\xA9 \xE9", "\u00C3\u00A9 \u00E9", TextEncoding::kWindows1252, "",
       "\xC3\xA9 \xE9"},
      {"binary", String("\x89PNG\0\0\0IHDR", 11), "\u2030PNGIHDR", TextEncoding::kWindows1252,
       "3 control characters (NUL)", ""},
      {"UTF-16 without its mark", String("H\0i\0", 4), "Hi", TextEncoding::kUtf16LeNoMark, "",
       String("H\0i\0", 4)},
      {"UTF-16 cut short", String("\xFF\xFEH\0i", 5), "H\uFFFD", TextEncoding::kUtf16Le, kDamaged, ""},
      {"a lone surrogate", String("\xFF\xFE\x3D\xD8x\0", 6), "\uFFFDx", TextEncoding::kUtf16Le, kDamaged, ""},
      {"a lone low surrogate", String("\xFF\xFEx\0\x00\xDCy\0", 8), "x\uFFFDy", TextEncoding::kUtf16Le,
       kDamaged, ""},
      {"a high surrogate as the last unit", String("\xFE\xFF\0x\xD8\x3D", 6), "x\uFFFD",
       TextEncoding::kUtf16Be, kDamaged, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedDocument d = DecodeDocument(c.bytes, DocumentKind::kPlainText);
    ASSERT_TRUE(d.Ok()) << d.error;
    EXPECT_EQ(d.doc.GetPlainText(), FromUtf8(c.plain));
    EXPECT_EQ(d.form.encoding, c.encoding);
    EXPECT_EQ(d.left_out, c.left_out);
    if (!c.written.empty()) {
      EXPECT_EQ(EncodeDocument(d.doc, DocumentKind::kPlainText, d.form), c.written);
    }
  }
}

// UTF-16 without its mark, as some Windows tools write it, is known by its NULs: read as the
// text it is and written back without a mark. Bytes that are not such text (a NUL in UTF-8,
// an odd length, binary, NULs on both sides of the units) are never taken for it.
TEST(DocumentIo, PlainTextFindsUtf16WithoutItsMark) {
  struct Case {
    const char* what;
    String bytes;
    TextEncoding encoding;
    const char* plain;
    const char* left_out;
  } cases[] = {
      {"UTF-16LE", ToUtf16(U"Hello, world", false), TextEncoding::kUtf16LeNoMark, "Hello, world", ""},
      {"UTF-16BE", ToUtf16(U"Hello, world", true), TextEncoding::kUtf16BeNoMark, "Hello, world", ""},
      {"UTF-16LE with CR LF", ToUtf16(U"Name\tSize\r\na.txt\t12\r\n", false), TextEncoding::kUtf16LeNoMark,
       "Name\tSize\na.txt\t12\n", ""},
      {"Cyrillic in UTF-16BE",
       ToUtf16(U"\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440!\r\n", true),
       TextEncoding::kUtf16BeNoMark, "\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440!\n", ""},
      {"Japanese and a pair in UTF-16LE", ToUtf16(U"\u65E5\u672C\u8A9E\U0001F600\r\n", false),
       TextEncoding::kUtf16LeNoMark, "\u65E5\u672C\u8A9E\U0001F600\n", ""},
      // Little-endian numbers: units of control characters.
      {"binary", String("\x01\0\x02\0\x03\0\x10\0", 8), TextEncoding::kUtf8, "",
       "8 control characters (NUL, SOH, STX, ETX, DLE)"},
      {"a NUL in UTF-8", String("caf\xC3\xA9 au lait\0 et cr\xC3\xA8mes\n", 26), TextEncoding::kUtf8,
       "caf\u00E9 au lait et cr\u00E8mes\n", "1 control character (NUL)"},
      {"an odd length", String("H\0i\0!", 5), TextEncoding::kUtf8, "Hi!", "2 control characters (NUL)"},
      {"a lone surrogate", String("a\0b\0\x3D\xD8", 6), TextEncoding::kWindows1252, "ab=\u00D8",
       "2 control characters (NUL)"},
      // As many NULs at the even places as at the odd ones: "ab" and U+6300 U+6400 would
      // be text, but no UTF-16 writes its ASCII range both ways round.
      {"NULs on both sides of the units", String("a\0b\0\0c\0d", 8), TextEncoding::kUtf8, "abcd",
       "4 control characters (NUL)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedDocument d = DecodeDocument(c.bytes, DocumentKind::kPlainText);
    EXPECT_EQ(d.form.encoding, c.encoding);
    EXPECT_EQ(ToUtf8(DocumentPlainText(d.doc, LineEnd::kLf)), c.plain);
    EXPECT_EQ(d.left_out, c.left_out);
    if (*c.left_out == 0) {
      EXPECT_EQ(EncodeDocument(d.doc, DocumentKind::kPlainText, d.form), c.bytes);
    }
  }
}

TEST(DocumentIo, PlainTextKeepsItsLineEnds) {
  struct Case {
    const char* what;
    String bytes;
    LineEnd line_end;
    const char* plain; // the paragraphs, LF between them
    String written;
  } cases[] = {
      {"LF", "#!/bin/sh\necho hi\n", LineEnd::kLf, "#!/bin/sh\necho hi\n", "#!/bin/sh\necho hi\n"},
      {"CR LF", "a\r\nb\r\n", LineEnd::kCrLf, "a\nb\n", "a\r\nb\r\n"},
      {"CR", "a\rb\r\rc", LineEnd::kCr, "a\nb\n\nc", "a\rb\r\rc"},
      {"mixed, LF most", "a\nb\r\nc\n", LineEnd::kLf, "a\nb\nc\n", "a\nb\nc\n"},
      {"mixed, CR most", "\r\r\n\r", LineEnd::kCr, "\n\n\n", "\r\r\r"},
      {"a tie", "a\nb\r\n", LineEnd::kCrLf, "a\nb\n", "a\r\nb\r\n"},
      {"no line end", "one", LineEnd::kCrLf, "one", "one"},
      // A form feed is a page break: it ends a paragraph and writes back as itself.
      {"form feeds", "int a;\n\f\nint b;\n", LineEnd::kLf, "int a;\n\n\nint b;\n", "int a;\n\f\nint b;\n"},
      {"form feeds, CR LF", "a\fb\r\n\f", LineEnd::kCrLf, "a\nb\n\n", "a\fb\r\n\f"},
      {"windows-1252, LF", "caf\xE9\nna\xEFve\n", LineEnd::kLf, "caf\u00E9\nna\u00EFve\n",
       "caf\xE9\nna\xEFve\n"},
      {"UTF-16, LF",
       String("\xFF\xFE"
              "a\0\n\0b\0",
              8),
       LineEnd::kLf, "a\nb",
       String("\xFF\xFE"
              "a\0\n\0b\0",
              8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedDocument d = DecodeDocument(c.bytes, DocumentKind::kPlainText);
    EXPECT_EQ(d.form.line_end, c.line_end);
    EXPECT_EQ(d.doc.GetPlainText(), FromUtf8(c.plain));
    EXPECT_EQ(EncodeDocument(d.doc, DocumentKind::kPlainText, d.form), c.written);
  }
  // A new document's text has CR LF.
  EXPECT_EQ(EncodeDocument(ParseQTF("a&b"), DocumentKind::kPlainText), "a\r\nb");
}

// A character that windows-1252 lacks is never dropped: the text is written as UTF-8 then,
// and the caller learns of it first.
TEST(DocumentIo, PlainTextOutsideWindows1252IsWrittenAsUtf8) {
  const TextForm form = DecodeDocument("caf\xE9", DocumentKind::kPlainText).form;
  ASSERT_EQ(form.encoding, TextEncoding::kWindows1252);
  const RichText doc = ParseQTF("caf\u00E9 \u20AC \u65E5 \u0178");
  const WString text = DocumentPlainText(doc);
  EXPECT_EQ(FirstCharacterOutside(text, TextEncoding::kWindows1252), U'\u65E5');
  EXPECT_EQ(EncodeDocument(doc, DocumentKind::kPlainText, form), ToUtf8(text));
  for (TextEncoding other : {TextEncoding::kUtf8, TextEncoding::kUtf8Mark, TextEncoding::kUtf16Le})
    EXPECT_EQ(FirstCharacterOutside(text, other), std::nullopt);
  EXPECT_EQ(FirstCharacterOutside(U"caf\u00E9 \u20AC\u0081", TextEncoding::kWindows1252), std::nullopt);
}

// A table as plain text is a line a row and a TAB between the cells of a row, whatever the
// line end; a cell is one field, a span keeps the columns in place.
TEST(DocumentIo, PlainTextPutsATablesRowsOnLinesAndItsCellsBetweenTabs) {
  struct Case {
    const char* what;
    const char* qtf;
    const char* text;
  } cases[] = {
      {"two rows", "before&{{1:1 a:: b:: c:: d}}&after", "before\na\tb\nc\td\nafter"},
      {"empty cells", "{{1:1:1 :: b:: :: :: :: }}", "\tb\t\n\t\t"},
      {"cell paragraphs and TABs", "{{1:1 [ p&q-|r&&]:: x}}", "p q r\tx"},
      {"a table in a cell", "{{1:1 {{1:1 i:: j:: k:: l}}:: x}}", "i j k l\tx"},
      {"spans", "{{1:1:1 a::-1 b:: c:: d::|1 e:: f:: g:: h:: i}}", "a\tb\t\nd\te\tf\ng\t\ti"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RichText doc = ParseQTF(c.qtf);
    EXPECT_EQ(ToUtf8(DocumentPlainText(doc, LineEnd::kLf)), c.text);
    String crlf;
    for (const char* t = c.text; *t; t++)
      crlf += *t == '\n' ? String("\r\n") : String(1, *t);
    EXPECT_EQ(EncodeDocument(doc, DocumentKind::kPlainText), crlf);
  }
}

// What plain text loses: formats, tables, objects, fields, a page header or footer, a page.
TEST(DocumentIo, PlainTextKnowsWhatItWouldLose) {
  struct Case {
    const char* qtf;
    bool more;
  } cases[] = {
      {"", false},
      {"plain&text-|tab&&", false},
      {"[%DE-DE text in another language]", false},
      {"[* bold]", true},
      {"[A+200 big]", true},
      {"[= centred]", true},
      {"[i200;O0; bullet]", true},
      {"{{1:1 a:: b}}", true},
      {"x@@txt:100*50`a`y", true},
      {"{:VALUE:PAGENUMBER:}", true},
      {"^H[ head]^^text", true},
      {"[^https://example.org^ link]", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HoldsMoreThanPlainText(ParseQTF(c.qtf)), c.more) << c.qtf;
  // A page break between paragraphs is a form feed; one before the first has none.
  for (int broken : {0, 1}) {
    RichText doc = ParseQTF("a&b");
    RichPara p = doc.GetPara(broken, doc.GetStyles());
    p.format.newpage = true;
    doc.SetPara(broken, p, doc.GetStyles());
    EXPECT_EQ(HoldsMoreThanPlainText(doc), broken == 0) << broken;
  }
  EXPECT_FALSE(HoldsMoreThanPlainText(DecodeDocument("a\r\n\tb\n", DocumentKind::kPlainText).doc));
  RichText page = ParseQTF("text");
  page.page_setup = {PageSource::kGiven, Size(4960, 7015)};
  EXPECT_TRUE(HoldsMoreThanPlainText(page));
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
      {"{{1:1 [i200;m.;N1; a]:: [i200;m.;N1; b]}}", "1. a\t1. b"},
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
