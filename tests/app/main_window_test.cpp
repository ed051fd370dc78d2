#include "app/main_window.h"

#include "app/document_commands.h"
#include "app/document_export.h"
#include "editor/formatting/header_footer.h"
#include "editor/formatting/para_format_dialog.h"

#include "formats/qtf_writer.h"
#include "platform/core/file.h"
#include "platform/draw/font.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/paste_clip.h"
#include "platform/gui/prompt.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/timer.h"
#include "tests/platform/gui/key_sender.h"
#include "tests/app/command_output.h"
#include "tests/app/slow_work.h"
#include "tests/platform/gui/xdotool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <gdk/gdkx.h>
#include <glib.h>
#include <gtk/gtk.h>

#include <atomic>
#include <climits>
#include <functional>
#include <sstream>
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace quibo {
namespace {

// Every window of these tests keeps its ".quibo.ini" in a temporary folder, never beside
// the test program.
class IniFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    gchar* d = g_dir_make_tmp("quibo-ini-XXXXXX", nullptr);
    quibo::ini_folder = d;
    quibo::cfg_folder = d;
    g_free(d);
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

using test::ShowsProgressWhileSlow;

// A slow open: at once the window names the file and keeps handling events (it repaints,
// its timers run), a progress window shows after a moment, and the document read beside
// the window is the one read at once.
TEST_F(MainWindow, ASlowOpenShowsProgressWhileTheWindowLivesOn) {
  const String path = dir + "/slow.rtf";
  const String rtf = "{\\rtf1 {\\b Hello} world\\par {\\i second}}";
  ASSERT_TRUE(SaveFile(path, rtf));
  win.OpenMain();
  bool named = false, opened = false;
  EXPECT_TRUE(ShowsProgressWhileSlow([&] { opened = win.OpenFile(path); }, "Opening " + path,
                                     [&] { named = named || win.GetTitle() == "Vellora 1.4.8 - " + path; }));
  ASSERT_TRUE(opened);
  EXPECT_TRUE(named);
  EXPECT_EQ(RichTextToQtf(win.editor.Get()), RichTextToQtf(DocumentFromBytes(path, rtf, false)));
  EXPECT_EQ(Text(), "Hello world\nsecond");
}

// What a PDF file shows: each word and where it stands (its fonts' subset order may differ);
// only the word lines, as the head carries the creation date.
String PdfWords(const String& path) {
  std::istringstream text(CommandOutput("pdftotext -bbox '" + path + "' -"));
  String words;
  for (String line; std::getline(text, line);)
    if (line.find("<word ") != String::npos)
      words += line + "\n";
  return words;
}

// A slow save or export: the window lives on (the document is encoded from a copy beside
// it) and takes no typing, a progress window shows after a moment, and the file written is
// the one written at once.
TEST_F(MainWindow, ASlowSaveOrExportShowsProgressAndWritesTheSameFile) {
  win.OpenMain();
  Modify("[* Hello] world&[/ second]");
  const RichText doc = win.editor.Get();
  struct Case {
    const char* file;
    const char* progress;
    std::function<void()> run;
    String expected;
  };
  const String rtf = dir + "/slow.rtf", html = dir + "/slow.html", pdf = dir + "/slow.pdf";
  const Case cases[] = {
      {"slow.rtf", "Saving ", [&] { win.SaveDocument(); }, DocumentBytesForSave(rtf, doc)},
      {"slow.html", "Exporting to HTML ", [&] { win.ExportHtml(); }, DocumentHtml(doc, html, win.title).page},
      {"slow.pdf", "Exporting to PDF ", [&] { win.ExportPdf(); }, String()},
  };
  win.filename = rtf;
  for (const Case& c : cases) {
    const String path = dir + "/" + c.file;
    Choose(path);
    int typed = 0;
    EXPECT_TRUE(ShowsProgressWhileSlow(c.run, c.progress + path, [&] {
      if (typed++ == 1)
        SendKey(win, GDK_KEY_x);
    })) << c.file;
    std::optional<String> written = LoadFile(path);
    ASSERT_TRUE(written) << c.file;
    if (path == pdf) {
      ASSERT_TRUE(SaveFile(dir + "/at_once.pdf", DocumentPdf(doc)));
      EXPECT_EQ(PdfWords(path), PdfWords(dir + "/at_once.pdf"));
      EXPECT_NE(PdfWords(path).find(">second<"), String::npos);
    } else {
      EXPECT_EQ(*written, c.expected) << c.file;
    }
    EXPECT_EQ(RichTextToQtf(win.editor.Get()), RichTextToQtf(doc)) << c.file;
  }
  EXPECT_FALSE(win.editor.IsModified());
  EXPECT_TRUE(messages.empty());
}

// A text file given an ".rtf" name would show as an empty document, which a save then
// writes over the text: it opens as plain text, and the user is told.
TEST_F(MainWindow, AnRtfNameOverPlainTextOpensTheTextAndSaysSo) {
  String path = dir + "/renamed.rtf";
  ASSERT_TRUE(SaveFile(path, "Hello plain\nsecond line"));
  ASSERT_TRUE(win.OpenFile(path));
  EXPECT_EQ(Text(), "Hello plain\nsecond line");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("is not an RTF document"), String::npos);
  // Real RTF, also after a byte order mark and a blank line, still reads as RTF.
  messages.clear();
  ASSERT_TRUE(SaveFile(path, "\xEF\xBB\xBF\r\n{\\rtf1 {\\b Bold} text}"));
  ASSERT_TRUE(win.OpenFile(path));
  EXPECT_EQ(messages.size(), 0u);
  ASSERT_TRUE(SaveFile(path, "{\\rtf1 {\\b Bold} text}"));
  ASSERT_TRUE(win.OpenFile(path));
  EXPECT_EQ(Text(), "Bold text");
  EXPECT_EQ(messages.size(), 0u);
}

// Web applications and "save as RTF" often name RTF ".doc": the bytes, not the name, make it
// RTF, and Save keeps it RTF; Save As under another name writes that name's kind.
TEST_F(MainWindow, RtfBytesUnderAnotherNameOpenAndSaveAsRtf) {
  for (const char* name : {"letter.doc", "notes.txt", "plain"}) {
    const String path = dir + "/" + name;
    ASSERT_TRUE(SaveFile(path, "\xEF\xBB\xBF\r\n{\\rtf1\\ansi {\\b Bold} text\\par}"));
    messages.clear();
    ASSERT_TRUE(win.OpenFile(path)) << name;
    EXPECT_EQ(Text(), "Bold text") << name;
    EXPECT_TRUE(messages.empty()) << name;
    Modify("[* Bold] text and more");
    ASSERT_TRUE(win.SaveDocument()) << name;
    const String saved = LoadFile(path).value_or(String());
    EXPECT_TRUE(saved.starts_with("{\\rtf1")) << name << ": " << saved.substr(0, 40);
    EXPECT_EQ(ToUtf8(DocumentFromBytes(path, saved, false).GetPlainText()), "Bold text and more") << name;
  }
  const String other = dir + "/copy.txt";
  Choose(other);
  ASSERT_TRUE(win.SaveDocumentAs());
  EXPECT_EQ(LoadFile(other).value_or(String()), "Bold text and more");
  // Text that only mentions RTF further in stays text.
  ASSERT_TRUE(SaveFile(dir + "/about.doc", "See {\\rtf1} in the file"));
  ASSERT_TRUE(win.OpenFile(dir + "/about.doc"));
  EXPECT_EQ(Text(), "See {\\rtf1} in the file");
}

// A file's own header given a new text through the paragraph dialog at the document's
// start, then Ctrl+S: the file's footer is still on its pages, as it was.
TEST_F(MainWindow, HeaderSetThroughTheDialogKeepsTheFilesFooter) {
  const String path = dir + "/letter.rtf";
  ASSERT_TRUE(SaveFile(path,
                       "{\\rtf1\\ansi{\\header\\pard Old head\\par}{\\footer\\pard Page foot\\par}"
                       "\\pard Body\\par}"));
  win.OpenMain();
  ASSERT_TRUE(win.OpenFile(path));
  ASSERT_TRUE(ProcessEventsUntil([&] { return win.IsOpen() && win.editor.HasFocus(); }));
  int runs = 0;
  SetModalHook([&](TopWindow& w) {
    if (runs++ == 0) {
      dynamic_cast<ParaFormatDlg&>(w).para.hdrftr.WhenAction();
      return IDOK;
    }
    auto& dlg = dynamic_cast<HeaderFooterDlg&>(w);
    EXPECT_EQ(ToUtf8(dlg.footer_editor.Get().GetPlainText()), "Page foot");
    dlg.header_editor.SetQTF("[ New head]");
    dlg.header_editor.SetModify();
    return IDOK;
  });
  win.editor.OpenParaFormatDialog();
  SetModalHook(nullptr);
  EXPECT_EQ(runs, 2);
  ASSERT_TRUE(win.editor.IsModified());
  ASSERT_TRUE(SendKey(win, GDK_KEY_s, GDK_CONTROL_MASK));
  ASSERT_TRUE(ProcessEventsUntil([&] { return !win.editor.IsModified(); }));
  const RichText saved = DocumentFromBytes(path, LoadFile(path).value_or(String()), false);
  EXPECT_EQ(ToUtf8(ParseQTF(saved.header_qtf).GetPlainText()), "New head");
  EXPECT_EQ(ToUtf8(ParseQTF(saved.footer_qtf).GetPlainText()), "Page foot");
  EXPECT_EQ(ToUtf8(saved.GetPlainText()), "Body");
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

// A typed extension of a known type wins over the type chosen in the dialog; other names
// get the chosen type's extension added.
TEST_F(MainWindow, SaveAsKeepsATypedKnownExtension) {
  struct Case {
    const char* typed;
    int type; // 0 RTF, 1 TXT, 2 MTF, 3 other
    const char* saved;
  };
  const Case cases[] = {
      {"doc2.mtf", 0, "doc2.mtf"}, {"notes.TXT", 0, "notes.TXT"},     {"doc3.rtf", 2, "doc3.rtf"},
      {"plain", 1, "plain.txt"},   {"report.v2", 2, "report.v2.mtf"}, {"letter.rtf", 3, "letter.rtf"},
  };
  Modify("one&[* two]");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SetFileDialogHook([&](const FileDialogCall& call) {
      call.type = c.type;
      return std::vector<String>{dir + "/" + c.typed};
    });
    ASSERT_TRUE(win.SaveDocumentAs());
    String path = dir + "/" + c.saved;
    EXPECT_EQ(win.filename, path);
    std::optional<String> bytes = LoadFile(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, DocumentBytesForSave(path, win.editor.Get()));
  }
  EXPECT_FALSE(FileExists(dir + "/doc2.rtf"));
  // The question about an existing file names the file the user typed; No keeps both.
  ASSERT_TRUE(SaveFile(dir + "/doc2.rtf", "other"));
  String before = *LoadFile(dir + "/doc2.mtf");
  Modify("changed");
  SetFileDialogHook([&](const FileDialogCall&) { return std::vector<String>{dir + "/doc2.mtf"}; });
  answer = 0;
  messages.clear();
  EXPECT_FALSE(win.SaveDocumentAs());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(dir + "/doc2.mtf"), String::npos) << messages[0];
  EXPECT_NE(messages[0].find("File exists. Do you want OVERWRITE it?"), String::npos) << messages[0];
  EXPECT_EQ(*LoadFile(dir + "/doc2.mtf"), before);
  EXPECT_EQ(*LoadFile(dir + "/doc2.rtf"), "other");
}

// Save As and the exports open in the document's folder with its name, given the target's
// extension, and Save As with the document's type; a new document's open in the last folder.
TEST_F(MainWindow, SaveDialogsProposeTheDocumentsFolderAndName) {
  struct Case {
    const char* title;
    std::function<void()> run;
    const char* name; // for dir/letter.mtf
    int type;
  };
  const Case cases[] = {
      {"Save as", [&] { win.SaveDocumentAs(); }, "letter.mtf", 2},
      {"Export to PDF file", [&] { win.ExportPdf(); }, "letter.pdf", 0},
      {"Export to html", [&] { win.ExportHtml(); }, "letter.html", 0},
      {"Export to odt ", [&] { win.ExportOther("odt"); }, "letter.odt", 0},
  };
  std::vector<FileDialogCall> calls;
  SetFileDialogHook([&](const FileDialogCall& call) {
    calls.push_back(call);
    return std::vector<String>();
  });
  ASSERT_TRUE(SaveFile(dir + "/letter.mtf", "[* hi]"));
  ASSERT_TRUE(win.OpenFile(dir + "/letter.mtf"));
  win.lastdir = "/tmp";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    calls.clear();
    c.run();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].title, c.title);
    EXPECT_EQ(calls[0].folder, dir);
    EXPECT_EQ(calls[0].name, c.name);
    EXPECT_EQ(calls[0].type, c.type);
  }
  win.NewDocument();
  win.lastdir = dir + "/last";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    calls.clear();
    c.run();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].folder, dir + "/last");
    EXPECT_EQ(calls[0].name, "");
    EXPECT_EQ(calls[0].type, 0);
  }
}

// Every question about replacing a file names it, the exports' too; No keeps the file.
TEST_F(MainWindow, TheExportOverwriteQuestionNamesTheFile) {
  struct Case {
    const char* file;
    std::function<void()> run;
  } cases[] = {
      {"out.pdf", [&] { win.ExportPdf(); }},
      {"out.html", [&] { win.ExportHtml(); }},
  };
  Modify("text");
  answer = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const String path = dir + "/" + c.file;
    ASSERT_TRUE(SaveFile(path, "kept"));
    Choose(path);
    messages.clear();
    c.run();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], path + "\nFile exists. Do you want OVERWRITE it?");
    EXPECT_EQ(*LoadFile(path), "kept");
  }
}

// A file name that is not UTF-8 shows as GLib's display name wherever the window names it.
TEST_F(MainWindow, ANameThatIsNotUtf8ShowsAsItsDisplayName) {
  const String path = dir + "/caf\xE9.txt", shown = dir + "/caf\uFFFD.txt";
  ASSERT_TRUE(SaveFile(path, "text"));
  ASSERT_TRUE(win.OpenFile(path));
  EXPECT_EQ(win.GetTitle(), "Vellora 1.4.8 - " + shown);
  Modify("more");
  ASSERT_TRUE(win.SaveDocument());
  EXPECT_EQ(win.statusbar.GetText(), "File " + shown + " was saved.");
  // The questions and the error boxes.
  answer = 0;
  Choose(path);
  messages.clear();
  EXPECT_FALSE(win.SaveDocumentAs());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], shown + "\nFile exists. Do you want OVERWRITE it?");
  EXPECT_EQ(win.statusbar.GetText(), "File " + shown + " export CANCELED.");
  messages.clear();
  EXPECT_FALSE(win.OpenFile(dir + "/gone\xE9.txt"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Error loading the file " + dir + "/gone\uFFFD.txt!\nNo such file or directory.");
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
  EXPECT_NE(messages[0].find("Error saving the file " + path + "/b[1].txt"), String::npos) << messages[0];
  EXPECT_EQ(win.filename, path);
  EXPECT_EQ(win.GetTitle(), title);
  EXPECT_TRUE(win.editor.IsModified());
  EXPECT_EQ(*LoadFile(path), "kept");
}

// An 8-bit text file is written back 8-bit. A character that windows-1252 lacks: Save says
// so and asks, Cancel focused; Cancel keeps the file's bytes, UTF-8 writes the text whole and
// is the file's encoding from then on.
TEST_F(MainWindow, An8BitTextFileStays8BitOrSaveAsksBeforeUtf8) {
  const String path = dir + "/latin1.txt";
  ASSERT_TRUE(SaveFile(path, "caf\xE9\n"));
  std::vector<PromptCall> calls;
  SetPromptHook([&](const PromptCall& c) {
    calls.push_back(c);
    return answer;
  });
  ASSERT_TRUE(win.OpenFile(path));
  Modify("caf\u00E9 na\u00EFve \u20AC&");
  ASSERT_TRUE(win.SaveDocument());
  EXPECT_EQ(*LoadFile(path), "caf\xE9 na\xEFve \x80\n");
  EXPECT_TRUE(calls.empty());

  Modify("caf\u00E9 \u65E5&");
  answer = 0;
  EXPECT_FALSE(win.SaveDocument());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].buttons, (std::vector<String>{"Write UTF-8", "Cancel"}));
  EXPECT_EQ(calls[0].focus, 1);
  EXPECT_EQ(QtfToPlainText(calls[0].qtf),
            "The file " + path +
                " is 8-bit text (windows-1252), which has no \"\u65E5\" (U+65E5) and maybe other "
                "characters of the document.\nWrite it as UTF-8?");
  EXPECT_EQ(*LoadFile(path), "caf\xE9 na\xEFve \x80\n");
  EXPECT_TRUE(win.editor.IsModified());
  answer = 1;
  EXPECT_TRUE(win.SaveDocument());
  EXPECT_EQ(*LoadFile(path), "caf\xC3\xA9 \xE6\x97\xA5\n");
  Modify("\u65E5 caf\u00E9&");
  EXPECT_TRUE(win.SaveDocument());
  EXPECT_EQ(*LoadFile(path), "\xE6\x97\xA5 caf\xC3\xA9\n");
  EXPECT_EQ(calls.size(), 2u);
}

// Save As onto a plain-text name is the user's choice of plain text for the document: it
// asks nothing, and neither do the saves after it.
TEST_F(MainWindow, SaveAsPlainTextIsTheChoiceSaveDoesNotAskAbout) {
  Modify("[* bold]&{{1:1 a:: b}}");
  Choose(dir + "/table.txt");
  ASSERT_TRUE(win.SaveDocumentAs());
  EXPECT_EQ(*LoadFile(dir + "/table.txt"), "bold\r\na\tb");
  Modify("[* bolder]");
  ASSERT_TRUE(win.SaveDocument());
  EXPECT_EQ(*LoadFile(dir + "/table.txt"), "bolder");
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(FileExists(dir + "/table.rtf"));
}

TEST_F(MainWindow, AReadOnlyFileIsReplacedOnlyAfterAYes) {
  String path = dir + "/locked.txt";
  ASSERT_TRUE(SaveFile(path, "kept"));
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  ASSERT_TRUE(win.OpenFile(path));
  Modify("changed");
  // Save says so and offers another name; No keeps everything as it was.
  answer = 0;
  EXPECT_FALSE(win.SaveDocument());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("The file " + path + " is read-only."), String::npos) << messages[0];
  // Save As onto it asks; No keeps it.
  Choose(path);
  EXPECT_FALSE(win.SaveDocumentAs());
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[1].find(path), String::npos) << messages[1];
  EXPECT_NE(messages[1].find("is read-only. Do you want to replace it"), String::npos) << messages[1];
  EXPECT_EQ(win.statusbar.GetText(), "File " + path + " export CANCELED.");
  EXPECT_EQ(*LoadFile(path), "kept");
  EXPECT_TRUE(win.editor.IsModified());
  EXPECT_EQ(win.filename, path);
  // Yes replaces it, and it stays protected.
  answer = 1;
  EXPECT_TRUE(win.SaveDocumentAs());
  EXPECT_EQ(*LoadFile(path), "changed");
  EXPECT_FALSE(win.editor.IsModified());
  EXPECT_TRUE(IsReadOnlyFile(path));
}

// As the desktop's applications do, an error box names the file and the system's reason.
TEST_F(MainWindow, ErrorBoxesNameTheFileAndTheReason) {
  String file = dir + "/a.txt";
  ASSERT_TRUE(SaveFile(file, "kept"));
  struct Case {
    const char* what;
    String path;
    const char* message;
  };
  const Case cases[] = {
      {"open", dir + "/missing.rtf", "Error loading the file %s!\nNo such file or directory."},
      {"open", dir, "Error loading the file %s!\nIs a directory."},
      {"save", dir + "/missing/b.txt", "Error saving the file %s!\nNo such file or directory."},
      {"save", file + "/b.txt", "Error saving the file %s!\nNot a directory."},
      // A disk that fills up while writing, as the file size limit makes it (for root too).
      {"save full", dir + "/big.txt", "Error saving the file %s!\nFile too large."},
  };
  Modify(String(20000, 'x').c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    messages.clear();
    if (String(c.what) == "open") {
      EXPECT_FALSE(win.OpenFile(c.path));
    } else {
      Choose(c.path);
      struct rlimit old_limit;
      getrlimit(RLIMIT_FSIZE, &old_limit);
      auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
      struct rlimit small = old_limit;
      small.rlim_cur = 4096;
      if (String(c.what) == "save full") {
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
      }
      EXPECT_FALSE(win.SaveDocumentAs());
      setrlimit(RLIMIT_FSIZE, &old_limit);
      std::signal(SIGXFSZ, old_handler);
    }
    ASSERT_EQ(messages.size(), 1u);
    String expected = c.message;
    expected.replace(expected.find("%s"), 2, c.path);
    EXPECT_EQ(messages[0], expected);
    EXPECT_TRUE(win.editor.IsModified());
  }
  EXPECT_FALSE(FileExists(dir + "/big.txt"));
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
  EXPECT_EQ(win.NOPAGEBREAKS, 0);
  EXPECT_EQ(win.FILETOOLS, 1);
  EXPECT_TRUE(win.lastdir.empty());
}

TEST(MainWindowIni, StartReadsSwitchesAndPlacementAndCloseWritesThemBack) {
  String path = quibo::ini_folder + "/.quibo.ini";
  String text = "LASTDIR=" + quibo::ini_folder +
                "\r\nFILETOOLS=0\r\nNOPAGEBREAKS=x\r\nSEARCHREPLACE=1\r\nSHOWCODE=3\r\n"
                "ALLFONTS=2\r\nWIDTH=800\r\nHEIGHT=600\r\nLEFT=100\r\nTOP=50\r\n";
  ASSERT_TRUE(SaveFile(path, text));
  IniSettings expected = ParseIniSettings(text);
  {
    quibo win;
    EXPECT_EQ(win.lastdir, quibo::ini_folder);
    EXPECT_EQ(win.FILETOOLS, 0);
    EXPECT_TRUE(IsNull(win.NOPAGEBREAKS));
    EXPECT_EQ(win.SEARCHREPLACE, 1);
    EXPECT_EQ(win.ALLFONTS, 2);
    EXPECT_EQ(win.UNDOREDO, 1);
    EXPECT_TRUE(win.SHOWCODE);
    EXPECT_EQ(win.GetRect(), RectC(100, 50, 800, 600));
    win.FILETOOLS = 1;
    win.SHOWCODE = false;
    win.CloseMain();
  }
  expected["FILETOOLS"] = 1;
  expected["SHOWCODE"] = 0;
  EXPECT_EQ(LoadFile(path), IniText(expected));
  // A last folder that is gone is no place to start a dialog.
  ASSERT_TRUE(SaveFile(path, "LASTDIR=" + quibo::ini_folder + "/gone\r\n"));
  quibo again;
  EXPECT_TRUE(again.lastdir.empty());
  EXPECT_EQ(again.GetRect().GetSize(), Size(694, 554));
}

TEST(MainWindowIni, AFolderInPlaceOfTheFileLeavesTheReaderDefaults) {
  String path = quibo::ini_folder + "/.quibo.ini";
  DeleteFile(path);
  ASSERT_TRUE(RealizeDirectory(path));
  quibo win;
  EXPECT_EQ(win.FILETOOLS, 1);
  EXPECT_EQ(win.NOPAGEBREAKS, 0);
  DeleteFolderDeep(path);
}

TEST_F(MainWindow, DroppedFilesOpenInOrderSkippingWhatIsNoFile) {
  std::vector<String> paths = {dir + "/a.txt", dir, dir + "/missing.txt", dir + "/b.txt", dir + "/c.txt"};
  for (const char* name : {"a", "b", "c"})
    ASSERT_TRUE(SaveFile(dir + "/" + name + ".txt", name));
  String uris;
  for (const String& p : paths)
    uris += "file://" + p + "\r\n";
  PasteClip hover = PasteClip::FromData({{"files", uris}}, true);
  win.DragAndDrop(Point(1, 1), hover);
  EXPECT_TRUE(hover.IsAccepted());
  EXPECT_EQ(Text(), "");
  PasteClip drop = PasteClip::FromData({{"files", uris}});
  win.DragAndDrop(Point(1, 1), drop);
  EXPECT_EQ(Text(), "c");
  EXPECT_EQ(win.filename, dir + "/c.txt");
  EXPECT_TRUE(messages.empty());
  // A Cancel in the save question ends the drop: nothing after it opens.
  Modify("mine");
  answer = -1;
  win.DropFiles({dir + "/a.txt", dir + "/b.txt"});
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(Text(), "mine");
}

TEST_F(MainWindow, TheFaceListIsTheStandardFacesUnlessAllFontsIsOn) {
  win.SetupFonts();
  std::vector<int> standard = {Font::SANSSERIF, Font::SERIF, Font::MONOSPACE};
  EXPECT_EQ(win.editor.Tools().GetFontFaces(), standard);
  win.ALLFONTS = 2;
  win.SetupFonts();
  const Vector<int>& all = win.editor.Tools().GetFontFaces();
  ASSERT_GT(all.size(), 3u);
  EXPECT_TRUE(std::equal(standard.begin(), standard.end(), all.begin()));
  for (std::size_t i = 3; i < all.size(); ++i) {
    EXPECT_GE(all[i], 4);
    EXPECT_TRUE(Font::GetFaceInfo(all[i]) & Font::SCALEABLE);
    if (i > 3) {
      EXPECT_LT(all[i - 1], all[i]);
    }
  }
}

TEST(MainWindowCfg, TheFrameHoldsVersionPlacementAndItsLength) {
  quibo win;
  win.SetRect(RectC(10, 20, 300, 200));
  String bytes = StoreToString([&win](Stream& s) { win.Serialize(s); });
  String rect("\x0a\0\0\0\x14\0\0\0\x36\x01\0\0\xdc\0\0\0", 16);
  // The editor's settings start at offset 39, after the version and the placement.
  const String head = String("data\x02\x01") + rect + rect + String("\0", 1);
  ASSERT_GT(bytes.size(), head.size() + 8);
  EXPECT_EQ(bytes.substr(0, head.size()), head);
  EXPECT_EQ(head.size(), 39u);
  const std::uint32_t length = std::uint32_t(bytes.size() - 4);
  EXPECT_EQ(bytes.substr(bytes.size() - 8),
            String("end\0", 4) + String(reinterpret_cast<const char*>(&length), 4));
}

TEST(MainWindowCfg, ALoadRestoresThePlacementAndADamagedFileChangesNothing) {
  {
    quibo win;
    win.SetRect(RectC(10, 20, 300, 200));
    win.StoreCfg();
  }
  String path = quibo::cfg_folder + "/.quibo.cfg";
  String good = *LoadFile(path);
  {
    quibo win;
    EXPECT_TRUE(win.LoadCfg());
    EXPECT_EQ(win.GetRect(), RectC(10, 20, 300, 200));
  }
  String wrong_length = good;
  wrong_length[good.size() - 4] ^= 1;
  for (const String& bad : {good.substr(0, good.size() - 1), "date" + good.substr(4), wrong_length}) {
    ASSERT_TRUE(SaveFile(path, bad));
    quibo win;
    Rect before = win.GetRect();
    EXPECT_FALSE(win.LoadCfg());
    EXPECT_EQ(win.GetRect(), before);
  }
  DeleteFile(path);
  quibo win;
  EXPECT_FALSE(win.LoadCfg());
}

// A settings or placement file larger than any this program writes is ignored as a damaged
// one is, whatever it holds: it is not read at all.
TEST(MainWindowCfg, FilesLargerThanAnyRealOneAreIgnored) {
  const String ini = quibo::ini_folder + "/.quibo.ini", cfg = quibo::cfg_folder + "/.quibo.cfg";
  {
    quibo win;
    win.SetRect(RectC(10, 20, 300, 200));
    win.StoreCfg();
  }
  // The stored record with padding inside its frame, which a load passes over.
  const String good = *LoadFile(cfg);
  auto padded = [&good](std::size_t padding) {
    String bytes = good.substr(0, good.size() - 8) + String(padding, '\0') + String("end\0", 4);
    const std::uint32_t length = std::uint32_t(bytes.size());
    return bytes + String(reinterpret_cast<const char*>(&length), 4);
  };
  struct Case {
    std::size_t padding;
    bool loads;
  } cases[] = {{1000, true}, {1 << 20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.padding);
    ASSERT_TRUE(SaveFile(cfg, padded(c.padding)));
    ASSERT_TRUE(SaveFile(ini, "FILETOOLS=0\r\n" + String(c.padding, ' ')));
    quibo win;
    EXPECT_EQ(win.FILETOOLS, c.loads ? 0 : 1);
    const Rect before = win.GetRect();
    EXPECT_EQ(win.LoadCfg(), c.loads);
    EXPECT_EQ(win.GetRect(), c.loads ? RectC(10, 20, 300, 200) : before);
  }
  DeleteFile(cfg);
  DeleteFile(ini);
}

// The window state is never written through a link, symbolic or hard, which another user
// may have planted in the folder the program starts in: the file the link names stays as
// it was.
TEST(MainWindowCfg, TheStateIsNeverWrittenThroughALink) {
  const String cfg = quibo::cfg_folder + "/.quibo.cfg", victim = quibo::cfg_folder + "/victim.txt";
  for (bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard link" : "symbolic link");
    ASSERT_TRUE(SaveFile(victim, "not the window's"));
    ASSERT_EQ(hard ? link(victim.c_str(), cfg.c_str()) : symlink("victim.txt", cfg.c_str()), 0);
    quibo win;
    win.StoreCfg();
    EXPECT_EQ(LoadFile(victim), "not the window's");
    struct stat st;
    ASSERT_EQ(lstat(cfg.c_str(), &st), 0);
    EXPECT_EQ(S_ISLNK(st.st_mode), !hard);
    if (hard) {
      EXPECT_TRUE(win.LoadCfg());
    }
    DeleteFile(cfg);
    DeleteFile(victim);
  }
}

// The user moves and resizes the open window; after a restart it opens where it was.
TEST(MainWindowCfg, TheWindowComesBackWhereTheUserLeftIt) {
  gchar* xdotool = g_find_program_in_path("xdotool");
  g_free(xdotool);
  if (!xdotool)
    GTEST_SKIP() << "xdotool is not installed";
  auto origin = [](quibo& w) {
    int x = -1, y = -1;
    if (GdkWindow* g = gtk_widget_get_window(GTK_WIDGET(w.GetGtkWindow())))
      gdk_window_get_origin(g, &x, &y);
    return Point(x, y);
  };
  const Rect moved = RectC(150, 90, 620, 480);
  {
    quibo win;
    win.OpenMain();
    ASSERT_TRUE(ProcessEventsUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(win.GetGtkWindow())); }));
    String xid =
        AsString(int64(gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(win.GetGtkWindow())))));
    ASSERT_TRUE(RunXdotool({"windowmove", xid, "150", "90", "windowsize", xid, "620", "480"}));
    ASSERT_TRUE(ProcessEventsUntil([&] { return win.GetRect() == moved; }));
    win.StoreCfg();
    win.Close();
  }
  quibo win;
  ASSERT_TRUE(win.LoadCfg());
  win.OpenMain();
  ASSERT_TRUE(ProcessEventsUntil([&] { return origin(win) == moved.TopLeft(); }));
  EXPECT_EQ(win.GetRect(), moved);
  EXPECT_EQ(gtk_widget_get_allocated_width(GTK_WIDGET(win.GetGtkWindow())), moved.Width());
  win.Close();
  DeleteFile(quibo::cfg_folder + "/.quibo.cfg");
}

// A document without a page of its own breaks its lines on the default page's text width,
// as it prints and saves, whatever the window's width; the page is endless.
TEST(MainWindowLayout, ThePageIsTheDefaultPagesWidthAndEndless) {
  quibo win;
  win.OpenMain();
  for (int width : {694, 1000}) {
    win.SetRect(RectC(0, 0, width, 554));
    ASSERT_TRUE(ProcessEventsUntil([&] { return win.GetSize().cx == width; })) << width;
    SettleEvents();
    EXPECT_EQ(win.editor.View().GetPageSize(), Size(DefaultPage().TextSize().cx, INT_MAX)) << width;
  }
  win.Close();
}

// The page is INT_MAX dots high: sums near a long document's end must not overflow (the
// sanitizer build reports any that does).
TEST(MainWindowLayout, ALongDocumentPaintsWithTheCaretAtItsEnd) {
  quibo win;
  String qtf;
  for (int i = 0; i < 3000; ++i)
    qtf += "Paragraph " + std::to_string(i) + " of a long document with some words in it.&";
  win.editor.SetQTF(qtf);
  win.OpenMain();
  ASSERT_TRUE(ProcessEventsUntil([&] { return win.editor.GetSize().cx > 0; }));
  win.editor.Move(int(win.editor.GetTotal()));
  ASSERT_TRUE(SettlePainting(win.GetGtkWindow()));
  Image shot = win.CaptureImage();
  ASSERT_FALSE(shot.IsEmpty());
  EXPECT_EQ(win.editor.View().GetDefaultPageSize().cy, INT_MAX);
  // The caret stands in the editor's view (in the empty last paragraph), and the line
  // above it shows the text of the paragraph before.
  const Rect caret = win.editor.GetCaret();
  ASSERT_FALSE(IsNull(caret));
  EXPECT_GE(caret.top, caret.Height());
  EXPECT_LE(caret.bottom, win.editor.GetSize().cy);
  const Point at = win.editor.GetScreenView().TopLeft() - win.GetScreenView().TopLeft();
  const Rect above = Rect(0, caret.top - caret.Height(), win.editor.GetSize().cx, caret.top).Offseted(at) &
                     Rect(shot.GetSize());
  int ink = 0;
  for (int y = above.top; y < above.bottom; y++)
    for (int x = above.left; x < above.right; x++)
      ink += shot[y][x].r + shot[y][x].g + shot[y][x].b < 3 * 100;
  EXPECT_GT(ink, 200);
  win.Close();
}

TEST(MainWindowCfg, ShowCodeComesFromTheSwitch) {
  quibo win;
  win.SHOWCODE = true;
  win.ApplyShowCode();
  EXPECT_EQ(win.editor.View().GetShowCodes(), Color(0, 0, 128));
  win.SHOWCODE = false;
  win.ApplyShowCode();
  EXPECT_TRUE(IsNull(win.editor.View().GetShowCodes()));
}

} // namespace
} // namespace quibo
