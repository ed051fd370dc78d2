// The main window as a user drives it: real GDK key events through the window's key
// handling, the menu bar, the dialogs answered by the hooks, the close request in the loop.
#include "app/main_window.h"
#include "formats/document_io.h"
#include "formats/text_encoding.h"
#include "platform/core/file.h"
#include "platform/gui/widgets/bar.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/prompt.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/timer.h"
#include "platform/gui/widgets/dialog_controls.h"
#include "richtext/layout/page.h"
#include "tests/app/command_output.h"
#include "tests/platform/gui/key_sender.h"
#include "tests/platform/gui/xdotool.h"

#include <gtest/gtest.h>
#include <glib.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quibo {
namespace {

// A new folder of the test's own under the system's temporary folder.
String MakeTestFolder() {
  gchar* d = g_dir_make_tmp("quibo-accept-XXXXXX", nullptr);
  String dir = d ? d : "";
  g_free(d);
  return dir;
}

// Opens the window and waits until its editor has the focus and a size.
bool ShowWithFocusedEditor(quibo& win) {
  win.OpenMain();
  win.editor.SetFocus();
  return ProcessEventsUntil([&] { return win.editor.HasFocus() && win.editor.GetSize().cx > 0; });
}

void Type(TopWindow& win, const char* text) {
  for (const char* c = text; *c; ++c)
    ASSERT_TRUE(SendKey(win, gdk_unicode_to_keyval(static_cast<unsigned char>(*c)))) << *c;
  SettleEvents();
}

void Ctrl(TopWindow& win, guint keyval) {
  ASSERT_TRUE(SendKey(win, keyval, GDK_CONTROL_MASK));
  SettleEvents();
}

// Runs a File menu item as the menu bar's builder makes it. (MenuBar::Activate finds no
// entries of a bar filled through Set.)
bool RunFileMenuItem(quibo& win, const char* text) {
  CollectingBar top;
  win.MainMenu(top);
  for (const Bar::Entry& e : top.GetEntries())
    if (e.text == "File" && e.sub) {
      CollectingBar file;
      e.sub(file);
      for (const Bar::Entry& item : file.GetEntries())
        if (item.text == text && item.enabled && item.action) {
          item.action();
          return true;
        }
    }
  return false;
}

// Whether the tool bar shows the Save button enabled.
bool SaveToolEnabled(quibo& win) {
  for (const Bar::Entry& e : win.toolbar.GetEntries())
    if (e.text == "Save")
      return e.enabled;
  return false;
}

// Presses Enter, as the X server delivers it, in the next message box once it is open (the
// window may work beside the GUI first); records the label of the button that had the focus.
void PressEnterInNextBox(quibo& win, String* focused) {
  SetTimeCallback(
      20,
      [&win, focused] {
        TopWindow* box = TopWindow::GetOpenWindows().back();
        if (box == &win) {
          PressEnterInNextBox(win, focused);
          return;
        }
        if (auto* b = dynamic_cast<Button*>(Ctrl::GetFocusCtrl()))
          *focused = b->GetLabel();
        ASSERT_TRUE(SendKey(*box, GDK_KEY_Return));
      },
      TimerKey{focused, 0});
}

TEST(Acceptance, TypeSaveReopenFailAndClose) {
  String dir = MakeTestFolder();
  String fixture = dir + "/fixture.rtf";
  ASSERT_TRUE(SaveFile(fixture, "{\\rtf1 A {\\b bold} word.\\par Second paragraph.}"));
  std::vector<String> messages;
  int answer = 1;
  SetPromptHook([&](const PromptCall& c) {
    messages.push_back(QtfToPlainText(c.qtf));
    return answer;
  });
  String chosen;
  SetFileDialogHook([&chosen](const FileDialogCall&) { return std::vector<String>{chosen}; });

  quibo win;
  // 1. Start.
  EXPECT_EQ(win.GetTitle(), "Vellora 1.4.8 - new_document.rtf");
  ASSERT_TRUE(ShowWithFocusedEditor(win));
  Rect work = win.GetWorkArea();
  EXPECT_EQ(win.GetRect(),
            RectC(work.left + (work.Width() - 694) / 2, work.top + (work.Height() - 554) / 2, 694, 554));
  // 2. Ctrl+O opens the fixture.
  chosen = fixture;
  Ctrl(win, GDK_KEY_o);
  EXPECT_EQ(win.filename, fixture);
  // 3. Typing.
  Type(win, "Hello ");
  EXPECT_TRUE(win.editor.IsModified());
  // 4. File > SaveAs, type 0.
  chosen = dir + "/out";
  ASSERT_TRUE(RunFileMenuItem(win, "SaveAs"));
  String out = dir + "/out.rtf";
  EXPECT_EQ(win.statusbar.GetText(), "File " + out + " was saved.");
  EXPECT_FALSE(win.editor.IsModified());
  EXPECT_EQ(win.GetTitle(), "Vellora 1.4.8 - " + out);
  // 5. Ctrl+O reopens it.
  chosen = out;
  Ctrl(win, GDK_KEY_o);
  EXPECT_EQ(ToUtf8(win.editor.Get().GetPlainText()), "Hello A bold word.\nSecond paragraph.");
  EXPECT_NE(win.editor.GetQTF().find("[* bold]"), String::npos) << win.editor.GetQTF();
  ASSERT_TRUE(SettlePainting(win.GetGtkWindow()));
  std::filesystem::create_directories(std::string(QUIBO_TEST_OUT) + "/app");
  win.SaveScreenshotPng(String(QUIBO_TEST_OUT) + "/app/acceptance_reopened.png");
  // 6. More typing, then Save As where nothing can be written (a folder part that is a file).
  Type(win, "More ");
  String qtf = win.editor.GetQTF();
  String title = win.GetTitle();
  messages.clear();
  chosen = fixture + "/x";
  ASSERT_TRUE(RunFileMenuItem(win, "SaveAs"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(fixture + "/x.rtf"), String::npos) << messages[0];
  EXPECT_EQ(win.editor.GetQTF(), qtf);
  EXPECT_TRUE(win.editor.IsModified());
  EXPECT_EQ(win.filename, out);
  EXPECT_EQ(win.GetTitle(), title);
  // 7. The close request: Cancel keeps the window, No ends the loop and writes the ini.
  messages.clear();
  answer = -1;
  win.WhenClose();
  EXPECT_TRUE(win.IsOpen());
  answer = 0;
  SetTimeCallback(
      0, [&win] { win.WhenClose(); }, TimerKey{&win, 1});
  win.Run();
  EXPECT_EQ(messages.size(), 2u);
  String ini = *LoadFile(win.IniPath());
  EXPECT_EQ(std::count(ini.begin(), ini.end(), '\n'), 23); // the header and 22 entries

  SetPromptHook(nullptr);
  SetFileDialogHook(nullptr);
  DeleteFolderDeep(dir);
}

// The words of a text, one space between them.
std::string Words(const std::string& text) {
  std::istringstream in(text);
  std::string word, out;
  while (in >> word)
    out += (out.empty() ? "" : " ") + word;
  return out;
}

// The lines of a one-paragraph document as it is laid out on `page`, each as its words.
std::vector<std::string> LaidOutLines(const RichText& doc, const Rect& page) {
  std::vector<std::string> lines;
  const std::string text = ToUtf8(doc.GetPlainText());
  std::pair<int, int> line(-1, -1);
  for (int pos = 0; pos < int(text.size()); pos++) {
    const RichCaret c = doc.GetCaret(pos, page);
    if (std::pair(c.page, c.top) != line)
      lines.emplace_back();
    line = {c.page, c.top};
    lines.back() += text[pos];
  }
  for (std::string& l : lines)
    l = Words(l);
  return lines;
}

// The lines of text of a PDF, each as its words.
std::vector<std::string> PdfLines(const String& pdf) {
  std::istringstream in(CommandOutput("pdftotext '" + pdf + "' -"));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);)
    if (!Words(l).empty())
      lines.push_back(Words(l));
  return lines;
}

// A paragraph typed into a new document breaks its lines on screen where the exported PDF
// does, and where the same document does once saved as RTF and opened again: all three
// are the one default page, on the locale's paper (Letter here, where the window's width,
// A4's text area and Letter's once gave three different sets of lines).
TEST(Acceptance, ATypedParagraphBreaksAsItPrintsAndSaves) {
  const char* all = getenv("LC_ALL");
  const String saved_all = all ? all : "";
  unsetenv("LC_ALL");
  setenv("LC_PAPER", "en_US.UTF-8", 1);
  const String dir = MakeTestFolder();
  String chosen;
  SetFileDialogHook([&chosen](const FileDialogCall&) { return std::vector<String>{chosen}; });
  {
    quibo win;
    ASSERT_TRUE(ShowWithFocusedEditor(win));
    Type(win,
         "Dear reader, this letter was typed into a new document to see where its lines end. The "
         "window may be narrow or wide, yet the page it is printed on and the page it is saved with "
         "are the same page, so every line must end at the same word on the screen, in the exported "
         "file and after the document is saved and opened again in the editor.");
    const std::vector<std::string> shown = LaidOutLines(win.editor.Get(), win.editor.View().GetPageRect());
    ASSERT_GE(shown.size(), 4u);

    chosen = dir + "/letter.pdf";
    ASSERT_TRUE(RunFileMenuItem(win, "Export to PDF"));
    EXPECT_EQ(PdfLines(dir + "/letter.pdf"), shown);
    EXPECT_NE(CommandOutput("pdfinfo '" + dir + "/letter.pdf'").find("612 x 792 pts"), String::npos);

    chosen = dir + "/letter";
    ASSERT_TRUE(RunFileMenuItem(win, "SaveAs"));
    chosen = dir + "/letter.rtf";
    Ctrl(win, GDK_KEY_o);
    ASSERT_EQ(win.filename, dir + "/letter.rtf");
    EXPECT_EQ(LaidOutLines(win.editor.Get(), win.editor.View().GetPageRect()), shown);
    win.Close();
  }
  SetFileDialogHook(nullptr);
  DeleteFolderDeep(dir);
  unsetenv("LC_PAPER");
  if (all)
    setenv("LC_ALL", saved_all.c_str(), 1);
}

TEST(Acceptance, UndoAfterSaveIsModifiedAndEnterInTheQuestionsKeepsTheFiles) {
  String dir = MakeTestFolder();
  String other = dir + "/other.txt";
  ASSERT_TRUE(SaveFile(other, "keep me"));
  String chosen;
  SetFileDialogHook([&chosen](const FileDialogCall&) { return std::vector<String>{chosen}; });
  quibo win;
  ASSERT_TRUE(ShowWithFocusedEditor(win));
  Type(win, "one");
  chosen = dir + "/doc.txt";
  ASSERT_TRUE(RunFileMenuItem(win, "SaveAs"));
  SettleEvents();
  EXPECT_FALSE(win.editor.IsModified());
  EXPECT_FALSE(SaveToolEnabled(win));
  // Typing on after the save and undoing it comes back to the saved text: not modified.
  Type(win, " two");
  Ctrl(win, GDK_KEY_z);
  EXPECT_EQ(ToUtf8(win.editor.Get().GetPlainText()), "one");
  EXPECT_FALSE(win.editor.IsModified());
  // Undo past the save: modified, Save enabled; Redo back to it: not modified.
  Ctrl(win, GDK_KEY_z);
  EXPECT_EQ(ToUtf8(win.editor.Get().GetPlainText()), "");
  EXPECT_TRUE(win.editor.IsModified());
  EXPECT_TRUE(SaveToolEnabled(win));
  ASSERT_TRUE(SendKey(win, GDK_KEY_Z, GDK_CONTROL_MASK | GDK_SHIFT_MASK));
  SettleEvents();
  EXPECT_FALSE(win.editor.IsModified());
  EXPECT_FALSE(SaveToolEnabled(win));
  Ctrl(win, GDK_KEY_z);
  // Save As onto an existing file: the question focuses No, and Enter keeps the file.
  String focused;
  chosen = other;
  PressEnterInNextBox(win, &focused);
  ASSERT_TRUE(RunFileMenuItem(win, "SaveAs"));
  EXPECT_EQ(focused, "No");
  EXPECT_EQ(*LoadFile(other), "keep me");
  EXPECT_EQ(win.filename, dir + "/doc.txt");
  // The close request asks about the undone state; Enter answers with the focused Yes and
  // saves it.
  focused.clear();
  PressEnterInNextBox(win, &focused);
  SetTimeCallback(
      0, [&win] { win.WhenClose(); }, TimerKey{&win, 1});
  win.Run();
  EXPECT_EQ(focused, "Yes");
  EXPECT_EQ(*LoadFile(dir + "/doc.txt"), "");

  SetFileDialogHook(nullptr);
  DeleteFolderDeep(dir);
}

TEST(Acceptance, CtrlSAsksBeforeReplacingAFileThatWasNotReadAsItsNameSays) {
  String dir = MakeTestFolder();
  std::vector<String> messages;
  int answer = 0;
  SetPromptHook([&](const PromptCall& c) {
    messages.push_back(QtfToPlainText(c.qtf));
    return answer;
  });
  String chosen;
  SetFileDialogHook([&chosen](const FileDialogCall&) { return std::vector<String>{chosen}; });
  quibo win;
  ASSERT_TRUE(ShowWithFocusedEditor(win));
  // What a file whose bytes were not all read holds that the document does not.
  const char* const kBinaryLeftOut = "holds parts quibo cannot keep (4 control characters (NUL, SOH, SUB))";
  struct Case {
    const char* name;
    String bytes;
    bool warned;       // opened as plain text after a warning
    const char* asked; // what the question before the save says
    const char* saved; // how the saved file begins
  } cases[] = {
      {"binary.rtf", String("\x89PNG\r\n\x1a\n\0\0\x01 data", 16), true, kBinaryLeftOut, "{\\rtf"},
      {"text.rtf", "just text\nmore", true, "OVERWRITE", "{\\rtf"},
      {"late.rtf", "{\r\n\\rtf1 real}", false, "", "{\\rtf"},
      // NUL bytes without a byte-order mark: not text that the document holds whole. Its
      // bytes are not UTF-8: it is written back 8-bit.
      {"binary.txt", String("\x89PNG\r\n\x1a\n\0\0\x01 data", 16), true, kBinaryLeftOut, "x\x89PNG"},
  };
  for (const Case& c : cases) {
    String path = dir + "/" + c.name;
    ASSERT_TRUE(SaveFile(path, c.bytes));
    chosen = path;
    answer = 0;
    Ctrl(win, GDK_KEY_o);
    ASSERT_EQ(win.filename, path);
    messages.clear();
    Type(win, "x");
    Ctrl(win, GDK_KEY_s);
    if (c.warned) {
      // Asked, answered No: the file is as it was and the document still unsaved.
      ASSERT_EQ(messages.size(), 1u) << c.name;
      EXPECT_NE(messages[0].find(c.asked), String::npos) << messages[0];
      EXPECT_EQ(*LoadFile(path), c.bytes) << c.name;
      EXPECT_TRUE(win.editor.IsModified());
      answer = 1;
      Ctrl(win, GDK_KEY_s);
      EXPECT_EQ(messages.size(), 2u);
    } else {
      EXPECT_TRUE(messages.empty()) << c.name;
      EXPECT_EQ(ToUtf8(win.editor.Get().GetPlainText()), "xreal");
    }
    EXPECT_FALSE(win.editor.IsModified()) << c.name;
    EXPECT_EQ(LoadFile(path)->rfind(c.saved, 0), 0u) << c.name;
  }
  win.Close();
  SetPromptHook(nullptr);
  SetFileDialogHook(nullptr);
  DeleteFolderDeep(dir);
}

// An RTF file with parts the document has no place for: the window names them when it
// opens the file, and Save asks before it replaces the file, No focused; No keeps the
// file's bytes and Save As still writes another file.
TEST(Acceptance, SaveAsksBeforeReplacingAnRtfFileWithPartsLeftOut) {
  const String dir = MakeTestFolder();
  const String path = dir + "/notes.rtf", other = dir + "/copy.rtf";
  const String bytes =
      "{\\rtf1\\ansi Text{\\*\\atnid A}\\chatn{\\*\\annotation Why?} and{\\footnote\\pard "
      "Note.}{\\v hidden}\\par}";
  ASSERT_TRUE(SaveFile(path, bytes));
  std::vector<PromptCall> calls;
  SetPromptHook([&](const PromptCall& c) {
    calls.push_back(c);
    return 0;
  });
  String chosen = path;
  SetFileDialogHook([&chosen](const FileDialogCall&) { return std::vector<String>{chosen}; });
  quibo win;
  ASSERT_TRUE(ShowWithFocusedEditor(win));
  Ctrl(win, GDK_KEY_o);
  ASSERT_EQ(win.filename, path);
  const String parts = "1 review comment, 1 footnote turned into inline text, 6 characters of hidden text";
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(QtfToPlainText(calls[0].qtf), "The file " + path + " holds parts quibo cannot keep: " + parts +
                                              ". The document opened holds the rest.");
  Type(win, "x");
  calls.clear();
  Ctrl(win, GDK_KEY_s);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(QtfToPlainText(calls[0].qtf),
            path + " holds parts quibo cannot keep (" + parts + "). Replace it with this document?");
  ASSERT_LT(calls[0].focus, int(calls[0].buttons.size()));
  EXPECT_EQ(calls[0].buttons[calls[0].focus], "No");
  EXPECT_EQ(*LoadFile(path), bytes);
  EXPECT_TRUE(win.editor.IsModified());
  // The box itself: Enter answers with the focused No.
  SetPromptHook(nullptr);
  String focused;
  PressEnterInNextBox(win, &focused);
  ASSERT_TRUE(RunFileMenuItem(win, "Save"));
  EXPECT_EQ(focused, "No");
  EXPECT_EQ(*LoadFile(path), bytes);
  EXPECT_TRUE(win.editor.IsModified());
  // Another name takes the document without a question.
  chosen = other;
  ASSERT_TRUE(RunFileMenuItem(win, "SaveAs"));
  EXPECT_EQ(win.filename, other);
  EXPECT_FALSE(win.editor.IsModified());
  EXPECT_EQ(LoadFile(other)->rfind("{\\rtf", 0), 0u);
  EXPECT_EQ(*LoadFile(path), bytes);
  win.Close();
  SetFileDialogHook(nullptr);
  DeleteFolderDeep(dir);
}

// Save As onto the RTF file the document was read from, which holds parts the document left
// out: the question Ctrl+S asks (No focused), whether the file was opened by its full name or,
// as the command line gives it, by a name relative to the current folder. Yes writes it, and
// the file holds those parts no more: a later Save As onto it asks only whether to overwrite.
TEST(Acceptance, SaveAsOntoItsOwnFileAsksBeforeDroppingThePartsLeftOut) {
  const String dir = MakeTestFolder();
  const String path = dir + "/notes.rtf";
  const String bytes = "{\\rtf1\\ansi Text{\\*\\atnid A}\\chatn{\\*\\annotation Why?}{\\v hidden}\\par}";
  std::vector<PromptCall> calls;
  int answer = 0;
  SetPromptHook([&](const PromptCall& c) {
    calls.push_back(c);
    return answer;
  });
  SetFileDialogHook([&path](const FileDialogCall&) { return std::vector<String>{path}; });
  quibo win;
  ASSERT_TRUE(ShowWithFocusedEditor(win));
  const std::filesystem::path folder_before = std::filesystem::current_path();
  std::filesystem::current_path(dir.c_str());
  for (const String& name : {path, String("notes.rtf")}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(SaveFile(path, bytes));
    ASSERT_TRUE(win.OpenFile(name));
    Type(win, "x");
    calls.clear();
    answer = 0;
    ASSERT_TRUE(RunFileMenuItem(win, "SaveAs"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(QtfToPlainText(calls[0].qtf),
              path +
                  " holds parts quibo cannot keep (1 review comment, 6 characters "
                  "of hidden text). Replace it with this document?");
    ASSERT_LT(calls[0].focus, int(calls[0].buttons.size()));
    EXPECT_EQ(calls[0].buttons[calls[0].focus], "No");
    EXPECT_EQ(*LoadFile(path), bytes);
    EXPECT_TRUE(win.editor.IsModified());
    answer = 1;
    ASSERT_TRUE(RunFileMenuItem(win, "SaveAs"));
    EXPECT_FALSE(win.editor.IsModified());
    EXPECT_EQ(LoadFile(path)->find("annotation"), String::npos);
    calls.clear();
    answer = 0;
    ASSERT_TRUE(RunFileMenuItem(win, "SaveAs"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(QtfToPlainText(calls[0].qtf).find("File exists. Do you want OVERWRITE it?"), String::npos);
  }
  std::filesystem::current_path(folder_before);
  win.Close();
  SetPromptHook(nullptr);
  SetFileDialogHook(nullptr);
  DeleteFolderDeep(dir);
}

// Save As onto a read-only file, as an ordinary user: where he owns it and may lend himself the
// write bit (it has a second hard link, or a group he is not in, so it is written in place) Yes
// writes it and its mode is put back; a read-only file of another user is not offered to be
// replaced, since no Yes could write it.
TEST(Acceptance, SaveAsOntoAReadOnlyFileOffersOnlyWhatCanBeDone) {
  if (geteuid() != 0)
    GTEST_SKIP() << "the test acts as another user";
  constexpr uid_t kNobody = 65534, kDaemon = 1;
  const String dir = MakeTestFolder();
  ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
  const String old = "{\\rtf1 Protected.}";
  struct Case {
    const char* name;
    uid_t owner;
    gid_t group;
    bool linked;
    bool offered;
  } cases[] = {
      {"linked.rtf", kNobody, kNobody, true, true},
      {"other-group.rtf", kNobody, kDaemon, false, true},
      {"others.rtf", kDaemon, kDaemon, false, false},
  };
  for (const Case& c : cases) {
    const String path = dir + "/" + c.name;
    ASSERT_TRUE(SaveFile(path, old));
    ASSERT_EQ(chown(path.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    if (c.linked) {
      ASSERT_EQ(link(path.c_str(), (path + ".link").c_str()), 0);
    }
  }
  std::vector<PromptCall> calls;
  SetPromptHook([&](const PromptCall& call) {
    calls.push_back(call);
    return 1;
  });
  String chosen;
  SetFileDialogHook([&chosen](const FileDialogCall&) { return std::vector<String>{chosen}; });
  quibo win;
  ASSERT_TRUE(ShowWithFocusedEditor(win));
  Type(win, "New");
  {
    // The window's file work runs with nobody's rights (the effective ids of every thread)
    // to the end of this block, however it ends.
    struct AsNobody {
      bool ok = setegid(kNobody) == 0 && seteuid(kNobody) == 0;
      ~AsNobody() {
        (void)!seteuid(0);
        (void)!setegid(0);
      }
    } as_nobody;
    ASSERT_TRUE(as_nobody.ok);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      chosen = dir + "/" + c.name;
      calls.clear();
      RunFileMenuItem(win, "SaveAs");
      ASSERT_EQ(calls.size(), 1u);
      const String message = QtfToPlainText(calls[0].qtf);
      struct stat st;
      ASSERT_EQ(stat(chosen.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0444u);
      if (c.offered) {
        EXPECT_EQ(message, chosen + "\nThe file is read-only. Do you want to replace it all the same?");
        EXPECT_NE(LoadFile(chosen)->find("New"), String::npos);
        if (c.linked) {
          EXPECT_EQ(LoadFile(chosen + ".link"), LoadFile(chosen));
        }
        EXPECT_EQ(win.filename, chosen);
      } else {
        EXPECT_EQ(message,
                  "The file " + chosen +
                      " is read-only, and only its owner may make it writable: quibo cannot replace it.");
        EXPECT_EQ(calls[0].buttons.size(), 1u);
        EXPECT_EQ(LoadFile(chosen), old);
      }
    }
  }
  win.Close();
  SetPromptHook(nullptr);
  SetFileDialogHook(nullptr);
  DeleteFolderDeep(dir);
}

// A text file that a Windows editor saved as "Unicode" (UTF-16, either byte order, with its
// mark or, as some Windows tools write it, without): it opens with no word of damage, and
// typing and Ctrl+S write it back in its encoding, the old text and the new.
TEST(Acceptance, CtrlSWritesAUtf16TextFileBackInItsEncoding) {
  String dir = MakeTestFolder();
  std::vector<String> messages;
  SetPromptHook([&](const PromptCall& c) {
    messages.push_back(QtfToPlainText(c.qtf));
    return 0;
  });
  String chosen;
  SetFileDialogHook([&chosen](const FileDialogCall&) { return std::vector<String>{chosen}; });
  quibo win;
  ASSERT_TRUE(ShowWithFocusedEditor(win));
  struct Case {
    const char* name;
    String bytes;
    bool big_endian;
    std::size_t mark; // its length
  } cases[] = {
      {"le.txt", String("\xFF\xFEH\0i\0 \0\xE9\0\r\0\n\0\xE5\x65", 16), false, 2},
      {"be.txt", String("\xFE\xFF\0H\0i\0 \0\xE9\0\r\0\n\x65\xE5", 16), true, 2},
      {"le-unmarked.txt", String("H\0i\0 \0\xE9\0\r\0\n\0\xE5\x65", 14), false, 0},
      {"be-unmarked.txt", String("\0H\0i\0 \0\xE9\0\r\0\n\x65\xE5", 14), true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const String path = dir + "/" + c.name;
    ASSERT_TRUE(SaveFile(path, c.bytes));
    chosen = path;
    Ctrl(win, GDK_KEY_o);
    ASSERT_EQ(win.filename, path);
    EXPECT_EQ(win.editor.Get().GetPlainText(), U"Hi \u00E9\n\u65E5");
    ASSERT_TRUE(SendKey(win, GDK_KEY_End, GDK_CONTROL_MASK));
    Type(win, " ok");
    Ctrl(win, GDK_KEY_s);
    EXPECT_FALSE(win.editor.IsModified());
    const String saved = *LoadFile(path);
    EXPECT_EQ(saved.substr(0, c.mark), c.bytes.substr(0, c.mark));
    EXPECT_EQ(FromUtf16(std::string_view(saved).substr(c.mark), c.big_endian), U"Hi \u00E9\r\n\u65E5 ok");
  }
  EXPECT_TRUE(messages.empty());
  win.Close();
  SetPromptHook(nullptr);
  SetFileDialogHook(nullptr);
  DeleteFolderDeep(dir);
}

// Another program (or another window) writes the open file: Ctrl+S asks before replacing
// it, with No focused. No keeps the other program's bytes and the document unsaved.
TEST(Acceptance, CtrlSAsksBeforeReplacingAFileChangedByAnotherProgram) {
  String dir = MakeTestFolder();
  const String path = dir + "/shared.txt";
  ASSERT_TRUE(SaveFile(path, "mine"));
  String chosen = path;
  SetFileDialogHook([&chosen](const FileDialogCall&) { return std::vector<String>{chosen}; });
  quibo win;
  ASSERT_TRUE(ShowWithFocusedEditor(win));
  Ctrl(win, GDK_KEY_o);
  ASSERT_EQ(win.filename, path);
  Type(win, "x");
  ASSERT_TRUE(SaveFile(path, "theirs"));
  // Enter in the question answers with the focused button.
  String focused;
  PressEnterInNextBox(win, &focused);
  Ctrl(win, GDK_KEY_s);
  EXPECT_EQ(focused, "No");
  EXPECT_EQ(*LoadFile(path), "theirs");
  EXPECT_TRUE(win.editor.IsModified());
  // The question names the file; Yes replaces it, and the next save asks no more.
  std::vector<String> messages;
  SetPromptHook([&](const PromptCall& c) {
    messages.push_back(QtfToPlainText(c.qtf));
    return 1;
  });
  Ctrl(win, GDK_KEY_s);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "The file " + path +
                " was changed by another program since it was opened. Replace it with this document?");
  EXPECT_EQ(*LoadFile(path), "xmine");
  Type(win, "y");
  Ctrl(win, GDK_KEY_s);
  EXPECT_EQ(*LoadFile(path), "xymine");
  // A file that vanished is written again without a question.
  ASSERT_TRUE(DeleteFile(path));
  Type(win, "z");
  Ctrl(win, GDK_KEY_s);
  EXPECT_EQ(*LoadFile(path), "xyzmine");
  EXPECT_EQ(messages.size(), 1u);
  win.Close();
  SetPromptHook(nullptr);
  SetFileDialogHook(nullptr);
  DeleteFolderDeep(dir);
}

} // namespace
} // namespace quibo

namespace quibo {
namespace {

// Ctrl+S on a file its owner made read-only: the user is told and may choose another name;
// the protected file is never replaced.
TEST(Acceptance, CtrlSOnAReadOnlyFileOffersAnotherNameAndKeepsTheFile) {
  String dir = MakeTestFolder();
  String locked = dir + "/locked.rtf";
  const String original = "{\\rtf1 Protected text.}";
  ASSERT_TRUE(SaveFile(locked, original));
  ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
  std::vector<String> messages;
  int answer = 0;
  SetPromptHook([&](const PromptCall& c) {
    messages.push_back(QtfToPlainText(c.qtf));
    return answer;
  });
  String chosen = dir + "/copy.rtf";
  SetFileDialogHook([&chosen](const FileDialogCall&) { return std::vector<String>{chosen}; });

  quibo win;
  ASSERT_TRUE(ShowWithFocusedEditor(win));
  ASSERT_TRUE(win.OpenFile(locked));
  Type(win, "New ");
  String title = win.GetTitle();
  // No: nothing is written and the document stays modified.
  Ctrl(win, GDK_KEY_s);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("The file " + locked + " is read-only."), String::npos) << messages[0];
  EXPECT_EQ(*LoadFile(locked), original);
  EXPECT_TRUE(win.editor.IsModified());
  EXPECT_EQ(win.GetTitle(), title);
  // Yes: Save As, under the name the user chooses.
  answer = 1;
  Ctrl(win, GDK_KEY_s);
  EXPECT_EQ(messages.size(), 2u);
  EXPECT_EQ(win.filename, chosen);
  EXPECT_FALSE(win.editor.IsModified());
  EXPECT_NE(LoadFile(chosen)->find("New Protected text."), String::npos);
  EXPECT_EQ(*LoadFile(locked), original);
  win.Close();

  SetPromptHook(nullptr);
  SetFileDialogHook(nullptr);
  chmod(locked.c_str(), 0644);
  DeleteFolderDeep(dir);
}

TEST(Acceptance, ClipboardKeysCarriedByEditorMenuAndToolBarRunOnce) {
  quibo win;
  win.editor.SetQTF("ab");
  win.OpenMain();
  win.editor.SetFocus();
  ASSERT_TRUE(ProcessEventsUntil([&] { return win.editor.HasFocus(); }));
  win.editor.Select(0, 2);
  Ctrl(win, GDK_KEY_c);
  ASSERT_TRUE(SendKey(win, GDK_KEY_End, GDK_CONTROL_MASK));
  Ctrl(win, GDK_KEY_v);
  // Pasted; a second paste would come with what the keys caused.
  ASSERT_TRUE(ProcessEventsUntil([&] { return ToUtf8(win.editor.Get().GetPlainText()).size() >= 4; }));
  SettleEvents();
  EXPECT_EQ(ToUtf8(win.editor.Get().GetPlainText()), "abab");
  win.Close();
}

TEST(Acceptance, ToolKeysWorkInTheWindowAndTheBarKeepsItsWidgetsAsTheCursorMoves) {
  quibo win;
  win.editor.SetQTF("[* bold] plain");
  win.OpenMain();
  win.editor.SetFocus();
  ASSERT_TRUE(ProcessEventsUntil([&] { return win.editor.HasFocus(); }));
  SettleEvents();
  // Keys the editor does not take itself reach the tool bar: Ctrl+I and Ctrl+R.
  win.editor.Select(5, 5);
  Ctrl(win, GDK_KEY_i);
  Ctrl(win, GDK_KEY_r);
  EXPECT_NE(win.editor.GetQTF().find("/ plain"), String::npos) << win.editor.GetQTF();
  EXPECT_EQ(win.editor.Core().GetFormatInfo().align, RICH_ALIGN_RIGHT);
  // Ctrl+Z is the editor's key and the Undo tool's: it undoes one step, not two.
  const int steps = win.editor.GetUndoCount();
  ASSERT_GE(steps, 2);
  Ctrl(win, GDK_KEY_z);
  EXPECT_EQ(win.editor.GetUndoCount(), steps - 1);
  SettleEvents();
  // Every tool button is at least 24 x 24.
  std::vector<GtkWidget*> buttons;
  const std::vector<Bar::Entry>& entries = win.toolbar.GetEntries();
  for (int i = 0; i < int(entries.size()); ++i)
    if (GtkWidget* b = win.toolbar.GetButtonWidget(i)) {
      buttons.push_back(b);
      EXPECT_GE(gtk_widget_get_allocated_width(b), 24) << entries[i].text;
      EXPECT_GE(gtk_widget_get_allocated_height(b), 24) << entries[i].text;
    }
  ASSERT_GT(buttons.size(), 20u);
  // A cursor move rebuilds the bar in place: the face list keeps the focus the user gave
  // it (so an open list stays open), and the buttons stay the same widgets.
  win.editor.Tools().FaceList().SetFocus();
  ASSERT_TRUE(ProcessEventsUntil([&] { return win.editor.Tools().FaceList().HasFocus(); }));
  win.editor.Move(1);
  win.SetupToolBar();
  SettleEvents();
  EXPECT_TRUE(win.editor.Tools().FaceList().HasFocus());
  for (int i = 0, k = 0; i < int(entries.size()); ++i)
    if (GtkWidget* b = win.toolbar.GetButtonWidget(i)) {
      EXPECT_EQ(b, buttons[k++]) << entries[i].text;
    }
  win.Close();
}

} // namespace
} // namespace quibo

namespace quibo {
namespace {

// What a text file holds beyond its characters is kept or named: a form feed is a page
// break that Ctrl+S writes back as a form feed, without a question; control characters the
// document leaves out (a log's colour escapes) and bytes a UTF-8 mark does not explain are
// named when the file opens, and Ctrl+S asks before it writes the file without them, No
// keeping the file as it is.
TEST(Acceptance, CtrlSKeepsAFormFeedAndAsksBeforeLeavingOutWhatATextFileHeld) {
  String dir = MakeTestFolder();
  std::vector<String> messages;
  int answer = 0;
  SetPromptHook([&](const PromptCall& c) {
    messages.push_back(QtfToPlainText(c.qtf));
    return answer;
  });
  String chosen;
  SetFileDialogHook([&chosen](const FileDialogCall&) { return std::vector<String>{chosen}; });
  quibo win;
  ASSERT_TRUE(ShowWithFocusedEditor(win));
  struct Case {
    const char* name;
    String bytes;
    const char* left_out; // named at open and before the save; empty: nothing asked
    String saved;
  } cases[] = {
      {"code.c", "int a;\n\f\nint b;\n", "", "int a;\n\f\nint b;\nint c;\n"},
      {"build.log", "\x1b[31mfailed\x1b[0m\n", "2 control characters (ESC)", "[31mfailed[0m\nint c;\n"},
      {"marked.txt",
       "\xEF\xBB\xBF"
       "caf\xE9\n",
       "1 byte that UTF-8 does not read, taken as windows-1252",
       "\xEF\xBB\xBF"
       "caf\xC3\xA9\nint c;\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const String path = dir + "/" + c.name;
    ASSERT_TRUE(SaveFile(path, c.bytes));
    chosen = path;
    messages.clear();
    answer = 0;
    Ctrl(win, GDK_KEY_o);
    ASSERT_EQ(win.filename, path);
    const String named = "holds parts quibo cannot keep: " + String(c.left_out) + ".";
    if (*c.left_out) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_NE(messages[0].find(named), String::npos) << messages[0];
    } else {
      EXPECT_TRUE(messages.empty()) << messages[0];
    }
    ASSERT_TRUE(SendKey(win, GDK_KEY_End, GDK_CONTROL_MASK));
    Type(win, "int c;");
    ASSERT_TRUE(SendKey(win, GDK_KEY_Return));
    messages.clear();
    Ctrl(win, GDK_KEY_s);
    if (*c.left_out) {
      // Asked, answered No: the file stays as it was.
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_NE(messages[0].find("holds parts quibo cannot keep (" + String(c.left_out) + ")"), String::npos)
          << messages[0];
      EXPECT_EQ(*LoadFile(path), c.bytes);
      EXPECT_TRUE(win.editor.IsModified());
      answer = 1;
      Ctrl(win, GDK_KEY_s);
    } else {
      EXPECT_TRUE(messages.empty()) << messages[0];
    }
    EXPECT_FALSE(win.editor.IsModified());
    EXPECT_EQ(*LoadFile(path), c.saved);
  }
  win.Close();
  SetPromptHook(nullptr);
  SetFileDialogHook(nullptr);
  DeleteFolderDeep(dir);
}

// A text file keeps its line ends and its 8-bit encoding through typing and Ctrl+S: a
// shell script stays LF (a CR would break its first line), a Windows file CR LF, an old
// Mac file CR. A new document's text has CR LF.
TEST(Acceptance, CtrlSKeepsATextFilesLineEndsAndEncoding) {
  String dir = MakeTestFolder();
  std::vector<String> messages;
  SetPromptHook([&](const PromptCall& c) {
    messages.push_back(QtfToPlainText(c.qtf));
    return 0;
  });
  String chosen;
  SetFileDialogHook([&chosen](const FileDialogCall&) { return std::vector<String>{chosen}; });
  quibo win;
  ASSERT_TRUE(ShowWithFocusedEditor(win));
  struct Case {
    const char* name;
    String bytes;
    String saved;
  } cases[] = {
      {"script.sh", "#!/bin/sh\necho hi\n", "#!/bin/sh\necho hi\necho bye\n"},
      {"dos.txt", "one\r\ntwo\r\n", "one\r\ntwo\r\necho bye\r\n"},
      {"mac.txt", "one\rtwo\r", "one\rtwo\recho bye\r"},
      {"latin1.txt", "caf\xE9\n", "caf\xE9\necho bye\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const String path = dir + "/" + c.name;
    ASSERT_TRUE(SaveFile(path, c.bytes));
    chosen = path;
    Ctrl(win, GDK_KEY_o);
    ASSERT_EQ(win.filename, path);
    ASSERT_TRUE(SendKey(win, GDK_KEY_End, GDK_CONTROL_MASK));
    Type(win, "echo bye");
    ASSERT_TRUE(SendKey(win, GDK_KEY_Return));
    Ctrl(win, GDK_KEY_s);
    EXPECT_FALSE(win.editor.IsModified());
    EXPECT_EQ(*LoadFile(path), c.saved);
  }
  win.NewDocument();
  Type(win, "a");
  ASSERT_TRUE(SendKey(win, GDK_KEY_Return));
  Type(win, "b");
  chosen = dir + "/new.txt";
  ASSERT_TRUE(RunFileMenuItem(win, "SaveAs"));
  Type(win, "c");
  Ctrl(win, GDK_KEY_s);
  EXPECT_EQ(*LoadFile(chosen), "a\r\nbc");
  EXPECT_TRUE(messages.empty());
  win.Close();
  SetPromptHook(nullptr);
  SetFileDialogHook(nullptr);
  DeleteFolderDeep(dir);
}

// A text file made bold: the first Ctrl+S asks before plain text drops the formatting,
// "Save as RTF" focused. Enter saves NAME.rtf beside the text file and goes on there;
// Cancel keeps the file's bytes; keeping plain text writes the text and is not asked again.
TEST(Acceptance, CtrlSAsksBeforeATextFileLosesItsFormatting) {
  String dir = MakeTestFolder();
  const String path = dir + "/note.txt", rtf = dir + "/note.rtf";
  ASSERT_TRUE(SaveFile(path, "plain\n"));
  String chosen = path;
  SetFileDialogHook([&chosen](const FileDialogCall&) { return std::vector<String>{chosen}; });
  quibo win;
  ASSERT_TRUE(ShowWithFocusedEditor(win));
  auto open_and_make_bold = [&] {
    Ctrl(win, GDK_KEY_o);
    ASSERT_EQ(win.filename, path);
    Ctrl(win, GDK_KEY_a);
    Ctrl(win, GDK_KEY_b);
    ASSERT_TRUE(win.editor.Get().GetRichPos(0).format.IsBold());
  };
  open_and_make_bold();
  String focused;
  PressEnterInNextBox(win, &focused);
  Ctrl(win, GDK_KEY_s);
  EXPECT_EQ(focused, "Save as RTF");
  EXPECT_EQ(*LoadFile(path), "plain\n");
  ASSERT_TRUE(FileExists(rtf));
  EXPECT_TRUE(DecodeDocument(*LoadFile(rtf), DocumentKind::kRtf).doc.GetRichPos(0).format.IsBold());
  EXPECT_EQ(win.filename, rtf);
  EXPECT_EQ(win.GetTitle(), "Vellora 1.4.8 - " + rtf);
  EXPECT_FALSE(win.editor.IsModified());
  ASSERT_TRUE(DeleteFile(rtf));

  std::vector<PromptCall> calls;
  int answer = -1;
  SetPromptHook([&](const PromptCall& c) {
    calls.push_back(c);
    return answer;
  });
  open_and_make_bold();
  Ctrl(win, GDK_KEY_s);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].buttons, (std::vector<String>{"Save as RTF", "Keep plain text", "Cancel"}));
  EXPECT_EQ(QtfToPlainText(calls[0].qtf), "The file " + path +
                                              " is plain text: the formatting, tables and pictures of the "
                                              "document would be lost.\nSave it as RTF instead, as " +
                                              rtf + "?");
  EXPECT_EQ(*LoadFile(path), "plain\n");
  EXPECT_FALSE(FileExists(rtf));
  EXPECT_TRUE(win.editor.IsModified());
  answer = 0;
  Ctrl(win, GDK_KEY_s);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(*LoadFile(path), "plain\n");
  EXPECT_FALSE(win.editor.IsModified());
  ASSERT_TRUE(SendKey(win, GDK_KEY_End, GDK_CONTROL_MASK));
  Type(win, "more");
  Ctrl(win, GDK_KEY_s);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(*LoadFile(path), "plain\nmore");
  EXPECT_FALSE(FileExists(rtf));
  win.Close();
  SetPromptHook(nullptr);
  SetFileDialogHook(nullptr);
  DeleteFolderDeep(dir);
}

// A save killed while it writes a file in place (here the file size limit's signal stops it
// once the copy of the old bytes stands): the copy stays beside the file.
void KillInPlaceSaveHalfWay(const String& path, const String& data) {
  pid_t pid = fork();
  if (pid == 0) {
    struct rlimit none = {0, 0}, small = {4096, 4096};
    setrlimit(RLIMIT_CORE, &none);
    setrlimit(RLIMIT_FSIZE, &small);
    std::signal(SIGXFSZ, SIG_DFL);
    SaveFile(path, data);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
}

// Ctrl+O on a file whose in-place save was killed half-way (the file cut, a whole copy of its
// old content beside it): before the file is read the window asks whether to restore the copy,
// remove it or keep both, Keep both focused, and removes the save's temporary files. Each answer
// is final: the next Ctrl+O asks nothing. Restore opens the old content and keeps the cut bytes
// beside the file until the document is saved there.
TEST(Acceptance, CtrlOOffersBackTheCopyAKilledSaveLeftAndAsksOnce) {
  struct Case {
    const char* what;
    int answer;
    const char* kept; // the file that keeps bytes afterwards, beside the document
  } cases[] = {
      {"restore", 1, "doc (as an unfinished save left it).txt"},
      {"remove the copy", 0, nullptr},
      {"keep both", -1, "doc (before an unfinished save).txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const String dir = MakeTestFolder();
    const String path = dir + "/doc.txt", linked = dir + "/linked.txt";
    ASSERT_TRUE(SaveFile(path, "old text"));
    ASSERT_EQ(link(path.c_str(), linked.c_str()), 0); // a hard link: written in place
    KillInPlaceSaveHalfWay(path, String(100000, 'n'));
    const String cut = *LoadFile(path);
    ASSERT_EQ(cut, String(4096, 'n'));
    const Vector<String> copies = LeftoverSaveCopies(path);
    ASSERT_EQ(copies.size(), 1u);
    const String temp = dir + "/.doc.txt.tmp-a1B2c3";
    ASSERT_TRUE(SaveFile(temp, "a temporary of a killed save"));

    std::vector<PromptCall> calls;
    SetPromptHook([&](const PromptCall& call) {
      calls.push_back(call);
      return c.answer;
    });
    SetFileDialogHook([&path](const FileDialogCall&) { return std::vector<String>{path}; });
    quibo win;
    ASSERT_TRUE(ShowWithFocusedEditor(win));
    Ctrl(win, GDK_KEY_o);
    ASSERT_EQ(win.filename, path);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(QtfToPlainText(calls[0].qtf),
              "A save of the file " + path +
                  " did not finish: the file may hold part of the new text and part of the old. The content "
                  "it had before that save is kept in " +
                  copies[0] +
                  ".\nRestore that content (what the file holds now is kept beside it until the document is "
                  "saved), remove the copy, or keep both as they are?");
    EXPECT_EQ(calls[0].buttons, (std::vector<String>{"Restore", "Remove the copy", "Keep both"}));
    ASSERT_LT(calls[0].focus, int(calls[0].buttons.size()));
    EXPECT_EQ(calls[0].buttons[calls[0].focus], "Keep both");
    EXPECT_FALSE(FileExists(temp));
    EXPECT_FALSE(FileExists(copies[0]));
    const String opened = c.answer == 1 ? "old text" : cut;
    EXPECT_EQ(ToUtf8(win.editor.Get().GetPlainText()), opened);
    EXPECT_EQ(LoadFile(path), opened);
    EXPECT_EQ(LoadFile(linked), opened);
    Vector<String> names = {"doc.txt", "linked.txt"};
    if (c.kept) {
      EXPECT_EQ(LoadFile(dir + "/" + c.kept), c.answer == 1 ? cut : String("old text"));
      names.push_back(c.kept);
      std::sort(names.begin(), names.end());
    }
    EXPECT_EQ(ListFolder(dir), names);
    // Saving the document there ends what a restore kept.
    Type(win, "x");
    Ctrl(win, GDK_KEY_s);
    EXPECT_FALSE(win.editor.IsModified());
    if (c.answer == 1) {
      EXPECT_FALSE(FileExists(dir + "/" + c.kept));
    }
    // The question does not come back.
    Ctrl(win, GDK_KEY_o);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(LoadFile(path), "x" + opened);
    win.Close();
    SetPromptHook(nullptr);
    SetFileDialogHook(nullptr);
    DeleteFolderDeep(dir);
  }
}

// The same question as the command line meets it, the window just shown: Enter, as the X
// server delivers it, answers with the focused Keep both, which loses nothing.
TEST(Acceptance, EnterInTheQuestionOfAKilledSavesCopyAtStartKeepsBoth) {
  gchar* xdotool = g_find_program_in_path("xdotool");
  g_free(xdotool);
  if (!xdotool)
    GTEST_SKIP() << "xdotool is not installed";
  const String dir = MakeTestFolder();
  const String path = dir + "/doc.txt", linked = dir + "/linked.txt";
  ASSERT_TRUE(SaveFile(path, "old text"));
  ASSERT_EQ(link(path.c_str(), linked.c_str()), 0);
  KillInPlaceSaveHalfWay(path, String(100000, 'n'));
  ASSERT_EQ(LeftoverSaveCopies(path).size(), 1u);
  String focused;
  bool pressed = false;
  TopWindow* win = nullptr;
  std::function<void()> press_when_open = [&] {
    const auto& open = TopWindow::GetOpenWindows();
    TopWindow* box = open.empty() ? win : open.back();
    if (box == win || !gtk_widget_get_mapped(GTK_WIDGET(box->GetGtkWindow()))) {
      SetTimeCallback(20, press_when_open, TimerKey{&focused, 0});
      return;
    }
    if (auto* b = dynamic_cast<Button*>(Ctrl::GetFocusCtrl()))
      focused = b->GetLabel();
    pressed = RunXdotool({"key", "Return"});
  };
  SetTimeCallback(20, press_when_open, TimerKey{&focused, 0});
  quibo window;
  win = &window;
  window.OpenMain();
  const bool opened = window.OpenFile(path);
  KillTimeCallbacks(&focused);
  ASSERT_TRUE(opened);
  EXPECT_TRUE(pressed);
  EXPECT_EQ(focused, "Keep both");
  EXPECT_EQ(LoadFile(dir + "/doc (before an unfinished save).txt"), "old text");
  EXPECT_EQ(LoadFile(path), String(4096, 'n'));
  window.Close();
  DeleteFolderDeep(dir);
}

// Ctrl+S on a file that can only be written in place when no copy of its old bytes can be made
// (here the file size limit stops every copy): the window asks first, with No focused; No keeps
// the file and the document unsaved, Yes writes it.
TEST(Acceptance, CtrlSAsksBeforeWritingInPlaceWithNoCopy) {
  const String dir = MakeTestFolder();
  const String path = dir + "/doc.txt", linked = dir + "/linked.txt";
  const String old(200000, 'o'), cache = MakeTestFolder();
  ASSERT_EQ(setenv("XDG_CACHE_HOME", cache.c_str(), 1), 0);
  ASSERT_TRUE(SaveFile(path, old));
  ASSERT_EQ(link(path.c_str(), linked.c_str()), 0);
  String chosen = path;
  SetFileDialogHook([&chosen](const FileDialogCall&) { return std::vector<String>{chosen}; });
  quibo win;
  ASSERT_TRUE(ShowWithFocusedEditor(win));
  Ctrl(win, GDK_KEY_o);
  ASSERT_EQ(win.filename, path);
  win.editor.SetQTF("new");
  win.editor.SetModify();

  struct rlimit before, small;
  getrlimit(RLIMIT_FSIZE, &before);
  small = before;
  small.rlim_cur = 64 << 10;
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  String focused;
  PressEnterInNextBox(win, &focused);
  Ctrl(win, GDK_KEY_s);
  EXPECT_EQ(focused, "No");
  EXPECT_EQ(LoadFile(path), old);
  EXPECT_TRUE(win.editor.IsModified());
  std::vector<String> messages;
  SetPromptHook([&](const PromptCall& c) {
    messages.push_back(QtfToPlainText(c.qtf));
    return 1;
  });
  Ctrl(win, GDK_KEY_s);
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, old_handler);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("can only be written in place, and no copy"), String::npos) << messages[0];
  EXPECT_FALSE(win.editor.IsModified());
  EXPECT_EQ(LoadFile(path), "new");
  EXPECT_EQ(LoadFile(linked), "new");
  EXPECT_EQ(ListFolder(dir), (Vector<String>{"doc.txt", "linked.txt"}));
  EXPECT_TRUE(ListFolder(cache + "/quibo/save-copies").empty());
  win.Close();
  unsetenv("XDG_CACHE_HOME");
  SetPromptHook(nullptr);
  SetFileDialogHook(nullptr);
  DeleteFolderDeep(dir);
  DeleteFolderDeep(cache);
}

// New, after a file was opened, starts a document that keeps nothing of that file: Ctrl+S
// asks before it replaces a file of the made-up name, Save As onto the file opened asks only
// whether to overwrite it (not about the parts the opened document left out), and a new
// text file is written in a new document's encoding, not in the opened file's. Save As, after
// a file that was not read whole, makes the saved file the document's own: Ctrl+S then writes
// it without a question.
TEST(Acceptance, NewAndSaveAsKeepNothingOfTheFileBefore) {
  const String dir = MakeTestFolder();
  std::vector<String> messages;
  SetPromptHook([&](const PromptCall& c) {
    messages.push_back(QtfToPlainText(c.qtf));
    return 0;
  });
  String chosen;
  SetFileDialogHook([&chosen](const FileDialogCall&) { return std::vector<String>{chosen}; });
  quibo win;
  ASSERT_TRUE(ShowWithFocusedEditor(win));
  const std::filesystem::path folder_before = std::filesystem::current_path();
  std::filesystem::current_path(dir.c_str()); // where New's made-up name lies
  const String made_up = dir + "/new_document.rtf";
  ASSERT_TRUE(SaveFile(made_up, "mine"));
  const char* const kOverwrite = "File exists. Do you want OVERWRITE it?";
  struct Case {
    const char* name;
    String bytes;
  } cases[] = {
      // Not read whole: the note of what it left out is shown at open.
      {"notes.rtf", "{\\rtf1\\ansi Text{\\*\\atnid A}\\chatn{\\*\\annotation Why?}\\par}"},
      // Read whole, in UTF-16.
      {"wide.txt", String("\xFF\xFEH\0i\0", 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const String path = dir + "/" + c.name;
    ASSERT_TRUE(SaveFile(path, c.bytes));
    chosen = path;
    Ctrl(win, GDK_KEY_o);
    ASSERT_EQ(win.filename, path);
    Ctrl(win, GDK_KEY_n);
    ASSERT_EQ(win.filename, "new_document.rtf");
    Type(win, "x");
    messages.clear();
    Ctrl(win, GDK_KEY_s);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(kOverwrite), String::npos) << messages[0];
    EXPECT_EQ(LoadFile(made_up), "mine");
    messages.clear();
    ASSERT_TRUE(RunFileMenuItem(win, "SaveAs"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], path + "\n" + kOverwrite);
    EXPECT_EQ(LoadFile(path), c.bytes);
    chosen = dir + "/fresh.txt";
    ASSERT_TRUE(RunFileMenuItem(win, "SaveAs"));
    EXPECT_EQ(LoadFile(chosen), "x");
    DeleteFile(chosen);
  }
  // Save As from the file not read whole; then Ctrl+S writes the saved file unasked.
  chosen = dir + "/notes.rtf";
  Ctrl(win, GDK_KEY_o);
  chosen = dir + "/copy.rtf";
  ASSERT_TRUE(RunFileMenuItem(win, "SaveAs"));
  ASSERT_EQ(win.filename, chosen);
  Type(win, "y");
  messages.clear();
  Ctrl(win, GDK_KEY_s);
  EXPECT_TRUE(messages.empty()) << messages[0];
  EXPECT_FALSE(win.editor.IsModified());
  EXPECT_NE(LoadFile(chosen)->find("yText"), String::npos);
  std::filesystem::current_path(folder_before);
  win.Close();
  SetPromptHook(nullptr);
  SetFileDialogHook(nullptr);
  DeleteFolderDeep(dir);
}

} // namespace
} // namespace quibo
