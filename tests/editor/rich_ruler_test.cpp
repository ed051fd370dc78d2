// The ruler: its arithmetic headless, and an off-screen ruler driven through the input
// layer, painted into an image, with its repaints counted.
#include "editor/rich_ruler.h"

#include "editor/rich_edit.h"
#include "editor/rich_edit_icons.h"
#include "editor/ruler_scale.h"
#include "platform/draw/image_draw.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/input.h"
#include "platform/core/keys.h"
#include "platform/gui/dialog_hooks.h"
#include "tests/editor/editor_harness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quibo {
namespace {

TEST(RulerScale, SnapAndConversions) {
  struct {
    int v, snap, want;
  } snaps[] = {{1000, 32, 992}, {1010, 32, 1024}, {-1000, 32, -960},          {0, 32, 0},
               {7, 0, 7},       {7, -3, 7},       {INT_MAX, 32, INT_MAX - 31}};
  for (auto& c : snaps)
    EXPECT_EQ(RulerSnap(c.v, c.snap), c.want) << c.v << " snap " << c.snap;
  EXPECT_EQ(RulerToPixels(600, Zoom(1, 6)), 100);
  EXPECT_EQ(RulerToPixels(600, Zoom(1, 0)), 0);
  EXPECT_EQ(RulerToDots(100, Zoom(0, 6)), 0);
  EXPECT_EQ(RulerToDots(100, Zoom(1, 6)), 600);
  EXPECT_EQ(RulerToPixels(int64(1) << 40, Zoom(1000, 1)), INT_MAX);
}

TEST(RulerScale, LoopsEndOnDamagedScales) {
  const Zoom z(1, 6);
  EXPECT_TRUE(RulerTicks(0, 1, z, 600).empty());
  EXPECT_TRUE(RulerTicks(-5, 1, z, 600).empty());
  EXPECT_TRUE(RulerTicks(std::nan(""), 1, z, 600).empty());
  EXPECT_TRUE(RulerNumbers(0, 1, 1, z, 600, 4, [](const String&) { return 5; }).empty());
  EXPECT_TRUE(RulerDefaultTabs(0, 0, z, 600).empty());
  EXPECT_TRUE(RulerDefaultTabs(0, -5, z, 600).empty());
  EXPECT_TRUE(RulerDefaultTabs(0x3FFFFFFF, 1, z, 600).empty());
  // A grid far below a pixel still ends.
  EXPECT_LE(RulerTicks(1e-9, 1, z, 600).size(), size_t(1) << 20);
  // marks below 1 is taken as 1: every tick long.
  for (const RulerTick& t : RulerTicks(60, 0, z, 100))
    EXPECT_TRUE(t.big);
  EXPECT_EQ(RulerDefaultTabs(100, 300, z, 200), (std::vector<int>{50, 100, 150}));
}

TEST(RulerScale, NumbersNeverOverlapNorPassTheBand) {
  // Ticks every 10 px; texts 12 px wide need 12 + 4: every second number is left out.
  auto width12 = [](const String&) { return 12; };
  std::vector<RulerNumber> n = RulerNumbers(60, 1, 1, Zoom(1, 6), 95, 4, width12);
  std::vector<String> texts;
  for (auto& r : n)
    texts.push_back(r.text);
  EXPECT_EQ(texts, (std::vector<String>{"1", "3", "5", "7"})); // 9 would reach past 95
}

// The opaque pixels of an icon painted with its hot spot at a point that show otherwise.
int DifferingPixels(const Image& painted, const Image& icon, Point at) {
  const Point hs = icon.GetHotSpot();
  int differ = 0;
  for (int y = 0; y < icon.GetSize().cy; ++y)
    for (int x = 0; x < icon.GetSize().cx; ++x) {
      RGBA src = icon[y][x];
      if (src.a == 255 &&
          !(test::PixelAt(painted, at.x - hs.x + x, at.y - hs.y + y) == Color(src.r, src.g, src.b)))
        ++differ;
    }
  return differ;
}

struct RulerFixture : ::testing::Test {
  RichRuler ruler;
  int events[6] = {};
  static constexpr int kWidth = 800;
  void SetUp() override {
    ruler.SetOffscreenSize(Size(kWidth, ruler.GetHeight()));
    ruler.SetLayout(100, 6000, Zoom(1, 10), 100, 10, 1, 5, 32);
    ruler.OnLeftDown = [this] { ++events[0]; };
    ruler.OnLeftDouble = [this] { ++events[1]; };
    ruler.OnRightDown = [this] { ++events[2]; };
    ruler.OnBeginTrack = [this] { ++events[3]; };
    ruler.OnTrack = [this] { ++events[4]; };
    ruler.OnEndTrack = [this] { ++events[5]; };
  }
  int h() const { return ruler.GetSize().cy; }
  RichRuler::Marker MarkerAt(int pos, bool top, bool deletable, int minpos = 0, int maxpos = 6000) {
    RichRuler::Marker m;
    m.pos = pos;
    m.minpos = minpos;
    m.maxpos = maxpos;
    m.image = RichEditImg::LeftTab();
    m.top = top;
    m.deletable = deletable;
    return m;
  }
  unsigned time = 100000;
  void Press(int button, Point p, dword keys = 0) {
    time += 2000; // never a double click unless asked
    InputMousePress(ruler, button, p, keys, time);
    InputMouseRelease(ruler, button, p, keys);
  }
};

TEST_F(RulerFixture, RepaintsOnlyOnChange) {
  RefreshRecorder w;
  ruler.SetLayout(100, 6000, Zoom(1, 10), 100, 10, 1, 5, 32);
  ruler.SetTabs(0, 0);
  EXPECT_TRUE(w.Of(ruler).empty());
  ruler.SetLayout(101, 6000, Zoom(1, 10), 100, 10, 1, 5, 32);
  ruler.SetLayout(101, 6000, Zoom(1, 10), 100, 10, 1, 5, 32);
  EXPECT_EQ(w.Of(ruler).size(), 1u);
  w.Clear();
  ruler.SetMarker(0, MarkerAt(1000, true, false));
  ruler.SetMarker(0, MarkerAt(1000, true, false));
  EXPECT_EQ(w.Of(ruler).size(), 1u);
  w.Clear();
  ruler.SetTabs(500, 300);
  ruler.SetTabs(500, 300);
  EXPECT_EQ(w.Of(ruler).size(), 1u);
}

TEST_F(RulerFixture, SelectorCycles) {
  Point sel(Zx(8), h() / 2);
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    Press(1, sel);
    seen.push_back(ruler.GetNewTabAlign());
  }
  for (int i = 0; i < 3; ++i) {
    Press(3, sel);
    seen.push_back(ruler.GetNewTabAlign());
  }
  // A double click: the first click's press, then the second as a double click.
  InputMousePress(ruler, 1, sel, 0, time += 2000);
  InputMouseRelease(ruler, 1, sel, 0);
  InputMousePress(ruler, 1, sel, 0, time + 10);
  InputMouseRelease(ruler, 1, sel, 0);
  seen.push_back(ruler.GetNewTabAlign());
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 1, 3, 2, 1, 3}));
  EXPECT_EQ(events[0] + events[1] + events[2], 0);
}

TEST_F(RulerFixture, PressesOnEmptySpace) {
  // Dot d is at view x 100 + d / 10.
  // Left of the scale but off the selector: a negative position, which adds no tab.
  const int offscale = Zx(16) + 2;
  struct {
    int x, want;
  } cases[] = {{200, 992}, {201, 1024}, {offscale, RulerSnap((offscale - 100) * 10, 32)}};
  for (auto& c : cases) {
    Press(1, Point(c.x, h() / 2 + 1));
    EXPECT_EQ(ruler.GetClickPos(), c.want) << c.x;
  }
  EXPECT_LT(ruler.GetClickPos(), 0);
  Press(1, Point(0, h() / 2 + 1)); // the selector: no position
  EXPECT_EQ(ruler.GetClickPos(), cases[2].want);
  EXPECT_EQ(events[0], 3);
  Press(3, Point(300, h() / 2 + 1));
  EXPECT_EQ(ruler.GetClickPos(), 2016);
  EXPECT_EQ(events[2], 1);
  EXPECT_EQ(events[5], 4); // every left release ends a track
}

TEST_F(RulerFixture, DraggingMarkers) {
  ruler.SetMarker(0, MarkerAt(1000, false, false, 500, 3000)); // bottom, keeps following
  ruler.SetMarker(1, MarkerAt(2000, true, true));              // top, deletable
  const int bottom = h() - 2, top = 2;
  auto drag = [&](int i, Point from, std::vector<Point> path, dword keys = 0) {
    std::vector<int> pos;
    InputMousePress(ruler, 1, from, keys, time += 2000);
    EXPECT_EQ(ruler.GetTrack(), i);
    for (Point p : path) {
      InputMouseMove(ruler, p, keys);
      pos.push_back(ruler.GetMarker(i).pos);
    }
    InputMouseRelease(ruler, 1, path.back(), keys);
    EXPECT_EQ(ruler.GetTrack(), -1);
    return pos;
  };
  EXPECT_EQ(ruler.FindMarker(Point(200, top)), -1); // a top point misses the bottom marker
  // Snapped without Alt, exact with Alt, clamped to [500, 3000].
  EXPECT_EQ(drag(0, Point(200, bottom), {Point(211, bottom), Point(500, bottom), Point(110, bottom)}),
            (std::vector<int>{1120, 3000, 500}));
  ruler.SetMarker(0, MarkerAt(1000, false, false, 500, 3000));
  EXPECT_EQ(drag(0, Point(200, bottom), {Point(211, bottom)}, K_ALT), (std::vector<int>{1110}));
  // Off the strip: the deletable marker goes and comes back; the other keeps following.
  const int far = h() + Zy(10) + 1;
  std::vector<int> del =
      drag(1, Point(300, top), {Point(310, -Zy(10) - 1), Point(320, far), Point(330, top)});
  EXPECT_TRUE(IsNull(del[0]));
  EXPECT_TRUE(IsNull(del[1]));
  EXPECT_EQ(del[2], 2304);
  ruler.SetMarker(0, MarkerAt(1000, false, false, 500, 3000));
  EXPECT_EQ(drag(0, Point(200, bottom), {Point(220, far)}), (std::vector<int>{1216}));
  // A range turned upside down gives its minimum.
  ruler.SetMarker(0, MarkerAt(1000, false, false, 900, 100));
  EXPECT_EQ(drag(0, Point(200, bottom), {Point(260, bottom)}), (std::vector<int>{900}));
  EXPECT_EQ(events[3], 5);
  EXPECT_EQ(events[4], 9);
}

TEST_F(RulerFixture, PaintsMarkersAtTheirHotSpots) {
  // A tab on the lower edge hangs above its hot spot, the indent on the upper edge below it.
  ruler.SetMarker(0, MarkerAt(1000, false, false));
  RichRuler::Marker indent = MarkerAt(3000, true, false);
  indent.image = RichEditImg::Indent();
  ruler.SetMarker(1, indent);
  ruler.SetMarker(2, MarkerAt(Null, true, false));
  ImageDraw w(ruler.GetSize());
  ruler.Paint(w);
  Image img = w.GetImage();
  EXPECT_EQ(DifferingPixels(img, RichEditImg::LeftTab(), Point(200, h() - Zy(4))), 0);
  EXPECT_EQ(DifferingPixels(img, RichEditImg::Indent(), Point(400, Zy(1))), 0);
  EXPECT_FALSE(ruler.GetPaintedNumbers().empty());
}

// At 100 % the scale starts close to the ruler's left end: the tab-kind selector leaves the
// margin and indent markers there whole, and a press on them takes the marker.
TEST(RichEditRuler, TabKindSelectorLeavesTheMarkersAtFullZoom) {
  RichEdit e;
  e.SetOffscreenSize(Size(900, 400));
  e.ShowRulerMarkers();
  RichRuler& r = e.Ruler();
  ASSERT_EQ(r.GetLayout().origin, Zx(16));
  ASSERT_GE(r.GetMarkerCount(), 3);
  const int h = r.GetSize().cy;
  ImageDraw w(r.GetSize());
  r.Paint(w);
  Image img = w.GetImage();
  const Point left_margin(r.GetPixelX(r.GetMarker(0).pos), h - Zy(4));
  const Point indent(r.GetPixelX(r.GetMarker(2).pos), Zy(1));
  EXPECT_EQ(DifferingPixels(img, r.GetMarker(0).image, left_margin), 0);
  EXPECT_EQ(DifferingPixels(img, r.GetMarker(2).image, indent), 0);
  const Rect sel = r.GetSelectorRect();
  EXPECT_GE(sel.left, 0);
  EXPECT_EQ(DifferingPixels(img, RichEditImg::LeftTab(), sel.TopLeft() + RichEditImg::LeftTab().GetHotSpot()),
            0);
  // Presses on the left end of each marker take the marker, by either button (a ruler of
  // the same layout, without the editor's menu).
  RichRuler same;
  same.SetOffscreenSize(r.GetSize());
  const RichRuler::Layout& l = r.GetLayout();
  same.SetLayout(l.origin, l.pagewidth, l.scale, l.grid, l.numbers, l.numbermul, l.marks, l.snap);
  for (int i = 0; i < r.GetMarkerCount(); ++i)
    same.SetMarker(i, r.GetMarker(i));
  unsigned time = 100000;
  struct {
    int marker;
    Point p;
  } ends[] = {{0, left_margin - Point(r.GetMarker(0).image.GetHotSpot().x, 0)},
              {2, indent + Point(-r.GetMarker(2).image.GetHotSpot().x, 2)}};
  for (auto& end : ends)
    for (int button : {1, 3}) {
      InputMousePress(same, button, end.p, 0, time += 2000);
      EXPECT_EQ(same.GetTrack(), end.marker) << button;
      InputMouseRelease(same, button, end.p, 0);
      EXPECT_EQ(same.GetNewTabAlign(), RichRuler::LEFT_TAB) << button;
    }
  const Point on_sel = sel.CenterPoint();
  InputMousePress(same, 1, on_sel, 0, time += 2000);
  InputMouseRelease(same, 1, on_sel, 0);
  EXPECT_EQ(same.GetNewTabAlign(), RichRuler::RIGHT_TAB);
}

TEST(RichEditRuler, UnitsButtonAndEvents) {
  RichEdit e;
  e.SetOffscreenSize(Size(600, 400));
  ASSERT_EQ(e.AdjustUnitsButton().GetParent(), &e.Ruler());
  const Rect r = e.AdjustUnitsButton().GetRect();
  EXPECT_EQ(r.right, e.Ruler().GetSize().cx - Zx(4));
  EXPECT_EQ(r.Width(), Zx(16));
  EXPECT_EQ(r.top, Zy(2));
  EXPECT_TRUE(e.Ruler().OnEndTrack && e.Ruler().OnLeftDown && e.Ruler().OnRightDown &&
              e.Ruler().OnBeginTrack && e.Ruler().OnTrack);
  EXPECT_FALSE(e.Ruler().OnLeftDouble);
}

} // namespace
} // namespace quibo
