/*
 * Checks the static controls by painting them into an image over white and probing single pixels.
 * It covers a LabelBox's titled frame and its untitled rule, a StaticRect's fill and how it moves
 * between two windows, and the sunken edges of DrawEditFrame. PaintOf and InkInRow are the shared
 * probes. The LabelBox and StaticRect tests call EnsureGui before painting.
 */
#include "platform/gui/widgets/static_ctrls.h"

#include "platform/draw/image_draw.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

// Fills white first, so any pixel the control leaves unpainted reads as white; InkInRow and the
// "inside stays" check rely on this.
Image PaintOf(Ctrl& c) {
  ImageDraw w(c.GetSize());
  w.DrawRect(0, 0, c.GetSize().cx, c.GetSize().cy, White());
  c.PaintView(w);
  return w;
}

// Counts the pixels in row y that differ from white; a line drawn across a 100-wide image gives
// 100.
int InkInRow(const Image& img, int y) {
  int n = 0;
  for (int x = 0; x < img.GetWidth(); ++x)
    n += img.GetPixel(x, y) != ToRGBA(White());
  return n;
}

TEST(LabelBox, TitledFrameBehindItsControlsAndAnUntitledRule) {
  EnsureGui();
  LabelBox box("&Borders");
  EXPECT_EQ(box.GetLabel(), "&Borders");
  EXPECT_TRUE(box.IsTransparent());
  box.SetOffscreenSize(Size(120, 60));
  Image img = PaintOf(box);
  // Half the font height gives the row through the middle of the title, where the top edge is
  // drawn.
  const int mid = StandardFont().GetCy() / 2;
  EXPECT_EQ(img.GetPixel(0, 40), ToRGBA(SGray()));               // left edge
  EXPECT_EQ(img.GetPixel(119, 40), ToRGBA(SGray()));             // right edge
  EXPECT_EQ(img.GetPixel(60, 59), ToRGBA(SGray()));              // bottom edge
  EXPECT_EQ(img.GetPixel(60, 30), ToRGBA(White()));              // inside stays for the controls
  EXPECT_EQ(img.GetPixel(110, mid), ToRGBA(SGray()));            // top edge right of the title
  // The pixel just left of Zx(8) lies in the gap cleared behind the title, so it has the face
  // colour, not the edge grey.
  EXPECT_EQ(img.GetPixel(Zx(8) - 1, mid), ToRGBA(SFaceColor())); // cleared for the title
  LabelBox rule;
  rule.SetOffscreenSize(Size(100, 24));
  img = PaintOf(rule);
  // Without a label the box draws only one full line across the middle row, row 12 of 24; the top
  // and bottom rows stay white.
  EXPECT_EQ(InkInRow(img, 12), 100);
  EXPECT_EQ(InkInRow(img, 0) + InkInRow(img, 23), 0);
}

TEST(StaticRect, FillsWithTheFaceColourAndCarriesALayoutIntoTwoDialogs) {
  EnsureGui();
  StaticRect panel;
  panel.SetOffscreenSize(Size(40, 30));
  EXPECT_EQ(PaintOf(panel).GetPixel(20, 15), ToRGBA(SFaceColor()));
  panel.Background(Color(10, 20, 30));
  EXPECT_EQ(PaintOf(panel).GetPixel(20, 15), ToRGBA(Color(10, 20, 30)));
  Option option;
  // option is a child of panel, so moving panel must carry option with it.
  panel.Add(option.LeftPos(4, 30).TopPos(4, 20));
  TopWindow first, second;
  first.Add(panel.SizePos());
  EXPECT_EQ(panel.GetParent(), &first);
  // Adding panel to second takes it out of first, so first is left with no children and option's
  // top window becomes second.
  second.Add(panel.SizePos());
  EXPECT_EQ(panel.GetParent(), &second);
  EXPECT_TRUE(first.GetChildren().empty());
  EXPECT_EQ(option.GetTopWindow(), &second);
}

TEST(DrawEditFrame, IntoAnImageASunkenOnePixelFrame) {
  const Color back(1, 2, 3);
  ImageDraw w(Size(20, 10));
  w.DrawRect(0, 0, 20, 10, back);
  // For the frame (2,2)-(18,8), the top row y=2 and the left column x=2 get the shadow grey, and
  // the bottom row y=7 and the right column x=17 get the paper colour. Pixels inside and outside
  // the frame keep the back colour.
  DrawEditFrame(w, Rect(2, 2, 18, 8));
  Image img = w;
  EXPECT_EQ(img.GetPixel(5, 2), ToRGBA(SGray()));       // top: shadow
  EXPECT_EQ(img.GetPixel(2, 5), ToRGBA(SGray()));       // left: shadow
  EXPECT_EQ(img.GetPixel(5, 7), ToRGBA(SPaperColor())); // bottom: light
  EXPECT_EQ(img.GetPixel(17, 5), ToRGBA(SPaperColor()));
  EXPECT_EQ(img.GetPixel(5, 5), ToRGBA(back));
  EXPECT_EQ(img.GetPixel(1, 1), ToRGBA(back));
}

} // namespace
} // namespace quibo
