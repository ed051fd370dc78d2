#include "platform/draw/drawing.h"

#include <gtest/gtest.h>

#include "platform/draw/drawing_draw.h"
#include "platform/draw/nil_draw.h"
#include "tests/platform/draw/log_draw.h"

namespace quibo {
namespace {

Drawing Sample() {
  DrawingDraw dw(100, 50);
  dw.DrawRect(10, 10, 20, 10, Color(1, 2, 3));
  dw.Offset(5, 5);
  dw.DrawLine(0, 0, 10, 0, 2, Color(4, 5, 6));
  dw.End();
  Image img = CreateImage(Size(2, 2), Color(7, 8, 9));
  dw.DrawImage(0, 0, img);
  dw.DrawImage(10, 0, 4, 4, img, Color(255, 0, 0));
  int dx[] = {10, 20};
  dw.DrawText(0, 20, U"ab", SansSerif(10), Color(0, 0, 0), dx);
  dw.DrawEllipse(Rect(0, 0, 10, 10), Color(9, 9, 9));
  dw.DrawPolygon({Point(0, 0), Point(10, 0), Point(0, 10)}, Color(1, 1, 1));
  dw.Escape("url:http://x");
  return dw.GetResult();
}

TEST(Drawing, ReplayScalesIntoTheRectangle) {
  Drawing d = Sample();
  EXPECT_EQ(d.GetSize(), Size(100, 50));
  LogDraw w;
  w.DrawDrawing(Rect(100, 0, 300, 100), d); // twice the recorded size, moved right
  EXPECT_EQ(w.log,
            "clip 100 0 300 100\n"
            "rect 120 20 40 20 197121\n"
            "begin\n"
            "line 110 10 130 10 4 394500\n"
            "end\n"
            "image 100 0 4 4 2 2 0 0 2 2 4294967295\n"
            "image 120 0 8 8 2 2 0 0 2 2 255\n"
            "text 100 40 h20 ab 20 40\n"
            "ellipse 100 0 120 20 592137 0 4294967295\n"
            "polygon 100,0 120,0 100,20 65793 0 4294967295\n"
            "escape url:http://x\n"
            "end\n");
}

TEST(Drawing, SerialisedFormRoundTrips) {
  Drawing d = Sample();
  String s = d.Serialize();
  bool ok = false;
  std::size_t used = 0;
  Drawing e = Drawing::Deserialize(s + "tail", &ok, &used);
  EXPECT_TRUE(ok);
  EXPECT_EQ(used, s.size());
  EXPECT_EQ(e, d);
  LogDraw a, b;
  a.DrawDrawing(Rect(0, 0, 50, 25), d);
  b.DrawDrawing(Rect(0, 0, 50, 25), e);
  EXPECT_EQ(a.log, b.log);
}

TEST(Drawing, NestedDrawingsReplay) {
  DrawingDraw inner(10, 10);
  inner.DrawRect(0, 0, 5, 5, Color(1, 0, 0));
  DrawingDraw outer(100, 100);
  outer.DrawDrawing(Rect(0, 0, 50, 50), inner.GetResult());
  Drawing d = outer.GetResult();
  bool ok = false;
  Drawing e = Drawing::Deserialize(d.Serialize(), &ok);
  ASSERT_TRUE(ok);
  LogDraw w;
  w.DrawDrawing(Rect(0, 0, 200, 200), e);
  EXPECT_NE(w.log.find("rect 0 0 50 50 1"), std::string::npos) << w.log;
}

TEST(Drawing, TextHeightIsClampedToWhatAPageShows) {
  struct Case {
    int recorded; // the font height in a 16 x 16 drawing
    int target;   // the side of the square it is drawn into
    const char* drawn;
  } cases[] = {
      {10, 1024, "h640 "},   // scaled as usual
      {62, 1024, "h3968 "},  // below the limit
      {512, 1024, "h4000 "}, // 32768: far taller than any page
      {10, 64, "h40 "},      // scaled as usual
      {100, 64, "h256 "},    // 400: over four times the target
  };
  for (const Case& c : cases) {
    DrawingDraw dw(16, 16);
    dw.DrawText(0, 0, U"W", SansSerif(c.recorded), Color(0, 0, 0));
    LogDraw w;
    w.DrawDrawing(Rect(0, 0, c.target, c.target), dw.GetResult());
    EXPECT_NE(w.log.find(c.drawn), std::string::npos) << c.recorded << ": " << w.log;
  }
}

// A font's own width scales with the drawing like its height, and is bounded alike: a
// damaged drawing's 32767 would make every glyph a huge image.
TEST(Drawing, TextWidthScalesAndIsClampedLikeTheHeight) {
  struct Case {
    int recorded; // the font width in a 32 x 16 drawing
    const char* drawn;
  } cases[] = {
      {10, "w320 "},     // scaled into 1024 x 1024 as usual
      {1, "w32 "},       //
      {300, "w4000 "},   // 9600: far wider than any page
      {32767, "w4000 "}, // the largest the font holds
  };
  for (const Case& c : cases) {
    DrawingDraw dw(32, 16);
    dw.DrawText(0, 0, U"W", SansSerif(1).Width(c.recorded), Color(0, 0, 0));
    LogDraw w;
    w.DrawDrawing(Rect(0, 0, 1024, 1024), dw.GetResult());
    EXPECT_NE(w.log.find(c.drawn), std::string::npos) << c.recorded << ": " << w.log;
  }
}

TEST(Drawing, DamagedFormGivesAnEmptyDrawing) {
  String s = Sample().Serialize();
  // Every truncation fails cleanly.
  for (std::size_t n = 0; n < s.size(); n++) {
    bool ok = true;
    Drawing d = Drawing::Deserialize(std::string_view(s).substr(0, n), &ok);
    EXPECT_FALSE(ok) << n;
    EXPECT_TRUE(d.IsEmpty()) << n;
  }
  // Flipped bytes never crash; most are refused.
  for (std::size_t i = 0; i < s.size(); i += 3) {
    String t = s;
    t[i] = char(t[i] ^ 0x5A);
    bool ok = false;
    Drawing d = Drawing::Deserialize(t, &ok);
    LogDraw w;
    w.DrawDrawing(Rect(0, 0, 10, 10), d);
  }
  // A huge length field.
  String t = s;
  t[16] = t[17] = t[18] = char(0xFF);
  t[19] = char(0x7F);
  bool ok = true;
  EXPECT_TRUE(Drawing::Deserialize(t, &ok).IsEmpty());
  EXPECT_FALSE(ok);
  EXPECT_TRUE(Drawing::Deserialize("QDRW\x02\0\0\0", &ok).IsEmpty());
}

TEST(NilDraw, DrawsNothing) {
  NilDraw n;
  EXPECT_FALSE(n.IsPainting(Rect(0, 0, 10, 10)));
  n.DrawRect(0, 0, 10, 10, Color(0, 0, 0));
  n.DrawDrawing(Rect(0, 0, 10, 10), Sample());
  n.End();
}

} // namespace
} // namespace quibo

namespace quibo {
namespace {

TEST(Drawing, StreamFormAndValue) {
  Drawing d = Sample();
  StringStream out;
  out.SetStoring();
  out.Put32(1);
  StoreDrawing(out, d);
  out.Put32(7);
  StringStream in(out.GetResult());
  EXPECT_EQ(in.Get32(), 1);
  EXPECT_EQ(LoadDrawing(in), d);
  EXPECT_EQ(in.Get32(), 7);
  EXPECT_FALSE(in.IsError());

  String bytes = out.GetResult();
  StringStream cut(bytes.substr(0, bytes.size() - 9));
  cut.Get32();
  EXPECT_TRUE(LoadDrawing(cut).IsEmpty());
  EXPECT_TRUE(cut.IsError());

  Value v = d;
  EXPECT_TRUE(v.Is<Drawing>());
  EXPECT_EQ(v.To<Drawing>(), d);
  EXPECT_TRUE(IsNull(Value(Drawing())));
}

} // namespace
} // namespace quibo
