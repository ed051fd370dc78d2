// The document-level geometry: the height of a text sized to a width in device units,
// and painting the first page into one drawing target. The test face makes every line
// 100 dots high and every character 50 dots wide.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "formats/qtf_parser.h"
#include "richtext/layout/paint_info.h"
#include "richtext/model/richtext.h"
#include "tests/richtext/layout/test_face.h"
#include "tests/richtext/layout/recording_draw.h"

namespace quibo {
namespace {

class DocumentGeometryTest : public test::TestFaceTest {};

TEST_F(DocumentGeometryTest, HeightForAWidthInDeviceUnits) {
  // Forty characters: two lines at 1000 dots, one at 2000 or more.
  const RichText doc = ParseQTF(std::string(19, 'a') + " " + std::string(20, 'b'));
  struct Case {
    const char* name;
    Zoom z;
    int cx;
    int height;
  } cases[] = {
      {"dots", Zoom(1, 1), 1000, 200},
      {"tenths: 100 units are 1000 dots", Zoom(1, 10), 100, 20},
      {"wide enough for one line", Zoom(1, 10), 300, 10},
      {"numerator 0", Zoom(0, 1), 1000, 0},
      {"divisor 0", Zoom(1, 0), 1000, 0},
      {"the widest width does not overflow", Zoom(96, 600), INT_MAX, 16},
      // A negative width lays out at width 0: a character a line, the space kept with
      // the character before it.
      {"a negative width", Zoom(1, 1), -5, 39 * 100},
  };
  for (const Case& c : cases)
    EXPECT_EQ(doc.GetHeight(c.z, c.cx), c.height) << c.name;
}

// The target gets one endless page, on which even a page break before a paragraph
// only stacks it below the others: all of the document is painted, in one column.
TEST_F(DocumentGeometryTest, PaintingIntoADrawShowsAllOnOneEndlessPage) {
  std::string qtf;
  for (int i = 0; i < 50; i++)
    qtf += "line&";
  RichText doc = ParseQTF(qtf + "second page");
  RichPara p = doc.GetPara(50, doc.GetStyles());
  p.format.newpage = true;
  doc.SetPara(50, p, doc.GetStyles());
  test::RecordingDraw w;
  doc.Paint(w, 7, 30, 1000);
  int lines = 0, top = INT_MAX, last = INT_MIN;
  for (const test::DrawnOp& op : w.Of(test::DrawnOp::TEXT)) {
    EXPECT_EQ(op.r.left, 7);
    if (op.text == U"line") {
      lines++;
      top = std::min(top, op.r.top);
    } else if (op.text.find(U"second") == 0)
      last = op.r.top;
  }
  EXPECT_EQ(lines, 50);
  EXPECT_EQ(top, 30); // painted at the given origin
  EXPECT_EQ(last, 30 + 50 * 100);
}

} // namespace
} // namespace quibo
