// The parser reads files and the clipboard: whatever the bytes, it ends with a
// document, without reading past the text, without a runaway allocation and without
// deep recursion. Run under the sanitizers, these show every overread.
#include "formats/qtf_parser.h"
#include "formats/qtf_writer.h"
#include "qtf_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

namespace quibo {
namespace {

// Parses from a buffer of exactly the text's size plus its NUL, so that a read past
// the end leaves the allocation.
RichText ParseExact(const std::string& text) {
  // A heap buffer of exactly size+1 bytes, so the sanitizers flag any read beyond the NUL. The
  // view passed on excludes the NUL.
  std::unique_ptr<char[]> buf(new char[text.size() + 1]);
  std::memcpy(buf.get(), text.data(), text.size());
  buf[text.size()] = 0;
  return ParseQTF(std::string_view(buf.get(), text.size()));
}

// Builds a sample that uses styles, "{{" and "++" tables, "@@" objects, fields and raw text. It
// then writes the sample back, so the truncations below cut the writer's own output.
std::string RichSample() {
  RichText doc = ParseQTF(
      "^H[* head `^]^^^Ffoot {:VALUE:PAGENUMBER:}^^"
      "[*/+110@(1.2.3)$(9)^link^Ientry;%CS-CZ $$1,2#11111111222222223333333344444444:H`:1]"
      "[=l10;r20;i30;H4;h6L1;b5;a6;PFkKQpwO9;:lab:tPh^^f^^n(;m);N1aA!t99;~~~>.100~=_200; "
      "$$2,0#00000000000000000000000000000002:Body]"
      "[ $$0,0#00000000000000000000000000000000:Default]"
      "[{_}%EN-US [s1; text `[x`] `:`:y_z-|t\xC3\xA9\xE2\x82\xAC&][s2;/ a[* b]@@foo:10&20/-3(YWJj)"
      "@@txt:1*2`a``b`{:VALUE:X:}&][ {{3000:7000<1;>2;B3;A4;f5;KPThh^^ff^^F3g6;G4h1;"
      "^l1/2r3/4t/5b6/7H8;@4R5-1k o {{1 [ x]}}::|1 b::! c:: d}}&]"
      "[ ++::2 a||::|2 b--c++&][s0; \x01raw\ttext\x01 @$20AC;]]");
  return RichTextToQtf(doc);
}

TEST(QtfHostile, EveryTruncationOfARichDocument) {
  std::string qtf = RichSample();
  // Guarantees the loop tries many cut points.
  ASSERT_GT(qtf.size(), 300u);
  // Covers the empty prefix (n == 0) and the full text. Each prefix gets its own exact-size
  // buffer.
  for (size_t n = 0; n <= qtf.size(); n++) {
    RichText doc = ParseExact(qtf.substr(0, n));
    ASSERT_GE(doc.GetPartCount(), 1) << n;
    // Whatever was read writes and reads again.
    String again = RichTextToQtf(doc);
    // The result is ignored; reparsing the writer's output must simply finish.
    ParseQTF(again);
  }
}

TEST(QtfHostile, RandomDamage) {
  std::string qtf = RichSample();
  // A fixed seed makes every failing round reproducible.
  std::mt19937 rnd(7);
  // The noise mixes QTF syntax characters, digits, control bytes and high bytes. Taking sizeof
  // minus 1 keeps the terminating NUL out of the draw.
  const char noise[] = "[]{}:|+-@$^&_`\\~!#%()0123456789aA \x01\x02\n\xC3\xE2\xF0\x80\xBF\xFF";
  for (int round = 0; round < 2000; round++) {
    std::string s = qtf;
    // Between 1 and 8 edits per round.
    int edits = 1 + int(rnd() % 8);
    for (int e = 0; e < edits; e++) {
      // The position may equal s.size(), so an insert can land at the end. Replace and erase skip
      // that position, and erase's count may run past the end, which std::string clamps.
      size_t at = rnd() % (s.size() + 1);
      char c = noise[rnd() % (sizeof noise - 1)];
      switch (rnd() % 3) {
        case 0: s.insert(s.begin() + at, c); break;
        case 1:
          if (at < s.size())
            s[at] = c;
          break;
        default:
          if (at < s.size())
            s.erase(at, 1 + rnd() % 4);
          break;
      }
    }
    RichText doc = ParseExact(s);
    ASSERT_GE(doc.GetPartCount(), 1);
    RichTextToQtf(doc);
  }
}

// Numbers beyond int range must be clamped silently. Only an out-of-range style number may end in
// an error paragraph.
TEST(QtfHostile, HugeNumbersAreClampedOrRefused) {
  struct Case {
    const char* qtf;
    const char* error; // start of the last paragraph, or "" for no error
  };
  const Case cases[] = {
      {"[ $$2000000000:x]", "ERROR: Invalid style number"},
      {"[ $$99999999999999999999:x]", "ERROR: Invalid style number"},
      {"[+99999999999 x]", ""},
      {"[l-99999999999 x]", ""},
      {"{{99999999999:99999999999 a:: b}}", ""},
      {"{{1-2000000000|2000000000 a}}", ""},
      {"{{1h2000000000;H99999999999 a}}", ""},
      {"@$FFFFFFFFFFFFFFFFFFFF;x", ""},
      {"[~99999999999 x]", ""},
      {"@@a:99999999999*99999999999/-99999999999(YQ==)", ""},
      {"[s99999999999999; x]", ""},
      {"[@(99999999999999.-5.999999999999) x]", ""},
  };
  for (const Case& c : cases) {
    RichText doc = ParseExact(c.qtf);
    std::string last = qtftest::LastParaText(doc);
    // rfind with position 0 tests that the last paragraph starts with the expected error.
    if (*c.error)
      EXPECT_EQ(last.rfind(c.error, 0), 0u) << c.qtf << " -> " << last;
    else
      EXPECT_EQ(last.find("ERROR"), std::string::npos) << c.qtf << " -> " << last;
  }
  // The table has one column and one row, so both huge spans end up clamped to 0.
  RichText t = ParseQTF("{{1-2000000000|2000000000 a}}");
  const RichTable& table = t.GetPartTable(0);
  EXPECT_EQ(table.cell[0][0].hspan, 0);
  EXPECT_EQ(table.cell[0][0].vspan, 0);
}

// Each input exceeds exactly one limit: 100000 nested scopes, 5001 columns, a "++" table of 2000
// columns by 2001 rows, and a row holding kQtfMaxTableCells+10 cell breaks.
TEST(QtfHostile, SizesAndDepthsAreBounded) {
  struct Case {
    std::string qtf;
    const char* error;
  };
  std::string scopes;
  for (int i = 0; i < 100000; i++)
    scopes += "[ ";
  std::string columns = "{{1";
  for (int i = 0; i < 5000; i++)
    columns += ":1";
  std::string wide = "++";
  for (int i = 0; i < 2000; i++)
    wide += "::" + std::to_string(1 + i % 7) + " a||";
  for (int i = 0; i < 2000; i++)
    wide += "--";
  std::string cells = "{{1 ";
  for (int i = 0; i < kQtfMaxTableCells + 10; i++)
    cells += "||";
  const Case cases[] = {
      {scopes, "ERROR: Too many nested scopes"},
      {columns + " a}}", "ERROR: Too many columns"},
      {wide + "++", "ERROR: Too many table cells"},
      {cells, "ERROR: Too many table cells"},
  };
  for (const Case& c : cases) {
    RichText doc = ParseExact(c.qtf);
    std::string last = qtftest::LastParaText(doc);
    EXPECT_EQ(last.rfind(c.error, 0), 0u) << last;
  }
}

// A format that stays in force for every paragraph must make the parser stop with an error rather
// than copy it each time.
TEST(QtfHostile, LargeFormatsAreNotCopiedWithoutEnd) {
  // A 1 MB label in force for 200000 paragraphs would copy 200 GB.
  std::string qtf = "[:" + std::string(1 << 20, 'x') + ": ";
  for (int i = 0; i < 200000; i++)
    qtf += "a&";
  RichText doc = ParseExact(qtf);
  // The error may appear anywhere in the last paragraph, so find is used instead of a prefix test.
  EXPECT_NE(qtftest::LastParaText(doc).find("ERROR: Formats too large"), std::string::npos);
}

} // namespace
} // namespace quibo
