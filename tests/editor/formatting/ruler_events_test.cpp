// The ruler under the mouse: its markers mirror the format record, a drag is one undo
// step, a click adds a stop of the selector's kind and the tab menu acts on the stop under
// the pointer.
#include "editor/core/ruler_markers.h"
#include "editor/rich_edit_icons.h"
#include "platform/gui/widgets/bar.h"
#include "platform/gui/input.h"
#include "platform/gui/dialog_hooks.h"
#include "tests/editor/formatting/format_test_util.h"

namespace quibo {
namespace {

using test::MakeEditor;
using test::RunCommandCases;

unsigned g_time = 100000;

// A point over the ruler at a position in dots, on its lower or upper edge; a Null
// position is far below the strip.
Point At(const RichEdit& e, int dots, bool top = false) {
  const int h = e.Ruler().GetSize().cy;
  if (IsNull(dots))
    return Point(e.Ruler().GetPixelX(0), h + 100);
  return Point(e.Ruler().GetPixelX(dots), top ? 2 : h - 2);
}

void Press(RichEdit& e, int button, Point p) {
  g_time += 2000; // never a double click
  InputMousePress(e.Ruler(), button, p, 0, g_time);
}

auto MouseDrag(int from, std::vector<int> moves, bool top = false) {
  return [=](RichEdit& e) {
    Press(e, 1, At(e, from, top));
    Point p;
    for (int dots : moves) {
      p = At(e, dots, top);
      p.y = IsNull(dots) ? p.y : At(e, from, top).y;
      InputMouseMove(e.Ruler(), p, 0);
    }
    InputMouseRelease(e.Ruler(), 1, p, 0);
  };
}

auto Click(int dots) {
  return [=](RichEdit& e) {
    const Point p(e.Ruler().GetPixelX(dots), e.Ruler().GetSize().cy / 2);
    Press(e, 1, p);
    InputMouseRelease(e.Ruler(), 1, p, 0);
  };
}

auto RightClick(int dots, const char* item, bool on_edge = false) {
  return [=](RichEdit& e) {
    SetMenuHook([&](MenuBar& menu) {
      if (*item) {
        EXPECT_TRUE(menu.Activate(item)) << item;
      }
    });
    const Point p = on_edge ? At(e, dots) : Point(e.Ruler().GetPixelX(dots), e.Ruler().GetSize().cy / 2);
    Press(e, 3, p);
    InputMouseRelease(e.Ruler(), 3, p, 0);
    SetMenuHook(nullptr);
  };
}

TEST(RulerEvents, MouseEditsAreOneUndoStepEach) {
  const test::MemoryClipboard clip;
  const int null = Null;
  RunCommandCases({
      // The margin drags the first line along; the indent keeps its value.
      {"[i64; a»b]", MouseDrag(0, {320, 640}), "[s0;l640;i64; ab]"},
      {"[l320; a»b]", MouseDrag(320, {640}, true), "[s0;l320;i320; ab]"},
      {"[~320~640 a»b]", MouseDrag(640, {960}), "[s0;~~~320~960; ab]"},
      // Off the strip and released: the stop is gone; off and back: kept.
      {"[~320~640 a»b]", MouseDrag(320, {null}), "[s0;~~~640; ab]"},
      {"[~320~640 a»b]", MouseDrag(320, {null, 448}), "[s0;~~~448~640; ab]"},
      {"[ a»b]", Click(640), "[s0;~~~640; ab]"},
      {"[ «ab&c»d]", Click(320), "[s0;~~~320; ab&][s0;~~~320; cd]"},
      {"[ a»b]", RightClick(640, "Right"), "[s0;~~~>640; ab]"},
      {"[~320~640 a»b]", RightClick(320, "Remove", true), "[s0;~~~640; ab]"},
      {"[~320~640 a»b]", RightClick(640, "Center", true), "[s0;~~~320~=640; ab]"},
      // Dismissed: nothing changes.
      {"[~320 a»b]", RightClick(320, "", true), "[s0;~~~320; ab]"},
  });
}

TEST(RulerEvents, MarkersMirrorTheRecord) {
  auto e = MakeEditor("[l320;i160;r640;~960~>1280 a»b]");
  const int w = e->GetRulerTextWidth();
  const RichRuler& r = e->Ruler();
  ASSERT_EQ(r.GetMarkerCount(), 5);
  struct {
    int pos;
    const Image& image;
    bool top, deletable;
  } want[] = {{320, RichEditImg::Margin(), false, false},
              {w - 640, RichEditImg::Margin(), false, false},
              {480, RichEditImg::Indent(), true, false},
              {960, RichEditImg::LeftTab(), false, true},
              {1280, RichEditImg::RightTab(), false, true}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.GetMarker(i).pos, want[i].pos);
    EXPECT_TRUE(r.GetMarker(i).image == want[i].image);
    EXPECT_EQ(r.GetMarker(i).top, want[i].top);
    EXPECT_EQ(r.GetMarker(i).deletable, want[i].deletable);
  }
  EXPECT_EQ(r.GetTabPos(), 1280);

  // A press shows the tracking image until the release re-reads the record.
  Press(*e, 1, At(*e, 960));
  EXPECT_TRUE(r.GetMarker(3).image == RichEditImg::LeftTabTrack());
  InputMouseRelease(e->Ruler(), 1, At(*e, 960), 0);
  EXPECT_TRUE(r.GetMarker(3).image == RichEditImg::LeftTab());

  // Paragraphs with different stops: no tab markers and no default ticks. (The range's
  // last paragraph does not count towards the record.)
  auto mixed = MakeEditor("[~320 \u00aba&][~640 b&][ c\u00bb]");
  EXPECT_EQ(mixed->Ruler().GetMarkerCount(), kFirstTabMarker);
  EXPECT_EQ(mixed->Ruler().GetTabPos(), kMixedTabDisplay.tabpos);
  // A click gives every paragraph the record's stops and the new one.
  Click(960)(*mixed);
  EXPECT_EQ(test::Body(*mixed), "[s0;~~~960; a&][s0;~~~960; b&][s0;~~~960; c]");
}

} // namespace
} // namespace quibo
