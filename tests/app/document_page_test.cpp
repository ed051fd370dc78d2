// A document is shown, printed, exported and saved on one page: the page its file gives,
// else the default page, for the editor, the printer, the PDF and the RTF writer alike.
#include "app/document_export.h"
#include "app/main_window.h"
#include "formats/document_io.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"
#include "richtext/model/page_setup.h"
#include "tests/platform/print/stand_in_cups.h"
#include "tests/richtext/layout/print_test_util.h"

#include <cstdio>
#include <functional>

namespace quibo {
namespace {

using DocumentPageEverywhere = StandInCups;

constexpr double kPointsPerDot = 72.0 / 600;

// A PDF's first page: its paper in points and the left edge of its first word.
struct PdfPage {
  double width = 0, height = 0, text_left = -1;
};

PdfPage FirstPage(const PdfFile& pdf) {
  PdfPage p;
  std::sscanf(pdf.Info("Page size").c_str(), "%lf x %lf", &p.width, &p.height);
  const std::vector<PdfWord> words = pdf.Words(1);
  if (!words.empty())
    p.text_left = words.front().x_min;
  return p;
}

// Whether a PDF page is the paper of `page` with its text at the left margin, within half a
// millimetre (a printer names its papers in whole millimetres) and a word box's rounding.
testing::AssertionResult IsOnPage(const PdfPage& pdf, const PageSetup& page) {
  constexpr double kSlack = 1.5;
  const double w = page.paper.cx * kPointsPerDot, h = page.paper.cy * kPointsPerDot;
  const double left = page.left * kPointsPerDot;
  if (std::abs(pdf.width - w) > kSlack || std::abs(pdf.height - h) > kSlack ||
      std::abs(pdf.text_left - left) > kSlack)
    return testing::AssertionFailure() << pdf.width << " x " << pdf.height << " text at " << pdf.text_left
                                       << ", not " << w << " x " << h << " text at " << left;
  return testing::AssertionSuccess();
}

std::string Margins(const PageSetup& p) {
  return std::to_string(p.paper.cx) + " x " + std::to_string(p.paper.cy) + ", margins " +
         std::to_string(p.left) + " " + std::to_string(p.top) + " " + std::to_string(p.right) + " " +
         std::to_string(p.bottom);
}

// Each document in the main window: the editor's page width, the printed page, the exported
// PDF's page and the page the RTF it saves to is read back on are all its expected page,
// which is the one default page (DefaultPage) for documents that give none.
TEST_F(DocumentPageEverywhere, EditorPrinterPdfAndRtfTakeTheOnePageOfTheDocument) {
  struct Case {
    const char* name;
    const char* locale; // LC_PAPER
    std::function<RichText()> open;
    std::function<PageSetup()> page; // asked for once the locale is set
  } cases[] = {
      {"a new document, A4 locale", "de_DE.UTF-8", [] { return ParseQTF("Margin words"); },
       [] { return DefaultPage(); }},
      {"a new document, Letter locale", "en_US.UTF-8", [] { return ParseQTF("Margin words"); },
       [] { return DefaultPage(); }},
      {"plain text", "de_DE.UTF-8",
       [] { return DecodeDocument("Margin words\n", DocumentKind::kPlainText).doc; },
       [] { return DefaultPage(); }},
      {"RTF naming no page", "de_DE.UTF-8", [] { return ParseRTF("{\\rtf1\\ansi Margin words\\par}"); },
       [] { return DefaultPage(PagelessDocument::kRtfFile); }},
      {"RTF giving its page", "en_US.UTF-8",
       [] {
         return ParseRTF(
             "{\\rtf1\\ansi\\paperw12240\\paperh20160\\margl1440\\margr1800\\margt1080\\margb1080"
             " Margin words\\par}");
       },
       [] { return PageSetup{PageSource::kGiven, Size(5100, 8400), 600, 450, 750, 450}; }},
  };
  const char* all = getenv("LC_ALL");
  const String saved_all = all ? all : "";
  unsetenv("LC_ALL");
  Write("lpoptions", "#!/bin/sh\nprintf 'PageSize/Media Size: Letter *A4 Legal\\n'\n");
  SetModalHook([](TopWindow&) { return IDOK; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("LC_PAPER", c.locale, 1);
    const PageSetup page = c.page();
    quibo win;
    win.editor.Pick(c.open());

    EXPECT_EQ(win.editor.GetPageRect().Width(), page.TextSize().cx);

    g_remove((dir + "/printed.pdf").c_str());
    win.PrintDocument();
    EXPECT_TRUE(IsOnPage(FirstPage(PdfFile(dir + "/printed.pdf", true)), page));

    EXPECT_TRUE(IsOnPage(FirstPage(PdfFile(DocumentPdf(win.editor.Get()))), page));

    EXPECT_EQ(Margins(DocumentPage(ParseRTF(EncodeRTF(win.editor.Get())))), Margins(page));
  }
  unsetenv("LC_PAPER");
  if (all)
    setenv("LC_ALL", saved_all.c_str(), 1);
}

} // namespace
} // namespace quibo
