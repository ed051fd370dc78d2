// Export and import through Debian's real unoconv and LibreOffice Writer. Skips when they
// are not installed, unless QUIBO_REQUIRE_PEERS is set (`make check-peers`).
#include "app/main_window.h"
#include "platform/core/file.h"
#include "platform/core/process.h"
#include "platform/gui/prompt.h"
#include "platform/gui/dialog_hooks.h"
#include "tests/app/command_output.h"

#include <gtest/gtest.h>
#include <glib.h>

#include <cstdlib>

namespace quibo {
namespace {

// Time limit, in milliseconds, for the unoconv --version probe.
constexpr int kProbeMs = 30000;

// g_dir_make_tmp replaces the XXXXXX of the pattern; the name is copied into a String before the
// glib buffer is freed.
String TempFolder(const char* pattern) {
  gchar* d = g_dir_make_tmp(pattern, nullptr);
  String s = d;
  g_free(d);
  return s;
}

TEST(UnoconvPeer, AnOdtExportImportsBackToTheSameText) {
  // unoconv is a Python script of the first python3 on PATH; Debian's has the uno module.
  String old_path = std::getenv("PATH");
  setenv("PATH", ("/usr/bin:/bin:" + old_path).c_str(), 1);
  ProcessOptions probe;
  probe.timeout_ms = kProbeMs;
  // A failing probe restores PATH first. It then fails the test when QUIBO_REQUIRE_PEERS is set,
  // and otherwise skips it.
  if (!RunProcess({"unoconv", "--version"}, probe).Succeeded()) {
    setenv("PATH", old_path.c_str(), 1);
    if (std::getenv("QUIBO_REQUIRE_PEERS"))
      GTEST_FAIL() << "unoconv is not installed";
    GTEST_SKIP() << "unoconv is not installed; `make check-peers` installs it";
  }
  String dir = TempFolder("quibo-unoconv-XXXXXX");
  String old_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", dir.c_str(), 1); // a fresh office profile
  // The window's settings folders point into the temporary folder, which is deleted at the end.
  quibo::ini_folder = quibo::cfg_folder = dir;
  std::vector<String> messages;
  SetPromptHook([&messages](const PromptCall& c) {
    messages.push_back(QtfToPlainText(c.qtf));
    return 1;
  });
  {
    quibo win;
    // Non-ASCII UTF-8 text, a bold run, and & as the QTF paragraph break, so the round trip
    // carries more than plain ASCII.
    win.editor.SetQTF(
        "Gr\xC3\xBC\xC3\x9F"
        "e from [* quibo]&second paragraph");
    String text = ToUtf8(win.editor.Get().GetPlainText());
    SetFileDialogHook([&dir](const FileDialogCall&) { return std::vector<String>{dir + "/round.txt"}; });
    // The dialog answers round.txt, yet the file checked is round.odt: the export puts the kind's
    // extension on the chosen name.
    win.ExportOther("odt");
    EXPECT_TRUE(messages.empty()) << messages[0];
    ASSERT_TRUE(FileExists(dir + "/round.odt"));
    EXPECT_NE(CommandOutput("unzip -l '" + dir + "/round.odt'").find("content.xml"), String::npos);
    SetFileDialogHook([&dir](const FileDialogCall&) { return std::vector<String>{dir + "/round.odt"}; });
    // The document is marked unmodified so the import replaces it without a save question, which
    // the hook would record as a message.
    win.editor.ClearModify();
    win.ImportDocument();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ToUtf8(win.editor.Get().GetPlainText()), text);
    // The imported document takes the file's name with an .rtf extension.
    EXPECT_EQ(win.filename, dir + "/round.rtf");
  }
  SetPromptHook(nullptr);
  SetFileDialogHook(nullptr);
  // HOME and PATH are restored only after the window is destroyed.
  setenv("HOME", old_home.c_str(), 1);
  setenv("PATH", old_path.c_str(), 1);
  DeleteFolderDeep(dir);
}

} // namespace
} // namespace quibo
