// RichEdit: the builders that put the editor's commands and tool-bar controls into an
// owner's tool bar or menu. Each item shows the state of the moment it is built.
#include "editor/rich_edit.h"

#include "editor/rich_edit_icons.h"
#include "platform/core/translate.h"
#include "platform/gui/widgets/bar.h"
#include "platform/gui/ctrl_icons.h"
#include "platform/gui/gui_start.h"
#include "platform/core/keys.h"

#include <algorithm>
#include <string_view>

namespace quibo {

namespace {

using FI = RichText::FormatInfo;

// UndoTool passes this fixed key to CommandItem and then sets the caller's key with a second Key
// call on the same item.
constexpr dword kUndoKey = K_ALT | K_BACKSPACE;
constexpr dword kRedoKey = K_SHIFT | K_ALT | K_BACKSPACE;
// Widths and gaps of the group builders (before the GUI zoom).
constexpr int kFaceWidth = 130;
constexpr int kHeightWidth = 50;
constexpr int kFontGap = 4;
// These gaps go to Bar::Gap as they are, while the two font widths above go through Zx first.
constexpr int kGroupGap = 8;
// Room left of and right of a style name in the style box (before the GUI zoom).
constexpr int kStyleNameMargin = 8;

// An item whose action runs the command and then marks it as the user's.
Bar::Item CommandItem(RichEdit& e, Bar& bar, bool enable, const char* text, const Image& image,
                      std::function<void()> command, dword key = 0) {
  // The action holds the editor by reference, so the editor must outlive every item it builds. The
  // command runs first, and UserAction is called only after it has finished.
  Bar::Item item = bar.Add(enable, t_(text), image, [&e, command = std::move(command)] {
    command();
    e.UserAction();
  });
  // Items built without a key pass the default 0 here.
  item.Key(key);
  return item;
}

// A tool-bar control, enabled by the editable state.
void ControlTool(RichEdit& e, Bar& bar, Ctrl& ctrl, int width) {
  bar.AddCtrl(ctrl, width);
  // Enabling happens once, at build time, so a bar built while the editor is read-only keeps the
  // control disabled until the bar is built again.
  ctrl.Enable(e.IsEditable());
}

// The plain image is used only when the selection agrees on the attribute, which means its bit is
// set in charvalid; otherwise the mixed image is used. The check needs both agreement and on. For
// example, if half the selection is bold, BOLD is missing from charvalid, so the bar shows the
// mixed image unchecked whatever IsBold reports.
void CharToggleTool(RichEdit& e, Bar& bar, dword key, const char* text, dword bit, bool on,
                    const Image& image, const Image& mixed, std::function<void()> command) {
  const bool uniform = e.Core().GetFormatInfo().charvalid & bit;
  CommandItem(e, bar, e.IsEditable(), text, uniform ? image : mixed, std::move(command), key)
      .Check(uniform && on);
}

// The item is checked only when paravalid carries ALIGN and the common alignment equals this
// tool's value. Paragraphs with mixed alignment leave all four alignment tools unchecked.
void AlignTool(RichEdit& e, Bar& bar, dword key, const char* text, const Image& image, int align,
               std::function<void()> command) {
  CommandItem(e, bar, e.IsEditable(), text, image, std::move(command), key)
      .Check((e.Core().GetFormatInfo().paravalid & FI::ALIGN) && e.Core().GetFormatInfo().align == align);
}

// The command always sets this tool's bullet; it does not look at whether the bullet is already
// checked.
void BulletTool(RichEdit& e, Bar& bar, dword key, const char* text, const Image& image, int bullet) {
  CommandItem(
      e, bar, e.IsEditable(), text, image, [&e, bullet] { e.SetBullet(bullet); }, key)
      .Check((e.Core().GetFormatInfo().paravalid & FI::BULLET) && e.Core().GetFormatInfo().bullet == bullet);
}

} // namespace

// The box's width is the widest style name plus a zoomed margin, kept between the asked width and
// twice it. For example, with a width of 100, a fit of 150 stays 150, a fit of 80 becomes 100 and
// a fit of 300 becomes 200. std::clamp needs a width that is not negative, because twice a
// negative width falls below the width itself.
void RichEdit::StyleTool(Bar& bar, int width) {
  // The box widens for its longest style name, so no name is cut, up to twice the width
  // asked for (a document may name a style with a sentence).
  DropList& style = tools_.StyleList();
  // Starting from 0 means an empty style list measures only the margin, and the clamp then raises
  // that to the asked width.
  int names = 0;
  for (int i = 0; i < style.GetCount(); i++)
    names = std::max(names, StandardFont().GetTextWidth(std::string_view(style.GetValueText(i))));
  const int fit = style.WidthForText(names + Zx(kStyleNameMargin));
  ControlTool(*this, bar, style, std::clamp(fit, width, 2 * width));
}
// Face, height and language controls take the width the caller gives, which FontTools zooms with
// Zx.
void RichEdit::FaceTool(Bar& bar, int width) { ControlTool(*this, bar, tools_.FaceList(), width); }
void RichEdit::HeightTool(Bar& bar, int width) { ControlTool(*this, bar, tools_.HeightBox(), width); }
void RichEdit::LanguageTool(Bar& bar, int width) { ControlTool(*this, bar, tools_.LanguageList(), width); }
// A colour button has no width parameter and uses its own minimum width.
void RichEdit::InkTool(Bar& bar) {
  ColorButton& ink = tools_.InkButton();
  ControlTool(*this, bar, ink, ink.GetMinSize().cx);
}
void RichEdit::PaperTool(Bar& bar) {
  ColorButton& paper = tools_.PaperButton();
  ControlTool(*this, bar, paper, paper.GetMinSize().cx);
}

void RichEdit::BoldTool(Bar& bar, dword key) {
  CharToggleTool(*this, bar, key, "Bold", FI::BOLD, core.GetFormatInfo().IsBold(), RichEditImg::Bold(),
                 RichEditImg::BoldMixed(), [this] { Bold(); });
}

void RichEdit::ItalicTool(Bar& bar, dword key) {
  CharToggleTool(*this, bar, key, "Italic", FI::ITALIC, core.GetFormatInfo().IsItalic(),
                 RichEditImg::Italic(), RichEditImg::ItalicMixed(), [this] { Italic(); });
}

void RichEdit::UnderlineTool(Bar& bar, dword key) {
  CharToggleTool(*this, bar, key, "Underline", FI::UNDERLINE, core.GetFormatInfo().IsUnderline(),
                 RichEditImg::Underline(), RichEditImg::UnderlineMixed(), [this] { Underline(); });
}

void RichEdit::StrikeoutTool(Bar& bar, dword key) {
  CharToggleTool(*this, bar, key, "Strikeout", FI::STRIKEOUT, core.GetFormatInfo().IsStrikeout(),
                 RichEditImg::Strikeout(), RichEditImg::StrikeoutMixed(), [this] { Strikeout(); });
}

void RichEdit::CapitalsTool(Bar& bar) {
  CharToggleTool(*this, bar, 0, "Capitals", FI::CAPITALS, core.GetFormatInfo().capitals,
                 RichEditImg::Capitals(), RichEditImg::CapitalsMixed(), [this] { Capitals(); });
}

void RichEdit::SuperscriptTool(Bar& bar) {
  // The script field is reliable only when charvalid carries SCRIPT, so the checked state captured
  // for the action combines both. For example, in a selection that is partly superscript, SCRIPT
  // is missing and checked is false, so a click makes the whole selection superscript.
  const bool on = core.GetFormatInfo().script == SCRIPT_SUPER;
  CharToggleTool(*this, bar, 0, "Superscript", FI::SCRIPT, on, RichEditImg::SuperScript(),
                 RichEditImg::SuperScriptMixed(),
                 [this, checked = (core.GetFormatInfo().charvalid & FI::SCRIPT) && on] {
                   // Because checked is captured when the bar is built, a click acts on the state
                   // shown at that moment, not on the state at click time.
                   SetScript(checked ? SCRIPT_NORMAL : SCRIPT_SUPER);
                 });
}

void RichEdit::SubscriptTool(Bar& bar) {
  const bool on = core.GetFormatInfo().script == SCRIPT_SUB;
  CharToggleTool(*this, bar, 0, "Subscript", FI::SCRIPT, on, RichEditImg::SubScript(),
                 RichEditImg::SubScriptMixed(),
                 [this, checked = (core.GetFormatInfo().charvalid & FI::SCRIPT) && on] {
                   SetScript(checked ? SCRIPT_NORMAL : SCRIPT_SUB);
                 });
}

void RichEdit::SpellCheckTool(Bar& bar) {
  // The spell-check item is always enabled, even in a read-only editor, and its check comes from
  // the spellcheck member.
  CommandItem(*this, bar, true, "Show spelling errors", RichEditImg::SpellCheck(), [this] {
    ToggleSpellCheck();
  }).Check(spellcheck);
}

void RichEdit::LeftTool(Bar& bar, dword key) {
  AlignTool(*this, bar, key, "Left", RichEditImg::Left(), RICH_ALIGN_LEFT, [this] { AlignLeft(); });
}
void RichEdit::RightTool(Bar& bar, dword key) {
  AlignTool(*this, bar, key, "Right", RichEditImg::Right(), RICH_ALIGN_RIGHT, [this] { AlignRight(); });
}
void RichEdit::CenterTool(Bar& bar, dword key) {
  AlignTool(*this, bar, key, "Center", RichEditImg::Center(), RICH_ALIGN_CENTER, [this] { AlignCenter(); });
}
void RichEdit::JustifyTool(Bar& bar, dword key) {
  AlignTool(*this, bar, key, "Justify", RichEditImg::Justify(), RICH_ALIGN_JUSTIFY,
            [this] { AlignJustify(); });
}

void RichEdit::RoundBulletTool(Bar& bar, dword key) {
  BulletTool(*this, bar, key, "Round bullet", RichEditImg::RoundBullet(), BULLET_ROUND);
}
void RichEdit::RoundWhiteBulletTool(Bar& bar, dword key) {
  BulletTool(*this, bar, key, "White round bullet", RichEditImg::RoundWhiteBullet(), BULLET_ROUNDWHITE);
}
void RichEdit::BoxBulletTool(Bar& bar, dword key) {
  BulletTool(*this, bar, key, "Box bullet", RichEditImg::BoxBullet(), BULLET_BOX);
}
void RichEdit::BoxWhiteBulletTool(Bar& bar, dword key) {
  BulletTool(*this, bar, key, "White box bullet", RichEditImg::BoxWhiteBullet(), BULLET_BOXWHITE);
}
void RichEdit::TextBulletTool(Bar& bar, dword key) {
  BulletTool(*this, bar, key, "Text bullet", RichEditImg::TextBullet(), BULLET_TEXT);
}

void RichEdit::ParaFormatTool(Bar& bar, dword key) {
  CommandItem(
      *this, bar, IsEditable(), "Paragraph format..", RichEditImg::ParaFormat(),
      [this] { OpenParaFormatDialog(); }, key);
}

void RichEdit::ToParaTool(Bar& bar, dword key) {
  // This requires a text selection; a table-cell selection (tablesel) disables the item.
  CommandItem(
      *this, bar, IsEditable() && IsSelection() && !core.GetSelection().tablesel, "To single paragraph",
      RichEditImg::ToPara(), [this] { ToPara(); }, key);
}

void RichEdit::UndoTool(Bar& bar, dword key) {
  // The item is enabled only while there is an undo step and the editor is editable. kUndoKey goes
  // in through CommandItem before the caller's key is set.
  CommandItem(
      *this, bar, IsEditable() && GetUndoCount() > 0, "Undo", CtrlImg::undo(), [this] { Undo(); }, kUndoKey)
      .Repeat()
      .Key(key);
}

void RichEdit::RedoTool(Bar& bar, dword key) {
  // This mirrors UndoTool, using the redo count and kRedoKey.
  CommandItem(
      *this, bar, IsEditable() && GetRedoCount() > 0, "Redo", CtrlImg::redo(), [this] { Redo(); }, kRedoKey)
      .Repeat()
      .Key(key);
}

void RichEdit::FindReplaceTool(Bar& bar, dword key) {
  CommandItem(
      *this, bar, IsEditable(), "Find/Replace", RichEditImg::FindReplace(), [this] { OpenFindReplace(); },
      key);
}

bool RichEdit::CanEditTable() const {
  // Table commands need the cursor inside a table (cursorpos.table nonzero) and no selection, so
  // any selection disables them, including a cell selection.
  return IsEditable() && !IsSelection() && core.GetSelection().cursorpos.table;
}

void RichEdit::InsertTableTool(Bar& bar, dword key) {
  // Inserting a table needs only an editable editor with no selection; it is not refused inside a
  // table.
  CommandItem(
      *this, bar, IsEditable() && !IsSelection(), "Insert table..", RichEditImg::InsertTable(),
      [this] { InsertTable(); }, key);
}

void RichEdit::TablePropertiesTool(Bar& bar, dword key) {
  CommandItem(
      *this, bar, CanEditTable(), "Table properties..", RichEditImg::TableProperties(),
      [this] { TableProperties(); }, key);
}

void RichEdit::InsertTableRowTool(Bar& bar, dword key) {
  CommandItem(
      *this, bar, CanEditTable(), "Insert row", RichEditImg::TableInsertRow(), [this] { InsertTableRow(); },
      key);
}

void RichEdit::RemoveTableRowTool(Bar& bar, dword key) {
  CommandItem(
      *this, bar, CanEditTable(), "Remove row", RichEditImg::TableRemoveRow(), [this] { RemoveTableRow(); },
      key);
}

void RichEdit::InsertTableColumnTool(Bar& bar, dword key) {
  CommandItem(
      *this, bar, CanEditTable(), "Insert column", RichEditImg::TableInsertColumn(),
      [this] { InsertTableColumn(); }, key);
}

void RichEdit::RemoveTableColumnTool(Bar& bar, dword key) {
  CommandItem(
      *this, bar, CanEditTable(), "Remove column", RichEditImg::TableRemoveColumn(),
      [this] { RemoveTableColumn(); }, key);
}

void RichEdit::SplitJoinCellTool(Bar& bar, dword key) {
  // The bar gets exactly one of the two items. With a cell selection it gets Join, enabled by
  // editability alone; otherwise it gets Split, which needs CanEditTable.
  if (core.GetSelection().tablesel)
    CommandItem(
        *this, bar, IsEditable(), "Join cells", RichEditImg::JoinCell(), [this] { JoinCell(); }, key);
  else
    CommandItem(
        *this, bar, CanEditTable(), "Split cell..", RichEditImg::SplitCell(), [this] { SplitCell(); }, key);
}

void RichEdit::CellPropertiesTool(Bar& bar, dword key) {
  // Unlike CanEditTable, this also allows a cell selection; only a text selection inside the table
  // disables the item.
  CommandItem(
      *this, bar,
      IsEditable() && core.GetSelection().cursorpos.table && (!IsSelection() || core.GetSelection().tablesel),
      "Cell properties..", RichEditImg::CellProperties(), [this] { CellProperties(); }, key);
}

void RichEdit::InsertImageTool(Bar& bar) {
  // A read-only editor gets nothing from a file (the command checks it again).
  bar.AddMenu(IsEditable(), t_("Insert image from file.."), Image(), [this] {
    InsertImage();
    UserAction();
  });
}

void RichEdit::FontTools(Bar& bar) {
  // The face and height widths are zoomed with Zx; the two gaps after them are not.
  FaceTool(bar, Zx(kFaceWidth));
  bar.Gap(kFontGap);
  HeightTool(bar, Zx(kHeightWidth));
  bar.Gap(kGroupGap);
  // Bold, italic and underline get Ctrl+letter keys. Strikeout, capitals and the two script tools
  // are built without keys.
  BoldTool(bar, K_CTRL | KeyLetter('B'));
  ItalicTool(bar, K_CTRL | KeyLetter('I'));
  UnderlineTool(bar, K_CTRL | KeyLetter('U'));
  StrikeoutTool(bar);
  CapitalsTool(bar);
  SuperscriptTool(bar);
  SubscriptTool(bar);
}

void RichEdit::ParaTools(Bar& bar) {
  // Centre uses Ctrl+E rather than Ctrl+C.
  LeftTool(bar, K_CTRL | KeyLetter('L'));
  CenterTool(bar, K_CTRL | KeyLetter('E'));
  RightTool(bar, K_CTRL | KeyLetter('R'));
  JustifyTool(bar, K_CTRL | KeyLetter('J'));
  bar.Gap(kGroupGap);
  // None of the bullet tools gets a key here.
  RoundBulletTool(bar);
  RoundWhiteBulletTool(bar);
  BoxBulletTool(bar);
  BoxWhiteBulletTool(bar);
  TextBulletTool(bar);
  bar.Gap(kGroupGap);
  ToParaTool(bar, K_CTRL | KeyLetter('K'));
  bar.Gap(kGroupGap);
  ParaFormatTool(bar);
}

void RichEdit::TableTools(Bar& bar) {
  // Only insert table (Ctrl+F12) and table properties (Shift+F12) get keys. The row, column and
  // cell tools are built with 0.
  InsertTableTool(bar, K_CTRL | K_F12);
  TablePropertiesTool(bar, K_SHIFT | K_F12);
  InsertTableRowTool(bar);
  RemoveTableRowTool(bar);
  InsertTableColumnTool(bar);
  RemoveTableColumnTool(bar);
  SplitJoinCellTool(bar);
  CellPropertiesTool(bar);
}

} // namespace quibo
