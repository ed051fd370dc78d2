/*
 * Tests how formatting is read from and written to ranges of a RichText. GetFormatInfo folds the
 * character and paragraph formats of a range into one FormatInfo, clearing a bit in charvalid or
 * paravalid wherever the parts disagree. ApplyFormatInfo writes only the bits marked valid.
 * SaveFormat and RestoreFormat carry a range's formatting out and back in, and SetParaStyle and
 * ReStyle differ in whether the style's own format is taken. Documents are built from QTF and
 * compared as the writer's QTF, so equal documents give equal strings.
 */
#include "formats/qtf_writer.h"
#include "richtext/model/range_format.h"
#include "tests/richtext/model/doc_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace quibo {
namespace {

using Info = RichText::FormatInfo;

// Serializes through the QTF writer so two documents can be compared as plain strings in
// assertions.
std::string Qtf(const RichText& doc) { return std::string(RichTextToQtf(doc).c_str()); }
// Sends the expected QTF through the parser and writer, so any equivalent spelling of an
// expectation matches what the writer produces.
std::string Canon(const char* qtf) { return Qtf(ParseQTF(qtf)); }

// One range to query, with the character bits expected to come back invalid and the bold and
// italic flags the combined format should report.
struct InfoCase {
  const char* qtf;
  int pos;
  int count;
  dword cleared; // character bits expected cleared
  bool bold;
  bool italic;
};

// A bit stays valid only while every part in the range agrees on it. For "[* a]b" over 0..2, the
// bold part and the plain part disagree, so BOLD is cleared and IsBold reads false.
TEST(RangeFormat, GetFormatInfoCombinesCharacterFormats) {
  const InfoCase cases[] = {
      {"[* abc]", 0, 2, 0, true, false},              // inside one part: all valid
      {"[* a]b", 0, 2, Info::BOLD, false, false},     // bold and plain: not bold
      {"[/ a][/* b]", 0, 2, Info::BOLD, false, true}, // italic on both sides stays
      {"[* a]b", 1, 0, 0, false, false},              // at a boundary the part after counts
      {"[* a]&[/ b]", 0, 3, Info::BOLD | Info::ITALIC, false, false},
      {"ab", 99, 5, 0, false, false}, // beyond the text: its end
  };
  for (const InfoCase& c : cases) {
    RichText doc = ParseQTF(c.qtf);
    Info info = doc.GetFormatInfo(c.pos, c.count);
    // The inverted mask is cut to its low 16 bits, so only those character bits are compared with
    // cleared; higher bits are not checked here.
    EXPECT_EQ(~info.charvalid & 0xFFFF, c.cleared) << c.qtf;
    EXPECT_EQ(info.IsBold(), c.bold) << c.qtf;
    EXPECT_EQ(info.IsItalic(), c.italic) << c.qtf;
  }
  // A range inside a single part leaves both masks fully set, so no character or paragraph bit is
  // reported as mixed.
  Info whole = ParseQTF("[* abc]").GetFormatInfo(0, 2);
  EXPECT_EQ(whole.charvalid, 0xFFFFFFFFu);
  EXPECT_EQ(whole.paravalid, 0xFFFFFFFFu);
}

// Set takes the first format whole, and Combine then folds in another one, clearing the bits of
// the fields that differ.
TEST(RangeFormat, CombineLanguagesAndTabs) {
  Info info;
  RichPara::Format f;
  f.language = 1033;
  info.Set(f);
  RichPara::CharFormat other = f;
  other.language = 1031;
  // Different languages clear UNIFORMLANGUAGE while LANGUAGE stays valid, and the combined
  // language reads 0.
  info.Combine(other);
  EXPECT_FALSE(info.charvalid & Info::UNIFORMLANGUAGE);
  EXPECT_TRUE(info.charvalid & Info::LANGUAGE);
  EXPECT_EQ(info.language, 0);

  // Both tab stops sit at 100 and differ only in alignment, so the two tab lists are unequal.
  RichPara::Format left, right;
  left.tabs.push_back(RichTab{100, RICH_ALIGN_LEFT, 0});
  right.tabs.push_back(RichTab{100, RICH_ALIGN_RIGHT, 0});
  RichText doc;
  test::Fill(doc, {U"a", U"b"});
  RichPara a = doc.GetPara(0, doc.styles), b = doc.GetPara(1, doc.styles);
  a.format.tabs = left.tabs;
  b.format.tabs = right.tabs;
  doc.SetPara(0, a, doc.styles);
  doc.SetPara(1, b, doc.styles);
  // The last paragraph's format is not combined: a range into a third one.
  test::Fill(doc, {U"c"});
  // With "a", "b" and "c" the range 0..4 runs from the start of "a" to the start of "c", so both
  // "a" and "b" are combined and their unequal tabs clear TABS and leave the list empty.
  Info t = doc.GetFormatInfo(0, 4);
  EXPECT_FALSE(t.paravalid & Info::TABS);
  EXPECT_TRUE(t.tabs.empty());
}

// With charvalid holding only ITALIC and paravalid 0, italic alone is written, and the right
// alignment stays as it was.
TEST(RangeFormat, ApplyItalicToTheMiddleOfFive) {
  RichText doc = ParseQTF("[> abcde]");
  Info info;
  info.Italic();
  info.charvalid = Info::ITALIC;
  info.paravalid = 0;
  // Positions 1 to 4 cover "bcd", so the one part is split into "a", italic "bcd" and "e".
  doc.ApplyFormatInfo(1, info, 3);
  EXPECT_EQ(Qtf(doc), Canon("[> a[/ bcd]e]"));
}

struct ApplyCase {
  const char* qtf;
  int pos;
  int count;
  const char* expected;
};

// Bold goes only to the characters in the range, but centring reaches every paragraph the range
// touches, even in part. In "ab&cd&ef" the range 1..7 covers "b", the whole of "cd" and "e".
TEST(RangeFormat, ApplyBoldAndCentreCases) {
  Info info;
  info.Bold();
  info.align = RICH_ALIGN_CENTER;
  info.charvalid = Info::BOLD;
  info.paravalid = Info::ALIGN;
  // In "ab&{{1 x}}cd" the table takes positions 3..4, so the range 0..6 covers "ab", the cell's
  // "x" and the "c" of "cd".
  const ApplyCase cases[] = {
      {"abc", 1, 1, "[= a[* b]c]"},
      {"ab&cd&ef", 1, 6, "[= a[* b]&][= [* cd]&][= [* e]f]"},
      {"ab&{{1 x}}cd", 0, 6, "[= [* ab]&]{{1 [= [* x]]}}[= [* c]d]"},
      // A range that would end inside a table changes nothing.
      {"ab&{{1 xyz}}cd", 1, 3, "ab&{{1 xyz}}cd"},
  };
  for (const ApplyCase& c : cases) {
    RichText doc = ParseQTF(c.qtf);
    doc.ApplyFormatInfo(c.pos, info, c.count);
    EXPECT_EQ(Qtf(doc), Canon(c.expected)) << c.qtf;
  }
}

// Saving the formatting, formatting the range, then restoring gives back the document.
TEST(RangeFormat, SaveApplyRestoreRoundTrip) {
  const char* const docs[] = {
      "[* bold] and [/ italic]&x{{1:1 a:: [_ b]&c}}y&[> z]",
      "[ $$1,0#11111111222222223333333344444444:H][s1; he[* ad]&][s0; body] text&tail",
  };
  Info info;
  info.Bold().Italic();
  info.ink = Color(255, 0, 0);
  info.align = RICH_ALIGN_CENTER;
  info.charvalid = Info::BOLD | Info::ITALIC | Info::INK;
  info.paravalid = Info::ALIGN;
  for (const char* qtf : docs) {
    const RichText original = ParseQTF(qtf);
    const std::string want = Qtf(original);
    const int len = original.GetLength();
    for (int pos = 0; pos <= len; pos++)
      for (int count = 0; pos + count <= len; count++) {
        // GetText turns pos into an offset within the innermost text at pos; ranges that run past
        // that text's end are skipped.
        int rel = pos;
        const RichTxt& t = original.GetText(rel);
        if (rel + count > t.GetLength())
          continue;
        RichText doc = original;
        RichText::Formatting rec = doc.SaveFormat(pos, count);
        doc.ApplyFormatInfo(pos, info, count);
        doc.RestoreFormat(pos, rec);
        ASSERT_EQ(Qtf(doc), want) << qtf << " pos " << pos << " count " << count;
      }
  }
}

// A 120000-character part followed by a 2-character bold part; SaveFormat at count 0 still records
// the paragraph at pos as one packed entry with its style id.
TEST(RangeFormat, LongPartsAreSavedInChunks) {
  RichText doc;
  RichPara p;
  p.AppendText(WString(120000, U'x'), p.format);
  RichPara::CharFormat bold = p.format;
  bold.Bold();
  p.AppendText(WString(U"yy"), bold);
  doc.SetPara(0, p, doc.styles);
  const std::string want = Qtf(doc);
  RichText::Formatting rec = doc.SaveFormat(0, 0);
  ASSERT_EQ(rec.format.size(), 1u);
  RichPara saved;
  // The saved entry is unpacked against its style's format; its two parts must hold the fixed
  // texts checked below.
  saved.Unpack(rec.format[0], Array<RichObject>(), doc.GetStyle(rec.styleid[0]).format);
  ASSERT_EQ(saved.GetCount(), 2);
  EXPECT_EQ(saved.part[0].text, (WString{char32_t(50032), char32_t(50032), char32_t(20032)}));
  EXPECT_EQ(saved.part[1].text, WString(1, char32_t(34)));
  // GetFormatInfo(120000, 2) reads the format of the bold tail, and applying it over all 120002
  // characters makes the whole paragraph bold before the restore.
  doc.ApplyFormatInfo(0, doc.GetFormatInfo(120000, 2), 120002);
  doc.RestoreFormat(0, rec);
  EXPECT_EQ(Qtf(doc), want);
}

// A record saved from "[* ab]c" is restored over the longer "abcdefgh&ij": the text is untouched
// and the first part takes the saved bold.
TEST(RangeFormat, RestoreOverAMismatchedRecordKeepsTheText) {
  RichText shorter = ParseQTF("[* ab]c");
  RichText::Formatting rec = shorter.SaveFormat(0, 0);
  RichText longer = ParseQTF("abcdefgh&ij");
  longer.RestoreFormat(0, rec);
  EXPECT_EQ(longer.GetPlainText(), WString(U"abcdefgh\nij"));
  EXPECT_TRUE(longer.GetPara(0, longer.styles).part[0].format.IsBold());

  RichText big = ParseQTF("[* abcdefgh]&x&y");
  rec = big.SaveFormat(0, 12);
  RichText small = ParseQTF("ab");
  small.RestoreFormat(0, rec); // more saved paragraphs and positions than the text has
  EXPECT_EQ(small.GetPlainText(), WString(U"ab"));
  small.RestoreFormat(99, RichText::Formatting());
  EXPECT_EQ(small.GetPlainText(), WString(U"ab"));
}

// The style named H is bold, and the paragraph at position 1 uses Default.
TEST(RangeFormat, SetParaStyleKeepsTheFormatReStyleTakesTheStyles) {
  const char* qtf =
      "[* $$1,0#11111111222222223333333344444444:H][ $$0,0#00000000000000000000000000000000:Default][s0; "
      "abc]";
  RichText keep = ParseQTF(qtf);
  // Looks up H's id by name in the parsed style map.
  Uuid h;
  for (int i = 0; i < keep.styles.GetCount(); i++)
    if (keep.styles[i].name == String("H"))
      h = keep.styles.GetKey(i);
  ASSERT_NE(h, Uuid());
  RichText restyle = keep;
  // SetParaStyle only changes the style id: the characters keep their own non-bold format.
  keep.SetParaStyle(1, h);
  RichPara k = keep.GetPara(0, keep.styles);
  EXPECT_EQ(k.format.style, h);
  EXPECT_FALSE(k.part[0].format.IsBold());
  // ReStyle takes the style's format as well, so the characters come out bold.
  restyle.ReStyle(1, h);
  RichPara r = restyle.GetPara(0, restyle.styles);
  EXPECT_EQ(r.format.style, h);
  EXPECT_TRUE(r.part[0].format.IsBold());
}

} // namespace
} // namespace quibo
