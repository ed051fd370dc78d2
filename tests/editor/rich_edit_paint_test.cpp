// Painting, seen in the pixels of the view. A failing check keeps the picture under
// test-output/editor/ for a person to look at.
#include "editor/rich_edit.h"

#include "richtext/model/object_kinds.h"
#include "tests/editor/editor_harness.h"
#include "tests/richtext/layout/recording_draw.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

using test::CountColor;
using test::MakeEditor;
using test::PaintEditor;
using test::PixelAt;

constexpr Color kBlue(0, 0, 255);
constexpr Color kRed(255, 0, 0);

// A view of 528 pixels: the column is 16..512 at 1/8 pixel per dot.
constexpr Size kView(528, 400);

// Keeps the picture when the test that painted it fails.
class KeepOnFailure {
 public:
  KeepOnFailure(const Image& img, const char* name) : img_(img), name_(name) {}
  ~KeepOnFailure() {
    if (::testing::Test::HasFailure())
      ADD_FAILURE() << "picture: " << test::SaveTestImage(img_, name_);
  }

 private:
  const Image& img_;
  const char* name_;
};

// Small pages of 100 pixels (800 dots), so several fit into the view.
std::unique_ptr<RichEdit> SmallPages(const char* qtf, int paragraphs) {
  String doc;
  for (int i = 0; i < paragraphs; ++i)
    doc += String(i ? "&" : "") + qtf;
  auto e = MakeEditor(doc, kView);
  e->View().SetDefaultPageSize(Size(3968, 800));
  e->Layout();
  e->Finish();
  return e;
}

TEST(RichEditPaint, PageFramesWhereThePagesLie) {
  auto e = SmallPages("[+200 line]", 20);
  ASSERT_GE(e->Get().GetHeight(e->GetPageRect()).page, 2);
  Image img = PaintEditor(*e);
  KeepOnFailure keep(img, "page_frames");
  // Page i's frame: x 15, top at i * 103 + 1, 761 wide, 102 high.
  for (int i = 0; i < 3; ++i) {
    int top = i * 103 + 1;
    EXPECT_EQ(PixelAt(img, 15, top + 50), SGray()) << i;
    EXPECT_EQ(PixelAt(img, 200, top), SGray()) << i;
    EXPECT_EQ(PixelAt(img, 200, top + 101), SGray()) << i;
    EXPECT_EQ(PixelAt(img, 200, top - 1), White()) << i; // the gap between pages
  }
  // Scrolled by 50 pixels the frames move up.
  e->View().ScrollTo(50);
  Image scrolled = PaintEditor(*e);
  EXPECT_EQ(PixelAt(scrolled, 200, 103 + 1 - 50), SGray());
}

TEST(RichEditPaint, NoFramesWithoutBorder) {
  auto e = SmallPages("[+200 line]", 20);
  e->View().SetViewBorder(0);
  e->Layout();
  Image img = PaintEditor(*e);
  KeepOnFailure keep(img, "no_frames");
  EXPECT_EQ(CountColor(img, SGray(), Rect(img.GetSize())), 0);
}

TEST(RichEditPaint, LabelsOnlyWithMarksAndAWideBorder) {
  struct Case {
    int border;
    Color showcodes;
    bool labels;
  } cases[] = {{16, kBlue, true}, {15, kBlue, false}, {16, Null, false}, {40, kBlue, true}};
  for (const Case& c : cases) {
    auto e = MakeEditor("[:lbl: labelled paragraph]", kView);
    e->View().SetViewBorder(c.border);
    e->View().SetShowCodes(c.showcodes);
    e->Layout();
    Image img = PaintEditor(*e);
    Rect left_margin(0, 0, e->GetTextRect().left, 40);
    EXPECT_EQ(CountColor(img, kBlue, left_margin, 60) > 0, c.labels) << c.border;
  }
}

TEST(RichEditPaint, EndOfDocumentMark) {
  auto e = MakeEditor("one line", kView);
  int y = e->GetPosY(e->Get().GetHeight(e->GetPageRect()));
  Image img = PaintEditor(*e);
  KeepOnFailure keep(img, "end_mark");
  EXPECT_EQ(CountColor(img, kBlue, RectC(16, y, 20, 3)), 60);
  EXPECT_EQ(PixelAt(img, 16 + 20, y + 1), White());
  EXPECT_EQ(PixelAt(img, 16 + 5, y + 3), White());
  e->View().SetShowCodes(Null);
  Image none = PaintEditor(*e);
  EXPECT_EQ(CountColor(none, kBlue, RectC(16, y, 20, 3)), 0);
}

TEST(RichEditPaint, SelectionBeforeALeadingTableStartsAtTheText) {
  // The anchor before the table: the table's first cell is painted selected too.
  auto e = MakeEditor("{{1 [+300 cell]}}[+300 after\u00bb]", kView);
  e->Move(6);
  Image plain = PaintEditor(*e);
  e->Move(0);
  e->Move(6, true);
  ASSERT_TRUE(e->Core().GetSelection().selbeforetable);
  Image before = PaintEditor(*e);
  KeepOnFailure keep(before, "selection_before_table");
  Rect first_cell = RectC(16, 0, 200, 30);
  EXPECT_GT(CountColor(before, Black(), first_cell), CountColor(plain, Black(), first_cell));
}

TEST(RichEditPaint, ObjectFrameAndHandles) {
  auto e = MakeEditor("ab@@foo:1600*800(YWJj)cd", kView);
  ASSERT_TRUE(e->Core().SelectObject(2));
  e->SyncObjectRect();
  Rect r = e->View().GetObjectFrame();
  ASSERT_FALSE(IsNull(r));
  ASSERT_EQ(e->GetScrollPos(), 0);
  EXPECT_EQ(r.Width(), 200);
  Image img = PaintEditor(*e);
  KeepOnFailure keep(img, "object_handles");
  EXPECT_EQ(PixelAt(img, r.left, r.top + 10), Black());
  EXPECT_EQ(PixelAt(img, r.left + 1, r.top + 10), White());
  EXPECT_EQ(PixelAt(img, r.left + 2, r.top + 10), White());
  EXPECT_EQ(PixelAt(img, r.left + 3, r.top + 10), Black());
  ObjectHandles h(r);
  for (Rect hr : {h.Bottom(), h.Corner(), h.Right()}) {
    EXPECT_EQ(CountColor(img, kRed, hr.Deflated(1)), 36);
    EXPECT_EQ(PixelAt(img, hr.left, hr.top), STextColor());
  }
  EXPECT_EQ(e->GetObjectHandle(h.Corner().TopLeft()), 0);
  EXPECT_EQ(e->GetObjectHandle(h.Bottom().TopLeft()), 1);
  EXPECT_EQ(e->GetObjectHandle(h.Right().TopLeft()), 2);
  EXPECT_EQ(e->GetObjectHandle(Point(r.left + 10, r.top + 10)), -1);
  e->PlaceCaret();
  EXPECT_TRUE(IsNull(e->GetCaret())); // no caret over a selected object
}

// A new document (File > New clears the editor) shows the pictures put into it, not the
// grey outlines drawn while the window is being resized.
TEST(RichEditPaint, PicturesShownInANewDocument) {
  auto e = MakeEditor("text", kView);
  e->EndSizeTracking();
  e->Clear();
  ImageBuffer red(8, 8);
  red.Fill(RGBA{255, 0, 0, 255});
  RichPara para;
  para.AppendObject(CreatePNGObject(Image(std::move(red)), Size(800, 400)), RichPara::CharFormat());
  RichText doc;
  doc.SetPara(0, para, doc.GetStyles());
  e->PasteInsert(std::move(doc), "image/raw");
  test::PaintEditor(*e); // as the first paint of a new view
  Image img = PaintEditor(*e);
  KeepOnFailure keep(img, "picture_in_new_document");
  EXPECT_GT(CountColor(img, kRed, RectC(16, 0, 100, 50)), 80 * 40);
}

TEST(RichEditPaint, CaretShownWhileTheMenuIsOpen) {
  auto e = MakeEditor("[+300 text\u00bb]", kView);
  Rect c = e->GetCaretRect();
  ASSERT_FALSE(c.IsEmpty());
  Image without = PaintEditor(*e);
  e->View().SetMenuOpen(true);
  Image with = PaintEditor(*e);
  KeepOnFailure keep(with, "menu_caret");
  int inverted = 0;
  for (int y = c.top; y < c.bottom; ++y)
    for (int x = c.left; x < c.right; ++x) {
      Color a = PixelAt(without, x, y), b = PixelAt(with, x, y);
      inverted += a.GetR() + b.GetR() == 255 && a.GetG() + b.GetG() == 255 && a.GetB() + b.GetB() == 255;
    }
  EXPECT_EQ(inverted, c.Width() * c.Height());
  EXPECT_GT(CountColor(with, Black(), c), c.Width() * c.Height() / 2);
}

TEST(RichEditPaint, CheckeredDropMarker) {
  auto e = MakeEditor("text", kView);
  e->View().ShowDropMarker(RectC(100, 200, 2, 20));
  Image img = PaintEditor(*e);
  KeepOnFailure keep(img, "drop_marker");
  EXPECT_EQ(CountColor(img, Black(), e->View().GetDropMarker()), 20);
  EXPECT_EQ(CountColor(img, White(), e->View().GetDropMarker()), 20);
  e->View().ShowDropMarker(Null);
  EXPECT_EQ(CountColor(PaintEditor(*e), Black(), RectC(100, 200, 2, 20)), 0);
}

TEST(RichEditPaint, SpellingMarksAskTheCheckerOnlyWhenOn) {
  auto e = MakeEditor("[+300 teh cat]", kView);
  {
    test::StubWordCheck stub({U"teh"});
    Image img = PaintEditor(*e);
    EXPECT_EQ(stub.Calls().size(), 2u);
  }
  {
    test::StubWordCheck stub({U"teh"});
    e->SetSpellCheck(false);
    PaintEditor(*e);
    EXPECT_TRUE(stub.Calls().empty());
  }
}

} // namespace
} // namespace quibo

namespace quibo {
namespace {

TEST(RichEditPaint, OnlyFramesOfVisiblePagesAreDrawn) {
  // 2000 pages of one line each, 25 pixels high (28 apart).
  String doc;
  for (int i = 0; i < 2000; ++i)
    doc += String(i ? "&" : "") + "[+100 page]";
  auto e = test::MakeEditor(doc, kView);
  e->View().SetDefaultPageSize(Size(3968, 200));
  e->Layout();
  e->Finish();
  ASSERT_GE(e->Get().GetHeight(e->GetPageRect()).page, 1999);
  e->View().ScrollTo(28 * 1000 + 10);
  test::RecordingDraw w;
  e->Paint(w);
  std::vector<test::DrawnOp> frames = w.RectsOf(SGray());
  // Four sides per frame; the view of 400 pixels meets at most 16 pages.
  EXPECT_GE(frames.size(), 4u * 14);
  EXPECT_LE(frames.size(), 4u * 17);
  for (const test::DrawnOp& op : frames)
    EXPECT_TRUE(op.r.Intersects(Rect(kView).Inflated(30))) << op.r.top;
  // The state stack is balanced: a rectangle drawn after painting lands where it is put.
  w.ops.clear();
  w.DrawRect(5, 6, 1, 1, kRed);
  ASSERT_EQ(w.ops.size(), 1u);
  EXPECT_EQ(w.ops[0].r, RectC(5, 6, 1, 1));
}

} // namespace
} // namespace quibo
