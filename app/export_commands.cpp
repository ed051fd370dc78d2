// The main window's printing, PDF and HTML export, and import and export through the
// outside converter.
#include "app/converter.h"
#include "app/document_commands.h"
#include "app/document_export.h"
#include "app/main_window.h"
#include "app/quibo_icons.h"
#include "formats/qtf_escape.h"
#include "platform/core/file.h"
#include "platform/core/translate.h"
#include "platform/gui/file_sel.h"
#include "platform/gui/progress.h"
#include "platform/gui/prompt.h"
#include "views/print_dialog.h"

namespace quibo {

namespace {

// The steps the progress window shows, out of kProgressSteps.
constexpr int kProgressSteps = 10;
constexpr int kProgressStarted = 2;
constexpr int kProgressConverting = 5;
constexpr int kProgressConverted = 8;

const char* const kImportType = "Import Files (doc,xml,odt,ott,ltx,latex,pdb,sxw,psw,txt,text,htm,html) ";
const char* const kImportMasks =
    "*.doc *.xml *.odt *.ott *.ltx *.latex *.pdb *.sxw *.psw *.txt *.text *.htm *.html *.rtf";
// The converter's file names inside a run's folder.
const char* const kImportOutput = "quibo.in.rtf";
const char* const kExportInput = "quibo.tmp.rtf";
const char* const kExportOutput = "quibo.out";

} // namespace

void quibo::PrintDocument() { PrintWithDialog(editor.Get(), kPrintPageRect, 0); }

quibo::SaveTarget quibo::ChooseExportTarget(FileSel& fs, const String& title, const char* extension,
                                            const String& cancel_name) {
  if (!lastdir.empty())
    SetDialogFolder(fs, lastdir);
  if (!fs.ExecuteSaveAs(title))
    return {};
  SaveTarget target{WithExtension(fs.Get(), extension)};
  const String& path = target.path;
  bool keep = false;
  if (IsReadOnlyFile(path)) {
    keep = !AskReplaceReadOnly(path);
    target.read_only = ReadOnlyTarget::kReplace;
  } else if (FileExists(path)) {
    keep = PromptYesNoDestructive(t_("File exists. Do you want OVERWRITE it?")) != 1;
  }
  if (keep) {
    statusbar.Temporary("File " + (cancel_name.empty() ? path : cancel_name) + " export CANCELED.",
                        kStatusMs);
    return {};
  }
  return target;
}

bool quibo::WriteExport(const SaveTarget& target, const String& bytes) {
  int error = 0;
  if (SaveFile(target.path, bytes, target.read_only, &error))
    return true;
  Exclamation(FileErrorQtf("saving", target.path, error));
  return false;
}

void quibo::ExportPdf() {
  FileSel fs;
  fs.Type(t_("PDF files"), "*.pdf").DefaultExt("pdf");
  SaveTarget target = ChooseExportTarget(fs, t_("Export to PDF file"), ".pdf", filename);
  if (target.path.empty())
    return;
  if (WriteExport(target, DocumentPdf(editor.Get())))
    statusbar.Temporary("File " + filename + " was exported to PDF.", kStatusMs);
}

void quibo::ExportHtml() {
  FileSel fs;
  fs.Type(t_("HTML files"), "*.html").DefaultExt("html");
  SaveTarget target = ChooseExportTarget(fs, t_("Export to html"), ".html", filename);
  if (target.path.empty())
    return;
  const String& path = target.path;
  HtmlExport html = DocumentHtml(editor.Get(), path, title);
  bool written = WriteExport(target, html.page);
  if (written && !html.pictures_written)
    Exclamation("Error saving the pictures of [* " + EscapeQtf(path.c_str()) + "]!");
  else if (written)
    statusbar.Temporary("File " + filename + " was exported to HTML.", kStatusMs);
}

void quibo::ImportDocument() {
  if (editor.IsModified()) {
    int answer = PromptYesNoCancel(t_("Save changes to current document?"));
    if (answer < 0 || (answer == 1 && !SaveDocument()))
      return;
  }
  FileSel fs;
  fs.Type(t_(kImportType), kImportMasks).Type(t_("ALL files"), "*.*");
  if (!lastdir.empty())
    SetDialogFolder(fs, lastdir);
  if (!fs.ExecuteOpen()) {
    statusbar.Temporary(t_("Loading aborted."), kStatusMs);
    return;
  }
  String source = fs.Get();
  String name = WithExtension(source, ".rtf");
  lastdir = GetDialogFolder(fs);
  Progress progress(t_("Importing ") + source + " ");
  progress.Create(this);
  progress.SetPos(kProgressStarted, kProgressSteps);
  Conversion c = ConvertFile(source, "rtf", kImportOutput, [&progress] { return progress.Canceled(); });
  progress.SetPos(kProgressConverted, kProgressSteps);
  progress.Close();
  if (!c.ok) {
    String message = t_("Import type not possible");
    if (!c.message.empty())
      message += "&" + String(EscapeQtf(c.message.c_str()));
    // Converted first: the document and its name stay as they were.
    PromptInformation(message);
    return;
  }
  // The converter's RTF is read as an opened RTF file is.
  editor.SetQTF(DocumentQtfFromBytes(name, c.result, NOPAGEBREAKS == 1));
  ShowTitle(name);
  filename = name;
  filename_confirmed_ = false;
  editor.ClearModify();
}

void quibo::ExportOtherMenu(Bar& bar) {
  if (!ready)
    return;
  for (const ExportFormat& f : kExportFormats) {
    String format = f.format;
    bar.Add(f.menu_text, quiboImg::Get(f.icon), [this, format] { ExportOther(format); });
  }
}

void quibo::ExportOther(const String& format) {
  const ExportFormat* f = FindExportFormat(format);
  if (!f)
    return;
  FileSel fs;
  fs.Type(t_(f->type_name), f->mask).Type(t_("All files"), "*.*").DefaultExt(f->extension + 1);
  SaveTarget target = ChooseExportTarget(fs, t_("Export to ") + format + " ", f->extension, String());
  if (target.path.empty())
    return;
  Progress progress(t_("Exporting to ") + format + " ");
  progress.Create(this);
  progress.SetPos(kProgressStarted, kProgressSteps);
  progress.SetPos(kProgressConverting, kProgressSteps);
  String rtf = DocumentBytesForSave(kExportInput, editor.Get());
  Conversion c = ConvertBytes(rtf, kExportInput, format, String(kExportOutput) + f->extension,
                              [&progress] { return progress.Canceled(); });
  progress.SetPos(kProgressSteps, kProgressSteps);
  bool canceled = progress.Canceled();
  progress.Close();
  if (!c.ok) {
    if (!canceled)
      Exclamation("Error exporting the file [* " + EscapeQtf(target.path.c_str()) + "]!&" +
                  EscapeQtf(c.message.c_str()));
    return;
  }
  if (WriteExport(target, c.result))
    statusbar.Temporary("File " + target.path + " was exported to " + format, kStatusMs);
}

} // namespace quibo
