#include "richtext/model/object.h"

#include <gtest/gtest.h>

#include <climits>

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
