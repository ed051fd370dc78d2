// Rows, columns and cells of a table of the document, by table number: inserting and
// removing rows and columns, splitting, joining, pasting and clearing cells, and the
// cell and text formats over a rectangle of cells.
#include "richtext/model/range_format.h"
#include "richtext/model/richtext.h"

#include <utility>

namespace quibo {

template <class Check, class Change>
void RichText::EditTable(int n, Check check, Change change) {
  if (!IsTableNumber(n) || !check(std::as_const(*this).GetTable(n)))
    return;
  RichTable& tab = GetTable(n, true);
  change(tab);
  ResetCaches();
  MarkPartsChangedFrom(0);
}

RichTable RichText::CopyTable(int n, const Rect& r) const {
  RecursiveMutex::Lock lock(mutex);
  if (!IsTableNumber(n))
    return RichTable();
  return RichTable(GetTable(n), r);
}

void RichText::InsertTableRow(int n, int row) {
  EditTable(
      n, [&](const RichTable& t) { return row >= 0 && row <= t.GetRows(); },
      [&](RichTable& t) { t.InsertRow(row, styles); });
}

void RichText::RemoveTableRow(int n, int row) {
  // Without rows a table would hold no cell for the cursor: the editor destroys the
  // table instead.
  EditTable(
      n, [&](const RichTable& t) { return row >= 0 && row < t.GetRows() && t.GetRows() > 1; },
      [&](RichTable& t) { t.RemoveRow(row); });
}

void RichText::InsertTableColumn(int n, int column) {
  EditTable(
      n, [&](const RichTable& t) { return t.GetColumns() >= 1 && column >= 0 && column <= t.GetColumns(); },
      [&](RichTable& t) { t.InsertColumn(column, styles); });
}

void RichText::RemoveTableColumn(int n, int column) {
  EditTable(
      n, [&](const RichTable& t) { return column >= 0 && column < t.GetColumns() && t.GetColumns() > 1; },
      [&](RichTable& t) {
        t.DropColumn(column);
        t.Normalize();
      });
}

void RichText::SplitCell(int n, Point cell, Size size) {
  EditTable(
      n, [&](const RichTable& t) { return t.CanSplitCell(cell, size); },
      [&](RichTable& t) { t.SplitCell(cell, size, styles); });
}

void RichText::JoinCells(int n, const Rect& rect) {
  EditTable(
      n, [&](const RichTable& t) { return t.IsRectInside(rect); },
      [&](RichTable& t) {
        // A rectangle cutting through a merged cell would let that cell win the slots over
        // the joined one, and the joined texts would be lost: join whole cells only.
        Rect r = rect;
        t.AdjustSelection(r);
        RichCell& target = t.cell[r.top][r.left];
        RichTxt& text = target.text;
        bool appended = false;
        t.ForEachCellIn(r, [&](int i, int j) {
          if (i == r.top && j == r.left)
            return;
          RichTxt& src = t.cell[i][j].text;
          int count = src.GetPartCount();
          if (count > 0 && src.IsPara(count - 1) && src.GetPartLength(count - 1) == 0)
            count--;
          for (int p = 0; p < count; p++) {
            appended = true;
            if (src.IsTable(p))
              text.SetPartTable(text.GetPartCount(), std::move(src.GetPartTable(p)));
            else
              text.SetPara(text.GetPartCount(), src.GetPara(p, styles), styles);
          }
          t.cell[i][j].ClearText();
        });
        target.vspan = r.bottom - r.top;
        target.hspan = r.right - r.left;
        // A joined text ending in a table gets its closing paragraph back, so the cursor
        // can stand after the table.
        if (appended) {
          text.Normalize();
          text.ResetCaches();
        }
        t.Normalize();
      });
}

void RichText::PasteCells(int n, Point at, const RichTable& source) {
  EditTable(
      n,
      [&](const RichTable& t) {
        return at.x >= 0 && at.x < t.GetColumns() && at.y >= 0 && at.y < t.GetRows() &&
               source.GetRows() > 0 && source.GetColumns() > 0;
      },
      [&](RichTable& t) { t.PasteCells(at, source); });
}

RichCell::Format RichText::GetCellFormat(int n, const Rect& r) const {
  RecursiveMutex::Lock lock(mutex);
  if (!IsTableNumber(n))
    return RichCell::Format();
  return GetTable(n).GetCellFormat(r);
}

void RichText::SetCellFormat(int n, const Rect& r, const RichCell::Format& fmt, bool setkeep, bool setround) {
  EditTable(
      n, [&](const RichTable& t) { return t.IsRectInside(r); },
      [&](RichTable& t) { t.SetCellFormat(r, fmt, setkeep, setround); });
}

void RichText::ClearCells(int n, const Rect& r) {
  EditTable(
      n, [&](const RichTable& t) { return t.IsRectInside(r); },
      [&](RichTable& t) {
        t.ForEachCellIn(r, [&](int i, int j) {
          RichCell& c = t.cell[i][j];
          const RichPara::Format fmt = c.text.GetFirstFormat(styles);
          c.ClearText(fmt, styles);
        });
        t.Normalize();
      });
}

RichText::FormatInfo RichText::GetFormatInfoOfCells(int n, const Rect& r) const {
  RecursiveMutex::Lock lock(mutex);
  FormatInfo info;
  if (!IsTableNumber(n))
    return info;
  const RichTable& t = GetTable(n);
  bool first = true;
  t.ForEachCellIn(r, [&](int i, int j) {
    const RichTxt& text = t.GetCell(i, j).text;
    CombinePartsFormat(text, info, 0, text.GetPartCount(), first, styles);
  });
  return info;
}

void RichText::ApplyFormatInfoToCells(int n, const Rect& r, const FormatInfo& info) {
  EditTable(
      n, [&](const RichTable& t) { return t.IsRectInside(r); },
      [&](RichTable& t) {
        t.ForEachCellIn(r, [&](int i, int j) {
          RichTxt& text = t.cell[i][j].text;
          ApplyPartsFormat(text, info, 0, text.GetPartCount(), styles);
        });
        t.Normalize();
      });
}

} // namespace quibo
