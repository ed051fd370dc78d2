#include "app/main_window.h"

#include "platform/core/file.h"
#include "platform/gui/prompt.h"
#include "platform/gui/test_hooks.h"

#include <gtest/gtest.h>
#include <glib.h>

#include <optional>

namespace quibo {
namespace {

// Every window of these tests keeps its ".quibo.ini" in a temporary folder, never beside
// the test program, and does not pause after writing the default file.
class IniFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    gchar* d = g_dir_make_tmp("quibo-ini-XXXXXX", nullptr);
    quibo::ini_folder = d;
    g_free(d);
    quibo::ini_pause_ms = 0;
  }
  void TearDown() override { DeleteFolderDeep(quibo::ini_folder); }
};
[[maybe_unused]] ::testing::Environment* const ini_folder_env =
    ::testing::AddGlobalTestEnvironment(new IniFolder);

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    gchar* d = g_dir_make_tmp("quibo-app-XXXXXX", nullptr);
    dir = d;
    g_free(d);
    SetPromptHook([this](const PromptCall& c) {
      messages.push_back(QtfToPlainText(c.qtf));
      return answer;
    });
  }
  void TearDown() override {
    SetPromptHook(nullptr);
    SetFileDialogHook(nullptr);
    DeleteFolderDeep(dir);
  }
  void Choose(const String& path) {
    SetFileDialogHook([path](const FileDialogCall&) {
      return path.empty() ? std::vector<String>() : std::vector<String>{path};
    });
  }
  String Text() { return ToUtf8(win.editor.Get().GetPlainText()); }
  void Modify(const char* qtf) {
    win.editor.SetQTF(qtf);
    win.editor.SetModify();
  }

  String dir;
  std::vector<String> messages;
  int answer = 1;
  quibo win;
};

TEST_F(MainWindow, StartsWithANewDocumentTitle) {
  EXPECT_EQ(win.GetTitle(), "Vellora 1.4.8 - new_document.rtf");
  EXPECT_TRUE(win.filename.empty());
  EXPECT_FALSE(win.editor.IsModified());
}

TEST_F(MainWindow, OpenShowsTheFileAndAFailedOpenKeepsTheDocument) {
  String path = dir + "/a.rtf";
  ASSERT_TRUE(SaveFile(path, "{\\rtf1 {\\b Hello} world}"));
  ASSERT_TRUE(win.OpenFile(path));
  EXPECT_EQ(Text(), "Hello world");
  EXPECT_EQ(win.GetTitle(), "Vellora 1.4.8 - " + path);
  EXPECT_FALSE(win.OpenFile(dir));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Error loading the file"), String::npos);
  EXPECT_EQ(Text(), "Hello world");
  EXPECT_EQ(win.filename, path);
}

TEST_F(MainWindow, SaveQuestionsStopOnCancelAndOnAFailedSave) {
  Modify("changed");
  answer = -1; // Cancel
  win.NewDocument();
  EXPECT_EQ(Text(), "changed");
  EXPECT_TRUE(win.editor.IsModified());
  // Yes, but the Save As dialog is cancelled: nothing is lost.
  answer = 1;
  Choose("");
  win.NewDocument();
  EXPECT_EQ(Text(), "changed");
  EXPECT_FALSE(win.OpenWithPrompt(dir + "/none.txt"));
  EXPECT_EQ(Text(), "changed");
  answer = 0; // No: the change is given up
  win.NewDocument();
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(win.filename, "new_document.rtf");
  EXPECT_FALSE(win.editor.IsModified());
}

TEST_F(MainWindow, SaveAsWritesTheChosenTypeAndNamesTheFile) {
  Modify("one&two");
  Choose(dir + "/out");
  ASSERT_TRUE(win.SaveDocumentAs());
  String path = dir + "/out.rtf";
  EXPECT_EQ(win.filename, path);
  EXPECT_EQ(win.GetTitle(), "Vellora 1.4.8 - " + path);
  EXPECT_FALSE(win.editor.IsModified());
  EXPECT_EQ(win.statusbar.GetText(), "File " + path + " was saved.");
  EXPECT_EQ(LoadFile(path)->rfind("{\\rtf", 0), 0u);
  // Onto the existing file, answered No: nothing changes.
  Modify("three");
  answer = 0;
  String before = *LoadFile(path);
  ASSERT_FALSE(win.SaveDocumentAs());
  EXPECT_EQ(*LoadFile(path), before);
  EXPECT_EQ(win.statusbar.GetText(), "File " + path + " export CANCELED.");
  EXPECT_TRUE(win.editor.IsModified());
}

TEST_F(MainWindow, AFailedSaveKeepsNameTitleAndModifiedFlag) {
  String path = dir + "/a.txt";
  ASSERT_TRUE(SaveFile(path, "kept"));
  ASSERT_TRUE(win.OpenFile(path));
  Modify("more");
  String title = win.GetTitle();
  // A folder part that is a regular file cannot be written, even as root.
  Choose(path + "/b[1].txt");
  messages.clear();
  EXPECT_FALSE(win.SaveDocumentAs());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Error saving the file " + path + "/b[1].rtf"), String::npos) << messages[0];
  EXPECT_EQ(win.filename, path);
  EXPECT_EQ(win.GetTitle(), title);
  EXPECT_TRUE(win.editor.IsModified());
  EXPECT_EQ(*LoadFile(path), "kept");
}

TEST_F(MainWindow, CloseAsksOnlyForAModifiedDocument) {
  win.CloseMain();
  EXPECT_TRUE(messages.empty());
  Modify("x");
  answer = -1;
  win.CloseMain();
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_TRUE(win.editor.IsModified());
}

TEST(MainWindowIni, AMissingFileIsWrittenWithTheDefaultsAndTheSwitchesTakeThem) {
  String path = quibo::ini_folder + "/.quibo.ini";
  DeleteFile(path);
  quibo win;
  EXPECT_EQ(win.IniPath(), path);
  EXPECT_EQ(LoadFile(path), DefaultIniText());
  EXPECT_EQ(win.NOPAGEBREAKS, 1);
  EXPECT_EQ(win.FILETOOLS, 1);
  EXPECT_TRUE(win.lastdir.empty());
}

TEST(MainWindowIni, StartReadsTheSwitchesAndCloseWritesThemKeepingTheOtherKeys) {
  String path = quibo::ini_folder + "/.quibo.ini";
  ASSERT_TRUE(SaveFile(path,
                       "LASTDIR=/home/a b\r\nFILETOOLS=0\r\nNOPAGEBREAKS=x\r\n"
                       "SEARCHREPLACE=1\r\nWIDTH=800\r\n"));
  IniSettings expected = ParseIniSettings(*LoadFile(path));
  {
    quibo win;
    EXPECT_EQ(win.lastdir, "/home/a b");
    EXPECT_EQ(win.FILETOOLS, 0);
    EXPECT_TRUE(IsNull(win.NOPAGEBREAKS));
    win.FILETOOLS = 1;
    win.lastdir = "/tmp";
    win.CloseMain();
  }
  expected["FILETOOLS"] = 1;
  expected.lastdir = "/tmp";
  EXPECT_EQ(LoadFile(path), IniText(expected));
  quibo again;
  EXPECT_EQ(again.FILETOOLS, 1);
  EXPECT_EQ(again.ini["SEARCHREPLACE"], 1);
  EXPECT_EQ(again.ini["WIDTH"], 800);
}

TEST(MainWindowIni, AFolderInPlaceOfTheFileLeavesTheReaderDefaults) {
  String path = quibo::ini_folder + "/.quibo.ini";
  DeleteFile(path);
  ASSERT_TRUE(RealizeDirectory(path));
  quibo win;
  EXPECT_EQ(win.FILETOOLS, 1);
  EXPECT_EQ(win.NOPAGEBREAKS, 1);
  DeleteFolderDeep(path);
}

} // namespace
} // namespace quibo
