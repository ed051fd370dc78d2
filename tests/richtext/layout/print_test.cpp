#include "richtext/layout/print.h"

#include "platform/pdf/pdf_draw.h"
#include "platform/core/file.h"
#include "platform/draw/image.h"
#include "richtext/layout/page_number_format.h"
#include "richtext/model/object_kinds.h"
#include "richtext/model/richtext.h"
#include "tests/platform/draw/metafile_fixtures.h"
#include "tests/richtext/layout/print_test_util.h"

#include <gtest/gtest.h>
#include <glib.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <vector>

namespace quibo {
namespace {

TEST(PageNumberFormat, OnlyIntegerConversionsTakeArguments) {
  struct Case {
    const char* format;
    int page, count;
    const char* expected;
  } cases[] = {
      {"%d / %d", 2, 3, "2 / 3"},
      {"Page %i of %u", 1, 9, "Page 1 of 9"},
      {"%03d|%-4d|", 7, 12, "007|12  |"},
      {"%+d %x %X %#o", 5, 255, "+5 ff %X %#o"}, // two arguments only
      {"%x/%o", 255, 8, "ff/10"},
      {"%u", -1, 0, "4294967295"},
      {"100%% done", 1, 1, "100% done"},
      {"%%d %d", 4, 5, "%d 4"},
      {"%s %d", 1, 2, "%s 1"},
      {"%n%d", 1, 2, "%n1"},
      {"%ld %.3d %*d", 1, 2, "%ld %.3d %*d"},
      {"%99d", 1, 2, nullptr},       // a wide field is fine
      {"%101d %d", 1, 2, "%101d 1"}, // a huge one is text
      {"%2147483648d", 1, 2, "%2147483648d"},
      {"trailing %", 1, 2, "trailing %"},
      {"%", 1, 2, "%"},
      {"", 1, 2, ""},
  };
  for (const Case& c : cases) {
    String out = FormatPageNumber(c.format, c.page, c.count);
    if (c.expected)
      EXPECT_EQ(out, c.expected) << c.format;
    else
      EXPECT_EQ(out, String(98, ' ') + "1") << c.format;
  }
}

TEST(PrintPlacement, CentresThePageRectangleOnWholeMillimetres) {
  struct Case {
    Size page;
    int ox, oy, right, top;
  } cases[] = {
      {Size(4961, 7016), 496, 470, 4464, 6644}, // A4 as a printer job makes it (210 x 297 mm)
      {Size(4368, 6474), 189, 199, 4157, 6373}, // the application's PDF page: 184 x 274 mm
  };
  for (const Case& c : cases) {
    PdfDraw pdf(c.page);
    PrintPlacement at = GetPrintPlacement(pdf, Rect(0, 0, 3968, 6074));
    EXPECT_EQ(at.ox, c.ox);
    EXPECT_EQ(at.oy, c.oy);
    EXPECT_EQ(at.number_right, c.right);
    EXPECT_EQ(at.number_top, c.top);
  }
}

const Rect kPage(0, 0, 3968, 6074);

TEST(PrintPdf, ThePageNumberLineStandsUnderTheRectangleOfEachPage) {
  RichText text = ParseQTF(ThreePageQtf());
  ASSERT_EQ(text.GetHeight(kPage).page, 2);
  text.pagenumber_format = "%d / %d";
  PdfDraw pdf(4961, 7016);
  PrintAllPages(pdf, text, kPage);
  String bytes = pdf.Finish();
  // For a person to look at: test-output/printed_pages.pdf in the build folder.
  g_mkdir_with_parents(QUIBO_TEST_OUT, 0755);
  g_file_set_contents(QUIBO_TEST_OUT "/printed_pages.pdf", bytes.data(), gssize(bytes.size()), nullptr);
  PdfFile file(bytes);
  EXPECT_EQ(file.Info("Pages"), "3");
  EXPECT_NE(file.Info("Page size").find("595.3"), String::npos) << file.Info("Page size");
  for (int page = 1; page <= 3; ++page) {
    // pdftotext may join the narrow blanks of the line into one word.
    EXPECT_NE(WithoutBlanks(file.Text(page)).find(AsString(page) + "/3"), String::npos) << page;
  }
  EXPECT_NE(file.Text(2).find("Page B"), String::npos);
  EXPECT_EQ(file.Text(2).find("Page A"), String::npos);
  // "2 / 3" right-aligned at 4464 dots, its cell's top at 6644 dots (points: x 600/72).
  std::vector<PdfWord> words = file.Words(2);
  ASSERT_GE(words.size(), 3u);
  // The line's words, last in reading order: "2", "/", "3" or joined.
  String line;
  double x_max = 0, y_min = 1e9, y_max = 0;
  for (const PdfWord& w : words)
    if (w.y_min > 700) {
      line += w.text;
      x_max = std::max(x_max, w.x_max);
      y_min = std::min(y_min, w.y_min);
      y_max = std::max(y_max, w.y_max);
    }
  EXPECT_EQ(line, "2/3");
  EXPECT_NEAR(x_max, 4464 * 72.0 / 600, 1.5);
  double top = 6644 * 72.0 / 600;
  EXPECT_GE(y_min, top - 1);
  EXPECT_LE(y_min, top + 3);
  EXPECT_LE(y_max, top + 2 * 90 * 72.0 / 600);
}

TEST(PrintPdf, AOnePageDocumentGetsNoPageNumberLine) {
  RichText text = ParseQTF("Only page");
  text.pagenumber_format = "%d / %d";
  PdfDraw pdf(4961, 7016);
  PrintAllPages(pdf, text, kPage);
  PdfFile file(pdf.Finish());
  EXPECT_EQ(file.Info("Pages"), "1");
  EXPECT_NE(file.Text(1).find("Only page"), String::npos);
  EXPECT_EQ(file.Text(1).find("/"), String::npos);
}

TEST(PrintPdf, PagesComeOutInTheOrderListed) {
  RichText text = ParseQTF(ThreePageQtf());
  PdfDraw pdf(4961, 7016);
  PrintPages(pdf, text, kPage, {2, 0});
  PdfFile file(pdf.Finish());
  EXPECT_EQ(file.Info("Pages"), "2");
  EXPECT_NE(file.Text(1).find("Page C"), String::npos);
  EXPECT_EQ(file.Text(1).find("Page A"), String::npos);
  EXPECT_NE(file.Text(2).find("Page A"), String::npos);
  EXPECT_EQ(file.Text(2).find("Page C"), String::npos);
}

// The pages of a PDF's text, as pdftotext separates them by form feeds.
std::vector<String> PageTexts(const String& pdf) {
  PdfFile file(pdf);
  String all = RunTool({"pdftotext", "-layout", file.GetPath(), "-"});
  std::vector<String> pages;
  size_t from = 0, ff;
  while ((ff = all.find('\f', from)) != String::npos) {
    pages.push_back(all.substr(from, ff - from));
    from = ff + 1;
  }
  return pages;
}

// Pages printed in increasing order share one walk of the document; the result must be
// what printing them one at a time gives, also where a table row runs over pages (its
// cells go back to the row's first page) and with headers and footers painted after the
// text, and across the batches the walk records.
TEST(PrintPdf, PrintingInOneWalkGivesThePagesOfPrintingThemOneByOne) {
  String qtf = "{{1:1 ";
  for (int i = 0; i < 150; ++i)
    qtf += "left line " + AsString(i) + "&";
  qtf += "end of the left cell:: right cell}}";
  for (int i = 0; i < 60; ++i)
    qtf += "[P Body of part " + AsString(i) + " with a line of text&second line " + AsString(i) + "]";
  RichText text = ParseQTF(qtf);
  text.header = std::make_unique<RichText>(ParseQTF("Head {:VALUE:PAGENUMBER:} of {:VALUE:PAGECOUNT:}"));
  text.footer = std::make_unique<RichText>(ParseQTF("Foot {:VALUE:PAGENUMBER:}"));
  text.pagenumber_format = "%d / %d";
  const int pages = text.GetHeight(kPage).page + 1;
  ASSERT_GT(pages, 60);

  PdfDraw whole(4961, 7016);
  PrintAllPages(whole, text, kPage);
  Vector<int> backwards;
  for (int i = pages - 1; i >= 0; --i)
    backwards.push_back(i);
  PdfDraw single(4961, 7016);
  PrintPages(single, text, kPage, backwards);
  std::vector<String> a = PageTexts(whole.TakeResult()), b = PageTexts(single.TakeResult());
  ASSERT_EQ(int(a.size()), pages);
  ASSERT_EQ(int(b.size()), pages);
  for (int i = 0; i < pages; ++i)
    EXPECT_EQ(a[i], b[pages - 1 - i]) << "page " << i + 1;
  // The row's cells both reached its first page, the headers every page.
  EXPECT_NE(a[0].find("right cell"), String::npos);
  EXPECT_NE(a[0].find("left line 0"), String::npos);
  String last = AsString(pages);
  EXPECT_NE(a[pages - 1].find("Head " + last + " of " + last), String::npos) << a[pages - 1];
  EXPECT_NE(a[pages - 1].find("Foot " + last), String::npos);
  EXPECT_NE(a[pages - 1].find("second line 59"), String::npos);

  // A range in the middle, with a gap: the same pages again.
  PdfDraw some(4961, 7016);
  PrintPages(some, text, kPage, {1, 2, 50, pages - 1});
  std::vector<String> c = PageTexts(some.TakeResult());
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0], a[1]);
  EXPECT_EQ(c[1], a[2]);
  EXPECT_EQ(c[2], a[50]);
  EXPECT_EQ(c[3], a[pages - 1]);
}

// Printing a document nobody has laid out yet: the first page's page count is the exact
// one, whether that page is printed alone or with all the others.
TEST(PrintPdf, APageCountIsExactOnTheFirstPagePrinted) {
  String qtf;
  for (int i = 0; i < 200; ++i)
    qtf += "Body of part " + AsString(i) + "&";
  auto Fresh = [&] {
    RichText text = ParseQTF(qtf);
    text.footer = std::make_unique<RichText>(ParseQTF("Foot {:VALUE:PAGENUMBER:} of {:VALUE:PAGECOUNT:}"));
    return text;
  };
  const int pages = Fresh().GetHeight(kPage).page + 1;
  ASSERT_GT(pages, 3);
  const String foot = "Foot 1 of " + AsString(pages);
  for (bool all : {false, true}) {
    RichText text = Fresh();
    PdfDraw pdf(4961, 7016);
    if (all)
      PrintAllPages(pdf, text, kPage);
    else
      PrintPages(pdf, text, kPage, {0});
    std::vector<String> texts = PageTexts(pdf.TakeResult());
    ASSERT_EQ(int(texts.size()), all ? pages : 1);
    EXPECT_NE(texts[0].find(foot), String::npos) << all << texts[0];
  }
}

// A header and footer placed at their distances from the paper's edges (as RTF files from
// other programs give them) show each page's own number and the page count.
TEST(PrintPdf, AHeaderAndFooterAtTheirDistancesShowThePageNumbers) {
  RichText text = ParseQTF(ThreePageQtf());
  text.page_setup.source = PageSource::kGiven;
  text.page_setup.paper = Size(4961, 7016);
  text.page_setup.left = text.page_setup.right = text.page_setup.top = text.page_setup.bottom = 500;
  text.page_setup.header_y = text.page_setup.footer_y = 300;
  text.header = std::make_unique<RichText>(ParseQTF("Head {:VALUE:PAGENUMBER:} of {:VALUE:PAGECOUNT:}"));
  text.footer = std::make_unique<RichText>(ParseQTF("Foot {:VALUE:PAGENUMBER:} of {:VALUE:PAGECOUNT:}"));
  PdfDraw pdf(4961, 7016);
  PrintAllPages(pdf, text, kPage);
  std::vector<String> texts = PageTexts(pdf.TakeResult());
  ASSERT_EQ(texts.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const String n = AsString(i + 1);
    EXPECT_NE(texts[i].find("Head " + n + " of 3"), String::npos) << texts[i];
    EXPECT_NE(texts[i].find("Foot " + n + " of 3"), String::npos) << texts[i];
  }
}

// The bytes of a PDF with its date and identifier, which differ from file to file, blanked.
String WithoutDateAndId(String out) {
  for (const char* key : {"/CreationDate (", "/ID [<", "> <"}) {
    size_t at = out.find(key, key[0] == '>' ? out.find("/ID [<") : 0);
    if (at != String::npos)
      out.replace(at + strlen(key), key[1] == 'C' ? 17 : 32, key[1] == 'C' ? 17 : 32, 'x');
  }
  return out;
}

// Pages painted on several threads give the bytes of one thread, for a long document
// of several fonts, tables, pictures (one of them a JPEG), and headers and footers with
// page numbers, across the windows of pages one walk records.
TEST(PrintPdf, PagesPaintedOnSeveralThreadsGiveTheBytesOfOne) {
  String qtf;
  for (int i = 0; i < 90; ++i) {
    qtf += "[P [A Sans part " + AsString(i) + "] [R Serif words, [* bold] and [/ italic]&[C mono line " +
           AsString(i) + "]]";
    if (i % 7 == 0)
      qtf += "{{1:2 cell " + AsString(i) + ":: [R other cell&second line]}}";
  }
  RichText text = ParseQTF(qtf);
  ImageBuffer b(6, 4);
  b.Fill(RGBA{0, 90, 200, 160});
  Image picture(std::move(b));
  String jpeg = LoadFile(String(QUIBO_TEST_DATA) + "/images/rgb-150dpi.jpg").value_or(String());
  ASSERT_FALSE(jpeg.empty());
  for (int i : {0, 30, 150, 260}) {
    RichPara para = text.GetPara(i, text.GetStyles());
    para.part.Add().object = CreatePNGObject(picture, Size(300, 200));
    para.part.Add().object = CreateRawImageObject(jpeg, 600, 450);
    text.SetPara(i, para, text.GetStyles());
  }
  text.header = std::make_unique<RichText>(ParseQTF("[A Head {:VALUE:PAGENUMBER:} of {:VALUE:PAGECOUNT:}]"));
  text.footer = std::make_unique<RichText>(ParseQTF("[R Foot {:VALUE:PAGENUMBER:}]"));
  text.pagenumber_format = "%d / %d";
  const int pages = text.GetHeight(kPage).page + 1;
  ASSERT_GT(pages, 60);

  String one;
  for (int threads : {1, 4, 0}) {
    PdfDraw pdf(4961, 7016);
    pdf.SetThreads(threads);
    PrintAllPages(pdf, text, kPage);
    EXPECT_EQ(pdf.GetPageCount(), pages);
    String out = pdf.Finish();
    if (threads == 1) {
      one = out;
      PdfFile file(out);
      EXPECT_NE(file.Text(pages).find("Foot " + AsString(pages)), String::npos);
      continue;
    }
    EXPECT_TRUE(WithoutDateAndId(out) == WithoutDateAndId(one)) << threads << " threads";
  }
}

// The red pixels of page 1 of a PDF rendered by pdftoppm at 36 dots per inch.
int RedPixelsOfFirstPage(const PdfFile& file) {
  String ppm = RunTool({"pdftoppm", "-r", "36", "-f", "1", "-l", "1", file.GetPath()});
  int w = 0, h = 0, max = 0, header = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &w, &h, &max, &header) != 3 || max != 255 ||
      ppm.size() < size_t(header + 1) + size_t(w) * h * 3)
    return -1;
  const unsigned char* px = reinterpret_cast<const unsigned char*>(ppm.data()) + header + 1;
  int red = 0;
  for (int i = 0; i < w * h; i++, px += 3)
    red += px[0] > 200 && px[1] < 60 && px[2] < 60;
  return red;
}

// Windows metafiles print as they show on the screen: drawn, at their size on the page,
// and as vectors, not as pictures of pixels.
TEST(PrintPdf, MetafilesAreDrawnAtTheirSizeAsVectors) {
  for (const std::string& metafile : {test::RedWmf(false), test::RedEmf()}) {
    RichText text = ParseQTF("[ Before]&[ After]");
    RichPara para = text.GetPara(0, text.GetStyles());
    // 2 x 1 inches: 72 x 36 pixels at 36 per inch.
    para.part.Add().object = CreateRawImageObject(metafile, 1200, 600);
    para.part.Top().object.SetSize(1200, 600);
    text.SetPara(0, para, text.GetStyles());
    PdfDraw pdf(4961, 7016);
    PrintAllPages(pdf, text, kPage);
    const String bytes = pdf.Finish();
    EXPECT_NE(bytes.find("/Subtype /Form"), String::npos);
    EXPECT_EQ(bytes.find("/Subtype /Image"), String::npos);
    PdfFile file(bytes);
    EXPECT_NEAR(RedPixelsOfFirstPage(file), 72 * 36, 72 + 36 + 4);
  }
}

TEST(PrintPdf, AnEmptyDocumentPrintsOneBlankPage) {
  RichText text;
  PdfDraw pdf(4368, 6474);
  PrintAllPages(pdf, text, kPage);
  PdfFile file(pdf.Finish());
  EXPECT_EQ(file.Info("Pages"), "1");
}

TEST(PrintPageDraw, OnlyThePrintedPageReachesTheTarget) {
  PdfDraw pdf(4961, 7016);
  PrintPageDraw pw(pdf);
  pw.page = 1;
  EXPECT_EQ(&pw.Page(1), static_cast<Draw*>(&pdf));
  EXPECT_NE(&pw.Page(0), static_cast<Draw*>(&pdf));
  EXPECT_NE(&pw.Page(2), static_cast<Draw*>(&pdf));
  EXPECT_FALSE(pw.Page(0).IsPainting(Rect(0, 0, 100, 100)));
}

} // namespace
} // namespace quibo
