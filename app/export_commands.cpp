// The main window's printing, PDF and HTML export, and import and export through the
// outside converter.
#include "app/converter.h"
#include "app/document_commands.h"
#include "app/document_export.h"
#include "app/main_window.h"
#include "app/quibo_icons.h"
#include "formats/qtf_escape.h"
#include "platform/core/file.h"
#include "platform/core/printf_format.h"
#include "platform/core/translate.h"
#include "platform/gui/file_sel.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/work_beside_gui.h"
#include "platform/gui/prompt.h"
#include "views/print_dialog.h"

namespace quibo {

namespace {

const char* const kImportType = "Import Files (doc,xml,odt,ott,ltx,latex,pdb,sxw,psw,txt,text,htm,html) ";
const char* const kImportMasks =
    "*.doc *.xml *.odt *.ott *.ltx *.latex *.pdb *.sxw *.psw *.txt *.text *.htm *.html *.rtf";
// The converter's file names inside a run's folder.
const char* const kImportOutput = "quibo.in.rtf";
// DocumentBytesForSave takes the kind from this name, so its ".rtf" makes the export's input RTF.
const char* const kExportInput = "quibo.tmp.rtf";
// The base of the converter's output name, to which ExportOther appends the target format's
// extension.
const char* const kExportOutput = "quibo.out";

} // namespace

// Prints on the same text area the PDF export uses.
void quibo::PrintDocument() {
  const RichText& doc = editor.Get();
  PrintWithDialog(doc, DocumentPrintRect(doc), 0);
}

// Yields an empty SaveTarget, which callers test by its empty path, when the dialog is dismissed
// or a replacement is declined. The extension is forced onto the chosen name: "report" becomes
// "report.pdf" and "a.txt" becomes "a.pdf".
quibo::SaveTarget quibo::ChooseExportTarget(FileSel& fs, const String& title, const char* extension,
                                            const String& cancel_name) {
  ProposeSaveTarget(fs, extension);
  if (!fs.ExecuteSaveAs(title))
    return {};
  return ConfirmSaveTarget(WithExtension(fs.Get(), extension), cancel_name).value_or(SaveTarget());
}

// Asks only what the path calls for: a read-only file needs an owner able to make it writable,
// then a Yes to replacing it and, if it holds left-out parts, a Yes to that; a writable file with
// left-out parts gets only that question; any other existing file gets the overwrite question. Any
// No reports the cancel under cancel_name, or the path when that is empty, and yields nothing.
std::optional<quibo::SaveTarget> quibo::ConfirmSaveTarget(const String& path, const String& cancel_name) {
  SaveTarget target{path};
  bool keep = false;
  if (IsReadOnlyFile(path)) {
    // Offered only where a Yes can write it: its owner may lend himself the write bit.
    if (!MayReplaceReadOnlyFile(path)) {
      Exclamation(Format(
          FormatText::Translated(
              "The file %s is read-only, and only its owner may make it writable: quibo cannot replace it."),
          FileNameQtf(path)));
      return std::nullopt;
    }
    // The short-circuit asks about left-out parts only after a Yes to replacing the read-only
    // file.
    keep = !AskReplaceReadOnly(path) || (HoldsLeftOutParts(path) && !AskReplaceLeftOutParts(path));
    target.read_only = ReadOnlyTarget::kReplace;
  } else if (HoldsLeftOutParts(path)) {
    keep = !AskReplaceLeftOutParts(path);
  } else if (FileExists(path)) {
    keep = !AskOverwrite(path);
  }
  if (keep) {
    statusbar.Temporary(Format(FormatText::Translated("File %s export CANCELED."),
                               DisplayFileName(cancel_name.empty() ? path : cancel_name)),
                        kStatusMs);
    return std::nullopt;
  }
  return target;
}

// Reports each outcome of WriteAskingInPlace here: a cancel in the status bar, a failure as a
// saving error with its errno text, a write through NoteWritten. Callers add only their own
// success message.
bool quibo::WriteExport(const SaveTarget& target, const String& progress_text, std::function<String()> make) {
  const WriteOutcome out = WriteAskingInPlace(target, progress_text, make);
  if (out.canceled)
    statusbar.Temporary(
        Format(FormatText::Translated("File %s export CANCELED."), DisplayFileName(target.path)), kStatusMs);
  else if (!out.written)
    Exclamation(FileErrorQtf(FileAction::kSaving, target.path, out.error));
  else
    NoteWritten(target.path);
  return out.written;
}

void quibo::ExportPdf() {
  FileSel fs;
  fs.Type(t_("PDF files"), "*.pdf").DefaultExt("pdf");
  // Passing filename makes a cancel message name the current document, not the chosen target.
  SaveTarget target = ChooseExportTarget(fs, t_("Export to PDF file"), ".pdf", filename);
  if (target.path.empty())
    return;
  // The window repaints meanwhile, laying its document out: the worker exports a copy.
  auto doc = std::make_shared<const RichText>(editor.Get());
  if (WriteExport(target, Format(FormatText::Translated("Exporting to PDF %s"), DisplayFileName(target.path)),
                  [doc] { return DocumentPdf(*doc); }))
    statusbar.Temporary(
        Format(FormatText::Translated("File %s was exported to PDF."), DisplayFileName(filename)), kStatusMs);
}

void quibo::ExportHtml() {
  FileSel fs;
  fs.Type(t_("HTML files"), "*.html").DefaultExt("html");
  SaveTarget target = ChooseExportTarget(fs, t_("Export to html"), ".html", filename);
  if (target.path.empty())
    return;
  const String& path = target.path;
  auto doc = std::make_shared<const RichText>(editor.Get());
  // Set by the worker's lambda and read only after WriteExport has returned.
  auto pictures_written = std::make_shared<bool>(true);
  const bool written =
      WriteExport(target, Format(FormatText::Translated("Exporting to HTML %s"), DisplayFileName(path)),
                  [doc, path, pictures_written, generator = title] {
                    HtmlExport html = DocumentHtml(*doc, path, generator);
                    *pictures_written = html.pictures_written;
                    return html.page;
                  });
  // A page written without all its pictures counts as written but is reported as an error, not a
  // success.
  if (written && !*pictures_written)
    Exclamation(Format(FormatText::Translated("Error saving the pictures of %s!"), FileNameQtf(path)));
  else if (written)
    statusbar.Temporary(
        Format(FormatText::Translated("File %s was exported to HTML."), DisplayFileName(filename)),
        kStatusMs);
}

void quibo::ImportDocument() {
  if (editor.IsModified()) {
    int answer = PromptYesNoCancel(t_("Save changes to current document?"));
    // A negative answer stops; 1 saves first and stops if that fails; any other answer goes on and
    // the changes are dropped.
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
  // Updated only after a file was chosen, so a dismissed dialog keeps the last folder.
  lastdir = GetDialogFolder(fs);
  ImportFile(fs.Get());
}

bool quibo::ImportFile(const String& source) {
  // The imported document takes the source's name with ".rtf", as "notes.odt" becomes "notes.rtf".
  String name = WithExtension(source, ".rtf");
  // The converter runs while the window repaints; its RTF is read beside the window.
  Conversion c;
  std::optional<OpenedDocument> opened;
  bool canceled = false;
  {
    WaitProgress progress(Format(FormatText::Translated("Importing %s "), DisplayFileName(source)));
    // The cancel callback records the progress's answer in canceled, so a user's cancel can be
    // told from a failure after the converter returns.
    c = ConvertFile(source, "rtf", kImportOutput,
                    {[&progress, &canceled] { return canceled = progress.Tick(); }, WaitForEvents});
    if (c.ok) {
      const bool no_page_breaks = NOPAGEBREAKS == 1;
      // The converter's RTF is read as an opened RTF file is.
      opened = RunBesideGui<OpenedDocument>(
          [name, rtf = std::move(c.result), no_page_breaks]() mutable {
            if (document_work_hook)
              document_work_hook();
            return OpenFileBytes(name, std::move(rtf), no_page_breaks);
          },
          progress);
      // No result from RunBesideGui is reported as an aborted load, with the editor untouched.
      if (!opened) {
        statusbar.Temporary(t_("Loading aborted."), kStatusMs);
        return false;
      }
    }
  }
  // Checked before c.ok: a cancelled run has ok false and an empty message, which would otherwise
  // show as an impossible import.
  if (canceled) {
    statusbar.Temporary(t_("Import canceled."), kStatusMs);
    return false;
  }
  if (!c.ok) {
    const String message = c.message.empty() ? String(t_("Import type not possible"))
                                             : Format(FormatText::Translated("Import type not possible&%s"),
                                                      EscapeQtf(c.message.c_str()));
    // Converted first: the document and its name stay as they were.
    PromptInformation(message);
    return false;
  }
  editor.Pick(std::move(opened->doc));
  ShowTitle(name);
  // What the converter's RTF holds and the document cannot is told of the source; the
  // source itself is never written.
  file_ = {.path = name, .confirmed = false, .left_out = opened->left_out, .left_out_file = source};
  // Follows Pick so that the imported content does not count as a change.
  editor.ClearModify();
  if (!file_.left_out.empty())
    Exclamation(LeftOutNoteQtf(source, file_.left_out));
  return true;
}

void quibo::ExportOtherMenu(Bar& bar) {
  // No item is added until the window is ready. Each item captures its own copy of the format
  // name.
  if (!ready)
    return;
  for (const ExportFormat& f : kExportFormats) {
    String format = f.format;
    bar.Add(f.menu_text, quiboImg::Get(f.icon), [this, format] { ExportOther(format); });
  }
}

void quibo::ExportOther(const String& format) {
  const ExportFormat* f = FindExportFormat(format);
  // An unknown format name does nothing.
  if (!f)
    return;
  FileSel fs;
  // f->extension + 1 skips the dot: ".doc" gives "doc" as the default extension.
  fs.Type(t_(f->type_name), f->mask).Type(t_("All files"), "*.*").DefaultExt(f->extension + 1);
  // An empty cancel_name makes the cancel message name the chosen path.
  SaveTarget target =
      ChooseExportTarget(fs, Format(FormatText::Translated("Export to %s "), format), f->extension, String());
  if (target.path.empty())
    return;
  // The RTF the converter reads is made beside the window, from a copy; the converter runs
  // while the window repaints.
  Conversion c;
  bool canceled = false;
  {
    WaitProgress progress(Format(FormatText::Translated("Exporting to %s "), format));
    auto doc = std::make_shared<const RichText>(editor.Get());
    // When the worker gives no RTF, the export stops before the converter runs.
    std::optional<String> rtf = RunBesideGui<String>(
        [doc] {
          if (document_work_hook)
            document_work_hook();
          return DocumentBytesForSave(kExportInput, *doc);
        },
        progress);
    if (!rtf) {
      statusbar.Temporary(
          Format(FormatText::Translated("File %s export CANCELED."), DisplayFileName(target.path)),
          kStatusMs);
      return;
    }
    // The output name is "quibo.out" plus the target's extension, as "quibo.out.doc" for doc; the
    // converter may change it, and the single file it leaves is taken.
    c = ConvertBytes(*rtf, kExportInput, format, String(kExportOutput) + f->extension,
                     {[&progress, &canceled] { return canceled = progress.Tick(); }, WaitForEvents});
  }
  if (!c.ok) {
    // A cancel leaves ok false with an empty message and is not shown as an error.
    if (!canceled)
      Exclamation(Format(FormatText::Translated("Error exporting the file %1$s!&%2$s"),
                         FileNameQtf(target.path), EscapeQtf(c.message.c_str())));
    return;
  }
  // The lambda moves the converted bytes out of c, which lives in this frame until WriteExport
  // returns.
  if (WriteExport(target, Format(FormatText::Translated("Exporting to %s "), format),
                  [&c] { return std::move(c.result); }))
    statusbar.Temporary(Format(FormatText::Translated("File %1$s was exported to %2$s"),
                               DisplayFileName(target.path), format),
                        kStatusMs);
}

} // namespace quibo
