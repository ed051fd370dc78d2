/*
 * Tests the printing path, from the parsers of CUPS tool output, page ranges and page placement to
 * a whole PrinterJob. The PrintJob fixture routes every process the job starts through a
 * RecordingProcessRunner whose answer function plays CUPS, and turns prompts into plain-text
 * messages. A modal hook stands in for the user at the print dialog: it sets controls by id and
 * returns IDOK or IDCANCEL. The StandInCups test runs real tool scripts, so its arguments and the
 * PDF handed to lp can be checked as they arrived.
 */
#include "platform/print/printer_job.h"

#include "platform/core/process.h"
#include "platform/draw/draw.h"
#include "platform/gui/prompt.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"
#include "tests/platform/print/stand_in_cups.h"

#include <gtest/gtest.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quibo {
namespace {

using Args = std::vector<String>;

TEST(PrintOptions, PrintersAndDefaultFromLpstat) {
  // The repeated Office and the blank line give no second entry, and only the first word of an
  // "accepting requests" line is taken.
  EXPECT_EQ(ParsePrinterList("Office\nPDF\n\nOffice\n"), (Args{"Office", "PDF"}));
  EXPECT_EQ(ParsePrinterList("PDF accepting requests since Mon 14 Dec\nLaser accepting requests since x\n"),
            (Args{"PDF", "Laser"}));
  EXPECT_EQ(ParsePrinterList("printer PDF is idle.  enabled since x\n"), (Args{"PDF"}));
  EXPECT_EQ(ParseDefaultPrinter("system default destination: Laser\n"), "Laser");
  EXPECT_EQ(ParseDefaultPrinter("no system default destination\n"), "");
}

TEST(PrintOptions, PaperSizesFromLpoptions) {
  int chosen = -1;
  // Only the PageSize line yields papers; Custom.WIDTHxHEIGHT and Odd are not known sizes and are
  // dropped, leaving three, and the starred A4 makes `chosen` 2.
  auto papers = ParsePaperSizes(
      "ColorModel/Color Mode: *Gray RGB\n"
      "PageSize/Media Size: Letter Legal *A4 Custom.WIDTHxHEIGHT Odd\n",
      chosen);
  ASSERT_EQ(papers.size(), 3u);
  EXPECT_EQ(papers[2].name, "A4");
  EXPECT_EQ(papers[2].mm, Size(210, 297));
  EXPECT_EQ(chosen, 2);
  // With no paper found, `chosen` is still reset, to 0.
  EXPECT_TRUE(ParsePaperSizes("garbage\n\n:::\n", chosen).empty());
  EXPECT_EQ(chosen, 0);
}

TEST(PrintOptions, PageRanges) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<int> pages;
  } cases[] = {
      {"1-3", true, {0, 1, 2}},   {"3, 1", true, {2, 0}}, {" 2 - 3 ,5", true, {1, 2, 4}},
      {"4-", true, {3, 4}},       {"-2", true, {0, 1}},   {"", false, {}},
      {",,", false, {}},          {"0", false, {}},       {"6", false, {}},
      {"3-1", false, {}},         {"1-x", false, {}},     {"-", false, {}},
      {"99999999999", false, {}}, {"1;2", false, {}},
  };
  for (const Case& c : cases) {
    std::vector<int> pages;
    String error;
    // Pages 0 to 4 are typed as 1 to 5 and come back 0-based, in the order given: "4-" runs to the
    // last page, giving {3, 4}, while "0", "6" and a number too large for an int are refused with
    // an error.
    EXPECT_EQ(ParsePageRange(c.text, 0, 4, pages, error), c.ok) << c.text;
    if (c.ok)
      EXPECT_EQ(pages, c.pages) << c.text;
    else
      EXPECT_FALSE(error.empty()) << c.text;
  }
}

// A page that fits is drawn on the sheet; a larger one is scaled down whole and centred.
TEST(PrintOptions, PagesLargerThanTheSheetAreScaledToFit) {
  // Sizes are in dots at 600 per inch: Legal is 8.5 by 14 inches, so 5100 by 8400.
  const Size a4(4961, 7016), legal(5100, 8400), letter(5100, 6600);
  struct Case {
    const char* what;
    Size page, sheet;
    int scale;
    Point origin;
  } cases[] = {
      {"A4 on A4", a4, a4, 1000, Point(0, 0)},
      {"A5 on A4", Size(3496, 4961), a4, 1000, Point(0, 0)},
      {"a rounding larger", Size(4962, 7030), a4, 1000, Point(0, 0)},
      {"Legal on A4", legal, a4, 835, Point(351, 1)},
      {"Letter on A4", letter, a4, 972, Point(2, 300)},
      {"landscape Legal on landscape A4", Size(8400, 5100), Size(7016, 4961), 835, Point(1, 351)},
      {"landscape Legal on portrait A4", Size(8400, 5100), a4, 590, Point(2, 2003)},
      {"a page of 100 inches on a stamp", Size(60000, 60000), Size(10, 10), 1, Point(-25, -25)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SheetPlacement at = PlacePageOnSheet(c.page, c.sheet);
    EXPECT_EQ(at.scale_per_mille, c.scale);
    EXPECT_EQ(at.origin, c.origin);
    // The fit is checked only where the page was scaled down; the stamp, held at the least scale,
    // and the full-size pages may overrun.
    if (c.scale > 1 && c.scale < 1000) {
      EXPECT_LE(int64(c.page.cx) * c.scale / 1000 + at.origin.x, c.sheet.cx);
      EXPECT_LE(int64(c.page.cy) * c.scale / 1000 + at.origin.y, c.sheet.cy);
    }
  }
}

// Answers the CUPS tools as a system with two printers would.
ProcessResult FakeCups(const Args& argv, const ProcessOptions& = {}) {
  ProcessResult r;
  r.started = true;
  r.exit_code = 0;
  // Two printers, PDF the default; the paper list of Office defaults to Letter and any other
  // printer's to A4. Every other command, lp among them, succeeds with no output.
  if (argv == Args{"lpstat", "-e"})
    r.output = "Office\nPDF\n";
  else if (argv == Args{"lpstat", "-d"})
    r.output = "system default destination: PDF\n";
  else if (argv.size() == 4 && argv[0] == "lpoptions")
    r.output =
        argv[2] == "Office" ? "PageSize/Media Size: *Letter A4\n" : "PageSize/Media Size: Letter *A4\n";
  return r;
}

class PrintJob : public ::testing::Test {
 protected:
  void SetUp() override {
    runner.answer = FakeCups;
    SetProcessRunner(&runner);
    SetPromptHook([this](const PromptCall& c) {
      messages.push_back(QtfToPlainText(c.qtf));
      return 1;
    });
  }
  void TearDown() override {
    SetProcessRunner(nullptr);
    SetPromptHook(nullptr);
    SetModalHook(nullptr);
  }
  RecordingProcessRunner runner;
  std::vector<String> messages;
};

TEST_F(PrintJob, DialogChoicesReachLpAsSeparateArguments) {
  SetModalHook([](TopWindow& dlg) {
    auto& printer = static_cast<DropList&>(*dlg.FindById("printer"));
    EXPECT_EQ(printer.GetData(), Value("PDF"));    // the default destination
    // UserSelect, unlike SetIndex, acts as the user's choice, so the paper list is reloaded for
    // Office and starts at its starred Letter; index 1 is then A4.
    printer.UserSelect(printer.FindKey("Office")); // reloads the paper list
    EXPECT_EQ(static_cast<DropList&>(*dlg.FindById("paper")).GetData(), Value(0));
    static_cast<DropList&>(*dlg.FindById("paper")).SetIndex(1); // A4
    static_cast<EditInt&>(*dlg.FindById("copies")).SetData(2);
    static_cast<Option&>(*dlg.FindById("collate")).Set(false);
    static_cast<DropList&>(*dlg.FindById("pages_per_sheet")).SetData(4);
    static_cast<DropList&>(*dlg.FindById("orientation")).SetData(1);
    static_cast<DropList&>(*dlg.FindById("range")).SetData(2);
    static_cast<EditField&>(*dlg.FindById("pages")).SetData("3,1");
    return IDOK;
  });
  {
    PrinterJob job("report.rtf");
    job.MinMaxPage(0, 2).CurrentPage(1);
    ASSERT_TRUE(job.Execute());
    EXPECT_EQ(job.GetPages(), (std::vector<int>{2, 0}));
    EXPECT_TRUE(job.IsLandscape());
    // Landscape swaps the A4 page to 7016 by 4961 dots and 297 by 210 mm.
    EXPECT_EQ(job.GetDraw().GetPageSize(), Size(7016, 4961));
    EXPECT_EQ(job.GetDraw().GetPageSizeMM(), Size(297, 210));
    for (int i = 0; i < 2; ++i) {
      job.GetDraw().StartPage();
      job.GetDraw().DrawRect(100, 100, 500, 500, Black());
      job.GetDraw().EndPage();
    }
    EXPECT_TRUE(job.End());
    const Args& lp = job.GetLpArguments();
    ASSERT_FALSE(lp.empty());
    // Each choice is its own argument; the last one is the temporary PDF, whose name is taken from
    // the call itself. Orientation gives no lp option, and range and current page give none
    // either.
    Args expected = {"lp",       "-d",     "Office",        "-t", "report.rtf",  "-n",
                     "2",        "-o",     "collate=false", "-o", "number-up=4", "-o",
                     "media=A4", lp.back()};
    EXPECT_EQ(lp, expected);
    EXPECT_EQ(runner.calls.back().argv, expected);
    EXPECT_FALSE(g_file_test(lp.back().c_str(), G_FILE_TEST_EXISTS)); // removed after lp
  }
  EXPECT_EQ(runner.calls.back().argv[0], "lp"); // the destructor did not print again
  EXPECT_TRUE(messages.empty());
}

TEST_F(PrintJob, CurrentPageAndBadRanges) {
  int round = 0;
  // The first job prints the current page; every later dialog, all of the second job's, asks for
  // page 7.
  SetModalHook([&](TopWindow& dlg) {
    ++round;
    static_cast<DropList&>(*dlg.FindById("range")).SetData(round == 1 ? 1 : 2);
    static_cast<EditField&>(*dlg.FindById("pages")).SetData("7");
    return IDOK;
  });
  PrinterJob job;
  job.MinMaxPage(0, 4).CurrentPage(3);
  ASSERT_TRUE(job.Execute());
  EXPECT_EQ(job.GetPages(), (std::vector<int>{3}));
  PrinterJob bad;
  bad.MinMaxPage(0, 4);
  // Each refusal shows the range message and reopens the dialog, until kModalHookTries dialogs
  // have been answered.
  EXPECT_FALSE(bad.Execute()); // the range check refused page 7 each time it was asked
  EXPECT_EQ(messages, std::vector<String>(kModalHookTries, "Pages run from 1 to 5."));
}

TEST_F(PrintJob, CancelPrintsNothing) {
  SetModalHook([](TopWindow&) { return IDCANCEL; });
  {
    PrinterJob job;
    EXPECT_FALSE(job.Execute());
  }
  // Cancel at the dialog starts no lp: only the queries that filled it were run.
  for (const RecordingProcessRunner::Call& c : runner.calls)
    EXPECT_NE(c.argv[0], "lp");
}

TEST_F(PrintJob, NoPrinterAndFailingLpAreReported) {
  // lpstat answers with no output, so no printer is found and Execute fails, with a message,
  // before any dialog.
  runner.answer = [](const Args& argv, const ProcessOptions&) {
    ProcessResult r;
    r.started = true;
    r.exit_code = argv[0] == "lp" ? 1 : 0;
    return r;
  };
  PrinterJob job;
  EXPECT_FALSE(job.Execute());
  // The printers are back, but lp ends with 3, which End reports with its code.
  runner.answer = [](const Args& argv, const ProcessOptions&) {
    ProcessResult r = FakeCups(argv);
    if (argv[0] == "lp")
      r.exit_code = 3;
    return r;
  };
  SetModalHook([](TopWindow&) { return IDOK; });
  PrinterJob job2;
  ASSERT_TRUE(job2.Execute());
  EXPECT_FALSE(job2.End());
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "No printer is available.");
  EXPECT_EQ(messages[1], "Printing failed: lp ended with exit code 3.");
}

TEST_F(StandInCups, ShellSyntaxInNamesArrivesUnchangedAndRunsNothing) {
  // The title carries quotes, an option-like dash and two command substitutions; were it given to
  // a shell, either would create the file `injected`.
  const String name = "-x 'quoted' \"double\" $(touch " + dir + "/injected) `touch " + dir + "/injected`";
  SetModalHook([](TopWindow& dlg) {
    auto& printer = static_cast<DropList&>(*dlg.FindById("printer"));
    printer.UserSelect(1); // the printer whose name looks like an option and a command
    return IDOK;
  });
  {
    PrinterJob job(name);
    job.MinMaxPage(0, 2);
    ASSERT_TRUE(job.Execute());
    for (int i = 0; i < 3; ++i) {
      job.GetDraw().StartPage();
      job.GetDraw().DrawRect(600, 600, 1200, 300, Black());
      job.GetDraw().EndPage();
    }
    EXPECT_TRUE(job.End());
  }
  std::vector<Args> calls = Calls();
  ASSERT_FALSE(calls.empty());
  const Args& lp = calls.back();
  String printer = "-odd;$(touch${IFS}" + dir + "/injected)`id`";
  ASSERT_GE(lp.size(), 6u);
  EXPECT_EQ(lp[0], "lp");
  EXPECT_EQ(lp[1], "-d");
  EXPECT_EQ(lp[2], printer);
  EXPECT_EQ(lp[3], "-t");
  EXPECT_EQ(lp[4], name);
  // Selecting that printer queried its papers just before lp ran, with the name as one argument
  // after -p.
  EXPECT_EQ(calls[calls.size() - 2], (Args{"lpoptions", "-p", printer, "-l"}));
  // No shell ran either name: the file they would touch is absent.
  EXPECT_FALSE(g_file_test((dir + "/injected").c_str(), G_FILE_TEST_EXISTS));
  // The PDF that lp got has the three pages.
  String pdf = dir + "/printed.pdf";
  ASSERT_TRUE(g_file_test(pdf.c_str(), G_FILE_TEST_EXISTS));
  gchar* out = nullptr;
  const gchar* argv[] = {"pdfinfo", pdf.c_str(), nullptr};
  ASSERT_TRUE(g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                           &out, nullptr, nullptr, nullptr));
  String info = out ? out : "";
  g_free(out);
  EXPECT_NE(info.find("Pages:           3\n"), String::npos) << info;
  EXPECT_NE(info.find("A4"), String::npos) << info;
  // qpdf exits 0 only on a PDF with neither errors nor warnings.
  const gchar* check[] = {"qpdf", "--check", pdf.c_str(), nullptr};
  gint status = -1;
  ASSERT_TRUE(g_spawn_sync(nullptr, const_cast<gchar**>(check), nullptr,
                           GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL), nullptr, nullptr,
                           nullptr, nullptr, &status, nullptr));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace
} // namespace quibo
