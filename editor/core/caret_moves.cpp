// The cursor moves that need the layout but no window: vertical moves that keep their
// column, moves along the caret's line, cell-range moves and the word under the cursor.
#include "editor/core/edit_core.h"
#include "editor/core/spell_marks.h"

#include <algorithm>

namespace quibo {

void EditCore::MoveVertical(int dir, bool select, int pagedelta) {
  const int len = text.GetLength();
  if (dir < 0 && sel.cursor > len) {
    MoveSetColumn(len, select);
    return;
  }
  if (dir > 0 && select && sel.cursor >= len) {
    MoveSetColumn(len + 1, select);
    return;
  }
  const int q = text.GetVertMove(std::min(sel.cursor, len), sel.verticalx, GetPageRect(), dir);
  if (q < 0)
    MoveSetColumn(dir < 0 ? 0 : len, select);
  else
    Move(q, select); // the column stays where the vertical moves began
  if (pagedelta == 0)
    return;
  const int pageheight = GetPageSize().cy;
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

void EditCore::MoveInLine(int dir, bool select) {
  const int len = text.GetLength();
  int p = sel.cursor;
  auto sameline = [&](int q) {
    const RichCaret c = text.GetCaret(q, GetPageRect());
    return c.page == cursorcaret.page && c.top == cursorcaret.top;
  };
  while (dir < 0 ? p > 0 && sameline(p - 1) : p < len && sameline(p + 1))
    p += dir;
  MoveSetColumn(p, select);
}

void EditCore::MoveCellSelection(int dx, int dy) {
  const int row = std::clamp(sel.cursorpos.cell_row + dy, 0, std::max(sel.cursorpos.table_rows - 1, 0));
  const int col = std::clamp(sel.cursorpos.cell_col + dx, 0, std::max(sel.cursorpos.table_cols - 1, 0));
  MoveSetColumn(text.GetCellPos(sel.tablesel, row, col).pos, true);
}

void EditCore::WordBoundsAtCursor(int& pos, int& len) const {
  pos = len = 0;
  const int total = text.GetLength();
  auto ch = [&](int p) { return char32_t(GetCharAt(p)); };
  // The word as the spelling marks read it.
  auto inword = [&](int p) { return IsSpellWordChar(ch, total, p); };
  int at = sel.cursor;
  if (!inword(at)) {
    // The word that ends at the cursor.
    if (!inword(at - 1))
      return;
    at--;
  }
  int b = at;
  while (inword(b - 1))
    b--;
  int e = at;
  while (inword(e))
    e++;
  pos = b;
  len = e - b;
}

} // namespace quibo
