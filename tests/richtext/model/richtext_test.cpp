/*
 * Tests how a RichText document keeps its style map in step with its paragraphs and tables. It
 * covers setting, replacing and removing styles, moving one document onto another, building
 * paragraphs from plain text, zooming, parsing QTF, copying and moving, and evaluating fields.
 * Most cases start from Styled(), whose parts are a "plain" paragraph, a "title" paragraph in the
 * heading style, a one-cell table whose paragraph "said" uses the quote style, and a final empty
 * paragraph. Layout serials of paragraph parts and the changes record are read before and after a
 * call to see which parts the call marks for layout again.
 */
#include "richtext/model/richtext.h"
#include "richtext/model/plain_text_build.h"

#include "tests/richtext/model/doc_builder.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

using test::Cell;
using test::Doc;
using test::MakePara;
using test::Table;

// Fixed style ids shared by the tests; the null Uuid() is the key the Default style is stored
// under.
const Uuid kHeading(1, 1);
const Uuid kQuote(2, 2);

// Only the name and left margin are set; every other format field keeps its default value.
RichStyle Style(const char* name, int lm = 0) {
  RichStyle s;
  s.name = name;
  s.format.lm = lm;
  return s;
}

// A document with paragraphs in the styles "Default", heading, quote (one in a cell).
RichText Styled() {
  // Parts 1 and 3 start empty: part 1 is replaced below by the heading paragraph, and part 3 stays
  // empty, which gives the plain text its final line end.
  RichText doc = Doc({U"plain", U"", Table({{Cell({U"cell"})}}), U""});
  doc.SetStyle(kHeading, Style("Heading", 100));
  doc.SetStyle(kQuote, Style("Quote", 200));
  // MakePara takes the stored style's format, so the paragraph carries lm 100 and the heading's
  // style id.
  RichPara h = MakePara(U"title", doc.GetStyle(kHeading).format);
  doc.SetPara(1, h, doc.styles);
  RichPara q = MakePara(U"said", doc.GetStyle(kQuote).format);
  // The cell paragraph is set through the table's own text but against the document's style map,
  // so the quote style ends up used only inside a table.
  doc.GetPartTable(2).cell[0][0].text.SetPara(0, q, doc.styles);
  doc.ResetCaches();
  return doc;
}

// Reads the style id stored on paragraph part i, of the document or of a cell's text, without
// building the paragraph.
Uuid StyleOf(const RichTxt& t, int i) { return t.GetParaPart(i).style; }

TEST(RichTextStylesTest, NewAndClearedDocumentsHoldOnlyDefault) {
  RichText doc;
  ASSERT_EQ(doc.styles.GetCount(), 1);
  EXPECT_EQ(doc.styles.GetKey(0), Uuid());
  EXPECT_EQ(doc.styles[0].name, "Default");
  EXPECT_EQ(doc.GetLength(), 0);
  // A newly built document has everything marked as changed, so it is laid out whole.
  EXPECT_EQ(doc.changes.state, TextChange::kEverything);

  RichText styled = Styled();
  EXPECT_EQ(styled.styles.GetCount(), 3);
  // Clear takes the three styles back to the Default one alone and drops every part and table.
  styled.Clear();
  ASSERT_EQ(styled.styles.GetCount(), 1);
  EXPECT_EQ(styled.styles[0].name, "Default");
  EXPECT_EQ(styled.GetPartCount(), 0);
  EXPECT_EQ(styled.GetTableCount(), 0);
}

TEST(RichTextStylesTest, ClearDropsHeaderFooterAndPageNumbers) {
  RichText doc = Doc({U"old"});
  doc.header_qtf = "[ old header]";
  doc.footer_qtf = "[ old footer]";
  SetRichTextFromQTF(doc.header, doc.header_qtf);
  SetRichTextFromQTF(doc.footer, doc.footer_qtf);
  doc.pagenumber_format = "%d / %d";
  doc.nolinks = true;
  // Clear resets the header and footer (both the QTF and the built documents), the page-number
  // format and nolinks, not only the body.
  doc.Clear();
  EXPECT_TRUE(doc.header_qtf.empty());
  EXPECT_TRUE(doc.footer_qtf.empty());
  EXPECT_FALSE(doc.header);
  EXPECT_FALSE(doc.footer);
  EXPECT_TRUE(doc.pagenumber_format.empty());
  EXPECT_FALSE(doc.nolinks);
}

TEST(RichTextStylesTest, SetStyleDropsLanguageAndPageBreak) {
  RichText doc = Styled();
  int64 plain = doc.GetParaPart(0).serial;
  int64 heading = doc.GetParaPart(1).serial;
  RichStyle s = Style("Heading 2", 300);
  s.format.language = 178867;
  s.format.newpage = true;
  s.format.style = Uuid(9, 9);
  s.next = kQuote;
  // For an id already in the map SetStyle returns true; the stored copy has language zeroed,
  // newpage cleared and format.style forced to the key, while next is kept as given.
  EXPECT_TRUE(doc.SetStyle(kHeading, s));
  const RichStyle& stored = doc.GetStyle(kHeading);
  EXPECT_EQ(stored.name, "Heading 2");
  EXPECT_EQ(stored.format.lm, 300);
  EXPECT_EQ(stored.format.language, 0);
  EXPECT_FALSE(stored.format.newpage);
  EXPECT_EQ(stored.format.style, kHeading);
  EXPECT_EQ(stored.next, kQuote);
  EXPECT_EQ(doc.GetParaPart(0).serial, plain);   // other styles keep their serials
  EXPECT_GT(doc.GetParaPart(1).serial, heading); // its paragraphs are laid out again
  // The heading paragraph reads its format through its style, so it now reports the new lm of 300.
  EXPECT_EQ(doc.GetPara(1, doc.styles).format.lm, 300);

  // For an id not yet in the map the style is still added, but the call returns false, so three
  // styles become four.
  EXPECT_FALSE(doc.SetStyle(Uuid(4, 4), Style("Unused")));
  EXPECT_EQ(doc.styles.GetCount(), 4);
  // A style taken from the map itself.
  EXPECT_TRUE(doc.SetStyle(kQuote, doc.styles[doc.styles.Find(kHeading)]));
  // The heading entry copied under kQuote is stored with format.style set to its new key, not to
  // kHeading.
  EXPECT_EQ(doc.GetStyle(kQuote).format.style, kQuote);
}

TEST(RichTextStylesTest, SetStylesMovesOrphansToDefault) {
  RichText doc = Styled();
  RichStyles map;
  RichStyle d = Style("Default");
  map.Add(Uuid(), d);
  RichStyle h = Style("Heading", 50);
  h.format.language = 1234;
  h.format.newpage = true;
  map.Add(kHeading, h);
  int64 serial = doc.GetParaPart(0).serial;
  // SetStyles replaces the whole map: each style is scrubbed of language and newpage as SetStyle
  // does, paragraphs whose style is missing from the new map fall back to the null id, and
  // paragraphs get newer serials.
  EXPECT_TRUE(doc.SetStyles(map));
  EXPECT_EQ(doc.styles.GetCount(), 2);
  EXPECT_EQ(doc.GetStyle(kHeading).format.language, 0);
  EXPECT_FALSE(doc.GetStyle(kHeading).format.newpage);
  EXPECT_EQ(StyleOf(doc, 1), kHeading);
  EXPECT_EQ(StyleOf(doc.GetPartTable(2).cell[0][0].text, 0), Uuid()); // quote is gone
  // Even the Default paragraph gets a newer serial.
  EXPECT_GT(doc.GetParaPart(0).serial, serial);
  EXPECT_TRUE(doc.SetStyles(doc.styles)); // its own map: kept as it is
  EXPECT_EQ(doc.styles.GetCount(), 2);
  RichText empty;
  // On a document with no parts SetStyles returns false.
  EXPECT_FALSE(empty.SetStyles(map));
}

TEST(RichTextStylesTest, RemoveStyle) {
  RichText doc = Styled();
  int64 serial = doc.GetParaPart(1).serial;
  doc.RemoveStyle(Uuid(8, 8)); // not in the map: nothing changes
  EXPECT_EQ(doc.styles.GetCount(), 3);
  EXPECT_EQ(doc.GetParaPart(1).serial, serial);

  // A style no paragraph uses is removed without touching the heading paragraph.
  doc.SetStyle(Uuid(4, 4), Style("Unused"));
  doc.RemoveStyle(Uuid(4, 4));
  EXPECT_EQ(doc.styles.GetCount(), 3);
  EXPECT_EQ(StyleOf(doc, 1), kHeading);

  doc.RemoveStyle(kQuote); // used in a cell
  EXPECT_EQ(doc.styles.Find(kQuote), -1);
  // The cell paragraph falls back to the null id, that of Default.
  EXPECT_EQ(StyleOf(doc.GetPartTable(2).cell[0][0].text, 0), Uuid());
  doc.RemoveStyle(kHeading);
  EXPECT_EQ(StyleOf(doc, 1), Uuid());
  // Removing styles changes no text.
  EXPECT_EQ(doc.GetPlainText(), U"plain\ntitle\nsaid\n");
}

TEST(RichTextAppendTest, AppendMoveBringsMissingStyles) {
  RichText doc = Styled();
  // The source has three parts, paragraph x, a one-cell table and paragraph z; its heading id is
  // the same as this document's, and its Uuid(5, 5) style is used only inside the cell.
  RichText source = Doc({U"x", Table({{Cell({U"y"})}}), U"z"});
  source.SetStyle(kHeading, Style("Their heading", 999));
  source.SetStyle(Uuid(5, 5), Style("Theirs", 5));
  RichPara a = MakePara(U"x");
  a.format.style = kHeading;
  source.SetPara(0, a, source.styles);
  RichPara b = MakePara(U"y");
  b.format.style = Uuid(5, 5);
  source.GetPartTable(1).cell[0][0].text.SetPara(0, b, source.styles);
  // Serial of the source's last paragraph, to show that the moved parts are given newer serials.
  int64 serial = source.GetParaPart(2).serial;
  // Clears the changes record, so that afterwards it holds only what AppendMove recorded.
  doc.ResetUpdateTracking();

  doc.AppendMove(source);
  // Four parts of its own plus the source's three give seven.
  EXPECT_EQ(doc.GetPartCount(), 7);
  // The old final empty paragraph stays, so an empty line separates "said" from "x".
  EXPECT_EQ(doc.GetPlainText(), U"plain\ntitle\nsaid\n\nx\ny\nz");
  // Length and plain text size agree, line ends included.
  EXPECT_EQ(doc.GetLength(), int(doc.GetPlainText().size()));
  EXPECT_EQ(doc.GetTableCount(), 2);
  EXPECT_EQ(doc.GetStyle(kHeading).name, "Heading");  // this document's definition stays
  EXPECT_EQ(doc.GetStyle(Uuid(5, 5)).name, "Theirs"); // found inside a cell
  EXPECT_EQ(doc.GetStyle(Uuid(5, 5)).format.style, Uuid(5, 5));
  EXPECT_GT(doc.GetParaPart(6).serial, serial);
  // The move is recorded as parts changed from part 0, not from the first appended part.
  EXPECT_EQ(doc.changes.state, TextChange::kPartsFrom);
  EXPECT_EQ(doc.changes.part, 0);
  // The source is left with no parts and no length.
  EXPECT_EQ(source.GetPartCount(), 0);
  EXPECT_EQ(source.GetLength(), 0);
  EXPECT_EQ(source.styles.GetCount(), 3); // the source keeps its styles

  doc.AppendMove(doc); // onto itself: nothing
  EXPECT_EQ(doc.GetPartCount(), 7);
}

// Plain text as the document a file or a paste gives: every line end (LF, CR LF, a CR
// alone) ends a paragraph, a form feed ends one and starts the next on a new page, a NUL or
// another control character is left out and counted, never the end of the text.
TEST(RichTextPlainTest, ParagraphsFromLineEnds) {
  // Every paragraph the builder makes takes this format whole; its style id and lm of 120 are
  // checked on each.
  RichPara::Format f;
  f.style = kHeading;
  f.lm = 120;
  struct Case {
    std::u32string in;
    std::vector<std::u32string> paras;
    const char* new_pages; // a paragraph starting a page: 1, else 0
    int left_out;
  } cases[] = {
      {std::u32string(U"a\n\rb", 4) + char32_t(0) + U"after", {U"a", U"", U"bafter"}, "000", 1},
      {U"", {U""}, "0", 0},
      {U"\n", {U"", U""}, "00", 0},
      {U"one\ttab\x01\x1f\x7f", {U"one\ttab\x7f"}, "0", 2},
      {U"x\r\ny\rz", {U"x", U"y", U"z"}, "000", 0},
      {std::u32string(1, char32_t(0)) + U"after", {U"after"}, "0", 1},
      {U"\U0001F600\xEE03", {U"\U0001F600\xEE03"}, "0", 0},
      {U"int a;\n\f\nint b;\n", {U"int a;", U"", U"", U"int b;", U""}, "00100", 0},
      {U"\fa\f\fb", {U"", U"a", U"", U"b"}, "0111", 0},
      {U"\x1b[31mred\x1b[0m", {U"[31mred[0m"}, "0", 2},
  };
  // Traces: in the first case the LF ends "a", the CR after it is a line end of its own and gives
  // an empty paragraph, and the NUL is dropped and counted, so "b" and "after" join; in "\fa\f\fb"
  // each form feed ends a paragraph and starts the next on a new page, giving "", "a", "", "b"
  // with pages 0111; tab and DEL stay, while 0x01, 0x1f and ESC are left out.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(ToUtf8(c.in)));
    // A fresh builder for each case, so the counts belong to that case alone.
    PlainTextBuilder builder(f);
    // In two pieces, as a file's lines come: the pieces change nothing.
    builder.Append(std::u32string_view(c.in).substr(0, c.in.size() / 2));
    builder.Append(std::u32string_view(c.in).substr(c.in.size() / 2));
    RichText doc = builder.Finish();
    EXPECT_EQ(builder.LeftOutControlCount(), c.left_out);
    // There is one paragraph more than there are line ends, so an empty input still gives one
    // empty paragraph.
    ASSERT_EQ(doc.GetPartCount(), int(c.paras.size()));
    for (int i = 0; i < doc.GetPartCount(); i++) {
      RichPara p = doc.GetPara(i, doc.styles);
      EXPECT_EQ(p.GetText(), c.paras[i]);
      EXPECT_EQ(p.format.style, kHeading);
      EXPECT_EQ(p.format.lm, 120);
      EXPECT_EQ(p.format.newpage, c.new_pages[i] == '1') << i;
    }
    // Only Default is in the map, even though every paragraph carries the heading's id.
    EXPECT_EQ(doc.styles.GetCount(), 1);
    // The one-call RichTextFromPlainText gives the same text as the builder fed in pieces.
    EXPECT_EQ(RichTextFromPlainText(c.in, f).GetPlainText(), doc.GetPlainText());
  }
  // A CR at the end of one piece and an LF at the start of the next are one line end.
  PlainTextBuilder split;
  split.Append(U"a\r");
  split.Append(U"\nb\rc\nd\r");
  RichText doc = split.Finish();
  // The line ends are the CR LF across the pieces, the CR after b, the LF after c and the CR after
  // d; four ends give five paragraphs, the last one empty.
  EXPECT_EQ(doc.GetPartCount(), 5);
  // Each kind is counted on its own: the split CR LF counts once as CR LF, not as a CR.
  EXPECT_EQ(split.CrLfCount(), 1);
  EXPECT_EQ(split.CrCount(), 2);
  EXPECT_EQ(split.LfCount(), 1);
}

TEST(RichTextZoomTest, ZoomOfOneChangesNothing) {
  RichText doc = Styled();
  int64 serial = doc.GetParaPart(0).serial;
  int frame = doc.GetPartTable(2).format.frame;
  doc.ResetUpdateTracking();
  // Zoom(3, 3) is a zoom of one: no serial changes and nothing is recorded.
  doc.ApplyZoom(Zoom(3, 3));
  EXPECT_EQ(doc.GetParaPart(0).serial, serial);
  EXPECT_EQ(doc.changes.state, TextChange::kNothing);
  doc.ApplyZoom(Zoom(2, 1));
  EXPECT_GT(doc.GetParaPart(0).serial, serial);
  // Table frames scale as well, so 2/1 doubles the frame.
  EXPECT_EQ(doc.GetPartTable(2).format.frame, 2 * frame);
  EXPECT_EQ(doc.changes.state, TextChange::kPartsFrom);
  doc.ApplyZoom(Zoom(1, 0)); // no division fault
  EXPECT_EQ(doc.GetPartTable(2).format.frame, 1);
  EXPECT_EQ(doc.GetPlainText(), U"plain\ntitle\nsaid\n");
}

TEST(RichTextZoomTest, StylesParagraphsAndCellsScaleOnce) {
  RichText doc = Styled(); // heading style lm 100
  RichPara own = MakePara(U"own", doc.GetStyle(kHeading).format);
  own.format.rm = 40; // differs from the style
  doc.SetPara(0, own, doc.styles);
  // The style and each paragraph's own values are scaled once: lm 100 becomes 200, rm 40 becomes
  // 80, and the character height 100 becomes 200.
  doc.ApplyZoom(Zoom(2, 1));
  EXPECT_EQ(doc.GetStyle(kHeading).format.lm, 200);
  RichPara p0 = doc.GetPara(0, doc.styles);
  EXPECT_EQ(p0.format.lm, 200);
  EXPECT_EQ(p0.format.rm, 80);
  EXPECT_EQ(p0.part[0].format.GetHeight(), 200);
  RichPara title = doc.GetPara(1, doc.styles);
  EXPECT_EQ(title.format.lm, 200);
  RichPara said = doc.GetPartTable(2).cell[0][0].text.GetPara(0, doc.styles);
  EXPECT_EQ(said.format.lm, 400); // the quote style's 200, once
  EXPECT_EQ(said.part[0].format.GetHeight(), 200);

  doc.ApplyZoom(Zoom(1, 0)); // tables only: paragraphs keep their sizes
  EXPECT_EQ(doc.GetStyle(kHeading).format.lm, 200);
  EXPECT_EQ(doc.GetPara(0, doc.styles).part[0].format.GetHeight(), 200);
}

TEST(RichTextQtfTest, ParseAlwaysGivesADocument) {
  // An empty string, plain text, an unclosed bracket, an unknown command and a table.
  for (const char* qtf : {"", "plain", "[* bold", "[!!unknown!! x]", "{{1 a}}"}) {
    RichText doc = ParseQTF(qtf);
    EXPECT_GE(doc.GetPartCount(), 1);
    EXPECT_GE(doc.styles.GetCount(), 1);
  }
  std::unique_ptr<RichText> slot = std::make_unique<RichText>();
  // An empty QTF string empties the slot, dropping the document it held, and the non-empty string
  // fills it again.
  SetRichTextFromQTF(slot, "");
  EXPECT_FALSE(slot);
  SetRichTextFromQTF(slot, "[ header]");
  EXPECT_TRUE(slot);
}

TEST(RichTextCopyTest, CopiesKeepTheHeaderAndMovesTakeIt) {
  RichText doc = Styled();
  doc.header_qtf = "[ header]";
  doc.footer_qtf = "[ footer]";
  SetRichTextFromQTF(doc.header, doc.header_qtf);
  SetRichTextFromQTF(doc.footer, doc.footer_qtf);
  doc.pagenumber_format = "%d";
  doc.nolinks = true;
  // first_page gets a header QTF and an empty footer QTF.
  doc.first_page.Set("[ title]", "");

  RichText copy(doc);
  EXPECT_EQ(copy.header_qtf, "[ header]");
  EXPECT_EQ(copy.footer_qtf, "[ footer]");
  ASSERT_TRUE(copy.header);
  ASSERT_TRUE(copy.footer);
  // The copy holds a header object of its own, not the original's.
  EXPECT_NE(copy.header.get(), doc.header.get());
  EXPECT_EQ(copy.pagenumber_format, "%d");
  EXPECT_TRUE(copy.nolinks);
  EXPECT_EQ(copy.styles, doc.styles);
  EXPECT_EQ(copy.GetPlainText(), doc.GetPlainText());
  // A copy starts with everything marked as changed, and it has a mutex of its own.
  EXPECT_EQ(copy.changes.state, TextChange::kEverything);
  EXPECT_NE(&copy.mutex, &doc.mutex);
  ASSERT_TRUE(copy.first_page.IsOn());
  EXPECT_EQ(copy.first_page.HeaderQtf(), "[ title]");
  ASSERT_TRUE(copy.first_page.Header());
  EXPECT_NE(copy.first_page.Header(), doc.first_page.Header());
  // The empty footer QTF gives no footer object in the copy either.
  EXPECT_FALSE(copy.first_page.Footer());
  // Changing the copy's styles leaves the original's styles as they were.
  copy.SetStyle(kHeading, Style("Changed"));
  EXPECT_EQ(doc.GetStyle(kHeading).name, "Heading");

  RichText assigned;
  assigned = doc;
  EXPECT_TRUE(assigned.header);
  EXPECT_EQ(assigned.styles.GetCount(), 3);

  // Moving takes every field and leaves doc with no parts, no header, first_page off and a style
  // map that is empty, without even Default, unlike after Clear.
  RichText moved(std::move(doc));
  EXPECT_EQ(moved.header_qtf, "[ header]");
  EXPECT_TRUE(moved.header);
  EXPECT_EQ(moved.styles.GetCount(), 3);
  EXPECT_EQ(moved.pagenumber_format, "%d");
  EXPECT_TRUE(moved.first_page.IsOn());
  ASSERT_TRUE(moved.first_page.Header());
  EXPECT_EQ(moved.first_page.Header()->GetPlainText(), U"title");
  EXPECT_FALSE(doc.first_page.IsOn());
  EXPECT_FALSE(doc.first_page.Header());
  EXPECT_TRUE(doc.first_page.HeaderQtf().empty());
  EXPECT_EQ(doc.GetPartCount(), 0);
  EXPECT_FALSE(doc.header);
  EXPECT_TRUE(doc.header_qtf.empty());
  EXPECT_EQ(doc.styles.GetCount(), 0);

  RichText target = Doc({U"old"});
  // Move assignment replaces target's old paragraph with moved's whole content and leaves moved
  // empty.
  target = std::move(moved);
  EXPECT_TRUE(target.header);
  EXPECT_TRUE(target.first_page.IsOn());
  EXPECT_FALSE(moved.first_page.IsOn());
  EXPECT_EQ(target.GetPlainText(), U"plain\ntitle\nsaid\n");
  EXPECT_EQ(moved.GetPartCount(), 0);
}

TEST(RichTextFieldsTest, EvaluatesWithTheDocumentsStyles) {
  RichText doc = Styled();
  RichPara p = MakePara(U"page ", doc.GetStyle(kHeading).format);
  // A VALUE field naming PAGENUMBER, whose text EvaluateFields fills from vars.
  p.AppendField("VALUE", "PAGENUMBER", RichPara::CharFormat());
  // Part 3 is the final empty paragraph of Styled().
  doc.SetPara(3, p, doc.styles);
  VectorMap<String, Value> vars;
  vars.Add("PAGENUMBER", Value(12));
  EXPECT_TRUE(doc.EvaluateFields(vars));
  RichPara back = doc.GetPara(3, doc.styles);
  // The paragraph keeps the heading's lm of 100 after the fields are evaluated.
  EXPECT_EQ(back.format.lm, 100);
  ASSERT_EQ(back.part.GetCount(), 2);
  // The field part's text is the variable's value, 12, as text.
  EXPECT_EQ(back.part[1].fieldpart[0].text, U"12");
}

} // namespace
} // namespace quibo
