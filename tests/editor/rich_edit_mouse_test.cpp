// The mouse through the platform's input path: clicks, drags, double and triple clicks, the
// wheel, the pointer's shape, table borders dragged and objects resized by their handles.
#include "editor/rich_edit.h"
#include "formats/qtf_writer.h"
#include "platform/codecs/image_codecs.h"
#include "platform/core/keys.h"
#include "platform/gui/paste_clip.h"
#include "platform/gui/rect_tracker.h"
#include "platform/gui/dialog_hooks.h"
#include "tests/editor/editor_harness.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace quibo {
namespace {

using test::EditorInput;
using test::MakeEditor;
using test::MemoryClipboard;
using test::SelectionKind;
using test::TestClock;

using test::Qtf;

// The view point of a text position: the left edge of its caret, half way down.
Point At(const RichEdit& e, int pos) {
  Rect c = e.CaretToView(e.Get().GetCaret(pos, e.GetPageRect()));
  return Point(c.left, (c.top + c.bottom) / 2);
}

struct MouseCase {
  const char* name;
  const char* fixture;
  std::function<void(RichEdit&, EditorInput&)> events;
  int cursor, anchor;
  SelectionKind kind;
  int undo;
  bool modified;
};

TEST(RichEditMouse, EventsPlaceCursorAndSelection) {
  MemoryClipboard memory;
  const std::vector<MouseCase> cases = {
      {"click", "[ hello world]", [](RichEdit& e, EditorInput& in) { in.Click(At(e, 3)); }, 3, 3,
       SelectionKind::None, 0, false},
      {"shift click", "[ hel»lo world]", [](RichEdit& e, EditorInput& in) { in.Click(At(e, 8), K_SHIFT); }, 8,
       3, SelectionKind::Text, 0, false},
      {"wobble inside the pressed character", "[ hello world]",
       [](RichEdit& e, EditorInput& in) {
         in.Press(At(e, 3));
         // A one-pixel move with the button held stays inside the pressed character, and the
         // expected result is no selection at all.
         in.MoveTo(At(e, 3) + Point(1, 0), K_MOUSELEFT);
         in.Release(At(e, 3) + Point(1, 0));
       },
       3, 3, SelectionKind::None, 0, false},
      {"drag", "[ hello world]",
       [](RichEdit& e, EditorInput& in) {
         in.Press(At(e, 3));
         in.MoveTo(At(e, 8), K_MOUSELEFT);
         in.Release(At(e, 8));
       },
       8, 3, SelectionKind::Text, 0, false},
      {"drag below the end", "[ hello]&[ world]",
       [](RichEdit& e, EditorInput& in) {
         in.Press(At(e, 2));
         // The pointer goes two pixels above the view's bottom, below all text. The selection runs
         // from 2 to 11: five letters, one paragraph break and five more letters, which is the end
         // of the second paragraph.
         in.MoveTo(Point(At(e, 2).x, test::kTestViewSize.cy - 2), K_MOUSELEFT);
         in.Release(Point(At(e, 2).x, test::kTestViewSize.cy - 2));
       },
       11, 2, SelectionKind::Text, 0, false},
      {"click in the selection collapses it", "[ he«llo wo»rld]",
       [](RichEdit& e, EditorInput& in) { in.Click(At(e, 5)); }, 5, 5, SelectionKind::None, 0, false},
      {"drag from the selection keeps it", "[ he«llo wo»rld]",
       [](RichEdit& e, EditorInput& in) {
         in.Press(At(e, 5));
         // Here the press lands inside the selection 2..8, so moving 30 pixels starts a drag
         // instead of a new selection. With the read-only target, the drag leaves the selection as
         // it was.
         in.MoveTo(At(e, 5) + Point(30, 0), K_MOUSELEFT);
         in.Release(At(e, 5) + Point(30, 0));
       },
       8, 2, SelectionKind::Text, 0, false},
      {"double click: the word and its blanks", "[ foo`_bar 12  x]",
       [](RichEdit& e, EditorInput& in) { in.DoubleClick(At(e, 5)); }, 8, 0, SelectionKind::Text, 0, false},
      {"triple click on the last paragraph", "[ one]&[ two three]",
       [](RichEdit& e, EditorInput& in) { in.TripleClick(At(e, 6)); }, 13, 4, SelectionKind::Text, 0, false},
  };
  for (const MouseCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto e = MakeEditor(c.fixture);
    RichEdit refuse;
    refuse.SetReadOnly();
    // The drop target is a read-only editor, so a drag started inside a selection cannot drop
    // anywhere; that is why the drag case below can expect no undo step and no modification.
    SetDragAndDropTarget(&refuse, Point(5, 5)); // a drag goes nowhere
    TestClock clock;
    EditorInput in(*e, clock);
    // The clock is first advanced by kApartMs, so the case's first click is taken apart in time
    // from anything earlier.
    in.Wait(test::kApartMs);
    // Modification is cleared after building the editor, so the modified check sees only what the
    // events did.
    e->ClearModify();
    c.events(*e, in);
    // The drop target is reset before the checks, so no later case or test inherits it.
    SetDragAndDropTarget(nullptr, Point());
    EXPECT_EQ(e->GetCursor(), c.cursor);
    EXPECT_EQ(e->GetAnchor(), c.anchor);
    EXPECT_EQ(test::GetSelectionKind(*e), c.kind);
    EXPECT_EQ(e->GetUndoCount(), c.undo);
    EXPECT_EQ(e->IsModified(), c.modified);
  }
}

TEST(RichEditMouse, RepeatWheelCursorAndCancel) {
  MemoryClipboard memory;
  String many;
  // Sixty paragraphs make the document taller than the view, so the wheel rows below have room to
  // scroll.
  for (int i = 0; i < 60; i++)
    many += "[ line]&";
  many += "[ end]";
  auto e = MakeEditor(many);
  TestClock clock;
  EditorInput in(*e, clock);
  // Each paragraph is "line" plus a break, five positions in all, so position 10 starts the third
  // one.
  in.Press(At(*e, 10)); // line 2
  // A repeat with the pointer five pixels above the view moves the cursor up one line, from 10 to
  // 5. The next repeat, below the view, moves it back to 10.
  e->LeftRepeat(Point(5, -5), K_MOUSELEFT);
  EXPECT_EQ(e->GetCursor(), 5);
  e->LeftRepeat(Point(5, test::kTestViewSize.cy + 5), K_MOUSELEFT);
  EXPECT_EQ(e->GetCursor(), 10);
  in.Release(At(*e, 10));

  struct WheelRow {
    int zoom, zdelta;
    dword flags;
    int zoom_after;
    bool scrolls;
  };
  // These rows show two things. Ctrl with Shift, or Ctrl with the left button, scrolls and keeps
  // the zoom. Ctrl alone changes the zoom instead of scrolling: a delta of -120 turns 100 into 90,
  // while 10 stays 10 and a delta of +120 at 100 leaves it unchanged.
  for (const WheelRow& r : std::vector<WheelRow>{{100, -120, K_CTRL | K_SHIFT, 100, true},
                                                 {100, -120, K_CTRL | K_MOUSELEFT, 100, true},
                                                 {100, 120, K_CTRL, 100, false},
                                                 {100, -120, K_CTRL, 90, false},
                                                 {10, -120, K_CTRL, 10, false}}) {
    SCOPED_TRACE(r.flags);
    // Zoom and scroll are reset on each row, so the rows do not depend on one another.
    e->View().SetZoomPercent(r.zoom);
    e->View().ScrollTo(0);
    e->MouseWheel(Point(5, 5), r.zdelta, r.flags);
    EXPECT_EQ(e->View().GetZoomPercent(), r.zoom_after);
    EXPECT_EQ(e->GetScrollPos() > 0, r.scrolls);
  }

  auto sel = MakeEditor("[ ab«cdef»gh]");
  // The selection is 2..6, so position 3 is inside it and shows the arrow, and position 7 is
  // outside and shows the I-beam.
  EXPECT_EQ(sel->CursorImage(At(*sel, 3), 0), Cursor::Arrow());
  EXPECT_EQ(sel->CursorImage(At(*sel, 7), 0), Cursor::IBeam());
  // A press in the selection, cancelled: the release no longer collapses the selection.
  sel->LeftDown(At(*sel, 4), 0);
  // A drop marker is shown before CancelMode, so the test can check that cancelling also removes
  // it.
  sel->View().ShowDropMarker(Rect(1, 1, 2, 2));
  sel->CancelMode();
  sel->LeftUp(At(*sel, 4), 0);
  EXPECT_TRUE(sel->IsSelection());
  EXPECT_TRUE(IsNull(sel->View().GetDropMarker()));
}

// The view point of the border of column `col` (-1 left edge, -2 right edge) of table 1,
// found by walking along the row of position `pos`.
Point BorderPoint(RichEdit& e, int pos, int col) {
  Point p = At(e, pos);
  // The first pass prefers the x where the border lies exactly (delta 0). The second pass accepts
  // any x that still reports this column, in case no pixel hits the border exactly.
  for (int x = 0; x < test::kTestViewSize.cx; x++) {
    ColumnBorderPos b = e.GetBorderAt(Point(x, p.y));
    if (b.table == 1 && b.column == col && b.delta == 0)
      return Point(x, p.y);
  }
  for (int x = 0; x < test::kTestViewSize.cx; x++) {
    ColumnBorderPos b = e.GetBorderAt(Point(x, p.y));
    if (b.table == 1 && b.column == col)
      return Point(x, p.y);
  }
  ADD_FAILURE() << "no border " << col;
  return p;
}

TEST(RichEditMouse, TableBordersDrag) {
  MemoryClipboard memory;
  const char* table = "[ x]&{{3000:3000:4000 [ a]:: [ b]:: [ c]}}&[ y]";
  {
    // A click on a border changes nothing and records nothing.
    auto e = MakeEditor(table);
    e->ClearModify();
    TestClock clock;
    EditorInput in(*e, clock);
    Point b = BorderPoint(*e, 2, 0);
    EXPECT_EQ(e->CursorImage(b, 0), Cursor::SizeHorz());
    in.Click(b);
    EXPECT_EQ(e->GetUndoCount(), 0);
    EXPECT_FALSE(e->IsModified());
    // The text "x" and its break take positions 0 and 1, so 2 is the start of cell "a".
    EXPECT_EQ(e->GetCursor(), 2); // the first row's cell
  }
  {
    // A border drag cancelled (the pointer grab lost) moves nothing after.
    auto e = MakeEditor(table);
    const std::string start = Qtf(*e);
    TestClock clock;
    EditorInput in(*e, clock);
    Point b = BorderPoint(*e, 2, 0);
    in.Press(b);
    // CancelMode comes between the press and the move, so the move must not resize any column.
    e->CancelMode();
    in.MoveTo(b + Point(100, 0), K_MOUSELEFT);
    EXPECT_EQ(Qtf(*e), start);
  }
  {
    auto e = MakeEditor(table);
    const std::string start = Qtf(*e);
    TestClock clock;
    EditorInput in(*e, clock);
    Point b = BorderPoint(*e, 2, 0);
    const ColumnBorderPos hot = e->GetBorderAt(b);
    // A positive table width in pixels is needed for the pixel positions computed from hot below.
    ASSERT_GT(hot.cx, 0);
    in.Press(b);
    std::vector<int> seen;
    for (int dx = -200; dx <= 200; dx += 7) {
      in.MoveTo(b + Point(dx, 0), K_MOUSELEFT);
      const auto& col = e->Get().GetTableFormat(1).column;
      // Column widths are shares of 10000, here 3000:3000:4000. A border drag only moves width
      // between columns, so the sum must stay 10000 at every step.
      EXPECT_EQ(std::accumulate(col.begin(), col.end(), 0), 10000);
      // This is the first border's pixel position. For example, with cx 400 and col[0] 3000, it
      // lies 120 pixels right of hot.left.
      const int x = hot.left + hot.cx * col[0] / 10000;
      // Neither of the two columns beside the dragged border may shrink below 12 pixels, with one
      // pixel allowed for rounding.
      EXPECT_GE(x - hot.left, 12 - 1);
      EXPECT_GE(hot.left + hot.cx * (col[0] + col[1]) / 10000 - x, 12 - 1);
      seen.push_back(col[0]);
    }
    in.Release(b);
    // The pointer swept from 200 pixels left to 200 pixels right in steps of 7, so the first
    // column must end wider than it was after the first move.
    EXPECT_GT(seen.back(), seen.front());
    // The whole drag, with all its moves, is recorded as a single undo step.
    EXPECT_EQ(e->GetUndoCount(), 1);
    e->Undo();
    EXPECT_EQ(Qtf(*e), start);
  }
  {
    // The edges keep margins at 0 or more and the table at least 120 dots wide.
    auto e = MakeEditor(table);
    TestClock clock;
    EditorInput in(*e, clock);
    Point l = BorderPoint(*e, 2, ColumnBorderPos::kLeftEdge);
    in.Press(l);
    in.MoveTo(Point(test::kTestViewSize.cx - 1, l.y), K_MOUSELEFT);
    in.MoveTo(Point(0, l.y), K_MOUSELEFT);
    in.MoveTo(Point(test::kTestViewSize.cx - 1, l.y), K_MOUSELEFT);
    in.Release(Point(test::kTestViewSize.cx - 1, l.y));
    RichTable::Format f = e->Get().GetTableFormat(1);
    // Dragging the left edge to the far right leaves no right margin. The left margin then takes
    // everything but the minimum table width of 120 dots.
    EXPECT_EQ(f.rm, 0);
    EXPECT_GT(f.lm, 0);
    EXPECT_EQ(f.lm, e->View().GetDefaultPageSize().cx - 120);
  }
}

// A one-paragraph editor holding a picture of 100 x 50 pixels, selected.
std::unique_ptr<RichEdit> PictureEditor() {
  auto e = MakeEditor("[ »]");
  ImageBuffer b(Size(100, 50));
  b.Fill(RGBA{200, 0, 0, 255});
  RichText doc;
  String format;
  // The red 100 x 50 image goes in as PNG data under the "image" format, the same way a pasted
  // picture would.
  PasteClip clip = PasteClip::FromData({{"image", PNGEncoder().SaveString(Image(std::move(b)))}});
  EXPECT_TRUE(e->AcceptClip(clip, doc, format));
  e->PasteInsert(std::move(doc), format);
  // The history is cleared after the insert, so the tests' Undo returns to the document with the
  // picture rather than an empty one.
  e->ClearHistory();
  e->ClearModify();
  return e;
}

// Selects the picture with a click on its middle.
void SelectPicture(RichEdit& e, EditorInput& in) {
  // The object's rectangle is shifted by the text rectangle's left edge and the scroll position to
  // get view coordinates. The click goes two pixels in from the left, away from the handles on the
  // right and bottom.
  Rect r = e.GetObjectRect(0).Offseted(e.GetTextRect().left, -e.GetScrollPos());
  in.Click(Point(r.left + 2, (r.top + r.bottom) / 2));
  ASSERT_EQ(e.Core().GetSelection().objectpos, 0);
}

TEST(RichEditMouse, ObjectResizedThroughTheTracker) {
  MemoryClipboard memory;
  struct Row {
    const char* name;
    int handle;
    std::function<Rect(const RectTrackerCall&)> answer;
    Size expect; // dots; 0 = computed from the ratio
  };
  const std::vector<Row> rows = {
      {"corner", 0,
       [](const RectTrackerCall& c) {
         return Rect(c.start.TopLeft(), Size(c.start.Width() * 2, c.start.Height() * 2));
       },
       Size(0, 0)},
      {"huge", 0,
       [](const RectTrackerCall& c) {
         // A rectangle two billion pixels on each side is expected to come back as an object size
         // of 65535 x 65535 dots.
         return Rect(c.start.left, c.start.top, c.start.left + 2000000000, c.start.top + 2000000000);
       },
       Size(65535, 65535)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto e = PictureEditor();
    TestClock clock;
    EditorInput in(*e, clock);
    SelectPicture(*e, in);
    const Size before = e->GetSelectedObject().GetSize();
    const std::string start = Qtf(*e);
    RectTrackerCall seen;
    // The hook records the tracker's request and returns the row's scripted rectangle in place of
    // an interactive track.
    SetRectTrackerHook([&](const RectTrackerCall& c) {
      seen = c;
      return r.answer(c);
    });
    Rect shown = e->View().GetObjectFrame();
    Point handle = shown.BottomRight();
    // Points up to 8 pixels around the frame's bottom-right corner are searched for one that
    // reports handle 0; the last such point found is kept.
    for (int dy = -8; dy <= 8; dy++)
      for (int dx = -8; dx <= 8; dx++)
        if (e->GetObjectHandle(shown.BottomRight() + Point(dx, dy)) == 0)
          handle = shown.BottomRight() + Point(dx, dy);
    ASSERT_EQ(e->GetObjectHandle(handle), 0);
    // The wait keeps this press from joining the selecting click into a double click.
    in.Wait(test::kApartMs);
    in.Press(handle);
    in.Release(handle);
    SetRectTrackerHook(nullptr);
    // The tracker is asked for a minimum of 16 x 16, a kept aspect ratio, and the right and bottom
    // edges as the moving ones.
    EXPECT_EQ(seen.min, Size(16, 16));
    EXPECT_TRUE(seen.keep_ratio);
    EXPECT_EQ(seen.edges, RectTracker::RIGHT | RectTracker::BOTTOM);
    const Size after = e->Get().GetRichPos(0).object.GetSize();
    if (r.expect.cx) {
      EXPECT_EQ(after, r.expect);
    } else {
      // The scripted rectangle in pixels, back in dots rounded to the nearest dot.
      const double zf = double(e->GetTextRect().Width()) / e->View().GetDefaultPageSize().cx;
      EXPECT_EQ(after.cx, int(seen.start.Width() * 2 / zf + 0.5));
      EXPECT_EQ(after.cy, int(seen.start.Height() * 2 / zf + 0.5));
      // Doubling the original size in dots may differ by up to 2/zf dots, because the start
      // rectangle was already rounded to pixels.
      EXPECT_NEAR(after.cx, before.cx * 2, 2 / zf);
    }
    // The resize is a single undo step, so one Undo restores the original QTF.
    e->Undo();
    EXPECT_EQ(Qtf(*e), start);
  }
}

} // namespace
} // namespace quibo
