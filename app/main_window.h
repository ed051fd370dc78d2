// The main window `quibo`: the editor with a menu bar, a tool bar and a status bar, and the
// document commands (New, Open, Save, Save As) that keep the window's file name, title and
// the editor's modified flag in step. Files are read and written by document_commands.h.
#pragma once

#include "app/document_file.h"
#include "app/ini_settings.h"
#include "app/window_placement.h"
#include "editor/rich_edit.h"
#include "formats/text_encoding.h"
#include "platform/core/file.h"
#include "platform/gui/widgets/bar.h"
#include "platform/gui/widgets/status_bar.h"
#include "platform/gui/widgets/tool_bar.h"
#include "platform/gui/top_window.h"

#include <functional>
#include <optional>

namespace quibo {

class FileSel;

// The editor of the main window: the document is laid out on one endless page as wide as
// six dots per view pixel.
class MyRichEdit : public RichEdit {
 public:
  MyRichEdit();
  void Layout() override;
};

class quibo : public TopWindow {
 public:
  // The title's program name; the window title is this, " - " and the document's name.
  static constexpr const char* kTitle = "Vellora 1.4.8";
  static constexpr const char* kNewDocumentName = "new_document.rtf";
  // How long file messages stay in the status bar.
  static constexpr int kStatusMs = 2000;
  // The folder of ".quibo.ini"; empty lets LoadIni choose (the executable's folder when the
  // program may write there, else the configuration folder). Tests point it elsewhere.
  static inline String ini_folder;
  // The folder of ".quibo.cfg"; empty means the current folder.
  static inline String cfg_folder;

  quibo();

  // The close request and File > Exit: asks to save a modified document; ends the loop
  // only when the document was saved or given up.
  void CloseMain();

  void NewDocument();
  void OpenDialog();
  // Asks to save a modified document, then opens path; false when the user cancelled or
  // the save failed.
  bool OpenWithPrompt(const String& path);
  // Replaces the document with the file's; false (after a message) when it cannot be
  // read, and then the document stays as it was.
  bool OpenFile(const String& path);
  // True when the document was written. A read-only file is not replaced: the user is
  // told and may save under another name.
  bool SaveDocument();
  bool SaveDocumentAs();

  // Reads ".quibo.ini" into the switches and lastdir and places the window, writing the
  // default file first when it is missing. A file larger than any real one is not read.
  void LoadIni();
  // Writes ".quibo.ini" from the window's state; a failed write is not reported.
  void SaveIni();
  void WriteDefaultIni();
  String IniPath() const;

  // The state kept in ".quibo.cfg": a version, the window placement and the editor's
  // settings.
  void Serialize(Stream& s);
  String CfgPath() const;
  // Loads ".quibo.cfg"; a damaged file, or one larger than any this program writes (it is
  // not read then), changes nothing. False when it was missing or bad.
  bool LoadCfg();
  void StoreCfg();
  // The Show Code switch decides whether formatting marks show, in the colour the editor
  // settings keep (dark blue when they keep none).
  void ApplyShowCode();

  // Opens each dropped path that is an existing regular file, in order; a Cancel in a save
  // question ends the drop.
  void DragAndDrop(Point p, PasteClip& clip) override;
  void DropFiles(const std::vector<String>& paths);

  // The face list of the editor: the three standard faces, then with ALLFONTS every
  // scaleable face.
  void SetupFonts();

  // The menus and the tool bar, built from the switches each time they are shown.
  void MainMenu(Bar& bar);
  void FileMenu(Bar& bar);
  void EditMenu(Bar& bar);
  void OptionsMenu(Bar& bar);
  void ToolbarMenu(Bar& bar);
  void MainToolBar(Bar& bar);
  // The keys of every tool group work whatever the switches show.
  bool HotKey(dword key) override;
  void SetupToolBar();
  void AboutBox();

  // Printing and export; none of them changes the document, its name or its modified flag.
  void PrintDocument();
  void ExportPdf();
  void ExportHtml();
  // Import and export of other formats through the outside converter.
  void ImportDocument();
  // Converts source to RTF and opens that under the source's name with ".rtf"; false
  // (the document kept, the reason shown) when the converter fails.
  bool ImportFile(const String& source);
  void ExportOtherMenu(Bar& bar);
  void ExportOther(const String& format);

  MyRichEdit editor;
  MenuBar menubar;
  ToolBar toolbar;
  StatusBar statusbar;
  // The switches of ".quibo.ini", holding their reader defaults until it is read.
  int NOPAGEBREAKS = 0, FILETOOLS = 1, SEARCHREPLACE = 0, UNDOREDO = 1, COPYPASTE = 1, FONTTOOLS = 1,
      TEXTCOLOUR = 1, TEXTJUSTIFY = 1, LISTTOOLS = 0, STYLETOOLS = 0, IMAGEINSERT = 1, TABLETOOLS = 0,
      ALLFONTS = 0, HTMLEXPORT = 1, PDFEXPORT = 1;
  bool SHOWCODE = false;
  int MARKDOWN = 1;

 private:
  // The file of the document, replaced whole by New, Open, Import and Save As.
  DocumentFile file_;

 public:
  // The name of the document's file: the path of whatever value file_ holds.
  String& filename = file_.path;
  String lastdir;
  String title = kTitle;
  bool ready = false;

 private:
  // Asks whether to save a modified document first, in the words of `question` (English,
  // translated here); false when the command should stop.
  bool SaveQuestion(const char* question);
  // The tool groups whose switches are on, or with `every` all of them.
  void ToolGroups(Bar& bar, bool every);
  void ShowTitle(const String& name);
  void SetIcons();
  // A file to write, whether the user agreed to replace it although it is read-only, and
  // to write it in place with no copy of its old bytes.
  struct SaveTarget {
    String path;
    ReadOnlyTarget read_only = ReadOnlyTarget::kRefuse;
    bool in_place_without_copy = false;
  };
  // Asks before a save or an export replaces an existing file, naming it; false when the
  // user keeps it. Read-only files have their own question.
  static bool AskOverwrite(const String& path);
  // Asks before a read-only file is replaced; false when the user keeps it.
  static bool AskReplaceReadOnly(const String& path);
  // Whether path is the file that holds the parts the document left out (file_.left_out).
  bool HoldsLeftOutParts(const String& path) const;
  // Asks before the file that holds the parts the document left out is replaced, naming
  // them (No focused); false when the user keeps it.
  bool AskReplaceLeftOutParts(const String& path) const;
  // Asks before Save replaces a file whose name was not confirmed (file_.confirmed);
  // a file that holds parts the document left out names them. False when the user keeps it.
  bool AskReplaceUnconfirmed(const String& path) const;
  // After a save or an export wrote path: what it held is gone, so is what the document left
  // out of it, and the bytes a restore kept of it once the document is saved there.
  void NoteWritten(const String& path);
  // True when the file of the document is no longer the one it was read from or last
  // saved to: another program (or window) wrote it since. A vanished file is no change.
  bool ChangedOnDisk() const;
  bool WriteDocument(const SaveTarget& target);
  // What a save or an export written beside the window came to.
  struct WriteOutcome {
    bool written = false;
    bool canceled = false;
    int error = 0;                  // errno when it was not written
    std::optional<FileStamp> stamp; // of the file written
  };
  // Makes the bytes with `make` and writes them to the target (temporary file, then
  // rename), both on a worker thread while the window repaints and takes no input; `make`
  // works on what it owns (a copy of the document). Progress shows when it takes long;
  // its Cancel stops the work before the file is touched.
  static WriteOutcome WriteBesideGui(const SaveTarget& target, const String& progress_text,
                                     std::function<String()> make);
  // WriteBesideGui; where the file could only be written in place and no copy of its old
  // bytes could be made, it asks first (No focused) and writes again after a Yes; a No
  // counts as a cancel.
  WriteOutcome WriteAskingInPlace(const SaveTarget& target, const String& progress_text,
                                  const std::function<String()>& make);
  // For a file about to be opened: removes the temporary files that killed saves left and
  // asks, for each copy of its old content that one left, whether to restore the copy over
  // the file, remove it or keep both (the copy then under a name of its own); each answer
  // ends the question for that copy. Answers where each restore kept what the file held.
  Vector<String> AnswerLeftoversOfSaves(const String& path);
  // The target of a save or an export to path, after the question of replacing a file
  // that exists (or is read-only); nothing when the user keeps it, and the status then
  // names `cancel_name` (empty: path).
  std::optional<SaveTarget> ConfirmSaveTarget(const String& path, const String& cancel_name);
  // Where a Save dialog starts: in the document's folder with its name given `extension`
  // (empty: its own), or, for a new document, in the last folder.
  void ProposeSaveTarget(FileSel& fs, const char* extension) const;
  // The Save dialog of an export: the path with `extension`, after the overwrite question;
  // an empty path when the user gave up (the status then names `cancel_name`, empty: the
  // target).
  SaveTarget ChooseExportTarget(FileSel& fs, const String& title, const char* extension,
                                const String& cancel_name);
  // Writes an export of the bytes `make` answers as WriteBesideGui does; false after telling
  // the user it could not be written, or when it was cancelled.
  bool WriteExport(const SaveTarget& target, const String& progress_text, std::function<String()> make);
  // The questions before a save as plain text would lose something (plain_text_save.cpp).
  enum class PlainTextSave { kCancel, kPlainText, kRtf };
  // Before Save writes plain text over a document holding more (HoldsMoreThanPlainText):
  // keep plain text, save as RTF under the file's name with ".rtf", or cancel. Asked once a
  // document; kPlainText when there is nothing to ask.
  PlainTextSave AskBeforeDroppingFormatting();
  // Saves the document as RTF under the file's name with ".rtf" (after the question of
  // replacing a file of that name) and goes on under that name.
  bool SaveAsRtfBeside();
  // Before plain text is written to `path` in windows-1252 and a character of the document
  // is not in it: says so and offers UTF-8 instead (Cancel focused); false on Cancel.
  bool AskBeforeLeavingTheEncoding(const String& path);
  // The folder LoadIni chose for ".quibo.ini".
  String ini_dir_;
};

// Builds the window, restores ".quibo.cfg", opens `file` when given, runs the window until
// it is closed and stores ".quibo.cfg".
void GuiMain(const String& file = String());

void SetDialogFolder(FileSel& fs, const String& folder);
String GetDialogFolder(const FileSel& fs);

} // namespace quibo
