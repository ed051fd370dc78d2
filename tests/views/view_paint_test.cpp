// What the view's settings change in its painting, seen in the pixels of an image.
#include "views/rich_text_view.h"

#include "platform/draw/image_draw.h"
#include "tests/views/view_test_util.h"

#include <gtest/gtest.h>

#include <functional>

namespace quibo {
namespace {

// Paints the view into an off-screen image of the view's own size, so the tests read its pixels
// without opening a window.
Image PaintView(RichTextView& v) {
  ImageDraw w(v.GetSize());
  v.Paint(w);
  return w.GetImage();
}

TEST(ViewPaint, SettingsShowInThePixels) {
  const Color kYellow(255, 255, 0), kRed(255, 0, 0), kBlue(0, 0, 255), kGreen(0, 160, 0);
  // Each case sets a document, applies one setting, then counts pixels near `color`: more than 20
  // of them means the colour is present and fewer than 5 means it is absent.
  struct Case {
    const char* name;
    const char* qtf;
    std::function<void(RichTextView&)> set;
    Color color;
    bool present;
  } cases[] = {
      {"highlighted paragraph", "[+150 one]&[+150 two]",
       [&](RichTextView& v) { v.Highlight(kYellow).HighlightPos(5); }, kYellow, true},
      {"no highlight by default", "[+150 one]&[+150 two]", [&](RichTextView& v) { v.Highlight(kYellow); },
       kYellow, false},
      {"ink override", "[+300 text text text]", [&](RichTextView& v) { v.TextColor(kGreen); }, kGreen, true},
      {"plain ink", "[+300 text text text]", [](RichTextView&) {}, kGreen, false},
      {"background", "x", [&](RichTextView& v) { v.Background(kRed); }, kRed, true},
      {"link colour", "[^https://example.org^+150 link link link]", [](RichTextView&) {}, SMarkColor(), true},
      {"links not coloured", "[^https://example.org^+150 link link link]",
       [](RichTextView& v) { v.Hyperlinks(false); }, SMarkColor(), false},
  };
  for (const Case& c : cases) {
    RichTextView view;
    // A white background keeps the colours being counted apart from the paper.
    view.Background(White());
    SizeView(view, 300, 120);
    view.SetQTF(c.qtf);
    // The setting is applied after SetQTF because SetText resets highlightpos to -1, which would
    // undo a HighlightPos made earlier.
    c.set(view);
    int n = CountNear(PaintView(view), c.color);
    if (c.present)
      EXPECT_GT(n, 20) << c.name;
    else
      EXPECT_LT(n, 5) << c.name;
  }
}

TEST(ViewPaint, ANewDocumentForgetsTheHighlightedParagraph) {
  RichTextView view;
  SizeView(view, 300, 120);
  view.Background(White()).Highlight(Color(255, 255, 0));
  view.SetQTF("[+150 one]");
  view.HighlightPos(0);
  EXPECT_GT(CountNear(PaintView(view), Color(255, 255, 0)), 20);
  // Loading a new document resets highlightpos to -1, so the yellow paragraph colour must
  // disappear.
  view.SetQTF("[+150 two]");
  EXPECT_LT(CountNear(PaintView(view), Color(255, 255, 0)), 5);
}

TEST(ViewPaint, TheSelectionIsPaintedAndScrollingMovesThePicture) {
  RichTextView view;
  SizeView(view, 300, 120);
  view.Background(White());
  String qtf;
  for (int i = 0; i < 30; ++i)
    qtf += "[+150 line " + AsString(i) + "]&";
  view.SetQTF(qtf);
  Image plain = PaintView(view);
  view.Select(0, 20);
  Image selected = PaintView(view);
  // Painting the selection replaces some of the white paper, so the number of white pixels
  // changes.
  EXPECT_NE(CountNear(plain, White()), CountNear(selected, White()));
  view.GetScrollBar().Set(1000);
  Image scrolled = PaintView(view);
  // Paint records the scroll bar's position in dots scaled by the effective zoom, so the origin
  // follows the 1000 dots set here.
  EXPECT_EQ(view.GetScrollOrigin().y, view.GetEffectiveZoom().Scale(1000));
  EXPECT_FALSE(scrolled == selected);
}

} // namespace
} // namespace quibo
