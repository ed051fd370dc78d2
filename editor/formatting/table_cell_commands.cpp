// The dialogs of cells: splitting the cursor's cell and the properties of the cells; the
// core makes the change.
#include "editor/formatting/table_dialogs.h"
#include "editor/rich_edit.h"

#include <utility>

namespace quibo {

void RichEdit::SplitCell() {
  if (IsReadOnly() || IsSelection() || !core.GetSelection().cursorpos.table)
    return;
  WithSplitCellLayout<TopWindow> dlg;
  if (dlg.Execute() != IDOK)
    return;
  core.SplitCell(Size(dlg.cx.GetData().GetInt(), dlg.cy.GetData().GetInt()));
}

void RichEdit::CellProperties() {
  if (IsReadOnly())
    return;
  int n = core.GetSelection().tablesel;
  Rect r = core.GetSelection().cellsel;
  const bool several = core.GetSelection().tablesel != 0;
  if (!several) {
    if (IsSelection() || !core.GetSelection().cursorpos.table)
      return;
    n = core.GetSelection().cursorpos.table;
    r = Rect(core.GetSelection().cursorpos.cell_col, core.GetSelection().cursorpos.cell_row,
             core.GetSelection().cursorpos.cell_col, core.GetSelection().cursorpos.cell_row);
  }
  RichCell::Format fmt = core.Get().GetCellFormat(n, r);
  // Differing minimal heights show empty, so that OK leaves each cell's own.
  const RichTable& table = std::as_const(core.Get()).GetTable(n);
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
