// One print through a real CUPS: a private cupsd with the PDF printer of cups-pdf, started
// by the test itself (as root, where the packages are installed; skipped otherwise).
#include "platform/draw/draw.h"
#include "platform/print/printer_job.h"
#include "platform/core/process.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"

#include <gtest/gtest.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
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
    for (int i = 0; i < 1000 && !g_file_test(sock.c_str(), G_FILE_TEST_EXISTS); ++i)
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

TEST_F(RealCups, PrintsThePagesToThePdfPrinter) {
  String out = String(g_get_home_dir()) + "/PDF";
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
  // cups-pdf names its files after the user and the job, so test runs of other work trees
  // may write the same file at the same time: look for a PDF written since the start that
  // has the two pages, reading it again while it is being written.
  bool found = false;
  String last_info;
  for (int i = 0; i < 600 && !found; ++i) {
    for (const String& f : PdfFiles(out)) {
      GStatBuf st;
      if (g_stat(f.c_str(), &st) != 0 || st.st_mtime < start)
        continue;
      ProcessResult info = RunProcess({"pdfinfo", f});
      last_info = info.output;
      if (info.exit_code == 0 && info.output.find("Pages:           2\n") != String::npos)
        found = true;
    }
    if (!found)
      g_usleep(100000);
  }
  EXPECT_TRUE(found) << "no two-page PDF came out in " << out << "\n" << last_info;
}

} // namespace
} // namespace quibo
