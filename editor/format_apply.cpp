// The formats in force: formatinfo read from the text at the cursor or over the selection,
// and written back by ApplyFormat with exactly the properties its masks name.
#include "editor/rich_edit.h"
#include "richtext/model/range_format.h"

#include <algorithm>

namespace quibo {

void RichEdit::ApplyFormat(dword charmask, dword paramask) {
  if (IsReadOnly())
    return;
  RichText::FormatInfo f = formatinfo;
  f.charvalid = charmask;
  f.paravalid = paramask;
  if (objectpos >= 0) {
    ApplyFormatRange(objectpos, f, 1);
    Finish();
    UpdateFormatInfo();
  }
  if (cursor == anchor) {
    RichPos p = text.GetRichPos(cursor);
    if (p.para_len != 0 && paramask == 0) {
      // Kept as the format of the text typed next; the document stays as it is.
      RefreshBar();
      return;
    }
    ApplyFormatRange(anchor, f, 0);
  } else if (tablesel) {
    NextUndo();
    AddUndo(std::make_unique<UndoTable>(text, tablesel));
    text.ApplyFormatInfoToCells(tablesel, cellsel, f);
  } else {
    const int lo = std::min(cursor, anchor);
    int hi = std::max(cursor, anchor);
    // A selection that ends at a paragraph start leaves that paragraph alone.
    if (hi > lo && text.GetRichPos(hi).pos_in_para == 0 && !CrossesCells(hi - 1, hi))
      hi--;
    ApplyFormatRange(lo, f, hi - lo);
  }
  Finish();
  UpdateFormatInfo();
}

void RichEdit::UpdateFormatInfo() {
  if (objectpos >= 0)
    formatinfo = text.GetFormatInfo(objectpos, 1);
  else if (cursor == anchor) {
    // The character before the cursor gives the format that typing continues.
    RichPos p = cursorpos;
    if (p.pos_in_para > 0)
      p = text.GetRichPos(cursor - 1);
    formatinfo = RichText::FormatInfo();
    formatinfo.Set(p.format);
  } else if (tablesel)
    formatinfo = text.GetFormatInfoOfCells(tablesel, cellsel);
  else
    formatinfo = text.GetFormatInfo(std::min(cursor, anchor), std::abs(cursor - anchor));
  RefreshToolControls();
}

} // namespace quibo
