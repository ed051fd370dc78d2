// The one-step formatting commands: each starts its own undo step, edits one property of
// formatinfo and applies exactly that property through ApplyFormat.
#include "editor/font_heights.h"
#include "editor/rich_edit.h"

namespace quibo {

namespace {

using FI = RichText::FormatInfo;

} // namespace

void RichEdit::ToggleFontStyle(dword bit, bool set_now, void (*set)(Font&, bool)) {
  NextUndo();
  // Cleared only when the whole selection has it; a mixed selection gets it everywhere.
  const bool uniform = formatinfo.charvalid & bit;
  set(formatinfo, !(set_now && uniform));
  ApplyFormat(bit, 0);
}

void RichEdit::Bold() {
  ToggleFontStyle(FI::BOLD, formatinfo.IsBold(), [](Font& f, bool b) { f.Bold(b); });
}

void RichEdit::Italic() {
  ToggleFontStyle(FI::ITALIC, formatinfo.IsItalic(), [](Font& f, bool b) { f.Italic(b); });
}

void RichEdit::Underline() {
  ToggleFontStyle(FI::UNDERLINE, formatinfo.IsUnderline(), [](Font& f, bool b) { f.Underline(b); });
}

void RichEdit::Strikeout() {
  ToggleFontStyle(FI::STRIKEOUT, formatinfo.IsStrikeout(), [](Font& f, bool b) { f.Strikeout(b); });
}

void RichEdit::Capitals() {
  NextUndo();
  // Unlike the other toggles a mixed selection loses capitals, whatever its start holds.
  if (formatinfo.capitals)
    formatinfo.capitals = false;
  else
    formatinfo.capitals = (formatinfo.charvalid & FI::CAPITALS) != 0;
  ApplyFormat(FI::CAPITALS, 0);
}

void RichEdit::SetScript(int script) {
  NextUndo();
  formatinfo.script = static_cast<std::uint8_t>(script & 3);
  ApplyFormat(FI::SCRIPT, 0);
}

void RichEdit::SetFace() {
  const Value v = tools_.face.GetData();
  if (IsNull(v))
    return;
  NextUndo();
  formatinfo.Face(v.To<int>());
  ApplyFormat(FI::FACE, 0);
  SetFocus();
}

void RichEdit::SetHeight() {
  const double points = tools_.height.GetPoints();
  if (IsNull(points) || points <= 0)
    return;
  NextUndo();
  formatinfo.Height(PointsToDots(points));
  ApplyFormat(FI::HEIGHT, 0);
  // Back to the text after Enter; a height applied because the user left the box for
  // another control leaves the focus there.
  if (tools_.height.HasFocus() || !GetFocusCtrl())
    SetFocus();
}

void RichEdit::SetInk() {
  NextUndo();
  formatinfo.ink = tools_.ink.Get();
  ApplyFormat(FI::INK, 0);
  SetFocus();
}

void RichEdit::SetPaper() {
  NextUndo();
  formatinfo.paper = tools_.paper.Get();
  ApplyFormat(FI::PAPER, 0);
  SetFocus();
}

void RichEdit::SetLanguage() {
  const Value v = tools_.language.GetData();
  if (IsNull(v))
    return;
  NextUndo();
  formatinfo.language = v.To<int>();
  ApplyFormat(FI::LANGUAGE, 0);
  SetFocus();
}

void RichEdit::SetAlign(int align) {
  NextUndo();
  formatinfo.align = align;
  ApplyFormat(0, FI::ALIGN);
}

void RichEdit::SetBullet(int bullet) {
  NextUndo();
  if ((formatinfo.paravalid & FI::BULLET) && formatinfo.bullet == bullet) {
    formatinfo.bullet = BULLET_NONE;
    formatinfo.indent =
        (formatinfo.paravalid & FI::STYLE) ? text.GetStyle(formatinfo.style).format.indent : 0;
  } else {
    formatinfo.bullet = bullet;
    formatinfo.indent = bulletindent;
  }
  ApplyFormat(0, FI::BULLET | FI::INDENT);
}

void RichEdit::EditLabel() {
  if (IsSelection() || !OnLabel)
    return;
  String label = formatinfo.label;
  if (!OnLabel(label) || label == formatinfo.label)
    return;
  formatinfo.label = label;
  NextUndo();
  ApplyFormat(0, FI::LABEL);
  SetFocus();
}

} // namespace quibo
