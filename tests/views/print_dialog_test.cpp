// Printing through the print dialog, down to the argument vector of lp (stand-in CUPS
// tools on PATH) and the PDF it was given.
#include "views/print_dialog.h"

#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"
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

} // namespace
} // namespace quibo
