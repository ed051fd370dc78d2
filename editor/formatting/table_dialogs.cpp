/*
 * Defines, in code, the layouts of four table dialogs and the two dialog classes that fill them
 * from formats and read them back. Each layout places its controls in layout units under layout
 * ids and gets OK and Cancel through one shared setup. RichEditTableProperties loads a
 * RichTable::Format into length, colour and option fields and stores only the fields left
 * non-empty onto the format it is given. It keeps the header and footer QTF in members, which are
 * edited by a separate dialog and written back only when "New header / footer" is checked.
 * CellPropertiesDialog builds a fresh RichCell::Format from its fields, with empty fields as Null
 * and three-state options when several cells are edited.
 */
#include "editor/formatting/table_dialogs.h"

#include "editor/formatting/para_formatting.h"
#include "editor/formatting/table_format_rules.h"
#include "platform/draw/draw.h"
#include "platform/gui/gui_start.h"

#include <climits>

namespace quibo {

namespace {

// Adds c to the dialog at a place in layout units, under its layout id.
void Place(Ctrl& dlg, Ctrl& c, const char* id, int left, int width, int top, int height) {
  // Positions are in layout units, scaled by LeftPosZ and TopPosZ.
  dlg.Add(c.LeftPosZ(left, width).TopPosZ(top, height));
  c.LayoutId(id);
}

void PlaceLabel(Ctrl& dlg, Label& c, const char* id, const char* text, int left, int width, int top,
                int height) {
  c.SetText(text);
  Place(dlg, c, id, left, width, top, height);
}

// Title, size, and OK (default, accepting) and Cancel in the platform's order.
void SetUpDialog(TopWindow& dlg, const char* title, Size size, Button& ok, Button& cancel) {
  dlg.Title(title).LayoutSize(size);
  ok.SetLabel("OK");
  cancel.SetLabel("Cancel");
  // Ok marks the default button; OK accepts with IDOK and Cancel rejects with IDCANCEL.
  ok.Ok().WhenAction = dlg.Acceptor(IDOK);
  cancel.Cancel().WhenAction = dlg.Rejector(IDCANCEL);
  // The two buttons are ordered as the platform expects.
  ArrangeOKCancel(ok, cancel);
}

// A count field: spin buttons, a range and no empty value.
void SetCount(EditInt& e, int min, int max, int value) {
  // NotNull keeps the field from being left empty, and the spin buttons stay within min to max.
  e.MinMax(min, max).NotNull().WithSpin();
  e.SetData(value);
}

// A length field: its value read back when the user left one.
void LoadLength(UnitEdit& e, int unit, int dots) { e.SetUnitAndValue(unit, dots); }

// An empty field leaves dots as they were. TableProperties passes a copy of the old format, so
// clearing "Before" keeps the table's old value.
void StoreLength(const Ctrl& e, int& dots) {
  const Value v = e.GetData();
  if (!IsNull(v))
    dots = v.GetInt();
}

} // namespace

template <class Base>
WithCreateTableLayout<Base>::WithCreateTableLayout() {
  SetUpDialog(*this, "Insert table", kSize, ok, cancel);
  header.SetLabel("Header");
  Place(*this, header, "header", 8, 128, 8, 15);
  PlaceLabel(*this, dv___1, "dv___1", "Number of columns", 8, 104, 28, 19);
  Place(*this, columns, "columns", 114, 44, 28, 19);
  Place(*this, ok, "ok", 24, 64, 56, 24);
  Place(*this, cancel, "cancel", 92, 64, 56, 24);
  // Columns range from 1 to kMaxTableDialogCount and start at 2.
  SetCount(columns, 1, kMaxTableDialogCount, 2);
}

template <class Base>
WithTablePropertiesLayout<Base>::WithTablePropertiesLayout() {
  SetUpDialog(*this, "Table properties", kSize, ok, cancel);
  PlaceLabel(*this, dv___0, "dv___0", "Before", 8, 72, 8, 19);
  Place(*this, before, "before", 84, 68, 8, 19);
  PlaceLabel(*this, dv___2, "dv___2", "After", 168, 76, 8, 19);
  Place(*this, after, "after", 248, 68, 8, 19);
  PlaceLabel(*this, dv___4, "dv___4", "Left margin", 8, 72, 32, 19);
  Place(*this, lm, "lm", 84, 68, 32, 20);
  PlaceLabel(*this, dv___6, "dv___6", "Right margin", 168, 76, 32, 19);
  Place(*this, rm, "rm", 248, 68, 32, 19);
  PlaceLabel(*this, dv___8, "dv___8", "Frame", 8, 72, 56, 19);
  Place(*this, frame, "frame", 84, 68, 56, 19);
  PlaceLabel(*this, dv___10, "dv___10", "color", 168, 76, 56, 19);
  Place(*this, framecolor, "framecolor", 248, 68, 56, 19);
  PlaceLabel(*this, dv___12, "dv___12", "Grid", 8, 72, 80, 19);
  Place(*this, grid, "grid", 84, 68, 80, 19);
  PlaceLabel(*this, dv___14, "dv___14", "color", 168, 76, 80, 19);
  Place(*this, gridcolor, "gridcolor", 248, 68, 80, 19);
  PlaceLabel(*this, dv___16, "dv___16", "Header", 8, 72, 104, 19);
  Place(*this, header, "header", 84, 68, 104, 19);
  equalize.SetLabel("Equalize");
  Place(*this, equalize, "equalize", 8, 76, 128, 20);
  Place(*this, ratios, "ratios", 84, 248, 128, 19);
  keep.SetLabel("Keep rows together");
  Place(*this, keep, "keep", 8, 136, 152, 20);
  newpage.SetLabel("Break page before");
  Place(*this, newpage, "newpage", 8, 164, 172, 16);
  newhdrftr.SetLabel("New header / footer");
  Place(*this, newhdrftr, "newhdrftr", 8, 148, 188, 16);
  hdrftr.SetLabel("...");
  Place(*this, hdrftr, "hdrftr", 152, 20, 188, 19); // a button lower than 19 cuts its text
  destroy.SetLabel("Remove table");
  Place(*this, destroy, "destroy", 8, 96, 212, 24);
  Place(*this, ok, "ok", 200, 64, 212, 24);
  Place(*this, cancel, "cancel", 268, 64, 212, 24);
  // More header rows than the table has are harmless: layout and check clamp them.
  header.MinMax(0, INT_MAX).WithSpin();
  // RatioCharFilter limits what can be typed into the ratios field.
  ratios.SetFilter(RatioCharFilter);
}

RichEditTableProperties::RichEditTableProperties() {
  // "Remove table" ends Execute with kRemoveTableCode, which TableProperties answers by destroying
  // the table.
  destroy.WhenAction = Breaker(kRemoveTableCode);
  newhdrftr.WhenAction = [this] { OnNewHeaderFooter(); };
  hdrftr.WhenAction = [this] { OnHeaderFooterButton(); };
}

void RichEditTableProperties::Load(const RichTable::Format& fmt, int unit_) {
  unit = unit_;
  // The ratios start as equal parts for the present column count. They are used only when
  // "Equalize" is checked.
  ratios.SetData(EqualRatiosText(int(fmt.column.size())));
  LoadLength(before, unit, fmt.before);
  LoadLength(after, unit, fmt.after);
  LoadLength(lm, unit, fmt.lm);
  LoadLength(rm, unit, fmt.rm);
  LoadLength(frame, unit, fmt.frame);
  LoadLength(grid, unit, fmt.grid);
  framecolor.SetData(fmt.framecolor);
  gridcolor.SetData(fmt.gridcolor);
  header.SetData(fmt.header);
  keep.Set(fmt.keep);
  newpage.Set(fmt.newpage);
  newhdrftr.Set(fmt.newhdrftr);
  // The header and footer texts live in the dialog until Store, so the editing dialog and a later
  // Store see the same copy.
  header_qtf = fmt.header_qtf;
  footer_qtf = fmt.footer_qtf;
}

void RichEditTableProperties::Store(RichTable::Format& fmt) const {
  StoreLength(before, fmt.before);
  StoreLength(after, fmt.after);
  StoreLength(lm, fmt.lm);
  StoreLength(rm, fmt.rm);
  StoreLength(frame, fmt.frame);
  StoreLength(grid, fmt.grid);
  fmt.framecolor = framecolor.Get();
  fmt.gridcolor = gridcolor.Get();
  // The header row count follows the same rule: an empty field keeps the format's count.
  StoreLength(header, fmt.header);
  fmt.keep = keep.Get();
  fmt.newpage = newpage.Get();
  fmt.newhdrftr = newhdrftr.Get();
  // Unchecking "New header / footer" stores empty texts, dropping any edited ones.
  fmt.header_qtf = fmt.newhdrftr ? header_qtf : String();
  fmt.footer_qtf = fmt.newhdrftr ? footer_qtf : String();
}

void RichEditTableProperties::EnableHeaderFooter(bool allowed) {
  newhdrftr.Enable(allowed);
  // The "..." button works only when headers are allowed and the option is checked.
  hdrftr.Enable(allowed && newhdrftr.Get());
}

void RichEditTableProperties::OnNewHeaderFooter() {
  // IsEnabled keeps the button off whenever the option itself was disabled by EnableHeaderFooter.
  hdrftr.Enable(newhdrftr.Get() && newhdrftr.IsEnabled());
  // Checking the option opens the header/footer dialog at once.
  if (newhdrftr.Get())
    OnHeaderFooterButton();
}

// The dialog receives the stored header and footer texts and the length unit.
void RichEditTableProperties::OnHeaderFooterButton() { RunHeaderFooterDialog(header_qtf, footer_qtf, unit); }

template <class Base>
WithSplitCellLayout<Base>::WithSplitCellLayout() {
  SetUpDialog(*this, "Split cell", kSize, ok, cancel);
  PlaceLabel(*this, dv___0, "dv___0", "Horizontal", 8, 60, 8, 19);
  Place(*this, cx, "cx", 76, 44, 8, 19);
  PlaceLabel(*this, dv___2, "dv___2", "Vertical", 8, 60, 32, 19);
  Place(*this, cy, "cy", 76, 44, 32, 19);
  Place(*this, ok, "ok", 8, 64, 60, 24);
  Place(*this, cancel, "cancel", 76, 64, 60, 24);
  SetCount(cx, 1, kMaxTableDialogCount, 1);
  // Both split counts range from 1 to kMaxTableDialogCount and start at 1.
  SetCount(cy, 1, kMaxTableDialogCount, 1);
}

template <class Base>
WithCellPropertiesLayout<Base>::WithCellPropertiesLayout() {
  SetUpDialog(*this, "Cell properties", kSize, ok, cancel);
  dv___0.SetLabel("Borders");
  Place(*this, dv___0, "dv___0", 12, 132, 8, 116);
  PlaceLabel(*this, dv___1, "dv___1", "Left", 20, 40, 24, 19);
  Place(*this, leftb, "leftb", 64, 68, 24, 19);
  PlaceLabel(*this, dv___3, "dv___3", "Right", 20, 40, 48, 19);
  Place(*this, rightb, "rightb", 64, 68, 48, 19);
  PlaceLabel(*this, dv___5, "dv___5", "Top", 20, 40, 72, 19);
  Place(*this, topb, "topb", 64, 68, 72, 19);
  PlaceLabel(*this, dv___7, "dv___7", "Bottom", 20, 40, 96, 19);
  Place(*this, bottomb, "bottomb", 64, 68, 96, 19);
  dv___9.SetLabel("Margins");
  Place(*this, dv___9, "dv___9", 152, 144, 8, 116);
  PlaceLabel(*this, dv___10, "dv___10", "Left", 160, 52, 24, 19);
  Place(*this, leftm, "leftm", 216, 68, 24, 19);
  PlaceLabel(*this, dv___12, "dv___12", "Right", 160, 52, 48, 19);
  Place(*this, rightm, "rightm", 216, 68, 48, 19);
  PlaceLabel(*this, dv___14, "dv___14", "Top", 160, 52, 72, 19);
  Place(*this, topm, "topm", 216, 68, 72, 19);
  PlaceLabel(*this, dv___16, "dv___16", "Bottom", 160, 52, 96, 19);
  Place(*this, bottomm, "bottomm", 216, 68, 96, 19);
  dv___18.SetLabel("Align");
  Place(*this, dv___18, "dv___18", 12, 132, 128, 72);
  // The three vertical alignments are the switch's values.
  align.Add(RICH_VALIGN_TOP, "Top").Add(RICH_VALIGN_CENTER, "Center").Add(RICH_VALIGN_BOTTOM, "Bottom");
  Place(*this, align, "align", 20, 72, 144, 52);
  PlaceLabel(*this, dv___24, "dv___24", "Minimal height", 148, 84, 132, 19);
  Place(*this, minheight, "minheight", 232, 64, 132, 19);
  PlaceLabel(*this, dv___20, "dv___20", "Border", 156, 76, 156, 19);
  Place(*this, border, "border", 232, 64, 156, 19);
  PlaceLabel(*this, dv___22, "dv___22", "Background", 156, 76, 180, 19);
  Place(*this, color, "color", 232, 64, 180, 19);
  round.SetLabel("Round border");
  Place(*this, round, "round", 12, 284, 208, 19);
  keep.SetLabel("Keep with next line");
  Place(*this, keep, "keep", 12, 284, 232, 19);
  Place(*this, ok, "ok", 164, 64, 256, 24);
  Place(*this, cancel, "cancel", 232, 64, 256, 24);
  // A colour that differs between the cells shows as "(no change)".
  border.WithVoid();
  color.WithVoid();
}

void CellPropertiesDialog::Load(const RichCell::Format& fmt, int unit, bool several) {
  LoadLength(leftb, unit, fmt.border.left);
  LoadLength(rightb, unit, fmt.border.right);
  LoadLength(topb, unit, fmt.border.top);
  LoadLength(bottomb, unit, fmt.border.bottom);
  LoadLength(leftm, unit, fmt.margin.left);
  LoadLength(rightm, unit, fmt.margin.right);
  LoadLength(topm, unit, fmt.margin.top);
  LoadLength(bottomm, unit, fmt.margin.bottom);
  LoadLength(minheight, unit, fmt.minheight);
  // A Null alignment, such as one that differs between cells, leaves no choice set.
  align.SetData(IsNull(fmt.align) ? Value() : Value(fmt.align));
  border.SetData(fmt.bordercolor);
  color.SetData(fmt.color);
  // The options get a third state only when several cells are edited.
  round.ThreeState(several);
  keep.ThreeState(several);
  if (several) {
    // With several cells both options start undetermined, so IsKeepSet and IsRoundSet stay false
    // unless the user sets them.
    round.SetData(Value());
    keep.SetData(Value());
  } else {
    round.Set(fmt.rounded);
    keep.Set(fmt.keep);
  }
}

RichCell::Format CellPropertiesDialog::Store() const {
  // Unlike StoreLength, an empty field becomes int(Null) in a fresh format. A minimal height
  // emptied because the cells differ therefore reaches SetCellFormat as Null.
  auto length = [](const Ctrl& e) {
    const Value v = e.GetData();
    return IsNull(v) ? int(Null) : v.GetInt();
  };
  RichCell::Format fmt;
  fmt.border = Rect(length(leftb), length(topb), length(rightb), length(bottomb));
  fmt.margin = Rect(length(leftm), length(topm), length(rightm), length(bottomm));
  fmt.minheight = length(minheight);
  // The alignment switch's value goes through the same helper, so no choice gives Null.
  fmt.align = length(align);
  fmt.bordercolor = border.Get();
  fmt.color = color.Get();
  fmt.keep = keep.Get();
  fmt.rounded = round.Get();
  return fmt;
}

// False only while the option is still in its undetermined state; CellProperties uses this to
// decide whether keep and rounding are applied to several cells.
bool CellPropertiesDialog::IsKeepSet() const { return !IsNull(keep.GetData()); }
bool CellPropertiesDialog::IsRoundSet() const { return !IsNull(round.GetData()); }

// Explicit instantiation over TopWindow, so other files can build these layouts from the
// definitions in this file.
template class WithCreateTableLayout<TopWindow>;
template class WithTablePropertiesLayout<TopWindow>;
template class WithSplitCellLayout<TopWindow>;
template class WithCellPropertiesLayout<TopWindow>;

} // namespace quibo
