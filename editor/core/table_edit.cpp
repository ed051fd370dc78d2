// Table primitives of the core: a new table at the cursor, its format, its removal, rows,
// columns and cells. Each records its undo entry; the commands with dialogs call these.
#include "editor/core/edit_core.h"
#include "editor/core/undo_history.h"

#include <algorithm>
#include <utility>

namespace quibo {

namespace {

// A table of empty cells, each one paragraph in `format` (packed against styles).
RichTable MakeEmptyTable(int columns, bool header, RichPara::Format format, const RichStyles& styles) {
  // The cells take the paragraph's look, not what starts a page with it.
  format.newpage = format.firstonpage = false;
  format.label.clear();
  format.newhdrftr = false;
  format.header_qtf.clear();
  format.footer_qtf.clear();
  RichTable::Format tf;
  tf.column.assign(columns, 1);
  tf.header = header ? 1 : 0;
  RichTable table;
  table.SetFormat(tf);
  RichPara para;
  para.format = format;
  const int rows = header ? 2 : 1;
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < columns; c++) {
      RichTxt cell;
      cell.SetPara(0, para, styles);
      table.SetCellText(r, c, std::move(cell));
    }
  return table;
}

} // namespace

bool EditCore::InTableWithoutSelection() const {
  return !IsReadOnly() && !IsSelection() && sel.cursorpos.table;
}

void EditCore::MoveToCell(int table, int row, int column) {
  const Point cell = text.GetMasterCell(table, row, column);
  MoveSetColumn(text.GetCellPos(table, cell).pos);
}

const RichCell& EditCore::CursorCell() const {
  return std::as_const(text)
      .GetTable(sel.cursorpos.table)
      .GetCell(sel.cursorpos.cell_row, sel.cursorpos.cell_col);
}

void EditCore::ChangeTable(int table, const std::function<void(RichText&)>& change) {
  AddUndo(std::make_unique<UndoTable>(text, table));
  change(text);
}

void EditCore::InsertTable(int columns, bool header) {
  if (IsReadOnly() || IsSelection())
    return;
  const RichTable table = MakeEmptyTable(columns, header, formatinfo, text.GetStyles());
  NextUndo();
  // The table stands as a part of its own, in an empty paragraph made for it.
  if (text.GetRichPos(sel.cursor).pos_in_para != 0)
    NewParagraph();
  if (text.GetRichPos(sel.cursor).para_len != 0) {
    NewParagraph();
    sel.CollapseTo(sel.cursor - 1);
  }
  SaveFormatRange(sel.cursor, 0);
  const int n = text.SetTable(sel.cursor, table);
  AddUndo(std::make_unique<UndoCreateTable>(n));
  SyncCursorAndFormat();
}

void EditCore::SetTableFormat(int table, const RichTable::Format& fmt) {
  NextUndo();
  AddUndo(std::make_unique<UndoTableFormat>(text, table));
  text.SetTableFormat(table, fmt);
  SyncCursorAndFormat();
}

void EditCore::DragTableFormat(int table, const RichTable::Format& fmt) {
  if (IsReadOnly() || fmt == text.GetTableFormat(table))
    return;
  const auto* newest = dynamic_cast<const UndoTableFormat*>(GetNewestUndo());
  if (!history->IsActionStarted() || !newest || newest->table != table)
    AddUndo(std::make_unique<UndoTableFormat>(text, table));
  text.SetTableFormat(table, fmt);
  SyncCursorAndFormat();
}

void EditCore::DestroyTable() {
  const int n = sel.cursorpos.table;
  if (IsReadOnly() || !n)
    return;
  AddUndo(std::make_unique<UndoDestroyTable>(text, n));
  const int pos = text.GetCellPos(n, 0, 0).pos;
  text.DestroyTable(n);
  MoveSetColumn(pos);
}

void EditCore::InsertTableRow() {
  if (!InTableWithoutSelection())
    return;
  const RichPos p = sel.cursorpos;
  // At the table's very end the row goes below the last row the cursor's cell covers.
  const bool atend = p.pos_in_table == p.table_len;
  const int row = atend ? p.cell_row + CursorCell().vspan + 1 : p.cell_row;
  NextUndo();
  ChangeTable(p.table, [&](RichText& t) { t.InsertTableRow(p.table, row); });
  MoveToCell(p.table, row, atend ? 0 : p.cell_col);
}

void EditCore::RemoveTableRow() {
  if (!InTableWithoutSelection())
    return;
  const RichPos p = sel.cursorpos;
  NextUndo();
  if (p.table_rows == 1) {
    DestroyTable();
    return;
  }
  ChangeTable(p.table, [&](RichText& t) { t.RemoveTableRow(p.table, p.cell_row); });
  MoveToCell(p.table, p.cell_row, p.cell_col);
}

void EditCore::InsertTableColumn() {
  if (!InTableWithoutSelection())
    return;
  const RichPos p = sel.cursorpos;
  // A cell reaching into the last column counts as the last column.
  const int last = p.cell_col + CursorCell().hspan;
  const bool append = last == p.table_cols - 1 && p.pos_in_cell == p.cell_len;
  const int column = append ? last + 1 : p.cell_col;
  NextUndo();
  ChangeTable(p.table, [&](RichText& t) { t.InsertTableColumn(p.table, column); });
  MoveToCell(p.table, p.cell_row, column);
}

void EditCore::RemoveTableColumn() {
  if (!InTableWithoutSelection())
    return;
  const RichPos p = sel.cursorpos;
  NextUndo();
  if (p.table_cols == 1) {
    DestroyTable();
    return;
  }
  ChangeTable(p.table, [&](RichText& t) { t.RemoveTableColumn(p.table, p.cell_col); });
  MoveToCell(p.table, p.cell_row, p.cell_col);
}

bool EditCore::SplitCell(Size size) {
  if (!InTableWithoutSelection())
    return false;
  const RichPos p = sel.cursorpos;
  const Point cell(p.cell_col, p.cell_row);
  // A split the table cannot take changes nothing, and records nothing.
  if (!std::as_const(text).GetTable(p.table).CanSplitCell(cell, size))
    return false;
  NextUndo();
  ChangeTable(p.table, [&](RichText& t) { t.SplitCell(p.table, cell, size); });
  // The cell's text stays in the area's top-left cell: the cursor stays in it.
  const Point master = text.GetMasterCell(p.table, p.cell_row, p.cell_col);
  PlaceCursor(text.GetCellPos(p.table, master).pos + p.pos_in_cell);
  return true;
}

void EditCore::JoinCells() {
  if (IsReadOnly() || !sel.tablesel)
    return;
  const int n = sel.tablesel;
  const Rect r = sel.cellsel;
  NextUndo();
  ChangeTable(n, [&](RichText& t) { t.JoinCells(n, r); });
  MoveToCell(n, r.top, r.left);
}

void EditCore::SetCellFormat(int table, const Rect& cells, const RichCell::Format& fmt, bool keep,
                             bool round) {
  NextUndo();
  ChangeTable(table, [&](RichText& t) { t.SetCellFormat(table, cells, fmt, keep, round); });
  SyncCursorAndFormat();
}

void EditCore::PasteCells(const RichTable& cells) {
  if (!sel.cursorpos.table)
    return;
  NextUndo();
  const int n = sel.cursorpos.table;
  const Point at(sel.cursorpos.cell_col, sel.cursorpos.cell_row);
  ChangeTable(n, [&](RichText& t) { t.PasteCells(n, at, cells); });
  SyncCursorAndFormat();
}

} // namespace quibo
