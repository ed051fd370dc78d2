// Rows, columns and cells of the cursor's table: inserting and removing rows and columns,
// splitting a cell, joining selected cells and the cell properties.
#include "editor/formatting/table_dialogs.h"
#include "editor/rich_edit.h"

#include <utility>

namespace quibo {

namespace {

// The cursor to the start of the cell covering slot (row, column), no selection.
void MoveToCell(RichEdit& e, int n, int row, int column) {
  const Point cell = e.text.GetMasterCell(n, row, column);
  e.MoveSetColumn(e.text.GetCellPos(n, cell).pos);
}

bool InTableWithoutSelection(const RichEdit& e) {
  return !e.IsReadOnly() && !e.IsSelection() && e.cursorpos.table;
}

const RichCell& CursorCell(const RichEdit& e) {
  return std::as_const(e.text)
      .GetTable(e.cursorpos.table)
      .GetCell(e.cursorpos.cell_row, e.cursorpos.cell_col);
}

} // namespace

void RichEdit::InsertTableRow() {
  if (!InTableWithoutSelection(*this))
    return;
  const RichPos p = cursorpos;
  // At the table's very end the row goes below the last row the cursor's cell covers.
  const bool atend = p.pos_in_table == p.table_len;
  const int row = atend ? p.cell_row + CursorCell(*this).vspan + 1 : p.cell_row;
  NextUndo();
  AddUndo(std::make_unique<UndoTable>(text, p.table));
  text.InsertTableRow(p.table, row);
  MoveToCell(*this, p.table, row, atend ? 0 : p.cell_col);
}

void RichEdit::RemoveTableRow() {
  if (!InTableWithoutSelection(*this))
    return;
  const RichPos p = cursorpos;
  NextUndo();
  if (p.table_rows == 1) {
    DestroyTable();
    return;
  }
  AddUndo(std::make_unique<UndoTable>(text, p.table));
  text.RemoveTableRow(p.table, p.cell_row);
  MoveToCell(*this, p.table, p.cell_row, p.cell_col);
}

void RichEdit::InsertTableColumn() {
  if (!InTableWithoutSelection(*this))
    return;
  const RichPos p = cursorpos;
  // A cell reaching into the last column counts as the last column.
  const int last = p.cell_col + CursorCell(*this).hspan;
  const bool append = last == p.table_cols - 1 && p.pos_in_cell == p.cell_len;
  const int column = append ? last + 1 : p.cell_col;
  NextUndo();
  AddUndo(std::make_unique<UndoTable>(text, p.table));
  text.InsertTableColumn(p.table, column);
  MoveToCell(*this, p.table, p.cell_row, column);
}

void RichEdit::RemoveTableColumn() {
  if (!InTableWithoutSelection(*this))
    return;
  const RichPos p = cursorpos;
  NextUndo();
  if (p.table_cols == 1) {
    DestroyTable();
    return;
  }
  AddUndo(std::make_unique<UndoTable>(text, p.table));
  text.RemoveTableColumn(p.table, p.cell_col);
  MoveToCell(*this, p.table, p.cell_row, p.cell_col);
}

void RichEdit::SplitCell() {
  if (!InTableWithoutSelection(*this))
    return;
  WithSplitCellLayout<TopWindow> dlg;
  if (dlg.Execute() != IDOK)
    return;
  const RichPos p = cursorpos;
  const Point cell(p.cell_col, p.cell_row);
  const Size size(dlg.cx.GetData().GetInt(), dlg.cy.GetData().GetInt());
  // A split the table cannot take changes nothing, and records nothing.
  if (!std::as_const(text).GetTable(p.table).CanSplitCell(cell, size))
    return;
  NextUndo();
  AddUndo(std::make_unique<UndoTable>(text, p.table));
  text.SplitCell(p.table, cell, size);
  // The cell's text stays in the area's top-left cell: the cursor stays in it.
  const Point master = text.GetMasterCell(p.table, p.cell_row, p.cell_col);
  cursor = anchor = text.GetCellPos(p.table, master).pos + p.pos_in_cell;
  Finish();
  UpdateFormatInfo();
}

void RichEdit::JoinCell() {
  if (IsReadOnly() || !tablesel)
    return;
  const int n = tablesel;
  const Rect r = cellsel;
  NextUndo();
  AddUndo(std::make_unique<UndoTable>(text, n));
  text.JoinCells(n, r);
  MoveToCell(*this, n, r.top, r.left);
}

void RichEdit::CellProperties() {
  if (IsReadOnly())
    return;
  int n = tablesel;
  Rect r = cellsel;
  const bool several = tablesel != 0;
  if (!several) {
    if (IsSelection() || !cursorpos.table)
      return;
    n = cursorpos.table;
    r = Rect(cursorpos.cell_col, cursorpos.cell_row, cursorpos.cell_col, cursorpos.cell_row);
  }
  RichCell::Format fmt = text.GetCellFormat(n, r);
  // Differing minimal heights show empty, so that OK leaves each cell's own.
  const RichTable& table = std::as_const(text).GetTable(n);
  const int minheight = fmt.minheight;
  table.ForEachCellIn(r, [&](int i, int j) {
    if (table.GetCell(i, j).format.minheight != minheight)
      fmt.minheight = Null;
  });
  CellPropertiesDialog dlg;
  dlg.Load(fmt, unit, several);
  if (dlg.Execute() != IDOK)
    return;
  const RichCell::Format set = dlg.Store();
  NextUndo();
  AddUndo(std::make_unique<UndoTable>(text, n));
  text.SetCellFormat(n, r, set, !several || dlg.IsKeepSet(), !several || dlg.IsRoundSet());
  Finish();
  UpdateFormatInfo();
}

} // namespace quibo
