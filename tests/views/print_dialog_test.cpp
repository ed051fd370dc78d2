// Printing through the print dialog, down to the argument vector of lp (stand-in CUPS
// tools on PATH) and the PDF it was given.
#include "views/print_dialog.h"

#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"
#include "richtext/layout/print.h"
#include "richtext/model/richtext.h"
#include "tests/platform/print/stand_in_cups.h"
#include "tests/richtext/layout/print_test_util.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

using PrintDialog = StandInCups;

TEST_F(PrintDialog, ChosenPagesReachLpAndTheJobNameRunsNothing) {
  RichText text = ParseQTF(ThreePageQtf());
  text.pagenumber_format = "%d / %d";
  const String name =
      "-n 9 'quoted' \"double\" $(touch " + dir + "/injected) `touch " + dir + "/injected`.rtf";
  int landscape = -1;
  SetModalHook([&](TopWindow& dlg) {
    landscape = static_cast<DropList&>(*dlg.FindById("orientation")).GetData().GetInt();
    static_cast<DropList&>(*dlg.FindById("range")).SetData(2);
    static_cast<EditField&>(*dlg.FindById("pages")).SetData("3,1");
    return IDOK;
  });
  EXPECT_TRUE(PrintWithDialog(text, Rect(0, 0, 3968, 6074), 1, name));
  EXPECT_EQ(landscape, 0);
  std::vector<std::vector<String>> calls = Calls();
  ASSERT_FALSE(calls.empty());
  const std::vector<String>& lp = calls.back();
  ASSERT_GE(lp.size(), 5u);
  EXPECT_EQ(lp[0], "lp");
  EXPECT_EQ(lp[3], "-t");
  EXPECT_EQ(lp[4], name);
  EXPECT_FALSE(g_file_test((dir + "/injected").c_str(), G_FILE_TEST_EXISTS));

  PdfFile pdf(dir + "/printed.pdf", true);
  EXPECT_EQ(pdf.Info("Pages"), "2");
  EXPECT_NE(pdf.Text(1).find("Page C"), String::npos);
  EXPECT_NE(WithoutBlanks(pdf.Text(1)).find("3/3"), String::npos);
  EXPECT_NE(pdf.Text(2).find("Page A"), String::npos);
  EXPECT_NE(WithoutBlanks(pdf.Text(2)).find("1/3"), String::npos);
}

TEST_F(PrintDialog, AWideRectangleAsksForLandscapeAndCancelPrintsNothing) {
  RichText text = ParseQTF("wide");
  int landscape = -1;
  SetModalHook([&](TopWindow& dlg) {
    landscape = static_cast<DropList&>(*dlg.FindById("orientation")).GetData().GetInt();
    return IDCANCEL;
  });
  EXPECT_FALSE(text.PrintWithDialog(Rect(0, 0, 6074, 3968)));
  EXPECT_EQ(landscape, 1);
  for (const auto& call : Calls())
    EXPECT_NE(call[0], "lp");
}

TEST_F(PrintDialog, AFailingLpIsNoSuccess) {
  Write("lp", "#!/bin/sh\nexit 4\n");
  SetModalHook([](TopWindow&) { return IDOK; });
  EXPECT_FALSE(PrintWithDialog(ParseQTF("text"), Rect(0, 0, 3968, 6074)));
}

// A one-page US Legal document whose page is full: its lines run from "first" down to
// "last" at the bottom of the text area.
RichText FullLegalPage() {
  RichText text;
  text.page_setup.source = PageSource::kGiven;
  text.page_setup.paper = Size(5100, 8400);
  text.page_setup.left = text.page_setup.right = text.page_setup.top = text.page_setup.bottom = 600;
  const Rect page(text.page_setup.TextSize());
  String qtf = "first";
  for (int lines = 1;; ++lines) {
    RichText more = ParseQTF(qtf + "&line " + AsString(lines) + "&last");
    if (LastPage(more, page) > 0)
      break;
    qtf += "&line " + AsString(lines);
  }
  RichText full = ParseQTF(qtf + "&last");
  full.page_setup = text.page_setup;
  return full;
}

bool HasArgument(const std::vector<String>& argv, const String& arg) {
  return std::find(argv.begin(), argv.end(), arg) != argv.end();
}

struct PrintedPage {
  String paper; // as the dialog proposed it
  String media; // lp's media option
  String size;  // pdfinfo's page size
  PdfWord first, last;
};

// The document printed with the paper the dialog proposes.
PrintedPage PrintProposed(const RichText& text, const String& dir) {
  PrintedPage printed;
  SetModalHook([&](TopWindow& dlg) {
    auto& paper = static_cast<DropList&>(*dlg.FindById("paper"));
    printed.paper = paper.GetValueText(paper.GetIndex());
    return IDOK;
  });
  EXPECT_TRUE(PrintWithDialog(text, Rect(text.page_setup.TextSize())));
  PdfFile pdf(dir + "/printed.pdf", true);
  printed.size = pdf.Info("Page size");
  for (const PdfWord& w : pdf.Words(1)) {
    if (w.text == "first")
      printed.first = w;
    if (w.text == "last")
      printed.last = w;
  }
  return printed;
}

// The dialog proposes the document's paper when the printer has it; on the printer's A4 a
// Legal page is scaled down to fit whole, its last line on the sheet.
TEST_F(PrintDialog, TheDocumentsPaperIsProposedAndALargerPageIsScaledToFit) {
  const RichText text = FullLegalPage();
  Write("lpoptions", "#!/bin/sh\nprintf 'PageSize/Media Size: Letter *A4 Legal\\n'\n");
  PrintedPage legal = PrintProposed(text, dir);
  EXPECT_EQ(legal.paper, "Legal");
  EXPECT_TRUE(HasArgument(Calls().back(), "media=Legal"));
  EXPECT_EQ(legal.size.rfind("612.36 x 1009.2 pts", 0), 0u) << legal.size;

  Write("lpoptions", "#!/bin/sh\nprintf 'PageSize/Media Size: Letter *A4\\n'\n");
  PrintedPage a4 = PrintProposed(text, dir);
  EXPECT_EQ(a4.paper, "A4");
  EXPECT_TRUE(HasArgument(Calls().back(), "media=A4"));
  EXPECT_EQ(a4.size, "595.32 x 841.92 pts (A4)");
  ASSERT_FALSE(a4.last.text.empty()) << "the last line is not on the sheet";
  EXPECT_GT(a4.first.y_min, 0);
  EXPECT_LT(a4.last.y_max, 841.92);
  // At 835 thousandths of its size: 8400 dots of paper on 7016.
  const double scale = (a4.last.y_max - a4.first.y_min) / (legal.last.y_max - legal.first.y_min);
  EXPECT_NEAR(scale, 0.835, 0.005);
  // Centred: (4961 - 4258) / 2 dots beside the scaled page.
  EXPECT_NEAR(a4.first.x_min, legal.first.x_min * 0.835 + 351 * 0.12, 1);
}

} // namespace
} // namespace quibo
