// The dialogs of whole tables: a new table's columns and header, and a table's properties
// (or its removal); the core makes the change.
#include "editor/formatting/table_dialogs.h"
#include "editor/formatting/table_format_rules.h"
#include "editor/rich_edit.h"
#include "platform/gui/prompt.h"

#include <algorithm>
#include <utility>

namespace quibo {

void RichEdit::InsertTable() {
  if (IsReadOnly() || IsSelection())
    return;
  WithCreateTableLayout<TopWindow> dlg;
  dlg.header.Set(false);
  dlg.columns.SetData(2);
  dlg.columns.SetFocus();
  if (dlg.Execute() != IDOK)
    return;
  const Value count = dlg.columns.GetData();
  const int columns = std::clamp(IsNull(count) ? 1 : count.GetInt(), 1, kMaxTableDialogCount);
  core.InsertTable(columns, dlg.header.Get());
}

void RichEdit::TableProperties() {
  if (IsReadOnly() || IsSelection() || !core.GetSelection().cursorpos.table)
    return;
  const int n = core.GetSelection().cursorpos.table;
  const RichTable::Format old = core.Get().GetTableFormat(n);
  RichEditTableProperties dlg;
  dlg.Load(old, unit);
  // A page header belongs to a table of the body, not to one inside a cell or a header.
  dlg.EnableHeaderFooter(core.GetSelection().cursorpos.level == 1 && allowparahdrftr);
  for (;;) {
    const int code = dlg.Execute();
    if (code == kRemoveTableCode) {
      NextUndo();
      DestroyTable();
      return;
    }
    if (code != IDOK)
      return;
    RichTable::Format fmt = old;
    dlg.Store(fmt);
    if (const auto fault = FindHeaderRowFault(std::as_const(core.Get()).GetTable(n), fmt.header)) {
      Exclamation(EscapeQtfText(HeaderRowFaultText(fmt.header, *fault)));
      continue;
    }
    if (dlg.equalize.Get())
      fmt.column = ParseColumnRatios(dlg.ratios.GetText(), int(old.column.size()));
    core.SetTableFormat(n, fmt);
    return;
  }
}

} // namespace quibo
