// A table written as RTF and read back keeps where it stands: its left and right margins
// and the widths of its columns, also when the margins leave the columns no room.
#include "formats/qtf_parser.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"

#include <gtest/gtest.h>

#include <vector>

namespace quibo {
namespace {

struct Case {
  const char* what;
  int lm, rm;
  std::vector<int> column; // relative widths as the model keeps them
};

// A page of 5000 dots, 500 dots of margin on each side: 4000 dots of text width.
const PageSetup kPage{PageSource::kGiven, Size(5000, 7000), 500, 500, 500, 500};

TEST(RtfWriterTableMargins, RoundTripKeepsMarginsAndColumnWidths) {
  const Case cases[] = {
      {"no margins", 0, 0, {2500, 2500, 5000}},
      {"a left margin", 400, 0, {2000, 3000, 5000}},
      {"both margins", 600, 1000, {5000, 5000}},
      {"a right margin", 0, 1200, {1000, 1000, 8000}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    RichText doc;
    RichTable t;
    RichTable::Format tf;
    tf.lm = k.lm;
    tf.rm = k.rm;
    tf.column.assign(k.column.begin(), k.column.end());
    for (int c = 0; c < int(k.column.size()); c++)
      t.SetCellText(0, c, ParseQTF("x"));
    t.SetFormat(tf);
    t.Normalize();
    doc.SetPartTable(0, std::move(t));
    String rtf = EncodeRTF(doc, 0, kPage);
    RichText back = ParseRTF(rtf);
    int part = 0;
    while (part < back.GetPartCount() && !back.IsTable(part))
      part++;
    ASSERT_LT(part, back.GetPartCount()) << rtf;
    const RichTable::Format& bf = back.GetPartTable(part).GetFormat();
    EXPECT_NEAR(bf.lm, k.lm, 1) << rtf;
    EXPECT_NEAR(bf.rm, k.rm, 1) << rtf;
    ASSERT_EQ(bf.column.size(), k.column.size()) << rtf;
    for (size_t c = 0; c < k.column.size(); c++)
      EXPECT_NEAR(bf.column[c], k.column[c], 5) << "column " << c;
  }
}

} // namespace
} // namespace quibo
