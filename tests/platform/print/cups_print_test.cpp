// One print through a real CUPS: a private cupsd with the PDF printer of cups-pdf, started
// by the test itself (as root, where the packages are installed; skipped otherwise).
#include "platform/draw/draw.h"
#include "platform/draw/font.h"
#include "platform/print/printer_job.h"
#include "platform/core/process.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"
#include "tests/richtext/layout/print_test_util.h"

#include <gtest/gtest.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

namespace quibo {
namespace {

std::set<String> PdfFiles(const String& folder) {
  std::set<String> files;
  if (GDir* d = g_dir_open(folder.c_str(), 0, nullptr)) {
    while (const char* n = g_dir_read_name(d))
      if (g_str_has_suffix(n, ".pdf"))
        files.insert(folder + "/" + n);
    g_dir_close(d);
  }
  return files;
}

class RealCups : public ::testing::Test {
 protected:
  void SetUp() override {
    if (getuid() != 0 || !g_file_test("/usr/sbin/cupsd", G_FILE_TEST_IS_EXECUTABLE) ||
        !g_file_test("/usr/lib/cups/backend/cups-pdf", G_FILE_TEST_EXISTS) ||
        !g_file_test("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd", G_FILE_TEST_EXISTS))
      GTEST_SKIP() << "needs root, cupsd and cups-pdf";
    gchar* d = g_dir_make_tmp("quibo-cupsd-XXXXXX", nullptr);
    dir = d;
    g_free(d);
    // The filters run as the unprivileged user of CUPS: they must reach the spool and the
    // temporary folder.
    g_chmod(dir.c_str(), 0755);
    for (const char* sub : {"spool", "tmp", "state", "cache", "log", "ppd"}) {
      g_mkdir_with_parents((dir + "/" + sub).c_str(), 0755);
      g_chmod((dir + "/" + sub).c_str(), 01777);
    }
    String conf = "Listen " + dir +
                  "/cups.sock\nLogLevel warn\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    String files = "ServerRoot " + dir + "\nRequestRoot " + dir + "/spool\nTempDir " + dir +
                   "/tmp\nStateDir " + dir + "/state\nCacheDir " + dir +
                   "/cache\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                   "ErrorLog " +
                   dir + "/log/error_log\nAccessLog " + dir + "/log/access_log\nPageLog " + dir +
                   "/log/page_log\nSandboxing relaxed\n";
    g_file_set_contents((dir + "/cupsd.conf").c_str(), conf.c_str(), -1, nullptr);
    g_file_set_contents((dir + "/cups-files.conf").c_str(), files.c_str(), -1, nullptr);
    String c = dir + "/cupsd.conf", s = dir + "/cups-files.conf";
    const gchar* argv[] = {"/usr/sbin/cupsd", "-f", "-c", c.c_str(), "-s", s.c_str(), nullptr};
    ASSERT_TRUE(g_spawn_async(
        nullptr, const_cast<gchar**>(argv), nullptr,
        GSpawnFlags(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
        nullptr, nullptr, &cupsd, nullptr));
    String sock = dir + "/cups.sock";
    for (int i = 0; i < 6000 && !g_file_test(sock.c_str(), G_FILE_TEST_EXISTS); ++i)
      g_usleep(10000);
    ASSERT_TRUE(g_file_test(sock.c_str(), G_FILE_TEST_EXISTS)) << "cupsd did not start";
    const char* old = getenv("CUPS_SERVER");
    old_server = old ? old : "";
    setenv("CUPS_SERVER", sock.c_str(), 1);
    ASSERT_EQ(RunProcess({"lpadmin", "-p", "QuiboPDF", "-E", "-v", "cups-pdf:/", "-P",
                          "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"})
                  .exit_code,
              0);
  }
  void TearDown() override {
    SetModalHook(nullptr);
    SetPromptHook(nullptr);
    if (cupsd > 0) {
      kill(cupsd, SIGTERM);
      int status = 0;
      waitpid(cupsd, &status, 0);
      g_spawn_close_pid(cupsd);
    }
    if (!dir.empty()) {
      if (!getenv("QUIBO_KEEP_CUPS"))
        RunProcess({"rm", "-rf", "--", dir});
      if (old_server.empty())
        unsetenv("CUPS_SERVER");
      else
        setenv("CUPS_SERVER", old_server.c_str(), 1);
    }
  }
  String dir, old_server;
  GPid cupsd = 0;
};

// The PDF cups-pdf wrote since `start` (seconds) that `wanted` accepts (given pdfinfo's
// output), looked for while it may still be written; "" when none came within a minute.
// cups-pdf names its files after the user and the job, so test runs of other work trees
// may write the same file at the same time.
String WaitForPdf(gint64 start, const std::function<bool(const String& file, const String& info)>& wanted,
                  String& last_info) {
  const String out = String(g_get_home_dir()) + "/PDF";
  for (int i = 0; i < 600; ++i) {
    for (const String& f : PdfFiles(out)) {
      GStatBuf st;
      if (g_stat(f.c_str(), &st) != 0 || st.st_mtime < start)
        continue;
      ProcessResult info = RunProcess({"pdfinfo", f});
      last_info = info.output;
      if (info.exit_code == 0 && wanted(f, info.output))
        return f;
    }
    g_usleep(100000);
  }
  return String();
}

// A US Legal page printed on A4: the dialog proposes Legal, which the printer has; on the
// A4 chosen instead the page comes out whole, its bottom line on the sheet.
TEST_F(RealCups, ALegalPageOnA4ComesOutWhole) {
  gint64 start = g_get_real_time() / G_USEC_PER_SEC - 1;
  std::vector<String> messages;
  SetPromptHook([&](const PromptCall& c) {
    messages.push_back(c.qtf);
    return 1;
  });
  String proposed;
  SetModalHook([&](TopWindow& dlg) {
    auto& printer = static_cast<DropList&>(*dlg.FindById("printer"));
    printer.UserSelect(printer.FindKey("QuiboPDF"));
    auto& paper = static_cast<DropList&>(*dlg.FindById("paper"));
    proposed = paper.GetValueText(paper.GetIndex());
    for (int i = 0; i < paper.GetCount(); ++i)
      if (paper.GetValueText(i) == "A4")
        paper.SetIndex(i);
    return IDOK;
  });
  // The job's title finds its PDF (cups-pdf's text loses its characters, not their places).
  const String title = "quibo legal on a4 " + AsString(int(start % 100000));
  {
    PrinterJob job(title);
    job.MinMaxPage(0, 0).DocumentPage(Size(5100, 8400), true);
    ASSERT_TRUE(job.Execute());
    EXPECT_EQ(job.GetPaper().name, "A4");
    job.GetDraw().StartPage();
    job.GetDraw().DrawText(600, 600, "top", SansSerif(150));
    job.GetDraw().DrawText(600, 7600, "bottom", SansSerif(150));
    job.GetDraw().EndPage();
    EXPECT_TRUE(job.End());
  }
  EXPECT_EQ(proposed, "Legal");
  EXPECT_TRUE(messages.empty());
  String last_info;
  String pdf = WaitForPdf(
      start, [&](const String&, const String& info) { return info.find(title) != String::npos; }, last_info);
  ASSERT_FALSE(pdf.empty()) << "no PDF of the job came out\n" << last_info;
  PdfFile out(pdf, true);
  EXPECT_EQ(out.Info("Page size"), "595 x 842 pts (A4)");
  // At 835 thousandths, centred: the bottom line 7600 dots down stands 762 points down
  // (912 unscaled, off the sheet), the left margin 102 points in.
  std::vector<PdfWord> words = out.Words(1);
  ASSERT_FALSE(words.empty()) << out.Text(1);
  double left = words.front().x_min;
  for (const PdfWord& w : words)
    left = std::min(left, w.x_min);
  EXPECT_NEAR(left, (351 + 600 * 0.835) * 0.12, 3);
  EXPECT_GT(words.back().y_min, 740);
  EXPECT_LT(words.back().y_max, 842);
}

TEST_F(RealCups, PrintsThePagesToThePdfPrinter) {
  gint64 start = g_get_real_time() / G_USEC_PER_SEC - 1;
  std::vector<String> messages;
  SetPromptHook([&](const PromptCall& c) {
    messages.push_back(c.qtf);
    return 1;
  });
  SetModalHook([](TopWindow& dlg) {
    auto& printer = static_cast<DropList&>(*dlg.FindById("printer"));
    EXPECT_GE(printer.FindKey("QuiboPDF"), 0);
    printer.UserSelect(printer.FindKey("QuiboPDF"));
    return IDOK;
  });
  {
    PrinterJob job("quibo end to end");
    job.MinMaxPage(0, 1);
    ASSERT_TRUE(job.Execute());
    for (int i = 0; i < 2; ++i) {
      job.GetDraw().StartPage();
      job.GetDraw().DrawRect(600, 600, 2000, 400, Black());
      job.GetDraw().EndPage();
    }
    EXPECT_TRUE(job.End());
  }
  EXPECT_TRUE(messages.empty());
  // Another run's job may be written meanwhile: the PDF with the two pages is this one.
  String last_info;
  auto two_pages = [](const String&, const String& info) {
    return info.find("Pages:           2\n") != String::npos;
  };
  EXPECT_FALSE(WaitForPdf(start, two_pages, last_info).empty()) << "no two-page PDF came out\n" << last_info;
}

} // namespace
} // namespace quibo
