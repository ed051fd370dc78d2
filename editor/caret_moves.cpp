// The cursor and the selection: Move, the one way to place them, and Finish, the common
// step after every change that brings the position records, the cell range, the caret,
// the scroll position and the repainted band in line with cursor and anchor. Also the
// vertical, page and cell-range moves and the word under the cursor.
#include "editor/rich_edit.h"
#include "editor/spell_marks.h"

#include <algorithm>
#include <climits>

namespace quibo {

namespace {

// A page move goes four fifths of the view's height.
constexpr int kPageMoveNum = 4;
constexpr int kPageMoveDen = 5;

// Sub- and superscript are drawn at three fifths of the font height.
constexpr int kScriptNum = 3;
constexpr int kScriptDen = 5;

} // namespace

void RichEdit::Move(int newpos, bool select) {
  const int len = text.GetLength();
  const int limit = select ? len + 1 : len;
  newpos = std::clamp(newpos, 0, limit);
  find_.CloseUnlessStaying();
  cursor = newpos;
  if (!select) {
    anchor = newpos;
    selbeforetable = false;
  }
  objectpos = -1;
  Finish();
  UpdateFormatInfo();
  if (select)
    SetSelectionSource(kSelectionFormats);
  if (HasFocus())
    CancelPreedit();
}

void RichEdit::MoveSetColumn(int pos, bool select) {
  Move(pos, select);
  verticalx = cursorcaret.left;
}

void RichEdit::Select(int pos, int count) {
  find_.found = false;
  MoveSetColumn(pos, false);
  // Select All passes the largest count: the end saturates instead of wrapping.
  MoveSetColumn(int(std::min<int64>(int64(pos) + count, INT_MAX)), true);
}

void RichEdit::FormCellSelection() {
  RichPos p = text.GetRichPos(cursor, anchorpos.level);
  if (anchorpos.level == 0 || anchorpos.level < cursorpos.level) {
    cursor = text.AdjustSelectionEnd(anchor, cursor);
    cursorpos = text.GetRichPos(cursor);
    // The cursor may have entered a table at the anchor's level that holds it.
    p = text.GetRichPos(cursor, anchorpos.level);
    if (anchorpos.level == 0)
      return;
  }
  const RichTable& table = text.GetTable(anchorpos.table);
  if (p.table == anchorpos.table) {
    if (p.cell_col == anchorpos.cell_col && p.cell_row == anchorpos.cell_row)
      return;
    tablesel = anchorpos.table;
    cellsel = Rect(std::min(p.cell_col, anchorpos.cell_col), std::min(p.cell_row, anchorpos.cell_row),
                   std::max(p.cell_col, anchorpos.cell_col), std::max(p.cell_row, anchorpos.cell_row));
    table.AdjustSelection(cellsel);
    return;
  }
  if (anchorpos.level == 1 && anchor == 0 && text.GetRichPos(0, 1).table == 1 && anchor < cursor) {
    // The selection starts before a table that opens the document.
    while (cursor > 0 && cursorpos.table) {
      cursor--;
      cursorpos = text.GetRichPos(cursor);
    }
    selbeforetable = true;
    anchor = 0;
    return;
  }
  tablesel = anchorpos.table;
  if (cursor > anchor)
    cellsel =
        Rect(anchorpos.cell_col, anchorpos.cell_row, anchorpos.table_cols - 1, anchorpos.table_rows - 1);
  else
    cellsel = Rect(0, 0, anchorpos.cell_col, anchorpos.cell_row);
  table.AdjustSelection(cellsel);
}

void RichEdit::Finish() {
  const int len = text.GetLength();
  cursor = std::clamp(cursor, 0, len);
  anchor = std::clamp(anchor, 0, len);
  anchorpos = text.GetRichPos(anchor);
  cursorpos = text.GetRichPos(cursor);
  tablesel = 0;
  const bool wasbeforetable = selbeforetable;
  selbeforetable = false;
  if (cursor != anchor) {
    FormCellSelection();
    // A selection kept from before a leading table keeps its mark.
    selbeforetable = selbeforetable || (wasbeforetable && anchor == 0 && cursor > 0 && !tablesel);
  }
  cursorcaret = text.GetCaret(cursor, GetPageRect());
  view_.ShowChange();
  if (textchanged && useraction)
    Action();
  textchanged = useraction = false;
}

void RichEdit::MoveVertical(int dir, bool select, int pagedelta) {
  const int len = text.GetLength();
  if (dir < 0 && cursor > len) {
    MoveSetColumn(len, select);
    return;
  }
  if (dir > 0 && select && cursor >= len) {
    MoveSetColumn(len + 1, select);
    return;
  }
  const int q = text.GetVertMove(std::min(cursor, len), verticalx, GetPageRect(), dir);
  if (q < 0)
    MoveSetColumn(dir < 0 ? 0 : len, select);
  else
    Move(q, select); // the column stays where the vertical moves began
  if (pagedelta == 0)
    return;
  const int pageheight = view_.pagesize.cy;
  if (pageheight <= 0)
    return;
  int g = cursorcaret.page;
  int64 y = int64(cursorcaret.top) + int64(dir) * pagedelta;
  while (y > pageheight) {
    y -= pageheight;
    g++;
  }
  while (y < 0) {
    y += pageheight;
    g--;
  }
  // Above the first page is its top, not the bottom of the page it wrapped back onto.
  if (g < 0) {
    g = 0;
    y = 0;
  }
  Move(text.GetPos(cursorcaret.left, PagePos(g, int(y)), GetPageRect()), select);
}

void RichEdit::MovePage(int dir, bool select) {
  const int y0 = GetPosY(PagePos(cursorcaret.page, cursorcaret.top));
  const int s0 = GetScrollPos();
  // Four fifths of the view's height, in dots (0 while the view has no width).
  const int d = (kPageMoveNum * GetTextRect().Height() / GetZoom()) / kPageMoveDen;
  MoveVertical(dir, select, d);
  const int y1 = GetPosY(PagePos(cursorcaret.page, cursorcaret.top));
  // The caret stays at its height in the window.
  view_.scrollbar.Set(SaturatedAdd(s0, y1 - y0));
  StoreScrollPos();
}

void RichEdit::MoveCellSelection(int dx, int dy) {
  const int row = std::clamp(cursorpos.cell_row + dy, 0, std::max(cursorpos.table_rows - 1, 0));
  const int col = std::clamp(cursorpos.cell_col + dx, 0, std::max(cursorpos.table_cols - 1, 0));
  MoveSetColumn(text.GetCellPos(tablesel, row, col).pos, true);
}

void RichEdit::WordBoundsAtCursor(int& pos, int& len) const {
  pos = len = 0;
  const int total = text.GetLength();
  auto ch = [&](int p) { return char32_t(GetCharAt(p)); };
  auto letter = [&](int p) { return p >= 0 && p < total && IsLetter(ch(p)); };
  // An apostrophe between two letters belongs to the word, as the spelling marks read it.
  auto inner = [&](int p) {
    return p >= 0 && p < total && IsWordApostrophe(ch(p)) && letter(p - 1) && letter(p + 1);
  };
  int at = cursor;
  if (!letter(at) && !inner(at)) {
    // The word that ends at the cursor.
    if (!letter(at - 1))
      return;
    at--;
  }
  int b = at;
  while (letter(b - 1) || inner(b - 1))
    b--;
  int e = at;
  while (letter(e) || inner(e))
    e++;
  pos = b;
  len = e - b;
}

Point RichEdit::GetPreedit() {
  const Rect r = GetCaretRect();
  int y = r.top;
  if (formatinfo.script == SCRIPT_SUB)
    y = r.bottom - kScriptNum * (r.bottom - r.top) / kScriptDen;
  return Point(r.right, y);
}

Font RichEdit::GetPreeditFont() {
  Font f = formatinfo;
  int h = std::abs(f.GetHeight());
  if (formatinfo.script != SCRIPT_NORMAL)
    h = h * kScriptNum / kScriptDen;
  h = std::max(GetZoom() * h, 1);
  return f.Height(h);
}

} // namespace quibo
