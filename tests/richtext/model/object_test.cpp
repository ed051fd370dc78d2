#include "richtext/model/object.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/draw/image_draw.h"
#include "platform/draw/nil_draw.h"

namespace quibo {
namespace {

// Records the rectangles and texts painted on it.
class RecordingDraw : public NilDraw {
 public:
  struct RectOp {
    Rect r;
    Color color;
  };
  struct TextOp {
    Point p;
    WString text;
    Font font;
    Color ink;
  };
  std::vector<RectOp> rects;
  std::vector<TextOp> texts;

  bool IsPaintingOp(const Rect&) const override { return true; }
  void DrawRectOp(int x, int y, int cx, int cy, Color c) override {
    rects.push_back({RectC(x, y, cx, cy), c});
  }
  void DrawTextOp(int x, int y, const char32_t* text, int count, Font font, Color ink, const int*) override {
    texts.push_back({Point(x, y), WString(text, count), font, ink});
  }
};

// A kind with sizes set by the test; it paints a red box.
struct SizedKind : RichObjectType {
  Size physical;
  Size pixels;
  mutable int painted = 0;
  String GetTypeName(const Value&) const override { return "sized"; }
  Size GetPhysicalSizeNoContext(const Value&) const override { return physical; }
  Size GetPixelSizeNoContext(const Value&) const override { return pixels; }
  void PaintNoContext(const Value&, Draw& w, Size sz) const override {
    painted++;
    w.DrawRect(0, 0, sz.cx, sz.cy, Red());
  }
};

TEST(ObjectTest, ReadUnregisteredKeepsNameAndText) {
  RichObject o;
  EXPECT_FALSE(o.Read("foo", "xyz", Size(100, 50)));
  EXPECT_EQ(o.GetTypeName(), "foo");
  EXPECT_EQ(o.Write(), "xyz");
  EXPECT_EQ(o.GetSize(), Size(100, 50));
  EXPECT_EQ(o.GetPhysicalSize(), Size(100, 50));
  EXPECT_EQ(o.GetPixelSize(), Size(100, 50));
  EXPECT_EQ(&o.GetType(), &UnknownRichObject::Instance());
  EXPECT_EQ(o.GetType().GetTypeName(o.GetData()), "");
  EXPECT_GT(o.GetSerialId(), 0);

  RecordingDraw w;
  o.Paint(w, Size(100, 50));
  ASSERT_FALSE(w.rects.empty());
  EXPECT_EQ(w.rects[0].r, Rect(0, 0, 100, 50));
  EXPECT_EQ(w.rects[0].color, SFaceColor());
  for (size_t i = 1; i < w.rects.size(); i++)
    EXPECT_EQ(w.rects[i].color, STextColor()); // the frame
  ASSERT_EQ(w.texts.size(), 1u);
  EXPECT_EQ(w.texts[0].p, Point(2, 2));
  EXPECT_EQ(w.texts[0].text, U"foo");
  EXPECT_EQ(w.texts[0].font, StandardFont());
  EXPECT_EQ(w.texts[0].ink, DefaultInk());
}

TEST(ObjectTest, ReadRegisteredTakesTheGivenSize) {
  static SizedKind kind;
  kind.physical = Size(0, 300); // one side 0: falls back to the pixels
  kind.pixels = Size(48, 96);
  RichObject::Register("test-sized", &kind);
  RichObject o;
  EXPECT_TRUE(o.Read("test-sized", "payload", Size(77, 88)));
  EXPECT_EQ(o.GetSize(), Size(77, 88));
  EXPECT_EQ(o.GetPhysicalSize(), Size(300, 600));
  EXPECT_EQ(o.GetPixelSize(), Size(48, 96));
  EXPECT_EQ(o.GetData(), Value("payload"));
  EXPECT_EQ(o.GetTypeName(), "sized"); // from the kind
  EXPECT_EQ(o.Write(), "payload");

  RecordingDraw w;
  o.Paint(w, Size(5, 5));
  EXPECT_EQ(kind.painted, 1);
}

TEST(ObjectTest, DefaultSizes) {
  static SizedKind kind;
  struct Case {
    Size physical;
    Size pixels;
    Size maxsize;
    Size expected;
  };
  const Case cases[] = {
      {Size(0, 0), Size(40, 30), Size(10000, 10000), Size(250, 187)},
      {Size(0, 0), Size(40, 30), Size(100, 100), Size(83, 62)},
      {Size(0, 500), Size(40, 30), Size(10000, 10000), Size(0, 500)}, // one zero side is taken as is
      {Size(600, 300), Size(40, 30), Size(300, 300), Size(300, 150)},
      {Size(100000, 100000), Size(1, 1), Size(1, 1), Size(10, 10)}, // nothing fits: / 9999
      {Size(50, 50), Size(1, 1), Size(0, 0), Size(0, 0)},
  };
  for (const Case& c : cases) {
    kind.physical = c.physical;
    kind.pixels = c.pixels;
    EXPECT_EQ(kind.GetDefaultSize(Value(1), c.maxsize, nullptr), c.expected);
  }
  EXPECT_EQ(kind.GetDefaultSize(Value(), Size(100, 100), nullptr), Size(0, 0));
}

TEST(ObjectTest, SetWithKind) {
  static SizedKind kind;
  kind.physical = Size(1200, 0);
  kind.pixels = Size(40, 30);
  RichObject o(&kind, Value(5), Size(10000, 10000));
  EXPECT_EQ(o.GetPhysicalSize(), Size(250, 187)); // replaced by the pixels
  EXPECT_EQ(o.GetSize(), Size(1200, 0));          // the default size keeps one zero side
  EXPECT_GT(o.GetSerialId(), 0);

  int64 before = o.GetSerialId();
  o.Set(static_cast<RichObjectType*>(nullptr), Value(5), Size(10, 10));
  EXPECT_TRUE(IsNull(o.GetData()));
  EXPECT_EQ(o.GetSize(), Size(0, 0));
  EXPECT_EQ(o.GetPhysicalSize(), Size(0, 0));
  EXPECT_GT(o.GetSerialId(), before);
}

TEST(ObjectTest, SetByUnregisteredName) {
  RichObject o;
  EXPECT_FALSE(o.Set("no-such-kind", Value("data"), Size(100, 100)));
  EXPECT_EQ(o.GetData(), Value("data"));
  EXPECT_EQ(o.GetSize(), Size(64, 64));
  EXPECT_EQ(o.GetPhysicalSize(), Size(64, 64));
  EXPECT_EQ(o.GetPixelSize(), Size(64, 64));
  EXPECT_EQ(o.GetTypeName(), "");
  EXPECT_EQ(o.GetTypePtr(), nullptr);
  EXPECT_EQ(o.GetSerialId(), 0);
}

TEST(ObjectTest, FirstRegistrationWins) {
  static SizedKind first, second;
  RichObject::Register("test-twice", &first);
  RichObject::Register("test-twice", &second);
  EXPECT_EQ(RichObject::FindType("test-twice"), &first);
  EXPECT_EQ(RichObject::FindType("TEST-TWICE"), nullptr);
  const RichObject::TypeMapType& map = RichObject::TypeMap();
  int i = map.Find("test-twice");
  ASSERT_GE(i, 0);
  EXPECT_EQ(map.FindNext(i), -1);
}

TEST(ObjectTest, SerialsAreSharedByCopies) {
  static SizedKind kind;
  RichObject a(&kind, Value(1), Size(100, 100));
  RichObject b = a;
  RichObject c;
  c.CopyConstruct(a);
  EXPECT_EQ(a.GetSerialId(), b.GetSerialId());
  EXPECT_EQ(a.GetSerialId(), c.GetSerialId());
  b.Set(&kind, Value(2), Size(100, 100));
  EXPECT_NE(a.GetSerialId(), b.GetSerialId());
  EXPECT_GT(b.GetSerialId(), a.GetSerialId());
  a.Clear();
  EXPECT_EQ(a.GetSerialId(), 0);
  EXPECT_TRUE(a.IsKeepRatio());
  EXPECT_TRUE(IsNull(a.GetData()));
}

TEST(ObjectTest, InitSize) {
  struct Case {
    Size pixels;
    int cx, cy;
    Size expected;
  };
  const Case cases[] = {
      {Size(480, 240), 0, 0, Size(2000, 1000)},
      {Size(480, 240), 1000, 1000, Size(1000, 1000)},
      {Size(96, 48), 0, 0, Size(600, 300)},
      {Size(96, 48), 300, 0, Size(300, 150)},
      {Size(96, 48), 0, 100, Size(200, 100)},
      {Size(240, 480), 0, 0, Size(1000, 2000)},
      {Size(96, 48), 5000, 100, Size(2000, 1000)}, // too big: s's ratio, not the asked one
      {Size(0, 0), 300, 0, Size(0, 0)},
      {Size(0, 0), 0, 0, Size(0, 0)},
      {Size(INT_MAX, 1), 0, 0, Size(2000, 0)}, // huge pixel sizes do not wrap
  };
  for (const Case& c : cases) {
    RichObject o;
    o.SetPixelSize(c.pixels);
    o.InitSize(c.cx, c.cy);
    EXPECT_EQ(o.GetSize(), c.expected) << c.pixels.cx << "x" << c.pixels.cy << " " << c.cx << "," << c.cy;
  }
}

TEST(ObjectTest, ToImage) {
  static SizedKind kind;
  RichObject o(&kind, Value(1), Size(100, 100));
  Image img = o.ToImage(Size(4, 3));
  ASSERT_EQ(img.GetSize(), Size(4, 3));
  EXPECT_EQ(img[1][1], ToRGBA(Red())); // painted by the kind over the paper

  // The placeholder: face colour inside a frame in text colour.
  RichObject unknown;
  unknown.Read("bar", "x", Size(10, 10));
  Image placeholder = unknown.ToImage(Size(60, 50));
  ASSERT_EQ(placeholder.GetSize(), Size(60, 50));
  EXPECT_EQ(placeholder[0][0], ToRGBA(STextColor()));
  EXPECT_EQ(placeholder[49][30], ToRGBA(STextColor()));
  EXPECT_EQ(placeholder[45][55], ToRGBA(SFaceColor()));

  EXPECT_TRUE(o.ToImage(Size(0, 5)).IsEmpty());
  EXPECT_TRUE(o.ToImage(Size(1 << 20, 1 << 20)).IsEmpty());
}

// A crop is in twips at the placed size (600 dots are 1440 twips); the whole picture may
// be 1/64 to 64 times what shows, no more.
TEST(ObjectTest, CropPlacementAndClamp) {
  struct Case {
    const char* name;
    Rect crop;
    Size size;
    Rect clamped;
    Rect placed; // at 40 x 40
  };
  const Case cases[] = {
      {"none", Rect(0, 0, 0, 0), Size(600, 600), Rect(0, 0, 0, 0), Rect(0, 0, 40, 40)},
      {"left half", Rect(1440, 0, 0, 0), Size(600, 600), Rect(1440, 0, 0, 0), Rect(-40, 0, 40, 40)},
      {"space around", Rect(-360, -720, -360, 0), Size(600, 600), Rect(-360, -720, -360, 0),
       Rect(10, 20, 30, 40)},
      {"no picture left", Rect(-1440, 0, 0, 0), Size(600, 600), Rect(-1417, 0, 0, 0), Rect(39, 0, 40, 40)},
      {"huge", Rect(INT_MAX, INT_MIN, INT_MAX, INT_MIN), Size(600, 600), Rect(45360, -709, 45360, -708),
       Rect(-1260, 19, 1300, 21)},
      {"no size", Rect(100, 100, 100, 100), Size(0, 600), Rect(0, 0, 0, 0), Rect(0, 0, 40, 40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClampObjectCrop(c.crop, c.size), c.clamped);
    EXPECT_EQ(ObjectCropPlacement(c.crop, c.size, Size(40, 40)), c.placed);
  }
}

TEST(ObjectTest, CropScalesWithTheSizeAndCounts) {
  static SizedKind kind;
  RichObject o(&kind, Value(1), Size(100, 100));
  o.SetSize(600, 600);
  RichObject plain = o;
  o.SetCrop(Rect(1440, 0, -240, 0));
  EXPECT_FALSE(o == plain);
  o.SetSize(300, 1200);
  EXPECT_EQ(o.GetCrop(), Rect(720, 0, -120, 0));
  o.Clear();
  EXPECT_FALSE(o.IsCropped());
}

// A picture twice as wide as high (1200 x 600 dots, 2880 x 1440 twips): each axis is
// clamped and placed by its own side, at a placed size of another shape (120 x 30).
TEST(ObjectTest, CropGeometryOfAPictureThatIsNotSquare) {
  struct Case {
    const char* name;
    Rect crop;
    Rect clamped;
    Rect placed;
  };
  const Case cases[] = {
      {"each side its own", Rect(288, 144, 576, 432), Rect(288, 144, 576, 432), Rect(-12, -3, 144, 39)},
      {"space below", Rect(0, 0, 0, -720), Rect(0, 0, 0, -720), Rect(0, 0, 120, 15)},
      // 64 times the width is 184320 twips, 64 times the height 92160.
      {"cut far on both axes", Rect(100000, 100000, 0, 0), Rect(100000, 90720, 0, 0),
       Rect(-4166, -1890, 120, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClampObjectCrop(c.crop, Size(1200, 600)), c.clamped);
    EXPECT_EQ(ObjectCropPlacement(c.crop, Size(1200, 600), Size(120, 30)), c.placed);
  }
}

// A kind whose picture has four quarters: red and blue above, green and yellow below.
struct QuartersKind : RichObjectType {
  String GetTypeName(const Value&) const override { return "quarters"; }
  Size GetPixelSizeNoContext(const Value&) const override { return Size(120, 60); }
  void PaintNoContext(const Value&, Draw& w, Size sz) const override {
    const int x = sz.cx / 2, y = sz.cy / 2;
    w.DrawRect(0, 0, x, y, Red());
    w.DrawRect(x, 0, sz.cx - x, y, Blue());
    w.DrawRect(0, y, x, sz.cy - y, Green());
    w.DrawRect(x, y, sz.cx - x, sz.cy - y, Yellow());
  }
};

// The colours at points of the object painted at sz on white, through Paint and through
// ToImage (the paragraph painter's cache).
void ExpectShows(const RichObject& o, Size sz, std::initializer_list<std::pair<Point, Color>> points) {
  ImageDraw painted(sz);
  painted.DrawRect(0, 0, sz.cx, sz.cy, White());
  o.Paint(painted, sz);
  ImageDraw cached(sz);
  cached.DrawRect(0, 0, sz.cx, sz.cy, White());
  cached.DrawImage(0, 0, o.ToImage(sz));
  const std::pair<const char*, Image> images[] = {{"painted", painted.GetImage()},
                                                  {"as an image", cached.GetImage()}};
  for (const auto& [how, img] : images) {
    ASSERT_EQ(img.GetSize(), sz) << how;
    for (const auto& [at, colour] : points)
      EXPECT_EQ(img[at.y][at.x], ToRGBA(colour)) << how << " at " << at.x << ", " << at.y;
  }
}

// The left half and the top half of the picture cut away and space of half its height
// added below; resized to another shape, the same part shows.
TEST(ObjectTest, ACropOnAPictureThatIsNotSquareShowsItsPartAtAnySize) {
  static QuartersKind kind;
  RichObject o(&kind, Value(1), Size(100, 100));
  o.SetSize(1200, 600);
  o.SetPhysicalSize(Size(1200, 600));
  o.SetCrop(Rect(1440, 720, 0, -720));
  // The whole picture measures 1800 x 600 dots at this size, 120 x 60 pixels of which
  // 80 x 60 show.
  EXPECT_EQ(o.GetShownPhysicalSize(), Size(800, 600));
  EXPECT_EQ(o.GetShownPixelSize(), Size(80, 60));
  // At 120 x 40 the picture lies at (-60, -20)-(120, 20): its lower right quarter from
  // x 30 on, its lower left before, in the top half; the bottom half is the space added.
  ExpectShows(o, Size(120, 40),
              {{Point(5, 2), Green()},
               {Point(25, 18), Green()},
               {Point(35, 2), Yellow()},
               {Point(115, 18), Yellow()},
               {Point(60, 30), White()}});

  o.SetSize(600, 900);
  EXPECT_EQ(o.GetCrop(), Rect(720, 1080, 0, -1080));
  // At 40 x 120 it lies at (-20, -60)-(40, 60).
  ExpectShows(o, Size(40, 120),
              {{Point(2, 5), Green()},
               {Point(8, 55), Green()},
               {Point(12, 5), Yellow()},
               {Point(38, 55), Yellow()},
               {Point(20, 90), White()}});

  // Each side scales with its own axis.
  o.SetCrop(Rect(240, 144, 480, -288));
  o.SetSize(1200, 600);
  EXPECT_EQ(o.GetCrop(), Rect(480, 96, 960, -192));
}

TEST(ObjectTest, BaseKindDefaults) {
  static SizedKind kind;
  EXPECT_EQ(kind.Read("abc"), Value("abc"));
  EXPECT_EQ(kind.Write(Value("abc")), "abc");
  EXPECT_EQ(kind.Write(Value()), "");
  EXPECT_FALSE(kind.IsText());
  EXPECT_EQ(kind.GetClipFormats(), "");
  EXPECT_EQ(kind.GetClip(Value(1), "x"), "");
  EXPECT_EQ(kind.GetCreateName(), "");
  EXPECT_EQ(kind.GetLink(Value(1), Point(1, 1), Size(5, 5), nullptr), "");
  EXPECT_EQ(UnknownRichObject::Instance().GetPixelSize(Value(1), nullptr), Size(1, 1));
  EXPECT_EQ(UnknownRichObject::Instance().GetPhysicalSize(Value(1), nullptr), Size(0, 0));
}

} // namespace
} // namespace quibo
