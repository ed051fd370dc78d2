#include "platform/pdf/pdf_draw.h"

#include <cstring>
#include <set>
#include <sstream>

#include <fontconfig/fontconfig.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/draw/image_draw.h"
#include "platform/codecs/image_codecs.h"
#include "tests/platform/draw/test_util.h"

namespace quibo {
namespace {

using ::testing::HasSubstr;

// A4 in dots; its points are dots * 72 / 600.
constexpr Size kA4(4960, 7015);

// The value of a "Key:   value" line of pdfinfo.
std::string Field(const std::string& info, const std::string& key) {
  std::size_t at = info.find(key + ":");
  if (at == std::string::npos)
    return {};
  at = info.find_first_not_of(' ', at + key.size() + 1);
  return info.substr(at, info.find('\n', at) - at);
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

  std::vector<test::PdfWord> words = test::PdfWords(path_);
  auto find = [&](const std::string& t) {
    for (const test::PdfWord& w : words)
      if (w.text == t)
        return w;
    ADD_FAILURE() << "no word " << t;
    return test::PdfWord();
  };
  // Dots to points: 600 dots = 72 pt.
  EXPECT_NEAR(find("Serif").x_min, 72.0, 0.05);
  EXPECT_NEAR(find("A").x_min, 72.0, 0.05);
  // "C" starts at 600 + 100 + 1100 dots, "D" 100 dots later (closer than the face's own
  // advance of 60 % of the em, which would put it 60 dots later).
  EXPECT_NEAR(find("C").x_min, 1800 * 0.12, 0.05);
  EXPECT_NEAR(find("D").x_min, 1900 * 0.12, 0.05);
}

// Text that copies out is also drawn: every word has ink in its box.
TEST_F(PdfDrawTest, EveryWordShows) {
  for (int page : {1, 2})
    EXPECT_THAT(test::WordsWithoutInk(path_, page), ::testing::IsEmpty()) << "page " << page;
}

TEST_F(PdfDrawTest, UrlEscapeMakesALinkAnnotation) {
  std::string pdf = test::ReadFile(path_);
  EXPECT_THAT(pdf, HasSubstr("/Annots"));
  EXPECT_THAT(pdf, HasSubstr("/URI (https://example.com/a'b)"));
}

// Every character copies out as itself, whatever the script, whether its glyph stands
// for other characters too, and when no font has a glyph for it.
TEST(PdfDraw, TextOfEveryScriptComesBackAsItsCharacters) {
  const char* lines[] = {
      "Cr\u00e8me br\u00fbl\u00e9e, \u00e0 No\u00ebl",            // Latin with accents
      "\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1",         // Greek
      "\u0421\u044a\u0435\u0448\u044c \u0435\u0449\u0451",        // Cyrillic
      "\u4e2d\u6587\u5b57\u4f53",                                 // CJK
      "smile \U0001F600 done",                                    // colour emoji
      "\u2012\u2013\u2014 \u22ef\u2026",                          // dashes and dots that may share glyphs
      "\u0e20\u0e32\u0e29\u0e32 \U0002A6D6\U0002A6D7 \U000E0041", // no glyph in any font
  };
  PdfDraw pdf(kA4);
  int y = 600;
  for (const char* line : lines) {
    pdf.DrawText(600, y, line, SansSerif(100), Black());
    y += 200;
  }
  std::string path = test::WriteOutput("scripts.pdf", pdf.Finish());
  std::string text = test::RunProgram({"pdftotext", path, "-"});
  for (const char* line : lines)
    EXPECT_THAT(text, HasSubstr(line)) << text;
}

// East Asian text takes only its glyphs of a large font: a word makes a small file, with
// an outline font (no Type 3 font) and its characters back.
TEST(PdfDraw, OneCjkWordMakesASmallFile) {
  PdfDraw pdf(kA4);
  pdf.DrawText(600, 600, U"\u4e2d\u6587", SansSerif(200), Black());
  std::string out = pdf.Finish();
  std::string path = test::WriteOutput("cjk-word.pdf", out);
  EXPECT_LT(out.size(), 30u * 1024);
  std::string fonts = test::RunProgram({"pdffonts", path});
  EXPECT_THAT(fonts, HasSubstr("WenQuanYi"));
  EXPECT_THAT(fonts, ::testing::Not(HasSubstr("Type 3")));
  EXPECT_THAT(test::RunProgram({"pdftotext", path, "-"}), HasSubstr("\u4e2d\u6587"));
}

// Font files of the kinds the tests' own fonts do not cover: CFF outlines with glyphs
// by name and by CID, and Type 1. Each is known to fontconfig only while a test uses it,
// so that no other test draws with it.
class PdfFontKinds : public ::testing::Test {
 protected:
  // The face of the font file; fails the test when the file is missing.
  static Font FaceOf(const char* file, const char* family, int height) {
    EXPECT_EQ(access(file, R_OK), 0) << file << " is missing: scripts/install-deps installs it";
    EXPECT_TRUE(FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file)));
    return Font().Face(Font::FindOrAddFaceName(family)).Height(height);
  }
  void TearDown() override { FcConfigAppFontClear(nullptr); }
};

// Each kind is embedded as a font program of its own kind, named, showing its words and
// giving back its text; a CJK font of 65,000 glyphs keeps only those drawn.
TEST_F(PdfFontKinds, EmbeddedAsTheirOwnKindAndShown) {
  struct Case {
    const char* file;
    const char* family;
    const char* text;
    const char* kind; // as pdffonts names it
    const char* name;
    std::size_t max_size;
  } const cases[] = {
      {"/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", "Nimbus Sans", "Glyphs by name",
       "CID Type 0C", "+NimbusSans-Regular", 8 * 1024},
      {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "Noto Sans CJK SC",
       "\u4e2d\u6587 \u5b57\u4f53", "CID Type 0C", "+NotoSansCJKsc-Regular", 8 * 1024},
      {"/usr/share/fonts/X11/Type1/NimbusSansNarrow-Regular.pfb", "Nimbus Sans Narrow", "A narrow face",
       "Type 1", "NimbusSansNarrow-Regular", 64 * 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    PdfDraw pdf(kA4);
    Font font = FaceOf(c.file, c.family, 200);
    pdf.DrawText(600, 600, c.text, font, Black());
    pdf.DrawText(600, 1000, c.text, Font(font).Bold(), Black()); // a synthesised bold
    std::string out = pdf.Finish();
    std::string path = test::WriteOutput(std::string("font-kind-") + c.family + ".pdf", out);
    EXPECT_LT(out.size(), c.max_size);
    std::string fonts = test::RunProgram({"pdffonts", path});
    EXPECT_THAT(fonts, HasSubstr(c.name)) << fonts;
    EXPECT_THAT(fonts, HasSubstr(c.kind)) << fonts;
    EXPECT_THAT(fonts, ::testing::Not(HasSubstr("Type 3"))) << fonts;
    EXPECT_THAT(test::RunProgram({"pdftotext", path, "-"}), HasSubstr(c.text));
    EXPECT_THAT(test::WordsWithoutInk(path), ::testing::IsEmpty());
    FcConfigAppFontClear(nullptr);
  }
}

// Rectangles thinner than a pixel (a hairline border of a dot, a border of 4 dots) show
// at the resolution of a screen, where a fill that thin fades away; a wide one stays a
// fill of its own size.
TEST(PdfDraw, ThinRectanglesShowAtLeastAPixelWide) {
  PdfDraw pdf(kA4);
  pdf.DrawRect(600, 600, 2400, 1, Black());    // a hairline across
  pdf.DrawRect(600, 1200, 4, 1200, Black());   // a thin border down
  pdf.DrawRect(1800, 1200, 600, 600, Black()); // a fill
  std::string path = test::WriteOutput("thin-rectangles.pdf", pdf.Finish());
  const int dpi = 50; // a dot is a twelfth of a pixel
  Image page = test::RenderPdfPage(path, 1, dpi, "pdftocairo");
  ASSERT_FALSE(page.IsEmpty());
  // The darkest grey in the pixels around a point of the page given in dots.
  auto darkest = [&](int x, int y) {
    int least = 255;
    for (int dy = -2; dy <= 2; dy++)
      for (int dx = -2; dx <= 2; dx++)
        least = std::min<int>(least, page.GetPixel(x * dpi / 600 + dx, y * dpi / 600 + dy).g);
    return least;
  };
  EXPECT_LT(darkest(1800, 600), 96);
  EXPECT_LT(darkest(600, 1800), 96);
  // The fill covers its own square, no more.
  EXPECT_LT(page.GetPixel(2100 * dpi / 600, 1500 * dpi / 600).g, 64);
  EXPECT_GT(page.GetPixel(2460 * dpi / 600, 1500 * dpi / 600).g, 192);
}

// Photos are drawn in their colours, a CMYK JPEG (stored inverted, as Adobe's marker
// says) included.
TEST(PdfDraw, JpegPhotosShowTheirColours) {
  struct Case {
    const char* file;
    RGBA colour;   // at the middle of the picture
    int tolerance; // the reader turns CMYK into RGB in its own way
  } const cases[] = {{"cmyk.jpg", RGBA{255, 0, 0, 255}, 48},
                     {"gray.jpg", RGBA{77, 77, 77, 255}, 8},
                     {"rgb-150dpi.jpg", RGBA{255, 0, 0, 255}, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    PdfDraw pdf(kA4);
    // The left quarter of the picture: the red half of the two-coloured one.
    GetDrawJpegHook()(pdf, Rect(600, 600, 2600, 1600),
                      test::ReadFile(std::string(QUIBO_TEST_DATA) + "/images/" + c.file));
    std::string path = test::WriteOutput(std::string("photo-") + c.file + ".pdf", pdf.Finish());
    Image page = test::RenderPdfPage(path, 1, 72);
    ASSERT_FALSE(page.IsEmpty());
    RGBA p = page.GetPixel(600 * 72 / 600 + 40, 1100 * 72 / 600);
    EXPECT_NEAR(p.r, c.colour.r, c.tolerance);
    EXPECT_NEAR(p.g, c.colour.g, c.tolerance);
    EXPECT_NEAR(p.b, c.colour.b, c.tolerance);
  }
}

// The file names itself (identifier, producer, date), says the version its features need,
// links to labels inside the file, and writes addresses as 7-bit URIs.
TEST(PdfDraw, IdentityLabelsAndLinks) {
  PdfDraw pdf(kA4);
  pdf.StartPage();
  pdf.Escape("url:#Chapter two");
  pdf.DrawText(600, 600, U"See chapter two", Serif(100), Black());
  pdf.Escape("url:https://example.com/a b/\u00e9?q=\"x\"");
  pdf.DrawText(600, 900, U"Elsewhere", Serif(100), Black());
  pdf.Escape("url:");
  pdf.EndPage();
  pdf.StartPage();
  pdf.Escape("label:Chapter two");
  pdf.DrawText(600, 3000, U"Chapter two", Serif(100), Black());
  pdf.EndPage();
  std::string out = pdf.Finish();
  std::string path = test::WriteOutput("identity.pdf", out);
  EXPECT_EQ(out.substr(0, 8), "%PDF-1.4");
  std::size_t at = out.find("/ID [<");
  ASSERT_NE(at, std::string::npos);
  std::string id = out.substr(at + 6, 32);
  EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;
  EXPECT_EQ(out.substr(at + 38, 37), "> <" + id + ">]");
  std::string info = test::RunProgram({"pdfinfo", path});
  EXPECT_EQ(Field(info, "Producer"), "quibo");
  EXPECT_NE(Field(info, "CreationDate"), "") << info;
  EXPECT_THAT(out, HasSubstr("/Dest (Chapter two)"));
  // The label's place: the second page, at the top of its line (3000 dots down).
  std::size_t names = out.find("/Names [(Chapter two) [");
  ASSERT_NE(names, std::string::npos);
  std::string dest = out.substr(names, out.find(']', names + 24) - names);
  std::istringstream kids(out.substr(out.find("/Kids [") + 7));
  std::string first_page, zero, ref, second_page;
  kids >> first_page >> zero >> ref >> second_page;
  EXPECT_THAT(dest, HasSubstr(" [" + second_page + " 0 R /XYZ 0 481.8 null")) << dest;
  EXPECT_THAT(out, HasSubstr("/URI (https://example.com/a%20b/%C3%A9?q=%22x%22)"));
  // Two files made alike still differ in their identifier.
  PdfDraw other(kA4);
  std::string again = other.Finish(), first = PdfDraw(kA4).Finish();
  auto id_of = [](const std::string& f) { return f.substr(f.find("/ID [")); };
  EXPECT_NE(id_of(again), id_of(first));
}

// A page put on a sheet of other paper: the sheet is the page size, and what is drawn,
// its links and its labels stand scaled at their place on it.
TEST(PdfDraw, APagePlacedOnASheetIsScaledThere) {
  PdfDraw pdf(Size(5100, 8400));
  pdf.PlaceOnSheet(kA4, 500, Point(1000, 2000));
  EXPECT_EQ(pdf.GetPageSize(), Size(5100, 8400)); // drawing stays in the page's dots
  pdf.StartPage();
  pdf.Escape("label:Top");
  pdf.Escape("url:#Top");
  pdf.DrawRect(600, 600, 1000, 1000, Black());
  pdf.Escape("url:");
  pdf.EndPage();
  std::string out = pdf.Finish();
  std::string path = test::WriteOutput("placed-on-sheet.pdf", out);
  EXPECT_THAT(Field(test::RunProgram({"pdfinfo", path}), "Page size"), HasSubstr("595.2 x 841.8 pts"));
  // 600 dots at half size, 1000 dots in: 156 points; 2000 + 300 dots down on 7015: 565.8
  // points up, and the square's 500 dots of side make 60 points.
  EXPECT_THAT(out, HasSubstr("/Rect [156 505.8 216 565.8]"));
  EXPECT_THAT(out, HasSubstr("/XYZ 0 565.8 null"));
}

// A picture with transparency gets its soft mask drawn as smoothly as itself, in a
// transparency group of the page; pages without one get no group.
TEST(PdfDraw, SoftMaskedPicturesInterpolateAndGroupThePage) {
  ImageBuffer b(4, 4);
  for (RGBA& p : b)
    p = RGBA{0, 0, 200, 128};
  Image half(std::move(b));
  PdfDraw pdf(kA4);
  pdf.StartPage();
  pdf.DrawRect(600, 600, 100, 100, Red());
  pdf.EndPage();
  pdf.StartPage();
  pdf.DrawImage(600, 600, 1200, 1200, half);
  pdf.EndPage();
  std::string out = pdf.Finish();
  test::WriteOutput("soft-mask.pdf", out);
  std::size_t smask = out.find("/SMask ");
  ASSERT_NE(smask, std::string::npos);
  int mask_id = std::stoi(out.substr(smask + 7));
  std::size_t mask = out.find("\n" + std::to_string(mask_id) + " 0 obj\n");
  ASSERT_NE(mask, std::string::npos);
  EXPECT_THAT(out.substr(mask, out.find("stream", mask) - mask), HasSubstr("/Interpolate true"));
  std::size_t group = out.find("/Group << /Type /Group /S /Transparency");
  EXPECT_NE(group, std::string::npos);
  EXPECT_EQ(out.find("/Group <<", group + 1), std::string::npos); // one page of two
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

// A colour emoji is drawn as a picture at its glyph's place (once however often it is
// drawn), and its character is in the text.
TEST(PdfDraw, ColourEmojiAreDrawnAsPictures) {
  PdfDraw pdf(kA4);
  pdf.DrawText(600, 600, U"one \U0001F9D1 two \U0001F9D1", SansSerif(200), Black());
  std::string path = test::WriteOutput("emoji.pdf", pdf.Finish());
  std::string text = test::RunProgram({"pdftotext", "-raw", path, "-"});
  std::size_t at = 0;
  for (const char* word : {"one", "\U0001F9D1", "two", "\U0001F9D1"}) {
    at = text.find(word, at);
    ASSERT_NE(at, std::string::npos) << word << " in " << text;
    at += std::strlen(word);
  }
  std::vector<int> ids = ImageObjects(path);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[0], ids[1]);
  // Coloured pixels where the picture is: right of "one ".
  test::RunProgram({"pdftoppm", "-r", "50", "-png", "-singlefile", "-x", "0", "-y", "0", "-W", "300", "-H",
                    "150", path, path + "-page"});
  Image page = StreamRaster::LoadFromString(test::ReadFile(path + "-page.png"));
  ASSERT_FALSE(page.IsEmpty());
  int colourful = 0;
  for (int yy = 0; yy < page.GetHeight(); yy++)
    for (int xx = 0; xx < page.GetWidth(); xx++) {
      RGBA p = page.GetPixel(xx, yy);
      colourful += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 60;
    }
  EXPECT_GT(colourful, 20);
}

// The bytes of a PDF with its date and identifier, which differ from file to file, blanked.
std::string WithoutDateAndId(std::string out) {
  for (auto [key, length] :
       {std::pair<const char*, std::size_t>{"/CreationDate (", 17}, {"/ID [<", 32}, {"> <", 32}}) {
    std::size_t at = out.find(key, key[1] == '>' ? out.find("/ID [<") : 0);
    if (at != std::string::npos)
      out.replace(at + std::strlen(key), length, length, 'x');
  }
  return out;
}

// Pages queued to be painted on several threads come out as the same bytes as the pages
// drawn in turn: pictures stored once and soft-masked, a JPEG, fonts of several files,
// a glyph that stands for two characters (the page before decides which one the font
// maps it to), colour emoji (Type 3 codes given out in page order), links and labels.
TEST(PdfDraw, PagesQueuedForThreadsGiveTheBytesOfPagesDrawnInTurn) {
  ImageBuffer b(8, 8);
  for (RGBA& p : b)
    p = RGBA{0, 0, 200, 128};
  Image half(std::move(b));
  ImageBuffer c(20, 10);
  c.Fill(RGBA{200, 0, 0, 255});
  Image logo(std::move(c));
  std::string jpeg = test::ReadFile(std::string(QUIBO_TEST_DATA) + "/images/rgb-150dpi.jpg");
  auto paint = [&](Draw& w, int page) {
    w.DrawImage(600, 300, 400, 200, logo);
    switch (page % 4) {
      case 0:
        w.DrawText(600, 600, U"Serif words - and spaces", Serif(100), Black());
        w.Escape("url:#Label " + std::to_string(page + 1));
        w.DrawText(600, 900, U"Sans link", SansSerif(100), Color(0, 0, 255));
        w.Escape("url:");
        w.DrawImage(600, 1200, 800, 800, half);
        break;
      case 1: {
        // First here the glyph of a space (and of a hyphen) for its other character.
        w.DrawText(600, 600, U"\u00A0\u2011no\u00A0break and - after", Serif(100), Black());
        int dx[] = {100, 1100, 100, 100};
        w.DrawText(600, 900, U"A CD", Monospace(120).Bold(), Black(), dx);
        w.Escape("label:Label " + std::to_string(page));
        GetDrawJpegHook()(w, Rect(600, 1200, 1800, 1800), jpeg);
        break;
      }
      case 2:
        w.DrawText(600, 600, U"emoji \U0001F9D1 here", SansSerif(200).Italic(), Black());
        w.DrawRect(600, 900, 300, 300, Red());
        w.DrawLine(600, 1300, 2000, 1300, 7, Blue());
        w.DrawEllipse(Rect(600, 1400, 1000, 1800), Green(), 5, Black());
        break;
      default:
        w.DrawText(600, 600, U"Plain Sans text, " + FromUtf8(std::to_string(page)), SansSerif(90).Underline(),
                   Black());
        break;
    }
  };
  constexpr int kPages = 14;
  PdfDraw in_turn(kA4);
  for (int page = 0; page < kPages; page++) {
    in_turn.StartPage();
    paint(in_turn, page);
    in_turn.EndPage();
  }
  std::string first = in_turn.Finish();
  test::WriteOutput("queued-pages.pdf", first);
  std::string expected = WithoutDateAndId(first);
  for (int threads : {1, 2, 5}) {
    PdfDraw queued(kA4);
    queued.SetThreads(threads);
    for (int page = 0; page < kPages; page++)
      queued.AddPage([&paint, page](Draw& w) { paint(w, page); });
    EXPECT_EQ(queued.GetPageCount(), kPages);
    std::string out = queued.Finish();
    test::WriteOutput("queued-pages-" + std::to_string(threads) + ".pdf", out);
    EXPECT_TRUE(WithoutDateAndId(out) == expected) << threads << " threads";
  }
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
  std::string path = test::WriteOutput("streamed", ""); // checked below, once written
  // Pictures of noise, which do not compress, make the file pass the writer's flush
  // threshold many times over, so that most objects lie beyond a flush.
  std::uint32_t seed = 1;
  auto noise = [&] {
    ImageBuffer b(64, 64);
    for (RGBA& p : b) {
      seed = seed * 1103515245u + 12345u;
      p = RGBA{std::uint8_t(seed >> 24), std::uint8_t(seed >> 16), std::uint8_t(seed >> 8), 255};
    }
    return Image(std::move(b));
  };
  {
    FileStream file(path, FileStream::CREATE);
    PdfDraw pdf(kA4, file);
    for (int i = 0; i < 40; i++) {
      pdf.StartPage();
      pdf.DrawText(600, 600, "Streamed page " + AsString(i + 1), Serif(200), Black());
      pdf.DrawImage(600, 1200, 640, 640, noise());
      pdf.EndPage();
    }
    EXPECT_TRUE(pdf.TakeResult().empty());
    EXPECT_FALSE(file.IsError());
    EXPECT_TRUE(file.Close());
  }
  EXPECT_GT(test::ReadFile(path).size(), 4u << 16);
  int status = -1;
  std::string check = test::RunProgram({"qpdf", "--check", path}, &status);
  EXPECT_EQ(status, 0) << check; // every cross-reference offset right
  EXPECT_EQ(Field(test::RunProgram({"pdfinfo", path}), "Pages"), "40");
  EXPECT_THAT(test::RunProgram({"pdftotext", "-f", "33", "-l", "33", path, "-"}),
              HasSubstr("Streamed page 33"));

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
