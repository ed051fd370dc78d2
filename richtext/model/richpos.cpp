/*
 * These functions find what lies at a text position and where a cell of the n-th table starts.
 * Tables are numbered 1-based in document order, and a table's nested tables count after it.
 * RichTxt::GetRichPos descends through nested tables in a loop and fills the table, cell and
 * paragraph fields of the innermost level it reaches. It then unpacks only the paragraph at the
 * position, and for a long paragraph only one character of it, and lets RichPara::GetRichPos read
 * the character, object or field there. GetCellOffset and GetCellPos add cell lengths plus one
 * separator each to turn a cell into a text position.
 */
#include "richtext/model/richpos.h"

#include <algorithm>
#include <mutex>

#include "richtext/model/richtext.h"

namespace quibo {

RichPara UnpackCachedPara(const RichTxt::Para& para, const RichStyles& styles) {
  RichPara p;
  // The paragraph's serial is used as the cache id, so an unpack cached under it is reused until
  // the paragraph gets a new serial.
  p.cacheid = para.serial;
  p.Unpack(para.content, para.Objects(), GetStyle(styles, para.style).format);
  p.format.style = para.style;
  return p;
}

void RichPara::GetRichPos(RichPos& rp, int pos) const {
  rp.format = format;
  pos = std::max(pos, 0);
  int i = 0;
  // Whole parts are subtracted until pos falls inside one. For example, with parts of length 3 and
  // 5 and pos 4, the walk stops at part 1 with offset 1.
  while (i < part.GetCount() && pos >= part[i].GetLength()) {
    pos -= part[i].GetLength();
    i++;
  }
  if (i >= part.GetCount()) {
    // A position past the last part is the paragraph end, reported as '\n'.
    rp.chr = '\n';
    return;
  }
  const Part& p = part[i];
  static_cast<CharFormat&>(rp.format) = p.format;
  if (p.IsObject()) {
    rp.chr = -1;
    rp.object = p.object;
  } else if (p.IsField()) {
    rp.chr = -2;
    rp.field = p.field;
    rp.fieldparam = p.fieldparam;
    // A field takes the format of its first shown part, when it has one.
    if (p.fieldpart.GetCount())
      rp.fieldformat = p.fieldpart[0].format;
  } else
    rp.chr = (int)p.text[pos];
}

RichPos RichText::GetRichPos(int pos, int maxlevel) const {
  std::lock_guard<std::recursive_mutex> lock(mutex);
  RichPos rp;
  rp.level = 0;
  RichTxt::GetRichPos(pos, rp, 0, maxlevel, styles);
  // The field table_base stays INT_MIN when no table was entered, and is then reported as 0.
  if (rp.table_base == INT_MIN)
    rp.table_base = 0;
  return rp;
}

void RichTxt::GetRichPos(int pos, RichPos& rp, int base, int maxlevel, const RichStyles& st) const {
  const RichTxt* txt = this;
  for (;;) {
    const int n = txt->GetPartCount();
    const int given = pos;
    const int i = txt->PartOfPos(pos);
    // The number t counts tables before part i, offset by base, the number of tables that precede
    // this text.
    const int t = base + txt->GetTablesBefore(i);
    if (i < n)
      pos -= txt->GetPartPos(i);
    if (i >= n) {
      // Beyond the text (or no parts): the paragraph index is the part count.
      rp.para = rp.para_count = n;
      rp.pos_in_para = rp.para_len = 0;
      return;
    }
    if (!txt->IsTable(i)) {
      const Para& p = txt->GetParaPart(i);
      rp.pos_in_para = pos;
      rp.para = i;
      rp.para_count = n;
      rp.para_len = p.length;
      if (p.IsLong())
        txt->GetParaRange(i, pos, pos + 1, st).GetRichPos(rp, 0);
      else
        UnpackCachedPara(p, st).GetRichPos(rp, pos);
      return;
    }
    const RichTable& tab = txt->GetPartTable(i);
    rp.level++;
    rp.table_part = i;
    rp.table_partcount = n;
    rp.table_textlen = txt->GetLength();
    // The value given - pos is where the table part starts in this text.
    rp.table_pos = given - pos;
    rp.pos_in_table = pos;
    int row = 0, col = 0;
    // From the row holding pos: the cells above it are passed in one step.
    const int first = tab.RowOfPos(pos) < tab.GetRows() ? tab.RowOfPos(pos) : 0;
    pos -= int(tab.GetRowStart(first).pos);
    // The starting count comes from the first row searched: the tables nested in the rows skipped
    // at once.
    int cellbase = int(tab.GetRowStart(first).tables); // tables nested in the cells before the one found
    bool found = false;
    for (int r = first; r < tab.GetRows() && !found; r++)
      for (int c = 0; c < tab.GetColumns(); c++) {
        if (!tab.IsStartingCell(r, c))
          continue;
        const RichTxt& ct = tab.GetCell(r, c).text;
        int cl = ct.GetLength();
        // A cell keeps the position equal to its length: that is its end, and only a position
        // beyond it moves on past the separator.
        if (pos > cl) {
          pos -= cl + 1;
          cellbase += ct.GetTableCount();
          continue;
        }
        row = r;
        col = c;
        found = true;
        break;
      }
    rp.cell_col = col;
    rp.cell_row = row;
    rp.pos_in_cell = pos;
    rp.table_cols = tab.GetColumns();
    rp.table_rows = tab.GetRows();
    rp.table_len = tab.GetLength();
    rp.cell_len = tab.GetCell(row, col).text.GetLength();
    rp.table_base = base;
    // Here t + 1 is the 1-based number of this table.
    rp.table = t + 1;
    // When no cell holds pos, row and col stay 0 and the descent stops.
    if (rp.level >= maxlevel || !found)
      return;
    // Inner tables are numbered after this table and after those nested in the cells before the
    // found one.
    base = rp.table + cellbase;
    txt = &tab.GetCell(row, col).text;
  }
}

int RichTable::GetCellOffset(int row, int column) const {
  // The row is clamped to GetRows(), so a row past the end gives the table's end; the sum runs in
  // int64 and is capped at INT_MAX.
  int64_t off = GetRowStart(std::min(row, GetRows())).pos;
  if (row >= 0 && row < GetRows())
    for (int c = 0; c < std::min(column, GetColumns()); c++)
      if (IsStartingCell(row, c))
        off += GetCell(row, c).text.GetLength() + 1;
  return (int)std::min<int64_t>(off, INT_MAX);
}

RichCellPos RichTxt::GetCellPos(int n, int row, int column) const {
  RichCellPos cp;
  int64_t s = 0;
  for (int i = 0; i < GetPartCount(); i++) {
    if (IsTable(i)) {
      const RichTable& tab = GetPartTable(i);
      int c = tab.GetTableCount();
      // When this table and its c nested tables all come before table n, they are skipped as one
      // block of c + 1. For example, n = 5 and c = 2 leaves n = 2.
      if (c < n - 1)
        n -= c + 1;
      else if (n == 1) {
        // Callers pass cells of the table; anything else gets an empty answer.
        if (!tab.IsCell(row, column))
          return RichCellPos();
        cp.cols = tab.GetColumns();
        cp.rows = tab.GetRows();
        cp.table_len = tab.GetLength();
        cp.cell_offset = tab.GetCellOffset(row, column);
        cp.table_pos = (int)s;
        cp.pos = (int)(s + cp.cell_offset);
        cp.textlen = GetLength();
        cp.level = 1;
        return cp;
      } else {
        // Table n lies inside this table; n is renumbered from the first nested table and the cell
        // holding it is searched.
        n--;
        for (int r = 0; r < tab.GetRows(); r++)
          for (int cc = 0; cc < tab.GetColumns(); cc++) {
            if (!tab.IsStartingCell(r, cc))
              continue;
            const RichTxt& ct = tab.GetCell(r, cc).text;
            int tc = ct.GetTableCount();
            if (tc >= n) {
              cp = ct.GetCellPos(n, row, column);
              // Level 0 means nothing was found inside; it is returned as is.
              if (cp.level == 0)
                return cp;
              // The inner position is relative to the cell; the cell's offset and the table start
              // turn it into a position in this text.
              cp.pos += (int)(s + tab.GetCellOffset(r, cc));
              cp.level++;
              return cp;
            }
            n -= tc;
          }
        return RichCellPos();
      }
    }
    s += GetPartLength(i) + 1;
  }
  return cp;
}

RichCellPos RichTxt::GetCellPos(int n, Point cell) const { return GetCellPos(n, cell.y, cell.x); }

RichPara::Format RichTxt::GetFirstFormat(const RichStyles& styles) const {
  if (GetPartCount() == 0)
    return RichPara::Format();
  if (IsTable(0))
    return GetPartTable(0).GetCell(0, 0).text.GetFirstFormat(styles);
  RichPos rp;
  UnpackCachedPara(GetParaPart(0), styles).GetRichPos(rp, 0);
  return rp.format;
}

} // namespace quibo
