// The main window `quibo`: the editor with a menu bar, a tool bar and a status bar, and the
// document commands (New, Open, Save, Save As) that keep the window's file name, title and
// the editor's modified flag in step. Files are read and written by document_commands.h.
#pragma once

#include "app/ini_settings.h"
#include "editor/rich_edit.h"
#include "platform/gui/bar.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/tool_bar.h"
#include "platform/gui/top_window.h"

namespace quibo {

class FileSel;

// The editor of the main window: the document is laid out on one endless page as wide as
// six dots per view pixel.
class MyRichEdit : public RichEdit {
 public:
  void Layout() override;
};

class quibo : public TopWindow {
 public:
  // The title's program name; the window title is this, " - " and the document's name.
  static constexpr const char* kTitle = "Vellora 1.4.8";
  static constexpr const char* kNewDocumentName = "new_document.rtf";
  // How long file messages stay in the status bar.
  static constexpr int kStatusMs = 2000;
  // The folder of ".quibo.ini"; empty means the executable's folder. Tests point it elsewhere.
  static inline String ini_folder;
  // The pause after writing a new default ".quibo.ini" before it is read.
  static inline int ini_pause_ms = 1000;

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
  // True when the document was written.
  bool SaveDocument();
  bool SaveDocumentAs();

  // Reads ".quibo.ini" into the switches and lastdir, writing the default file first when
  // it is missing. Keys the window does not use yet are kept for SaveIni.
  void LoadIni();
  // Writes ".quibo.ini" from the window's state; a failed write is not reported.
  void SaveIni();
  void WriteDefaultIni();
  String IniPath() const;

  void MainMenu(Bar& bar);
  void FileMenu(Bar& bar);
  void SetupToolBar();
  void Print();

  MyRichEdit editor;
  MenuBar menubar;
  ToolBar toolbar;
  StatusBar statusbar;
  int NOPAGEBREAKS = 1;
  int FILETOOLS = 1;
  String filename;
  String lastdir;
  String title = kTitle;
  bool ready = false;
  IniSettings ini = ParseIniSettings({});

 private:
  // Asks whether to save a modified document first; false when the command should stop.
  bool SaveQuestion(const char* what);
  void ShowTitle(const String& name);
  bool WriteDocument(const String& path);
};

void SetDialogFolder(FileSel& fs, const String& folder);
String GetDialogFolder(const FileSel& fs);

} // namespace quibo
