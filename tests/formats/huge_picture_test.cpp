// Pictures whose headers claim far more pixels than their bytes hold, read from RTF and
// QTF: kept as their bytes and refused by the header, within a small bound of memory,
// never decoded first.
#include "formats/document_io.h"
#include "formats/qtf_object_data.h"
#include "richtext/model/richpos.h"
#include "platform/draw/image_draw.h"
#include "richtext/model/object_kind_util.h"
#include "tests/formats/rtf_picture_fixtures.h"
#include "tests/platform/draw/huge_pictures.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(HugePictures, RtfAndQtfKeepThemUndecoded) {
  for (const test::HugePicture& p : test::HugePictures()) {
    SCOPED_TRACE(p.name);
    DecodedDocument rtf;
    const std::int64_t grown = test::PeakMemoryGrowth([&] {
      rtf = DecodeDocument("{\\rtf1 {\\pict\\pngblip " + rtftest::Hex(p.bytes) + "}}", DocumentKind::kRtf);
    });
    if (grown < 0)
      GTEST_SKIP() << "the peak memory cannot be reset here";
    EXPECT_LT(grown, test::kRefusalMemory);
    // A form that RTF names (PNG, JPEG) is kept as its bytes; a GIF or a bitmap under the
    // PNG word cannot be written back as it came, and the note names it.
    if (!PictureFormOfMarks(p.bytes)) {
      EXPECT_EQ(rtf.doc.GetLength(), 0);
      EXPECT_NE(rtf.left_out.find("picture"), String::npos);
    } else {
      ASSERT_EQ(rtf.doc.GetLength(), 1);
      EXPECT_EQ(rtf.left_out, "");
      const RichObject kept = rtf.doc.GetRichPos(0).object;
      EXPECT_EQ(kept.GetData().GetString(), p.bytes);
      EXPECT_LT(test::PeakMemoryGrowth([&] {
                  ImageDraw w(50, 50);
                  kept.Paint(w, Size(50, 50));
                }),
                test::kRefusalMemory);
    }
    for (const char* kind : {"rawimage", "PNG", "PING"}) {
      SCOPED_TRACE(kind);
      const String qtf = String("[ @@") + kind + ":1000&1000(" + QtfBase64Encode(p.bytes) + ")]";
      EXPECT_LT(test::PeakMemoryGrowth([&] {
                  RichText doc = DecodeDocument(qtf, DocumentKind::kQtf).doc;
                  ASSERT_EQ(doc.GetLength(), 1);
                  const RichObject object = doc.GetRichPos(0).object;
                  EXPECT_EQ(object.GetPixelSize(), Size(0, 0));
                  ImageDraw w(50, 50);
                  object.Paint(w, Size(50, 50));
                }),
                test::kRefusalMemory);
    }
  }
}

} // namespace
} // namespace quibo
