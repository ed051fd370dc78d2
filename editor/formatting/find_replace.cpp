// Find and replace: the search from the cursor, the find window's buttons, replacing one
// match at a time and every match inside a selection as one undo step.
#include "editor/formatting/find_iterator.h"
#include "editor/formatting/find_window_place.h"
#include "editor/rich_edit.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/dialog_hooks.h"
#include "richtext/model/para.h"
#include "richtext/model/table.h"

#include <algorithm>
#include <vector>

namespace quibo {

namespace {

WString FieldText(const EditField& f) { return FromUtf8(f.GetText()); }

// The text ranges (start, end) of the selected cells, nested tables in them included.
struct CellRange {
  int lo, hi;
};

std::vector<CellRange> SelectedCellRanges(const RichText& text, int table, const Rect& cells) {
  std::vector<CellRange> ranges;
  const RichTable& tab = text.GetTable(table);
  for (int r = cells.top; r <= cells.bottom; r++)
    for (int c = cells.left; c <= cells.right; c++)
      if (tab.IsStartingCell(r, c)) {
        const int lo = text.GetCellPos(table, r, c).pos;
        ranges.push_back({lo, lo + tab.GetCell(r, c).text.GetLength()});
      }
  return ranges;
}

bool InsideAny(const std::vector<CellRange>& ranges, int lo, int hi) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [&](const CellRange& r) { return lo >= r.lo && hi <= r.hi; });
}

} // namespace

int RichEdit::FindNextPos() { return FindNextPosFrom(cursor); }

int RichEdit::FindNextPosFrom(int start) const {
  return FindText(text, text.GetStyles(), FieldText(findreplace.find), findreplace.wholeword.Get(),
                  findreplace.ignorecase.Get(), start);
}

void RichEdit::CollapseFindSelection() {
  tablesel = 0;
  anchor = cursor;
  selbeforetable = found = notfound = false;
  Finish();
  UpdateFormatInfo();
}

void RichEdit::Find() {
  if (IsSelection() || tablesel)
    CollapseFindSelection();
  AddFindReplaceHistory();
  if (notfound) {
    Move(0);
    verticalx = cursorcaret.left;
  }
  found = notfound = false;
  const int p = FindNextPos();
  if (p < 0) {
    if (IsSelection())
      CollapseFindSelection();
    notfound = true;
    return;
  }
  anchor = p;
  cursor = p + int(FieldText(findreplace.find).size());
  Finish();
  UpdateFormatInfo();
  found = true;
  const Rect caretrect = GetCaretRect();
  const Rect place = FindWindowRect(GetScreenView(), GetFindWindowSize(), caretrect.top, caretrect.Height());
  findreplace.SetRect(place);
  if (!findreplace.IsOpen())
    findreplace.Open(TopWindow::GetActiveWindow());
  SetFocus();
}

void RichEdit::Replace() {
  NextUndo();
  if (!IsSelection() || !found)
    return;
  AddFindReplaceHistory();
  if (IsReadOnly())
    return;
  const int p = std::min(cursor, anchor);
  Remove(p, std::abs(cursor - anchor), false);
  cursor = anchor = p;
  const RichText replacement = ReplaceText();
  Insert(p, replacement, false);
  cursor = anchor = p + replacement.GetLength();
  Finish();
  UpdateFormatInfo();
  Find();
}

void RichEdit::ReplaceAll() {
  NextUndo();
  AddFindReplaceHistory();
  if (IsReadOnly())
    return;
  const int from = std::min(cursor, anchor);
  // Every match counts, not only those behind the cursor: the whole text is the selection.
  tablesel = 0;
  anchor = 0;
  cursor = text.GetLength();
  ReplaceInSelection();
  Move(std::min(from, text.GetLength()));
  verticalx = cursorcaret.left;
}

RichText RichEdit::ReplaceText() const {
  RichPara::Format pfmt;
  formatinfo.ApplyTo(pfmt);
  RichPara::CharFormat cfmt;
  formatinfo.ApplyTo(cfmt);
  RichPara para;
  para.format = pfmt;
  para.AppendText(FieldText(findreplace.replace), cfmt);
  RichText doc;
  doc.SetPara(0, para, doc.GetStyles());
  return doc;
}

Size RichEdit::GetFindWindowSize() const {
  if (findreplace.IsOpen())
    return findreplace.GetScreenRect().GetSize();
  return Size(Zx(FindReplaceWindow::kSize.cx), Zy(FindReplaceWindow::kSize.cy));
}

void RichEdit::OpenFindReplace() {
  NextUndo();
  if (findreplace.IsOpen())
    return;
  findreplace.SetRect(CentredWindowRect(GetScreenView(), GetFindWindowSize()));
  if (!IsSelection() && !tablesel) {
    findreplace.Open(TopWindow::GetActiveWindow());
    findreplace.find.SetFocus();
    return;
  }
  findreplace.amend.Hide();
  findreplace.all.Hide();
  findreplace.ok.SetLabel("Replace");
  findreplace.Title("Replace in selection");
  findreplace.cancel.WhenAction = findreplace.Rejector(IDCANCEL);
  findreplace.ok.WhenAction = findreplace.Acceptor(IDOK);
  int code = IDCANCEL;
  if (GetModalHook())
    code = findreplace.Run(true);
  else {
    findreplace.Open(TopWindow::GetActiveWindow());
    code = findreplace.Run(true);
    findreplace.Close();
  }
  if (code == IDOK)
    ReplaceInSelection();
  AddFindReplaceHistory();
  findreplace.amend.Show();
  findreplace.all.Show();
  findreplace.ok.SetLabel("Find");
  findreplace.Title("Find / Replace");
  findreplace.cancel.WhenAction = [this] { findreplace.Close(); };
  findreplace.ok.WhenAction = [this] { Find(); };
}

void RichEdit::ReplaceInSelection() {
  // With a cell selection only the selected cells count: the text between the corner
  // cells also holds the cells of the rows between them that lie outside the rectangle.
  std::vector<CellRange> cells;
  const int table = tablesel;
  const Rect cellrect = cellsel;
  int l = std::min(cursor, anchor), h = std::max(cursor, anchor);
  if (table)
    cells = SelectedCellRanges(text, table, cellrect);
  if (!cells.empty()) {
    l = cells.front().lo;
    h = cells.back().hi;
  }
  const int len = int(FieldText(findreplace.find).size());
  if (!IsReadOnly() && len > 0) {
    int start = l;
    for (;;) {
      const int p = FindNextPosFrom(start);
      if (p < 0 || p + len > h)
        break;
      if (!cells.empty() && !InsideAny(cells, p, p + len)) {
        start = p + 1;
        continue;
      }
      found = false;
      Move(p);
      verticalx = cursorcaret.left;
      Move(p + len, true);
      verticalx = cursorcaret.left;
      // Each replacement takes the format of its own match.
      const RichText replacement = ReplaceText();
      const int rlen = replacement.GetLength();
      Remove(p, len, false);
      Insert(p, replacement, false);
      cursor = anchor = start = p + rlen;
      h += rlen - len;
      if (!cells.empty())
        cells = SelectedCellRanges(text, table, cellrect);
    }
  }
  CollapseFindSelection();
  Move(h);
  verticalx = cursorcaret.left;
}

void RichEdit::AddFindReplaceHistory() {
  if (!findreplace.find.GetText().empty())
    findreplace.find.AddHistory();
  if (!findreplace.replace.GetText().empty())
    findreplace.replace.AddHistory();
}

} // namespace quibo
