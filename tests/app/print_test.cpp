// File > Print hands every page of the document to the printing system.
#include "app/main_window.h"
#include "tests/app/command_output.h"
#include "tests/platform/print/stand_in_cups.h"

namespace quibo {
namespace {

using Print = StandInCups;

TEST_F(Print, EveryPageOfTheDocumentReachesLp) {
  quibo win;
  win.editor.SetQTF("Page A text&[P Page B text&][P Page C text]");
  SetModalHook([](TopWindow&) { return IDOK; });
  win.PrintDocument();
  ASSERT_FALSE(Calls().empty());
  EXPECT_EQ(Calls().back()[0], "lp");
  EXPECT_EQ(QpdfProblems(dir + "/printed.pdf"), "");
  String info = CommandOutput("pdfinfo '" + dir + "/printed.pdf'");
  EXPECT_NE(info.find("Pages:           3\n"), String::npos) << info;
}

} // namespace
} // namespace quibo
