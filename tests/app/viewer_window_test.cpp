/*
 * Drives ViewerWindow with its dialogs replaced, so no dialog is shown. Each test gets its own
 * temporary folder for the files it writes, and the prompt hook records each message as plain text
 * and answers 1. Tests then check what the view shows, the title, the file name and the recorded
 * messages. File dialog, modal and program runner hooks are set per test and cleared in TearDown.
 */
#include "app/viewer_window.h"

#include "platform/core/file.h"
#include "platform/gui/program_runner.h"
#include "platform/gui/prompt.h"
#include "platform/gui/test_hooks.h"

#include <gtest/gtest.h>
#include <glib.h>
#include <glib/gstdio.h>

namespace quibo {
namespace {

class Viewer : public ::testing::Test {
 protected:
  void SetUp() override {
    gchar* d = g_dir_make_tmp("quibo-viewer-XXXXXX", nullptr);
    dir = d;
    g_free(d);
    // Every prompt lands in messages, so a test that expects no report checks that the vector is
    // empty.
    SetPromptHook([this](const PromptCall& c) {
      messages.push_back(QtfToPlainText(c.qtf));
      return 1;
    });
  }
  // The hooks are cleared so that one test's hooks do not reach the next, and the folder goes with
  // every file written into it.
  void TearDown() override {
    SetPromptHook(nullptr);
    SetFileDialogHook(nullptr);
    SetModalHook(nullptr);
    DeleteFolderDeep(dir);
  }
  String Write(const String& name, const String& bytes) {
    String path = dir + "/" + name;
    SaveFile(path, bytes);
    return path;
  }
  String Shown() { return ToUtf8(win.GetView().Get().GetPlainText()); }

  String dir;
  std::vector<String> messages;
  ViewerWindow win;
};

TEST_F(Viewer, OpensEachKindOfFileByItsExtension) {
  struct Case {
    const char* name;
    String bytes;
    const char* shown;
  } cases[] = {
      {"a.qtf", "[* bold] text&second", "bold text\nsecond"},
      {"b.MTF", "one&two", "one\ntwo"},
      {"c.rtf", "{\\rtf1\\ansi {\\b Hello} world\\par next}", "Hello world\nnext"},
      {"d.txt", "[* not QTF] & 100%\nline\ttab", "[* not QTF] & 100%\nline\ttab"},
      {"e", "{\\rtf1 sniffed}", "sniffed"},
      {"f.txt", String("before\0after", 12), "beforeafter"},
  };
  // The cases open one after another into the same window, so each open replaces the document
  // before it. The kind comes from the extension in any letter case ("b.MTF"), or from the content
  // when there is no extension ("e").
  for (const Case& c : cases) {
    ASSERT_TRUE(win.OpenFile(Write(c.name, c.bytes))) << c.name;
    EXPECT_EQ(Shown(), c.shown) << c.name;
    EXPECT_EQ(win.GetTitle(), String("quibo - ") + c.name);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(Viewer, AFileThatCannotBeReadIsReportedAndTheDocumentStays) {
  ASSERT_TRUE(win.OpenFile(Write("good.qtf", "kept")));
  // A missing file and a folder each fail with one message, naming the file or the word "folder",
  // while the open document and its file name stay.
  EXPECT_FALSE(win.OpenFile(dir + "/missing.rtf"));
  EXPECT_FALSE(win.OpenFile(dir));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("missing.rtf"), String::npos) << messages[0];
  EXPECT_NE(messages[1].find("folder"), String::npos) << messages[1];
  EXPECT_EQ(Shown(), "kept");
  EXPECT_EQ(win.GetFileName(), dir + "/good.qtf");
}

TEST_F(Viewer, DamagedFilesStillShowWhatCouldBeRead) {
  ASSERT_TRUE(win.OpenFile(Write("broken.rtf", "{\\rtf1 {{{{ \\bin999999999 x")));
  ASSERT_TRUE(win.OpenFile(Write("broken.qtf", "text [* unclosed {{ ::")));
  EXPECT_EQ(Shown().rfind("text", 0), 0u) << Shown();
  ASSERT_TRUE(win.OpenFile(Write("latin1.txt", "caf\xE9")));
  EXPECT_FALSE(Shown().empty());
}

TEST_F(Viewer, WelcomeDocumentSaysItIsTheReadOnlyViewer) {
  win.ShowWelcome();
  EXPECT_NE(Shown().find("read-only viewer"), String::npos);
  EXPECT_EQ(win.GetTitle(), "quibo");
}

TEST_F(Viewer, MenuOpensTheChosenFileAndQuits) {
  String path = Write("menu.qtf", "from the menu");
  SetFileDialogHook([&](const FileDialogCall& call) {
    EXPECT_FALSE(call.save);
    return std::vector<String>{path};
  });
  ASSERT_TRUE(Bar::Scan([&](Bar& b) { win.FileMenu(b); }, K_CTRL_O));
  EXPECT_EQ(Shown(), "from the menu");
  // An empty list is how the hook answers a cancelled dialog.
  SetFileDialogHook([](const FileDialogCall&) { return std::vector<String>(); });
  win.Open(); // cancelled: nothing changes
  EXPECT_EQ(Shown(), "from the menu");
}

TEST_F(Viewer, PrintRunsTheDialogAndACancelPrintsNothing) {
  RecordingProgramRunner runner;
  runner.answer = [](const std::vector<String>& argv) {
    ProgramResult r;
    r.exit_code = 0;
    // lpstat -e lists one destination, so the print dialog has a printer to offer.
    if (argv == std::vector<String>{"lpstat", "-e"})
      r.output = "PDF\n";
    return r;
  };
  SetProgramRunner(&runner);
  int dialogs = 0;
  SetModalHook([&](TopWindow&) {
    ++dialogs;
    return IDCANCEL;
  });
  win.ShowWelcome();
  ASSERT_TRUE(Bar::Scan([&](Bar& b) { win.FileMenu(b); }, K_CTRL_P));
  EXPECT_EQ(dialogs, 1);
  // The dialog was cancelled, so no call may run lp.
  for (const auto& call : runner.calls)
    EXPECT_NE(call[0], "lp");
  SetProgramRunner(nullptr);
}

} // namespace
} // namespace quibo
