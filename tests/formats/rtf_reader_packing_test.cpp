// A long paragraph is packed as it is read, its text in pieces: reading any input that
// way gives the document read at once, to the byte.
#include "formats/rtf_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/qtf_writer.h"
#include "formats/rtf_reader_state.h"
#include "richtext/model/table.h"
#include "tests/formats/rtf_picture_fixtures.h"

namespace quibo {
namespace {

// Every stored paragraph of a text, cells included: its packed bytes, length, marks and
// object count, one a line.
std::string Stored(const RichTxt& t) {
  // Each paragraph gives one line, and each table gives one bracketed block per cell, so a change
  // anywhere in a cell's text changes the result.
  std::string out;
  for (int i = 0; i < t.GetPartCount(); i++) {
    if (t.IsTable(i)) {
      const RichTable& table = t.GetPartTable(i);
      // Only starting cells are visited, so a cell covered by a merge is not listed a second time.
      for (int r = 0; r < table.GetRows(); r++)
        for (int c = 0; c < table.GetColumns(); c++)
          if (table.IsStartingCell(r, c))
            out += "[" + Stored(table.cell[r][c].text) + "]\n";
      // A table part has no paragraph of its own to list.
      continue;
    }
    const RichTxt::Para& p = t.GetParaPart(i);
    // Fields are joined with "|": the stored bytes, the length, the marks flag and the object
    // count.
    out += std::string(p.content.view()) + "|" + std::to_string(p.length) + "|" +
           std::to_string(p.has_marks) + "|" + std::to_string(p.Objects().GetCount()) + "\n";
  }
  return out;
}

// Three views of one read: the stored paragraphs, the QTF and the note of what was left out.
struct Read {
  std::string stored, qtf, left_out;
};

Read ReadIn(const std::string& rtf, size_t run_chars = 0, size_t unpacked_chars = 0) {
  RtfReader reader(rtf);
  // With run_chars at zero the reader is left as constructed, which gives the baseline read at
  // once.
  if (run_chars)
    reader.LimitUnpackedText(run_chars, unpacked_chars);
  RichText doc = reader.Run();
  // The left-out note is taken only after Run, since the run produces its counts.
  return {Stored(doc), RichTextToQtf(doc), DescribeLeftOut(reader.LeftOut())};
}

TEST(RtfReaderPacking, ParagraphsPackedAsTheyAreReadStoreAsReadAtOnce) {
  // Held as a std::string so the picture case below can be built with "+".
  const std::string png = rtftest::kPng;
  const struct {
    const char* what;
    std::string rtf;
  } cases[] = {
      {"runs of formats, no mark at the end",
       "{\\rtf1\\ansi plain text {\\b bold} and {\\i it\\'e4lic\\~words}\\tab end\\par second {\\fs40 big}}"},
      {"unicode escapes and surrogate pairs",
       "{\\rtf1\\ansi \\u8364?\\uc2\\u8212??x\\uc1 \\u-10179?\\u-8704? pair \\u-10179?lone \\u233?\\par}"},
      {"a double-byte code page, escaped and raw",
       "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fnil\\fcharset128 Mincho;}}\\f0 \\'82\\'a0\\'82\\'a2 raw "
       "\x82\xa0\x93\xfa end\\par}"},
      {"East Asian text in its language",
       "{\\rtf1\\ansi\\ansicpg932\\lang1033\\langfe1041 \\'93\\'fa\\'96\\'7b , text \\'8c\\'ea. more , "
       "\\'82\\'a0\\par}"},
      {"UTF-8 text", "{\\rtf1\\ansi\\ansicpg65001 caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 end\\par}"},
      {"a list's text label",
       "{\\rtf1\\ansi{\\listtext\\pard\\plain \\'95\\tab}\\pard\\fi-360\\li720 item with {\\b bold} "
       "text\\par "
       "{\\listtext\\pard\\plain -}\\pard\\fi-360\\li720\\par}"},
      {"fields and pictures",
       "{\\rtf1\\ansi see {\\field{\\*\\fldinst HYPERLINK \"http://example.com\"}{\\fldrslt the link}} page "
       "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} and {\\pict\\pngblip\\picw4\\pich2 " +
           png + "} after\\par}"},
      {"an ANSI form beside its Unicode form",
       "{\\rtf1\\ansi before {\\upr{ansi text}{\\*\\ud{uni\\u233?code}}} and {\\upr{only ansi}} after\\par}"},
      {"a header read inside a paragraph",
       "{\\rtf1\\ansi body text {\\header header words {\\b bold}\\par} more body\\par}"},
      {"cells",
       "{\\rtf1\\ansi\\trowd\\cellx2000\\cellx4000\\pard\\intbl cell one text\\cell cell {\\b two}\\cell\\row"
       "\\pard after\\par}"},
      {"hidden text and footnotes",
       "{\\rtf1\\ansi seen {\\v hidden words} seen{\\footnote\\pard note text} end}"},
      {"empty paragraphs and line breaks", "{\\rtf1\\ansi\\par\\fs40\\par text\\line more\\par}"},
  };
  for (const auto& c : cases) {
    // The baseline for the case, read without any limit.
    const Read whole = ReadIn(c.rtf);
    // Nine limited reads per case, every pairing of run sizes 1, 2 and 5 with 0, 1 and 3 unpacked
    // characters, so even one-character runs are compared.
    for (size_t run_chars : {1, 2, 5})
      for (size_t unpacked_chars : {0, 1, 3}) {
        const Read packed = ReadIn(c.rtf, run_chars, unpacked_chars);
        // Names the case and both limits so a failure points at the exact combination.
        const std::string how = std::string(c.what) + ": runs of " + std::to_string(run_chars) +
                                ", packed past " + std::to_string(unpacked_chars);
        // Stored bytes, QTF and left-out note must each equal the baseline; a match on one view
        // alone is not enough.
        EXPECT_EQ(packed.stored, whole.stored) << how;
        EXPECT_EQ(packed.qtf, whole.qtf) << how;
        EXPECT_EQ(packed.left_out, whole.left_out) << how;
      }
  }
}

} // namespace
} // namespace quibo
