#include "platform/draw/draw.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/platform/draw/log_draw.h"

namespace quibo {
namespace {

TEST(Draw, NullColoursAndEmptyShapesDrawNothing) {
  LogDraw w;
  w.DrawRect(0, 0, 10, 10, Null);
  w.DrawRect(0, 0, 0, 10, Color(0, 0, 0));
  w.DrawLine(0, 0, 5, 5, 1, Null);
  w.DrawEllipse(Rect(0, 0, 5, 5), Null);
  w.DrawImage(0, 0, Image());
  w.DrawText(0, 0, U"", SansSerif(10));
  w.DrawText(0, 0, U"x", SansSerif(10), Null);
  EXPECT_EQ(w.log, "");
}

TEST(Draw, Frames) {
  LogDraw w;
  DrawFrame(w, Rect(0, 0, 10, 6), Color(0, 0, 0));
  EXPECT_EQ(w.log, "rect 0 0 10 1 0\nrect 0 5 10 1 0\nrect 0 1 1 4 0\nrect 9 1 1 4 0\n");
  w.log.clear();
  // A frame thicker than half the rectangle fills it without overlapping bands.
  DrawThickFrame(w, Rect(0, 0, 4, 3), Color(0, 0, 0), 2);
  EXPECT_EQ(w.log, "rect 0 0 4 2 0\nrect 0 2 4 1 0\n");
}

TEST(Draw, Utf8TextBecomesCodePoints) {
  LogDraw w;
  int dx[] = {1, 2};
  w.DrawText(5, 6, "ab", SansSerif(10), Color(0, 0, 0), dx);
  EXPECT_EQ(w.log, "text 5 6 h10 ab 1 2\n");
}

TEST(Draw, PageSizeInMillimetres) {
  LogDraw w; // 1000 x 1000 pixels at 96 per inch
  EXPECT_EQ(w.GetPageSizeMM(), Size(265, 265));
}

} // namespace
} // namespace quibo

namespace quibo {
namespace {

// The drawing floor builds and runs without a display: no header of GTK's widgets.
TEST(DrawLayer, IncludesNoGtkHeader) {
  std::filesystem::path dir =
      std::filesystem::path(QUIBO_TEST_DATA).parent_path().parent_path() / "platform" / "draw";
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream f(e.path());
    std::string line;
    files++;
    while (std::getline(f, line))
      EXPECT_EQ(line.find("#include <gtk"), std::string::npos) << e.path() << ": " << line;
  }
  EXPECT_GT(files, 10);
}

} // namespace
} // namespace quibo
