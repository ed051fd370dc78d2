// Objects painted "through the image cache" are rendered once per object and zoomed
// size, and kept in the platform's image cache.
#include <gtest/gtest.h>

#include "platform/draw/font.h"
#include "platform/draw/image_cache.h"
#include "recording_draw.h"
#include "richtext/layout/page.h"
#include "richtext/layout/paint_info.h"
#include "richtext/layout/para_paint.h"
#include "richtext/model/object.h"

namespace quibo {
namespace {

// An object kind that counts its renderings.
class CountingKind : public RichObjectType {
 public:
  String GetTypeName(const Value&) const override { return "quibo-test-counting"; }
  Image ToImage(int64, const Value&, Size sz, void*) const override {
    made++;
    ImageBuffer b(sz);
    for (int y = 0; y < sz.cy; y++)
      for (int x = 0; x < sz.cx; x++)
        b[y][x] = RGBA{0, 0, 255, 255};
    return Image(std::move(b));
  }
  void Paint(const Value&, Draw&, Size, void*) const override { painted++; }
  mutable int made = 0;
  mutable int painted = 0;
};

CountingKind& Kind() {
  static CountingKind kind;
  static const bool registered = (RichObject::Register("quibo-test-counting", &kind), true);
  (void)registered;
  return kind;
}

class ObjectImageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestFontMetrics(true);
    ClearImageCache();
    Kind().made = Kind().painted = 0;
    object = RichObject("quibo-test-counting", Value(String("x")), Size(300, 150));
    object.SetSize(300, 150);
  }
  void TearDown() override {
    UseTestFontMetrics(false);
    ClearImageCache();
  }

  void PaintWith(const RichObject& o, Zoom z, bool usecache) {
    RichPara p;
    p.AppendText(WString(U"a"), RichPara::CharFormat());
    p.AppendObject(o, RichPara::CharFormat());
    PaintInfo pi;
    pi.zoom = z;
    pi.usecache = usecache;
    test::RecordingDraw w;
    SimplePageDraw pw(w);
    RichLayoutContext rc;
    rc.page = Rect(0, 0, 1000, 100000);
    p.Paint(pw, rc, pi, RichPara::Number(), BitSet(), true);
  }

  RichObject object;
};

TEST_F(ObjectImageCacheTest, RepeatedPaintingIsServedFromTheCache) {
  PaintWith(object, Zoom(1, 10), true);
  EXPECT_EQ(Kind().made, 1);
  EXPECT_EQ(GetImageCacheCount(), 1);
  PaintWith(object, Zoom(1, 10), true);
  RichObject copy = object; // copies share the serial, so the rendering too
  PaintWith(copy, Zoom(1, 10), true);
  EXPECT_EQ(Kind().made, 1);
  EXPECT_EQ(GetImageCacheCount(), 1);
  // Another size, or a changed object, is rendered anew.
  PaintWith(object, Zoom(1, 5), true);
  EXPECT_EQ(Kind().made, 2);
  copy.NewSerial();
  PaintWith(copy, Zoom(1, 10), true);
  EXPECT_EQ(Kind().made, 3);
  EXPECT_EQ(GetImageCacheCount(), 3);
  // Without the cache the object paints itself directly.
  PaintWith(object, Zoom(1, 10), false);
  EXPECT_EQ(Kind().made, 3);
  EXPECT_EQ(Kind().painted, 1);
}

TEST_F(ObjectImageCacheTest, TheCachedImageHasTheZoomedSize) {
  const Image a = PaintObjectImage(object, Size(30, 15), nullptr);
  const Image b = PaintObjectImage(object, Size(30, 15), nullptr);
  EXPECT_EQ(a.GetSize(), Size(30, 15));
  EXPECT_EQ(a.GetSerialId(), b.GetSerialId()); // the same pixels, not a second rendering
  EXPECT_EQ(Kind().made, 1);
}

} // namespace
} // namespace quibo
