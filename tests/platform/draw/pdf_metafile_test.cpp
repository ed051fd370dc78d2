// Metafiles in a PDF are vectors: the helper's SVG drawn as a form of paths, text and
// images, stored once however often it is shown, and filling the box it is drawn in.
#include <gtest/gtest.h>

#include "platform/draw/drawing_draw.h"
#include "platform/draw/metafile_svg.h"
#include "platform/pdf/pdf_draw.h"
#include "platform/pdf/pdf_svg_form.h"
#include "tests/platform/draw/metafile_fixtures.h"
#include "tests/platform/draw/test_util.h"

namespace quibo {
namespace {

bool IsRed(RGBA c) { return c.r > 200 && c.g < 60 && c.b < 60; }
bool IsBlue(RGBA c) { return c.b > 200 && c.r < 60 && c.g < 60; }

std::size_t Count(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1))
    n++;
  return n;
}

// A recording of a page to print, as printing makes one.
class PrintRecorder : public DrawingDraw {
 public:
  explicit PrintRecorder(Size sz) : DrawingDraw(sz, true) {}
  unsigned GetInfo() const override { return DOTS | PRINTER; }
};

TEST(PdfMetafile, AMetafileIsAFormOfVectorsStoredOnceAndFillsItsBox) {
  ClearMetafileSvgCache();
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"wmf", test::RedWmf(true, true)},
      {"emf", test::RedEmf(true)},
  };
  for (const auto& c : cases) {
    for (bool recorded : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (recorded ? " recorded for printing" : " drawn"));
      PdfDraw pdf(Size(4960, 7015));
      pdf.StartPage();
      // Twice, in boxes of other shapes than the metafile's own.
      const Rect boxes[] = {Rect(600, 600, 3000, 1800), Rect(600, 2400, 1800, 4800)};
      if (recorded) {
        PrintRecorder rec(Size(4960, 7015));
        for (const Rect& r : boxes)
          ASSERT_TRUE(DrawMetafileVectors(rec, r, c.bytes));
        ReplayDrawing(pdf, Rect(0, 0, 4960, 7015), rec.GetResult());
      } else {
        for (const Rect& r : boxes)
          ASSERT_TRUE(DrawMetafileVectors(pdf, r, c.bytes));
      }
      pdf.EndPage();
      const std::string file = pdf.Finish();
      test::WriteOutput(std::string("pdf_metafile_") + c.name + ".pdf", file);
      EXPECT_EQ(Count(file, "/Subtype /Form"), 1u);
      EXPECT_EQ(Count(file, "/Subtype /Image"), 0u);
      EXPECT_LT(file.size(), 20000u);

      const std::string path = test::WriteOutput("pdf_metafile.pdf", file);
      Image page = test::RenderPdfPage(path, 1, 60);
      ASSERT_FALSE(page.IsEmpty());
      // Dots to pixels at 60 dpi: a tenth. Each box: red on its left half, blue on its right.
      for (const Rect& r : boxes) {
        const int top = r.top / 10 + 3, bottom = r.bottom / 10 - 3, mid_y = (r.top + r.bottom) / 20;
        EXPECT_TRUE(IsRed(page[top][r.left / 10 + 3]));
        EXPECT_TRUE(IsRed(page[bottom][r.left / 10 + 3]));
        EXPECT_TRUE(IsBlue(page[mid_y][r.right / 10 - 3]));
        EXPECT_TRUE(IsBlue(page[bottom][r.right / 10 - 3]));
        // Nothing outside.
        EXPECT_FALSE(IsRed(page[mid_y][r.left / 10 - 4]));
        EXPECT_FALSE(IsBlue(page[bottom + 7][r.right / 10 - 3]));
      }
    }
  }
}

// A cairo file cut short or damaged anywhere makes no form, or one that still writes.
TEST(PdfMetafile, ADamagedFileOfCairoMakesNoFormOrASoundOne) {
  ClearMetafileSvgCache();
  MetafileSvg svg = GetMetafileSvg(test::RedEmf(true));
  ASSERT_EQ(svg.state, MetafileSvg::kReady);
  const String file = pdf::SvgAsCairoPdf(*svg.svg);
  pdf::Form whole;
  ASSERT_TRUE(pdf::FormOfCairoPdf(file, whole));
  ASSERT_GE(whole.objects.size(), 2u);
  for (std::size_t at = 0; at < file.size(); at += 7) {
    SCOPED_TRACE(at);
    pdf::Form form;
    // Cut short before its trailer: the cross-reference table is not whole.
    if (at < file.rfind("trailer")) {
      EXPECT_FALSE(pdf::FormOfCairoPdf(file.substr(0, at), form));
    }
    for (char c : {'\0', '(', '<', '9', 'R'}) {
      String damaged = file;
      damaged[at] = c;
      if (pdf::FormOfCairoPdf(damaged, form)) {
        pdf::Writer w(nullptr);
        EXPECT_GT(pdf::WriteForm(w, form), 0);
      }
    }
  }
}

} // namespace
} // namespace quibo
