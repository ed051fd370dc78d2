/*
 * Shows one document without editing it. OpenFile refuses folders and oversized files, reads the
 * bytes and decodes them by extension or by sniffing for RTF. The view, path_ and title change
 * only after all of that succeeded. Open starts the file dialog at the current file, and Print
 * prints the view's text on the fixed page. ShowWelcome shows the welcome QTF and forgets the
 * file.
 */
#include "app/viewer_window.h"

#include "formats/document_io.h"
#include "formats/qtf_escape.h"
#include "platform/core/file.h"
#include "platform/gui/file_sel.h"
#include "platform/gui/prompt.h"
#include "richtext/view/print_dialog.h"

namespace quibo {

namespace {

constexpr const char* kAppName = "quibo";

// A file name as QTF text of a message.
String QtfName(const String& path) { return "[* " + EscapeQtf(path.c_str()) + "]"; }

} // namespace

RichText DocumentFromFile(const String& path, const String& bytes) {
  // An unknown or missing extension falls back to plain text.
  DocumentKind kind = DocumentKindOf(path).value_or(DocumentKind::kPlainText);
  // A plain-text name holding RTF bytes is decoded as RTF, for example a ".txt" saved by another
  // program as RTF.
  if (kind == DocumentKind::kPlainText && LooksLikeRtf(bytes))
    kind = DocumentKind::kRtf;
  return DecodeDocument(bytes, kind).doc;
}

String WelcomeQtf() {
  return "[{_}%EN-US [a60 [*+150 Welcome to quibo]&"
         "[+92 This is the read-only viewer: it shows a document and prints it, but does not "
         "edit it yet. The editor comes next.]&"
         "[+92 Open a file with ][*+92 File > Open][+92  (Ctrl+O): QTF (.mtf, .qtf), RTF (.rtf) or "
         "plain text (.txt). You can also name one on the command line.]&"
         "[+92 Select text with the mouse (double click: a word, triple click: a paragraph) and "
         "copy it with Ctrl+C. ][*+92 File > Print][+92  (Ctrl+P) prints the document.]]]";
}

ViewerWindow::ViewerWindow() {
  Title(kAppName).Sizeable().MaximizeBox().MinimizeBox();
  AddFrame(menu_);
  menu_.Set([this](Bar& bar) { MainMenu(bar); });
  view_.Margins(Rect(8, 8, 8, 8));
  Add(view_.SizePos());
  SetViewSize(Size(760, 640));
  SetMinViewSize(Size(240, 160));
}

void ViewerWindow::MainMenu(Bar& bar) {
  bar.Sub("File", [this](Bar& b) { FileMenu(b); });
}

void ViewerWindow::FileMenu(Bar& bar) {
  bar.Add("Open...", [this] { Open(); }).Key(K_CTRL_O);
  bar.Add("Print...", [this] { Print(); }).Key(K_CTRL_P);
  bar.Separator();
  bar.Add("Quit", [this] { Quit(); }).Key(K_CTRL_Q);
}

bool ViewerWindow::OpenFile(const String& path) {
  // A folder is refused before any read is tried.
  if (DirectoryExists(path)) {
    Exclamation(QtfName(path) + " is a folder, not a document.");
    return false;
  }
  int64 size = GetFileLength(path);
  // The length is checked first, so a file over the limit is refused without being read. LoadFile
  // keeps the same limit as well.
  if (size > kMaxDocumentBytes) {
    Exclamation(QtfName(path) + " is too large to show.");
    return false;
  }
  std::optional<String> bytes = LoadFile(path, kMaxDocumentBytes);
  if (!bytes) {
    Exclamation("Cannot read " + QtfName(path) + ".");
    return false;
  }
  // Nothing is changed until the bytes were read, so every failure above leaves the shown
  // document, path_ and title as they were.
  view_.SetText(DocumentFromFile(path, *bytes));
  path_ = path;
  Title(String(kAppName) + " - " + ::quibo::GetFileName(path));
  return true;
}

void ViewerWindow::ShowWelcome() {
  view_.SetQTF(WelcomeQtf());
  // With no path, Open preselects nothing and Print names the job after the program.
  path_.clear();
  Title(kAppName);
}

void ViewerWindow::Open() {
  FileSel fs;
  fs.Type("Documents", "*.mtf *.qtf *.rtf *.txt")
      .Type("QTF", "*.mtf *.qtf")
      .Type("RTF", "*.rtf")
      .Type("Plain text", "*.txt")
      .AllFilesType();
  if (!path_.empty())
    fs.Set(path_);
  if (fs.ExecuteOpen("Open"))
    OpenFile(fs.Get());
}

void ViewerWindow::Print() {
  // The name passed is the file name without its folder, or the program name when no file is
  // shown.
  PrintWithDialog(view_.Get(), PrintPage(), 0,
                  path_.empty() ? String(kAppName) : ::quibo::GetFileName(path_));
}

} // namespace quibo
