#include "platform/draw/pdf_draw.h"

#include <cstring>
#include <set>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/draw/image_draw.h"
#include "platform/draw/raster.h"
#include "tests/platform/draw/test_util.h"

namespace quibo {
namespace {

using ::testing::HasSubstr;

// A4 in dots; its points are dots * 72 / 600.
constexpr Size kA4(4960, 7015);

struct Word {
  std::string text;
  double x_min = 0, y_min = 0, x_max = 0;
};

// The value of a "Key:   value" line of pdfinfo.
std::string Field(const std::string& info, const std::string& key) {
  std::size_t at = info.find(key + ":");
  if (at == std::string::npos)
    return {};
  at = info.find_first_not_of(' ', at + key.size() + 1);
  return info.substr(at, info.find('\n', at) - at);
}

// The words of `pdftotext -bbox` on one page.
std::vector<Word> Words(const std::string& html) {
  std::vector<Word> out;
  std::size_t at = 0;
  while ((at = html.find("<word ", at)) != std::string::npos) {
    Word w;
    std::size_t end = html.find("</word>", at);
    std::string tag = html.substr(at, end - at);
    auto num = [&](const char* key) {
      std::size_t k = tag.find(key);
      return k == std::string::npos ? 0.0 : std::stod(tag.substr(k + std::strlen(key)));
    };
    w.x_min = num("xMin=\"");
    w.y_min = num("yMin=\"");
    w.x_max = num("xMax=\"");
    w.text = tag.substr(tag.find('>') + 1);
    out.push_back(w);
    at = end;
  }
  return out;
}

class PdfDrawTest : public ::testing::Test {
 protected:
  static std::string path_;
  static void SetUpTestSuite() {
    PdfDraw pdf(kA4);
    EXPECT_TRUE(pdf.Dots());
    EXPECT_EQ(pdf.GetPageSize(), kA4);
    EXPECT_EQ(pdf.GetPageSizeMM(), Size(210, 297));
    pdf.StartPage();
    pdf.DrawText(600, 600, U"Serif words", Serif(100), Black());
    pdf.Escape("url:https://example.com/a'b");
    pdf.DrawText(600, 900, U"Sans link", SansSerif(100), Color(0, 0, 255));
    pdf.Escape("url:");
    // Mono with explicit advances: "A", a space, then "CD" 1200 dots after the start of "A".
    int dx[] = {100, 1100, 100, 100};
    pdf.DrawText(600, 1200, U"A CD", Monospace(100), Black(), dx);
    pdf.EndPage();
    pdf.StartPage();
    pdf.DrawRect(600, 600, 1000, 1000, Color(255, 0, 0));
    pdf.DrawText(600, 2000, U"Second page", SansSerif(100).Bold(), Black());
    pdf.EndPage();
    EXPECT_EQ(pdf.GetPageCount(), 2);
    path_ = test::WriteOutput("two-pages.pdf", pdf.Finish());
  }
};
std::string PdfDrawTest::path_;

TEST_F(PdfDrawTest, PagesAndPageSize) {
  int status = -1;
  std::string info = test::RunProgram({"pdfinfo", path_}, &status);
  ASSERT_EQ(status, 0) << info;
  EXPECT_EQ(Field(info, "Pages"), "2");
  EXPECT_THAT(Field(info, "Page size"), HasSubstr("595.2 x 841.8 pts"));
}

TEST_F(PdfDrawTest, FontsAreEmbeddedSubsets) {
  int status = -1;
  std::string fonts = test::RunProgram({"pdffonts", path_}, &status);
  ASSERT_EQ(status, 0) << fonts;
  std::istringstream lines(fonts);
  std::string line;
  int embedded = 0;
  std::vector<std::string> names;
  while (std::getline(lines, line)) {
    if (line.find('+') == 6 && line.find("TrueType") != std::string::npos) {
      EXPECT_THAT(line, HasSubstr("yes yes")) << line; // emb sub
      names.push_back(line.substr(7, line.find(' ') - 7));
      embedded++;
    }
  }
  EXPECT_EQ(embedded, 4) << fonts;
  EXPECT_THAT(fonts, HasSubstr("LiberationSerif"));
  EXPECT_THAT(fonts, HasSubstr("LiberationSans-Bold"));
  EXPECT_THAT(fonts, HasSubstr("LiberationMono"));
}

TEST_F(PdfDrawTest, TextComesBackAtItsPlaces) {
  int status = -1;
  std::string text = test::RunProgram({"pdftotext", path_, "-"}, &status);
  ASSERT_EQ(status, 0);
  EXPECT_THAT(text, HasSubstr("Serif words"));
  EXPECT_THAT(text, HasSubstr("Sans link"));
  EXPECT_THAT(text, HasSubstr("Second page"));

  std::string html = test::RunProgram({"pdftotext", "-bbox", "-f", "1", "-l", "1", path_, "-"}, &status);
  std::vector<Word> words = Words(html);
  auto find = [&](const std::string& t) {
    for (const Word& w : words)
      if (w.text == t)
        return w;
    ADD_FAILURE() << "no word " << t << " in " << html;
    return Word();
  };
  // Dots to points: 600 dots = 72 pt.
  EXPECT_NEAR(find("Serif").x_min, 72.0, 0.05);
  EXPECT_NEAR(find("A").x_min, 72.0, 0.05);
  // "C" starts at 600 + 100 + 1100 dots, "D" 100 dots later (closer than the face's own
  // advance of 60 % of the em, which would put it 60 dots later).
  EXPECT_NEAR(find("C").x_min, 1800 * 0.12, 0.05);
  EXPECT_NEAR(find("D").x_min, 1900 * 0.12, 0.05);
}

TEST_F(PdfDrawTest, UrlEscapeMakesALinkAnnotation) {
  std::string pdf = test::ReadFile(path_);
  EXPECT_THAT(pdf, HasSubstr("/Annots"));
  EXPECT_THAT(pdf, HasSubstr("/URI (https://example.com/a'b)"));
}

TEST(PdfDraw, JpegBytesAreEmbeddedAsTheyAre) {
  std::string jpeg = test::ReadFile(std::string(QUIBO_TEST_DATA) + "/images/rgb-150dpi.jpg");
  PdfDraw pdf(kA4);
  GetDrawJpegHook()(pdf, Rect(600, 600, 1800, 1200), jpeg);
  std::string out = pdf.Finish();
  EXPECT_NE(out.find(jpeg), std::string::npos); // the file's bytes, unchanged
  std::string path = test::WriteOutput("jpeg.pdf", out);
  std::string list = test::RunProgram({"pdfimages", "-list", path});
  EXPECT_THAT(list, HasSubstr("jpeg")) << list;
  // Elsewhere the picture is decoded and drawn.
  ImageDraw w(40, 20);
  DrawJpeg(w, Rect(0, 0, 40, 20), jpeg);
  Image img = w;
  EXPECT_GT(img.GetPixel(5, 5).r, 240);
  EXPECT_GT(img.GetPixel(35, 5).b, 240);
}

// The object ids of the pictures of a PDF, in the order `pdfimages -list` gives them.
std::vector<int> ImageObjects(const std::string& path) {
  std::istringstream lines(test::RunProgram({"pdfimages", "-list", path}));
  std::string line;
  std::vector<int> ids;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string page, num, type, width, height, color, comp, bpc, enc, interp;
    int object = 0;
    if (fields >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >> object &&
        type == "image")
      ids.push_back(object);
  }
  return ids;
}

// A picture drawn on many pages is stored once, even when many other pictures came
// between (more than a target keeps rendered); other pictures keep their own.
TEST(PdfDraw, EachPictureIsStoredOnce) {
  auto filled = [](int cx, int cy, RGBA color) {
    ImageBuffer b(cx, cy);
    b.Fill(color);
    return Image(std::move(b));
  };
  Image logo = filled(20, 10, RGBA{200, 0, 0, 255});
  std::string jpeg = test::ReadFile(std::string(QUIBO_TEST_DATA) + "/images/rgb-150dpi.jpg");
  constexpr int kOthers = 80;
  PdfDraw pdf(kA4);
  for (int page = 0; page < 3; page++) {
    pdf.StartPage();
    pdf.DrawImage(600, 600, 400, 200, logo);
    GetDrawJpegHook()(pdf, Rect(600, 1000, 1800, 1600), jpeg);
    if (page == 0)
      for (int i = 0; i < kOthers; i++)
        pdf.DrawImage(600 + 40 * i, 2000, 30, 30, filled(2, 2, RGBA{0, std::uint8_t(i), 0, 255}));
    pdf.EndPage();
  }
  std::string path = test::WriteOutput("pictures-once.pdf", pdf.Finish());
  std::vector<int> ids = ImageObjects(path);
  ASSERT_EQ(ids.size(), std::size_t(3 * 2 + kOthers));
  EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), std::size_t(2 + kOthers));
  EXPECT_EQ(ids[0], ids.end()[-2]); // the logo on the first and the last page
  EXPECT_EQ(ids[1], ids.end()[-1]); // the JPEG too
  EXPECT_NE(ids[0], ids[1]);
}

TEST(PdfDraw, EmptyDocumentHasOnePage) {
  PdfDraw pdf(kA4);
  std::string path = test::WriteOutput("empty.pdf", pdf.Finish());
  EXPECT_EQ(pdf.Finish().size(), test::ReadFile(path).size()); // Finish twice is harmless
  std::string info = test::RunProgram({"pdfinfo", path});
  EXPECT_EQ(Field(info, "Pages"), "1");
}

// TakeResult hands over the finished document; nothing stays behind and nothing more is
// drawn or ended.
TEST(PdfDraw, TakeResultHandsOverTheWholeDocumentOnce) {
  PdfDraw pdf(kA4);
  pdf.StartPage();
  pdf.DrawRect(600, 600, 1200, 600, Red());
  pdf.EndPage();
  pdf.StartPage(); // left open: TakeResult ends it
  pdf.DrawRect(600, 600, 1200, 600, Blue());
  std::string path = test::WriteOutput("taken.pdf", pdf.TakeResult());
  EXPECT_EQ(Field(test::RunProgram({"pdfinfo", path}), "Pages"), "2");
  EXPECT_EQ(pdf.GetPageCount(), 2);
  pdf.StartPage();
  pdf.DrawRect(0, 0, 10, 10, Black());
  EXPECT_TRUE(pdf.TakeResult().empty());
  EXPECT_TRUE(pdf.Finish().empty());
  EXPECT_EQ(pdf.GetPageCount(), 2);
}

// A target over a stream keeps nothing itself; the stream gets the whole document, and a
// stream that cannot take the bytes (a full disk) shows the fault without harm.
TEST(PdfDraw, WritesToAStreamAsItGoes) {
  std::string path = test::WriteOutput("streamed.pdf", "");
  {
    FileStream file(path, FileStream::CREATE);
    PdfDraw pdf(kA4, file);
    for (int i = 0; i < 3; i++) {
      pdf.StartPage();
      pdf.DrawText(600, 600, "Streamed page " + AsString(i + 1), Serif(200), Black());
      pdf.EndPage();
    }
    EXPECT_TRUE(pdf.TakeResult().empty());
    EXPECT_FALSE(file.IsError());
    EXPECT_TRUE(file.Close());
  }
  EXPECT_EQ(Field(test::RunProgram({"pdfinfo", path}), "Pages"), "3");
  EXPECT_THAT(test::RunProgram({"pdftotext", "-f", "3", "-l", "3", path, "-"}), HasSubstr("Streamed page 3"));

  FileStream full("/dev/full", FileStream::CREATE);
  if (!full.IsOpen())
    GTEST_SKIP() << "no /dev/full";
  PdfDraw pdf(kA4, full);
  for (int i = 0; i < 20; i++)
    pdf.DrawText(600, 600 + 200 * i, "A line that goes nowhere " + AsString(i), Serif(200), Black());
  EXPECT_TRUE(pdf.Finish().empty());
  EXPECT_TRUE(full.IsError());
}

} // namespace
} // namespace quibo
