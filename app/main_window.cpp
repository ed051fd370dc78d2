#include "app/main_window.h"

#include "app/document_commands.h"
#include "app/quibo_icons.h"
#include "formats/qtf_escape.h"
#include "platform/core/charset.h"
#include "platform/core/file.h"
#include "platform/core/language.h"
#include "platform/core/printf_format.h"
#include "platform/core/translate.h"
#include "platform/draw/font.h"
#include "platform/gui/file_sel.h"
#include "platform/gui/prompt.h"
#include "platform/gui/work_beside_gui.h"
#include "views/print_dialog.h"

#include <algorithm>
#include <climits>

namespace quibo {

namespace {

// Pixels around the editor inside the window's view.
constexpr int kEditorMargin = 5;
// The page column's share of the view width, in percent.
constexpr int kEditorZoom = 94;
// A settings or placement file larger than this is not ours and is not read.
constexpr int64 kMaxSettingsBytes = 1 << 20;
constexpr int kCfgVersion = 1;
// Formatting marks when Show Code is on and the editor settings keep no colour.
constexpr Color kShowCodeColor = Color(0, 0, 128);
// Faces from here on are the installed ones; below are the standard faces.
constexpr int kFirstInstalledFace = 4;

// The int switches by their ".quibo.ini" keys.
struct SwitchKey {
  const char* key;
  int quibo::*member;
};
constexpr SwitchKey kSwitchKeys[] = {
    {"FILETOOLS", &quibo::FILETOOLS},     {"SEARCHREPLACE", &quibo::SEARCHREPLACE},
    {"UNDOREDO", &quibo::UNDOREDO},       {"COPYPASTE", &quibo::COPYPASTE},
    {"FONTTOOLS", &quibo::FONTTOOLS},     {"TEXTCOLOUR", &quibo::TEXTCOLOUR},
    {"TEXTJUSTIFY", &quibo::TEXTJUSTIFY}, {"LISTTOOLS", &quibo::LISTTOOLS},
    {"STYLETOOLS", &quibo::STYLETOOLS},   {"IMAGEINSERT", &quibo::IMAGEINSERT},
    {"TABLETOOLS", &quibo::TABLETOOLS},   {"NOPAGEBREAKS", &quibo::NOPAGEBREAKS},
    {"PDFEXPORT", &quibo::PDFEXPORT},     {"HTMLEXPORT", &quibo::HTMLEXPORT},
    {"MARKDOWN", &quibo::MARKDOWN},       {"ALLFONTS", &quibo::ALLFONTS},
};

// The types of the Save As dialog, in the order of their extensions below.
const char* const kSaveTypeExt[] = {".rtf", ".txt", ".mtf"};

} // namespace

// A document without a page of its own breaks its lines on the default page's text width,
// as it prints and saves, shown as one endless page.
MyRichEdit::MyRichEdit() { View().SetDefaultPageSize(Size(DefaultPage().TextSize().cx, INT_MAX)); }

void MyRichEdit::Layout() {
  RichEdit::Layout();
  SyncCursorAndFormat();
}

void SetDialogFolder(FileSel& fs, const String& folder) { fs.ActiveDir(folder); }

String GetDialogFolder(const FileSel& fs) {
  String chosen = fs.Get();
  return chosen.empty() ? fs.GetActiveDir() : GetFileFolder(chosen);
}

quibo::quibo() {
  editor.View().SetShowCodes(Null);
  editor.View().SetViewBorder(0);
  AddFrame(menubar);
  AddFrame(SeparatorFrame());
  AddFrame(toolbar);
  AddFrame(statusbar);
  Add(editor.HSizePos(kEditorMargin, kEditorMargin).VSizePos(kEditorMargin, kEditorMargin));
  editor.View().SetZoomPercent(kEditorZoom);
  menubar.Set([this](Bar& bar) { MainMenu(bar); });
  Sizeable().MaximizeBox().MinimizeBox();
  WhenClose = [this] { CloseMain(); };
  menubar.WhenHelp = [this](const String& text) { statusbar.ShowHelp(text); };
  toolbar.WhenHelp = [this](const String& text) { statusbar.ShowHelp(text); };
  ShowTitle(kNewDocumentName);
  SetIcons();
  editor.ClearModify();
  LoadIni();
  SetupFonts();
  editor.OnRefreshBar = [this] { SetupToolBar(); };
  ActiveFocus(editor);
  SetupToolBar();
  ready = true;
}

void quibo::SetupFonts() {
  Vector<int> faces = {Font::SANSSERIF, Font::SERIF, Font::MONOSPACE};
  if (ALLFONTS != 0)
    for (int i = kFirstInstalledFace; i < Font::GetFaceCount(); ++i)
      if (Font::GetFaceInfo(i) & Font::SCALEABLE)
        faces.push_back(i);
  editor.SetFontFaces(faces);
}

void quibo::DragAndDrop(Point, PasteClip& clip) {
  if (!clip.AcceptFiles())
    return;
  clip.SetAction(DND_COPY);
  DropFiles(clip.GetFiles());
}

void quibo::DropFiles(const std::vector<String>& paths) {
  for (const String& path : paths)
    if (FileExists(path) && !OpenWithPrompt(path) && editor.IsModified())
      return; // the user kept the current document
}

void quibo::ShowTitle(const String& name) { Title(title + " - " + DisplayFileName(name)); }

void quibo::SetIcons() { Icon(quiboImg::Get(quiboImg::quibo32), quiboImg::Get(quiboImg::quibo64)); }

bool quibo::SaveQuestion(const char* question) {
  if (!editor.IsModified())
    return true;
  switch (PromptYesNoCancel(t_(question))) {
    case 1: return SaveDocument();
    case 0: return true;
    default: return false;
  }
}

void quibo::CloseMain() {
  if (editor.IsModified()) {
    int answer = PromptYesNoCancel(t_("Do you want to save the changes to the current document?"));
    if (answer < 0 || (answer == 1 && !SaveDocument()))
      return;
  }
  SaveIni();
  Break(IDOK);
}

String quibo::IniPath() const {
  String folder = !ini_folder.empty() ? ini_folder : !ini_dir_.empty() ? ini_dir_ : GetExeFolder();
  return AppendFileName(folder, ".quibo.ini");
}

void quibo::WriteDefaultIni() { SaveFile(IniPath(), DefaultIniText()); }

void quibo::LoadIni() {
  if (ini_folder.empty())
    ini_dir_ = ChooseIniFolder(GetExeFolder(), GetConfigFolder(), IsWritablePath);
  String path = IniPath();
  // Written at once, so it is read right after without a pause.
  if (!FileExists(path))
    WriteDefaultIni();
  std::optional<String> text;
  if (FileExists(path))
    text = LoadFile(path, kMaxSettingsBytes);
  Rect work = GetWorkArea();
  if (!text) {
    SetRect(DefaultWindowRect(work));
    return;
  }
  IniSettings ini = ParseIniSettings(*text);
  // Only a folder that is there is a useful place to start a file dialog.
  lastdir = DirectoryExists(ini.lastdir) ? ini.lastdir : String();
  for (const SwitchKey& s : kSwitchKeys)
    this->*s.member = ini[s.key];
  SHOWCODE = ini["SHOWCODE"] != 0;
  Rect r = IniWindowRect(ini["LEFT"], ini["TOP"], ini["WIDTH"], ini["HEIGHT"]);
  SetRect(PlaceFromIni(r, work));
}

void quibo::SaveIni() {
  IniSettings ini = ParseIniSettings({});
  ini.lastdir = lastdir;
  for (const SwitchKey& s : kSwitchKeys)
    ini[s.key] = this->*s.member;
  ini["SHOWCODE"] = SHOWCODE;
  // The restored rectangle, so that a window closed maximised does not come back that big.
  Rect r = GetNormalRect();
  ini["LEFT"] = r.left;
  ini["TOP"] = r.top;
  ini["WIDTH"] = r.Width();
  ini["HEIGHT"] = r.Height();
  SaveFile(IniPath(), IniText(ini));
}

void quibo::Serialize(Stream& s) {
  int version = kCfgVersion;
  s.Pack(version);
  SerializePlacement(s);
  // The editor's own settings follow the placement; a record that does not load
  // leaves the editor as it was.
  editor.SerializeSettings(s);
}

String quibo::CfgPath() const { return AppendFileName(cfg_folder.empty() ? "." : cfg_folder, ".quibo.cfg"); }

bool quibo::LoadCfg() {
  String path = CfgPath();
  if (!FileExists(path))
    return false;
  auto serialize = [this](Stream& s) { Serialize(s); };
  String before = StoreToString(serialize);
  if (LoadFromFile(path, serialize, kMaxSettingsBytes))
    return true;
  LoadFromString(before, serialize);
  return false;
}

void quibo::StoreCfg() {
  // Never through a link, which another user may have planted in the folder.
  SaveFile(CfgPath(), StoreToString([this](Stream& s) { Serialize(s); }), {.own_name_only = true});
}

void quibo::ApplyShowCode() {
  if (!SHOWCODE)
    editor.View().SetShowCodes(Null);
  else if (IsNull(editor.View().GetShowCodes()))
    editor.View().SetShowCodes(kShowCodeColor);
  editor.Refresh();
}

void GuiMain(const String& file) {
  quibo win;
  SetCurrentLanguage(LNG_ENGLISH);
  SetDefaultCharset(CHARSET_UTF8);
  win.LoadCfg();
  win.ApplyShowCode();
  // Focus first: a window shown without a focus widget gives it to its first entry (the
  // height field), which selects its text and keeps showing that after the editor takes over.
  win.editor.SetFocus();
  win.OpenMain();
  // After the window is shown, so that a message about the file stands over it.
  if (!file.empty())
    win.OpenFile(file);
  win.Run();
  win.StoreCfg();
}

void quibo::NewDocument() {
  if (!SaveQuestion("Ready to start new document. &Save current document?"))
    return;
  statusbar.Temporary(t_("New document."), kStatusMs);
  editor.Clear();
  file_ = {.path = kNewDocumentName, .confirmed = false};
  ShowTitle(filename);
  editor.ClearModify();
}

void quibo::OpenDialog() {
  FileSel fs;
  fs.Type(t_("Text Files rtf,mtf,txt,text,htm,html,xml,ini"),
          "*.txt *.text *.htm *.html *.xml *.rtf *.ini *.mtf *.qzx");
  // Without a last folder the dialog would start in its "Recent" view.
  SetDialogFolder(fs, lastdir.empty() ? GetCurrentFolder() : lastdir);
  if (!fs.ExecuteOpen()) {
    statusbar.Temporary(t_("Loading aborted."), kStatusMs);
    return;
  }
  OpenWithPrompt(fs.Get());
  lastdir = GetDialogFolder(fs);
}

bool quibo::OpenWithPrompt(const String& path) {
  if (!SaveQuestion("Ready to open document file. &Save current document?"))
    return false;
  return OpenFile(path);
}

bool quibo::OpenFile(const String& path) {
  // The window names the file at once; reading and parsing run beside the GUI thread, so
  // the window paints meanwhile and a long load shows its progress.
  const String title_before = GetTitle();
  ShowTitle(path);
  // Before the file is read: restoring a copy a killed save left changes what is read.
  Vector<String> torn_copies = AnswerLeftoversOfSaves(path);
  const bool no_page_breaks = NOPAGEBREAKS == 1;
  std::optional<LoadedDocument> loaded =
      RunBesideGui<LoadedDocument>([path, no_page_breaks] { return LoadDocumentFile(path, no_page_breaks); },
                                   Format(FormatText::Translated("Opening %s"), DisplayFileName(path)));
  if (!loaded || !loaded->read) {
    Title(title_before);
    if (loaded)
      Exclamation(FileErrorQtf(FileAction::kLoading, path, loaded->error));
    else
      statusbar.Temporary(t_("Loading aborted."), kStatusMs);
    return false;
  }
  OpenedDocument& opened = loaded->opened;
  if (opened.found == FoundKind::kOfficeContainer) {
    Title(title_before);
    return ImportFile(path);
  }
  editor.Pick(std::move(opened.doc));
  editor.ClearModify();
  const bool other_kind = opened.found == FoundKind::kOtherUnderRtfName;
  file_ = {
      .path = path,
      // Saving would replace the file with a document made of what could be read of it:
      // Save asks first.
      .confirmed = !other_kind && opened.ReadWhole(),
      .text_form = opened.form,
      .stamp = loaded->stamp,
      .left_out = opened.left_out,
      .left_out_file = path,
      .rtf_under_other_name = opened.found == FoundKind::kRtfUnderOtherName,
      .torn_copies = std::move(torn_copies),
  };
  if (other_kind)
    Exclamation(
        Format(FormatText::Translated("The file %s is not an RTF document; it was opened as plain text."),
               FileNameQtf(path)));
  else if (!file_.left_out.empty())
    Exclamation(LeftOutNoteQtf(path, file_.left_out));
  return true;
}

bool quibo::AskOverwrite(const String& path) {
  return PromptYesNoDestructive(Format(FormatText::Translated("%s&File exists. Do you want OVERWRITE it?"),
                                       FileNameQtf(path))) == 1;
}

bool quibo::AskReplaceReadOnly(const String& path) {
  return PromptYesNoDestructive(Format(
             FormatText::Translated("%s&The file is read-only. Do you want to replace it all the same?"),
             FileNameQtf(path))) == 1;
}

bool quibo::HoldsLeftOutParts(const String& path) const {
  return !file_.left_out.empty() && IsSameFile(path, file_.left_out_file);
}

bool quibo::AskReplaceLeftOutParts(const String& path) const {
  return PromptYesNoDestructive(
             Format(FormatText::Translated(
                        "%1$s holds parts quibo cannot keep (%2$s). Replace it with this document?"),
                    FileNameQtf(path), EscapeQtf(file_.left_out.c_str()))) == 1;
}

bool quibo::AskReplaceUnconfirmed(const String& path) const {
  return HoldsLeftOutParts(path) ? AskReplaceLeftOutParts(path) : AskOverwrite(path);
}

void quibo::NoteWritten(const String& path) {
  if (HoldsLeftOutParts(path)) {
    file_.left_out.clear();
    file_.left_out_file.clear();
  }
  if (IsSameFile(path, filename)) {
    for (const String& torn : file_.torn_copies)
      DeleteFile(torn);
    file_.torn_copies.clear();
  }
}

bool quibo::ChangedOnDisk() const {
  const std::optional<FileStamp> now = GetFileStamp(filename);
  return file_.stamp && now && *now != *file_.stamp;
}

quibo::WriteOutcome quibo::WriteBesideGui(const SaveTarget& target, const String& progress_text,
                                          std::function<String()> make) {
  return RunBesideGuiToEnd<WriteOutcome>(
      [&target, &make](const std::atomic<bool>& canceled) {
        if (document_work_hook)
          document_work_hook();
        WriteOutcome out;
        String bytes = make();
        out.canceled = canceled;
        if (!out.canceled)
          out.written =
              SaveFile(target.path, bytes, {target.read_only, target.in_place_without_copy}, &out.error);
        if (out.written)
          out.stamp = GetFileStamp(target.path);
        return out;
      },
      progress_text);
}

quibo::WriteOutcome quibo::WriteAskingInPlace(const SaveTarget& target, const String& progress_text,
                                              const std::function<String()>& make) {
  WriteOutcome out = WriteBesideGui(target, progress_text, make);
  if (out.written || out.error != kErrorNoSaveCopy)
    return out;
  if (PromptYesNoDestructive(Format(
          FormatText::Translated("The file %s can only be written in place, and no copy of its present "
                                 "content could be made first: if the save is interrupted, the file "
                                 "may be lost. Write it in place all the same?"),
          FileNameQtf(target.path))) != 1) {
    out.canceled = true; // the user kept the file as it is
    return out;
  }
  SaveTarget without_copy = target;
  without_copy.in_place_without_copy = true;
  return WriteBesideGui(without_copy, progress_text, make);
}

Vector<String> quibo::AnswerLeftoversOfSaves(const String& path) {
  RemoveLeftoverTemporaries(path);
  Vector<String> torn_copies;
  for (const String& copy : LeftoverSaveCopies(path)) {
    // Closing the box keeps both: nothing is lost unasked.
    const int answer =
        Prompt(String(), PromptIcon::Warning,
               Format(FormatText::Translated(
                          "A save of the file %1$s did not finish: the file may hold part of the new text "
                          "and part of the old. The content it had before that save is kept in %2$s.&"
                          "Restore that content (what the file holds now is kept beside it until the "
                          "document is saved), remove the copy, or keep both as they are?"),
                      FileNameQtf(path), FileNameQtf(copy)),
               t_("Restore"), t_("Remove the copy"), t_("Keep both"), 2);
    if (answer == 1) {
      struct Restored {
        bool done = false;
        int error = 0;
        String kept;
      };
      const Restored r = RunBesideGuiToEnd<Restored>(
          [&path, &copy](const std::atomic<bool>&) {
            Restored out;
            out.done = RestoreSaveCopy(path, copy, &out.kept, &out.error);
            return out;
          },
          Format(FormatText::Translated("Restoring %s"), DisplayFileName(path)));
      if (!r.done) {
        Exclamation(FileErrorQtf(FileAction::kRestoring, path, r.error));
        continue;
      }
      if (!r.kept.empty())
        torn_copies.push_back(r.kept);
    } else if (answer == 0) {
      if (!DeleteFile(copy))
        Exclamation(Format(FormatText::Translated("The copy %s could not be removed."), FileNameQtf(copy)));
    } else {
      const String kept = KeepSaveCopy(path, copy);
      if (kept.empty())
        Exclamation(Format(FormatText::Translated("The copy %s could not be given a name of its own."),
                           FileNameQtf(copy)));
      else
        statusbar.Temporary(Format(FormatText::Translated("The copy is kept as %s."), DisplayFileName(kept)),
                            kStatusMs);
    }
  }
  return torn_copies;
}

bool quibo::WriteDocument(const SaveTarget& target) {
  const String& path = target.path;
  if (!AskBeforeLeavingTheEncoding(path))
    return false;
  // The window repaints meanwhile, laying its document out: the worker encodes a copy.
  auto doc = std::make_shared<const RichText>(editor.Get());
  const WriteOutcome out = WriteAskingInPlace(
      target, Format(FormatText::Translated("Saving %s"), DisplayFileName(path)),
      [&path, doc, form = file_.text_form, rtf = file_.rtf_under_other_name && path == filename] {
        return DocumentBytesForSave(path, *doc, form, rtf);
      });
  if (out.canceled) {
    statusbar.Temporary(t_("Saving aborted."), kStatusMs);
    return false;
  }
  if (!out.written) {
    Exclamation(FileErrorQtf(FileAction::kSaving, path, out.error));
    return false;
  }
  statusbar.Temporary(Format(FormatText::Translated("File %s was saved."), DisplayFileName(path)), kStatusMs);
  editor.ClearModify();
  file_.stamp = out.stamp;
  NoteWritten(path);
  return true;
}

bool quibo::SaveDocument() {
  if (filename.empty())
    return SaveDocumentAs();
  switch (AskBeforeDroppingFormatting()) {
    case PlainTextSave::kCancel: return false;
    case PlainTextSave::kRtf: return SaveAsRtfBeside();
    case PlainTextSave::kPlainText: break;
  }
  // Its owner protected it: offer another name instead.
  if (IsReadOnlyFile(filename)) {
    if (PromptYesNo(
            Format(FormatText::Translated(
                       "The file %s is read-only.&Do you want to save the document under another name?"),
                   FileNameQtf(filename))) == 1)
      return SaveDocumentAs();
    return false;
  }
  // The names New and Import give were never chosen by the user: do not replace a file of
  // that name without asking.
  if (!file_.confirmed && FileExists(filename) && !AskReplaceUnconfirmed(filename))
    return false;
  // Another program or window wrote the file since: its work would be lost unasked.
  if (file_.confirmed && ChangedOnDisk() &&
      PromptYesNoDestructive(
          Format(FormatText::Translated("The file %s was changed by another program since it was opened. "
                                        "Replace it with this document?"),
                 FileNameQtf(filename))) != 1)
    return false;
  if (!WriteDocument({filename}))
    return false;
  file_.confirmed = true;
  return true;
}

void quibo::ProposeSaveTarget(FileSel& fs, const char* extension) const {
  if (filename.empty() || filename == kNewDocumentName) {
    if (!lastdir.empty())
      SetDialogFolder(fs, lastdir);
    return;
  }
  const String path = GetFullPath(filename);
  fs.Set(*extension ? WithExtension(path, extension) : path);
}

bool quibo::SaveDocumentAs() {
  FileSel fs;
  fs.Type(t_("RTF (richtext)"), "*.rtf")
      .Type(t_("TXT (plain text)"), "*.txt")
      .Type(t_("MTF (full richtext)"), "*.mtf")
      .Type(t_("Other (plain text)"), "*.*");
  // The document's own name, and the type it has (a new document's is RTF).
  ProposeSaveTarget(fs, "");
  if (!filename.empty()) {
    const auto own = std::find(std::begin(kSaveTypeExt), std::end(kSaveTypeExt), LowerExtension(filename));
    fs.ActiveType(int(own - std::begin(kSaveTypeExt)));
  }
  if (!fs.ExecuteSaveAs())
    return false;
  String path = fs.Get();
  int type = fs.GetActiveType();
  // A typed extension of one of the types ("doc.mtf" while RTF is chosen) is the user's
  // choice: the file is saved under that name, in that type. Other names get the chosen
  // type's extension added, so no file the user did not name is replaced.
  String typed = LowerExtension(path);
  bool known = std::any_of(std::begin(kSaveTypeExt), std::end(kSaveTypeExt),
                           [&](const char* ext) { return typed == ext; });
  if (!known && type >= 0 && type < int(std::size(kSaveTypeExt)))
    path += kSaveTypeExt[type];
  const std::optional<SaveTarget> target = ConfirmSaveTarget(path, String());
  if (!target || !WriteDocument(*target))
    return false;
  file_ = SavedAs(file_, path);
  ShowTitle(path);
  lastdir = GetDialogFolder(fs);
  return true;
}

} // namespace quibo
