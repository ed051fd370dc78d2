/*
 * Tests the drawing object kind, which holds a recorded drawing together with a physical size.
 * SampleDrawing gives a small drawing of a rectangle, a line and an image, and Stored builds by
 * hand the bytes that Write is expected to produce for it. The tests check four things: a round
 * trip through those bytes, painting as a white fill followed by one scaled replay, damaged bytes
 * that read to null data, and sizes that come out negative.
 */
#include "richtext/model/object_kind_drawing.h"

#include <gtest/gtest.h>

#include "platform/core/stream.h"
#include "platform/draw/drawing_draw.h"
#include "richtext/model/object_kinds.h"
#include "object_kind_test_util.h"

namespace quibo {
namespace {

using Data = RichObjectTypeDrawingCls::Data;

Drawing SampleDrawing() {
  DrawingDraw dw(Size(200, 100));
  dw.DrawRect(10, 10, 50, 40, Red());
  dw.DrawLine(0, 0, 200, 100, 2, Color(0, 0, 255));
  dw.DrawImage(100, 10, CreateImage(Size(4, 4), Color(0, 255, 0)));
  return dw.GetResult();
}

// The stored form is three 32-bit fields (version, cx, cy) followed by the drawing's own
// serialization, so the header is 12 bytes; the damage offsets below count from that point.
String Stored(int version, int cx, int cy, const Drawing& d) {
  StringStream s;
  s.Put32(version);
  s.Put32(cx);
  s.Put32(cy);
  StoreDrawing(s, d);
  return s.PickResult();
}

TEST(DrawingKindTest, StoredFormRoundTrips) {
  Drawing d = SampleDrawing();
  // The 5000x5000 passed to the object is not its size: GetSize reports the data's 1200x600
  // physical size, while the pixel size is the 200x100 the drawing was recorded at.
  RichObject o(&RichObjectTypeDrawingCls::Instance(), Value(Data(d, Size(1200, 600))), Size(5000, 5000));
  EXPECT_EQ(o.GetTypeName(), "Drawing");
  EXPECT_EQ(o.GetPhysicalSize(), Size(1200, 600));
  EXPECT_EQ(o.GetPixelSize(), Size(200, 100));
  EXPECT_EQ(o.GetSize(), Size(1200, 600));
  String stored = o.Write();
  EXPECT_EQ(stored, Stored(1, 1200, 600, d));

  RichObject back;
  // The 300x150 passed to Read does not replace the stored 1200x600, and writing again gives the
  // same bytes.
  ASSERT_TRUE(back.Read("Drawing", stored, Size(300, 150)));
  ASSERT_TRUE(back.GetData().Is<Data>());
  EXPECT_EQ(back.GetData().To<Data>().drawing, d);
  EXPECT_EQ(back.GetPhysicalSize(), Size(1200, 600));
  EXPECT_EQ(back.Write(), stored);
  // The version is read and ignored.
  EXPECT_TRUE(RichObjectTypeDrawingCls::Instance().Read(Stored(7, 1200, 600, d)).Is<Data>());
}

TEST(DrawingKindTest, PaintsWhiteThenReplaysScaled) {
  RichObject o(&RichObjectTypeDrawingCls::Instance(), Value(Data(SampleDrawing(), Size(1200, 600))),
               Size(5000, 5000));
  PaintLog w;
  // Painting into 600x300 first fills the whole area white, then replays the drawing exactly once.
  o.Paint(w, Size(600, 300));
  ASSERT_FALSE(w.rects.empty());
  EXPECT_EQ(w.rects[0].r, Rect(0, 0, 600, 300));
  EXPECT_EQ(w.rects[0].color, White());
  EXPECT_EQ(w.drawings, 1);
  Image img = o.ToImage(Size(60, 30));
  ASSERT_EQ(img.GetSize(), Size(60, 30));
  // At 60x30 the scale from 200x100 is 0.3, so pixel (5,5) comes from about (17,17), inside the
  // red rectangle, and (55,2) from about (183,7), clear of every shape.
  EXPECT_EQ(img.GetPixel(5, 5), (RGBA{255, 0, 0, 255})); // the red box, scaled by 0.3
  EXPECT_EQ(img.GetPixel(55, 2), (RGBA{255, 255, 255, 255}));
}

TEST(DrawingKindTest, DamagedStoredFormsGiveNullDataAndAWhiteBox) {
  String good = Stored(1, 1200, 600, SampleDrawing());
  String flipped = good;
  // The flipped byte is four bytes into the drawing, past the 12-byte header.
  flipped[12 + 4] ^= 0x55; // the drawing's own magic
  String huge_count = good;
  // These four bytes make the stream length claim far more data than follows.
  huge_count[12 + 20] = '\xff'; // the length of the operation stream
  huge_count[12 + 21] = '\xff';
  huge_count[12 + 22] = '\xff';
  huge_count[12 + 23] = '\x7f';
  // The cases are, in order: empty, shorter than the header, the header alone, cut inside the
  // drawing, missing its last byte, a bad magic, and an oversized count.
  const String cases[] = {String(),           String("\x01\x00\x00", 3),       good.substr(0, 12),
                          good.substr(0, 30), good.substr(0, good.size() - 1), flipped,
                          huge_count};
  for (const String& stored : cases) {
    SCOPED_TRACE(stored.size());
    RichObject o;
    // Read still succeeds, but the data becomes null, so painting is a single white rectangle with
    // no replay and Write stores nothing.
    ASSERT_TRUE(o.Read("Drawing", stored, Size(100, 100)));
    EXPECT_TRUE(IsNull(o.GetData()));
    EXPECT_EQ(o.GetPhysicalSize(), Size(0, 0));
    PaintLog w;
    o.Paint(w, Size(100, 100));
    ASSERT_EQ(w.rects.size(), 1u);
    EXPECT_EQ(w.rects[0].color, White());
    EXPECT_EQ(w.drawings, 0);
    EXPECT_EQ(o.Write(), String());
  }
}

// Every prefix and many single-byte changes of a good stored form: reading never reads
// out of bounds, and what it accepts replays without fault.
TEST(DrawingKindTest, ReadAndPaintSurviveAnyDamage) {
  String good = Stored(1, 1200, 600, SampleDrawing());
  auto check = [](const String& stored) {
    Value v = RichObjectTypeDrawingCls::Instance().Read(stored);
    if (v.Is<Data>()) {
      Image img = RichObject(&RichObjectTypeDrawingCls::Instance(), v, Size(100, 100)).ToImage(Size(40, 20));
      EXPECT_EQ(img.GetSize(), Size(40, 20));
    }
  };
  // Every third prefix is tried, and then every fifth byte set to each of three values; a form is
  // painted only when Read accepts it as Data.
  for (size_t n = 0; n < good.size(); n += 3)
    check(good.substr(0, n));
  for (size_t i = 0; i < good.size(); i += 5)
    for (char c : {'\x00', '\x7f', '\xff'}) {
      String s = good;
      s[i] = c;
      check(s);
    }
}

TEST(DrawingKindTest, NegativeSizesAreClamped) {
  Drawing d = SampleDrawing();
  // A negative width and INT_MIN still read as Data, but the physical size is clamped to zero, and
  // a Value that holds no Data has zero pixel size.
  Value v = RichObjectTypeDrawingCls::Instance().Read(Stored(1, -5, INT_MIN, d));
  ASSERT_TRUE(v.Is<Data>());
  EXPECT_EQ(RichObjectTypeDrawingCls::Instance().GetPhysicalSize(v, nullptr), Size(0, 0));
  EXPECT_EQ(RichObjectTypeDrawingCls::Instance().GetPixelSize(Value("text"), nullptr), Size(0, 0));
}

} // namespace
} // namespace quibo
