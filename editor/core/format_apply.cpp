// The formats in force: formatinfo written back by ApplyFormat with exactly the properties
// its masks name, the style and paragraph formats, and the one-step formatting commands,
// each of which starts its own undo step and applies one property.
#include "editor/core/edit_core.h"
#include "richtext/model/range_format.h"

#include <algorithm>
#include <cstdlib>

namespace quibo {

namespace {

using FI = RichText::FormatInfo;

} // namespace

void EditCore::ApplyFormat(dword charmask, dword paramask) {
  if (IsReadOnly())
    return;
  RichText::FormatInfo f = formatinfo;
  f.charvalid = charmask;
  f.paravalid = paramask;
  if (sel.objectpos >= 0) {
    ApplyFormatRange(sel.objectpos, f, 1);
    SyncCursorAndFormat();
  }
  if (sel.cursor == sel.anchor) {
    RichPos p = text.GetRichPos(sel.cursor);
    if (p.para_len != 0 && paramask == 0) {
      // Kept as the format of the text typed next; the document stays as it is.
      host->CoreBarChanged();
      return;
    }
    ApplyFormatRange(sel.anchor, f, 0);
  } else if (sel.tablesel) {
    NextUndo();
    AddUndo(std::make_unique<UndoTable>(text, sel.tablesel));
    text.ApplyFormatInfoToCells(sel.tablesel, sel.cellsel, f);
  } else {
    const int lo = sel.Low();
    int hi = sel.High();
    // A selection that ends at a paragraph start leaves that paragraph alone.
    if (hi > lo && text.GetRichPos(hi).pos_in_para == 0 && !CrossesCells(hi - 1, hi))
      hi--;
    ApplyFormatRange(lo, f, hi - lo);
  }
  SyncCursorAndFormat();
}

void EditCore::ApplyFormatInfo(const RichText::FormatInfo& f, dword charmask, dword paramask) {
  formatinfo = f;
  ApplyFormat(charmask, paramask);
}

void EditCore::ApplyFormatRange(int pos, const RichText::FormatInfo& info, int count) {
  if (IsReadOnly())
    return;
  const bool fixed = BegSelFix(count);
  const int len = text.GetLength();
  pos = std::clamp(pos, 0, len);
  count = std::clamp(count, 0, len - pos);
  // Without a new style the change keeps the formats outside the range.
  SaveFormatRange(pos, count, !(info.paravalid & RichText::FormatInfo::STYLE));
  text.ApplyFormatInfo(pos, info, count);
  BegSelUnFix(fixed);
}

void EditCore::ApplyStyle(const Uuid& id) {
  NextUndo();
  SaveFormatRange(sel.cursor, 0);
  formatinfo = RichText::FormatInfo();
  formatinfo.Set(text.GetStyle(id).format);
  formatinfo.charvalid = formatinfo.paravalid = ~dword(0);
  formatinfo.style = id;
  ApplyFormat(0, FI::STYLE);
}

void EditCore::ApplyChosenStyle() {
  const std::optional<Uuid> chosen = host->CoreChosenStyle();
  ApplyStyle(chosen                               ? *chosen
             : (formatinfo.paravalid & FI::STYLE) ? formatinfo.style
                                                  : RichStyle::GetDefaultId());
  SyncCursorAndFormat();
}

void EditCore::ApplyParaFormat(dword paramask) {
  if (IsReadOnly())
    return;
  FI f = formatinfo;
  f.charvalid = 0;
  f.paravalid = paramask;
  if (sel.cursor == sel.anchor)
    text.ApplyFormatInfo(sel.cursor, f, 0);
  else if (sel.tablesel)
    text.ApplyFormatInfoToCells(sel.tablesel, sel.cellsel, f);
  else
    text.ApplyFormatInfo(sel.Low(), f, sel.High() - sel.Low());
}

void EditCore::StoreStyle(const Uuid& id, const RichStyle& style, bool isnew) {
  // The paragraph's own format first: undo puts the style back, then the paragraph on it.
  SaveFormatRange(sel.cursor, 0);
  if (isnew)
    SaveStyles();
  else
    AddUndo(std::make_unique<UndoStyle>(text, id));
  text.SetStyle(id, style);
  host->CoreStylesChanged();
  formatinfo.style = id;
  text.SetParaStyle(sel.cursor, id);
  SyncCursorAndFormat();
}

void EditCore::ChangeStyles(const std::function<void(RichText&)>& change) {
  // One record holds the style map and every paragraph's style and format, so undoing a
  // removal gives its paragraphs their style back.
  SaveStyles();
  change(text);
  host->CoreStylesChanged();
  SyncCursorAndFormat();
}

// ---- the one-step commands ----

void EditCore::ToggleFontStyle(dword bit, bool set_now, void (*set)(Font&, bool)) {
  NextUndo();
  // Cleared only when the whole selection has it; a mixed selection gets it everywhere.
  const bool uniform = formatinfo.charvalid & bit;
  set(formatinfo, !(set_now && uniform));
  ApplyFormat(bit, 0);
}

void EditCore::Bold() {
  ToggleFontStyle(FI::BOLD, formatinfo.IsBold(), [](Font& f, bool b) { f.Bold(b); });
}

void EditCore::Italic() {
  ToggleFontStyle(FI::ITALIC, formatinfo.IsItalic(), [](Font& f, bool b) { f.Italic(b); });
}

void EditCore::Underline() {
  ToggleFontStyle(FI::UNDERLINE, formatinfo.IsUnderline(), [](Font& f, bool b) { f.Underline(b); });
}

void EditCore::Strikeout() {
  ToggleFontStyle(FI::STRIKEOUT, formatinfo.IsStrikeout(), [](Font& f, bool b) { f.Strikeout(b); });
}

void EditCore::Capitals() {
  NextUndo();
  // Unlike the other toggles a mixed selection loses capitals, whatever its start holds.
  if (formatinfo.capitals)
    formatinfo.capitals = false;
  else
    formatinfo.capitals = (formatinfo.charvalid & FI::CAPITALS) != 0;
  ApplyFormat(FI::CAPITALS, 0);
}

void EditCore::SetScript(int script) {
  NextUndo();
  formatinfo.script = static_cast<std::uint8_t>(script & 3);
  ApplyFormat(FI::SCRIPT, 0);
}

void EditCore::SetAlign(int align) {
  NextUndo();
  formatinfo.align = align;
  ApplyFormat(0, FI::ALIGN);
}

void EditCore::SetBullet(int bullet) {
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

void EditCore::SetFaceIndex(int face) {
  NextUndo();
  formatinfo.Face(face);
  ApplyFormat(FI::FACE, 0);
}

void EditCore::SetHeightDots(int dots) {
  NextUndo();
  formatinfo.Height(dots);
  ApplyFormat(FI::HEIGHT, 0);
}

void EditCore::SetInkColor(Color c) {
  NextUndo();
  formatinfo.ink = c;
  ApplyFormat(FI::INK, 0);
}

void EditCore::SetPaperColor(Color c) {
  NextUndo();
  formatinfo.paper = c;
  ApplyFormat(FI::PAPER, 0);
}

void EditCore::SetLanguageCode(int code) {
  NextUndo();
  formatinfo.language = code;
  ApplyFormat(FI::LANGUAGE, 0);
}

void EditCore::SetLink(const String& link) {
  formatinfo.link = link;
  NextUndo();
  ApplyFormat(FI::LINK, 0);
}

void EditCore::SetIndexEntry(const WString& entry) {
  formatinfo.indexentry = entry;
  // The step starts first, so the entry is undone apart from what came before.
  NextUndo();
  ApplyFormat(FI::INDEXENTRY, 0);
}

void EditCore::SetLabel(const String& label) {
  formatinfo.label = label;
  NextUndo();
  ApplyFormat(0, FI::LABEL);
}

} // namespace quibo
