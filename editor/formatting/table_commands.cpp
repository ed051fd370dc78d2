// Whole tables: inserting one at the cursor, its properties, and removing it.
#include "editor/formatting/table_dialogs.h"
#include "editor/formatting/table_format_rules.h"
#include "editor/rich_edit.h"
#include "platform/gui/prompt.h"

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
  const RichTable table = MakeEmptyTable(columns, dlg.header.Get(), formatinfo, text.GetStyles());
  NextUndo();
  // The table stands as a part of its own, in an empty paragraph made for it.
  if (text.GetRichPos(cursor).pos_in_para != 0)
    NewParagraph();
  if (text.GetRichPos(cursor).para_len != 0) {
    NewParagraph();
    cursor = anchor = cursor - 1;
    selbeforetable = false;
  }
  SaveFormatRange(cursor, 0);
  const int n = text.SetTable(cursor, table);
  AddUndo(std::make_unique<UndoCreateTable>(n));
  Finish();
  UpdateFormatInfo();
}

void RichEdit::TableProperties() {
  if (IsReadOnly() || IsSelection() || !cursorpos.table)
    return;
  const int n = cursorpos.table;
  const RichTable::Format old = text.GetTableFormat(n);
  RichEditTableProperties dlg;
  dlg.Load(old, unit);
  // A page header belongs to a table of the body, not to one inside a cell or a header.
  dlg.EnableHeaderFooter(cursorpos.level == 1 && allowparahdrftr);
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
    if (const auto fault = FindHeaderRowFault(std::as_const(text).GetTable(n), fmt.header)) {
      Exclamation(EscapeQtfText(HeaderRowFaultText(fmt.header, *fault)));
      continue;
    }
    NextUndo();
    AddUndo(std::make_unique<UndoTableFormat>(text, n));
    if (dlg.equalize.Get())
      fmt.column = ParseColumnRatios(dlg.ratios.GetText(), int(old.column.size()));
    text.SetTableFormat(n, fmt);
    Finish();
    UpdateFormatInfo();
    return;
  }
}

void RichEdit::DestroyTable() {
  const int n = cursorpos.table;
  if (IsReadOnly() || !n)
    return;
  AddUndo(std::make_unique<UndoDestroyTable>(text, n));
  const int pos = text.GetCellPos(n, 0, 0).pos;
  text.DestroyTable(n);
  MoveSetColumn(pos);
}

} // namespace quibo
