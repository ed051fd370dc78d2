// The dialogs of cells: splitting the cursor's cell and the properties of the cells; the
// core makes the change.
#include "editor/formatting/table_dialogs.h"
#include "editor/rich_edit.h"

#include <utility>

namespace quibo {

void RichEdit::SplitCell() {
  if (IsReadOnly() || IsSelection() || !core.cursorpos.table)
    return;
  WithSplitCellLayout<TopWindow> dlg;
  if (dlg.Execute() != IDOK)
    return;
  core.SplitCell(Size(dlg.cx.GetData().GetInt(), dlg.cy.GetData().GetInt()));
}

void RichEdit::CellProperties() {
  if (IsReadOnly())
    return;
  int n = core.tablesel;
  Rect r = core.cellsel;
  const bool several = core.tablesel != 0;
  if (!several) {
    if (IsSelection() || !core.cursorpos.table)
      return;
    n = core.cursorpos.table;
    r = Rect(core.cursorpos.cell_col, core.cursorpos.cell_row, core.cursorpos.cell_col,
             core.cursorpos.cell_row);
  }
  RichCell::Format fmt = core.text.GetCellFormat(n, r);
  // Differing minimal heights show empty, so that OK leaves each cell's own.
  const RichTable& table = std::as_const(core.text).GetTable(n);
  const int minheight = fmt.minheight;
  table.ForEachCellIn(r, [&](int i, int j) {
    if (table.GetCell(i, j).format.minheight != minheight)
      fmt.minheight = Null;
  });
  CellPropertiesDialog dlg;
  dlg.Load(fmt, unit, several);
  if (dlg.Execute() != IDOK)
    return;
  core.SetCellFormat(n, r, dlg.Store(), !several || dlg.IsKeepSet(), !several || dlg.IsRoundSet());
}

} // namespace quibo
