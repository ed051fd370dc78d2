// The questions before a save as plain text would lose something the user did not choose
// to lose: the document's formatting, tables and pictures, or characters that the file's
// 8-bit encoding cannot hold.
#include "app/document_commands.h"
#include "app/main_window.h"
#include "formats/plain_text.h"
#include "formats/qtf_escape.h"
#include "platform/core/printf_format.h"
#include "platform/core/translate.h"
#include "platform/gui/prompt.h"

namespace quibo {

namespace {

bool SavesPlainText(const String& path) { return DocumentKindForFile(path) == DocumentKind::kPlainText; }

// A character as a message shows it: itself in quotes and its code point.
String CharacterQtf(char32_t c) {
  return Format("\"%s\" (U+%04X)", EscapeQtf(ToUtf8(c).c_str()), unsigned(c));
}

} // namespace

quibo::PlainTextSave quibo::AskBeforeDroppingFormatting() {
  // RTF under another name (a ".doc") is saved as RTF: nothing is lost.
  if (file_.plain_text_chosen || file_.rtf_under_other_name || !SavesPlainText(filename) ||
      !HoldsMoreThanPlainText(editor.Get()))
    return PlainTextSave::kPlainText;
  const String rtf = WithExtension(filename, ".rtf");
  const String question =
      Format(FormatText::Translated("The file %1$s is plain text: the formatting, tables and pictures of the "
                                    "document would be lost.&Save it as RTF instead, as %2$s?"),
             FileNameQtf(filename), FileNameQtf(rtf));
  switch (Prompt(String(), PromptIcon::Question, question, t_("Save as RTF"), t_("Keep plain text"),
                 t_("Cancel"))) {
    case 1: return PlainTextSave::kRtf;
    case 0: file_.plain_text_chosen = true; return PlainTextSave::kPlainText;
    default: return PlainTextSave::kCancel;
  }
}

bool quibo::SaveAsRtfBeside() {
  const String path = WithExtension(filename, ".rtf");
  const std::optional<SaveTarget> target = ConfirmSaveTarget(path, String());
  if (!target || !WriteDocument(*target))
    return false;
  file_ = SavedAs(file_, path);
  ShowTitle(path);
  return true;
}

bool quibo::AskBeforeLeavingTheEncoding(const String& path) {
  if (file_.text_form.encoding != TextEncoding::kWindows1252 || !SavesPlainText(path) ||
      (file_.rtf_under_other_name && path == filename))
    return true;
  const std::optional<char32_t> outside =
      FirstCharacterOutside(DocumentPlainText(editor.Get()), TextEncoding::kWindows1252);
  if (!outside)
    return true;
  const String question =
      Format(FormatText::Translated("The file %1$s is 8-bit text (windows-1252), which has no %2$s and maybe "
                                    "other characters of the document.&Write it as UTF-8?"),
             FileNameQtf(path), CharacterQtf(*outside));
  if (Prompt(String(), PromptIcon::Warning, question, t_("Write UTF-8"), t_("Cancel"), String(), 1) != 1)
    return false;
  file_.text_form.encoding = TextEncoding::kUtf8;
  return true;
}

} // namespace quibo
