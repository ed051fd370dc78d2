// FindReplace: the search from the cursor, the find window's buttons, replacing one match
// at a time and every match inside a selection as one undo step.
#include "editor/formatting/find_replace.h"

#include "editor/formatting/find_window_place.h"
#include "editor/core/edit_core.h"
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

FindReplace::FindReplace(EditCore& core, FindReplaceHost& host) : core(core), host(host) {}

void FindReplace::Setup() {
  window.ok.WhenAction = [this] { Find(); };
  window.amend.WhenAction = [this] { Replace(); };
  window.all.WhenAction = [this] { ReplaceAll(); };
}

void FindReplace::CloseUnlessStaying() {
  if (window.IsOpen() && !stayopen && !finding)
    window.Close();
}

int FindReplace::FindNextPos() { return FindNextPosFrom(core.GetCursor()); }

int FindReplace::FindNextPosFrom(int start) const {
  return core.FindNext(FieldText(window.find), window.wholeword.Get(), window.ignorecase.Get(), start);
}

void FindReplace::Find() {
  // The core's moves close a window that does not stay open: not the one finding.
  finding = true;
  if (core.IsSelection() || core.GetSelection().tablesel)
    core.CollapseSelection();
  AddHistory();
  // A search that ran out starts at the top, unless the user selected since.
  if (notfound)
    core.MoveSetColumn(0);
  found = notfound = false;
  const int p = FindNextPos();
  if (p < 0) {
    notfound = true;
    finding = false;
    return;
  }
  // Selected as the user would: any selected object let go, the match offered as the
  // primary selection.
  core.Select(p, int(FieldText(window.find).size()));
  found = true;
  finding = false;
  const Rect caretrect = host.FindCaretRect();
  const Rect place =
      FindWindowRect(host.FindScreenView(), GetWindowSize(), caretrect.top, caretrect.Height());
  window.SetRect(place);
  if (!window.IsOpen())
    window.Open(TopWindow::GetActiveWindow());
  host.FindFocusEditor();
}

void FindReplace::Replace() {
  core.NextUndo();
  if (!core.IsSelection() || !found)
    return;
  AddHistory();
  if (core.IsReadOnly())
    return;
  const Selection& sel = core.GetSelection();
  core.ReplaceRange(sel.Low(), sel.High() - sel.Low(), ReplaceText(core.GetFormatInfo()));
  Find();
}

void FindReplace::ReplaceAll() {
  core.NextUndo();
  AddHistory();
  if (core.IsReadOnly())
    return;
  const int from = core.GetSelection().Low();
  // Every match counts, not only those behind the cursor.
  ReplaceInRange(0, core.Get().GetLength(), {});
  core.MoveSetColumn(std::min(from, core.Get().GetLength()));
}

RichText FindReplace::ReplaceText(const RichText::FormatInfo& format) const {
  RichPara::Format pfmt;
  format.ApplyTo(pfmt);
  RichPara::CharFormat cfmt;
  format.ApplyTo(cfmt);
  RichPara para;
  para.format = pfmt;
  para.AppendText(FieldText(window.replace), cfmt);
  RichText doc;
  doc.SetPara(0, para, doc.GetStyles());
  return doc;
}

Size FindReplace::GetWindowSize() const {
  if (window.IsOpen())
    return window.GetScreenRect().GetSize();
  return Size(Zx(FindReplaceWindow::kSize.cx), Zy(FindReplaceWindow::kSize.cy));
}

void FindReplace::Open() {
  core.NextUndo();
  if (window.IsOpen())
    return;
  window.SetRect(CentredWindowRect(host.FindScreenView(), GetWindowSize()));
  if (!core.IsSelection() && !core.GetSelection().tablesel) {
    window.Open(TopWindow::GetActiveWindow());
    window.find.SetFocus();
    return;
  }
  window.amend.Hide();
  window.all.Hide();
  window.ok.SetLabel("Replace");
  window.Title("Replace in selection");
  window.cancel.WhenAction = window.Rejector(IDCANCEL);
  window.ok.WhenAction = window.Acceptor(IDOK);
  int code = IDCANCEL;
  if (GetModalHook())
    code = window.Run(true);
  else {
    window.Open(TopWindow::GetActiveWindow());
    code = window.Run(true);
    window.Close();
  }
  if (code == IDOK)
    ReplaceInSelection();
  AddHistory();
  window.amend.Show();
  window.all.Show();
  window.ok.SetLabel("Find");
  window.Title("Find / Replace");
  window.cancel.WhenAction = [this] { window.Close(); };
  window.ok.WhenAction = [this] { Find(); };
}

void FindReplace::ReplaceInSelection() {
  const Selection& sel = core.GetSelection();
  const int end = ReplaceInRange(sel.Low(), sel.High(), {sel.tablesel, sel.cellsel});
  core.CollapseSelection();
  core.MoveSetColumn(end);
}

int FindReplace::ReplaceInRange(int l, int h, const SelectedCells& selected) {
  // With a cell selection only the selected cells count: the text between the corner
  // cells also holds the cells of the rows between them that lie outside the rectangle.
  std::vector<CellRange> cells;
  if (selected.table)
    cells = SelectedCellRanges(core.Get(), selected.table, selected.cells);
  if (!cells.empty()) {
    l = cells.front().lo;
    h = cells.back().hi;
  }
  const int len = int(FieldText(window.find).size());
  if (!core.IsReadOnly() && len > 0) {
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
      // Each replacement takes the format of its own match.
      const RichText replacement = ReplaceText(core.Get().GetFormatInfo(p, len));
      const int rlen = replacement.GetLength();
      core.ReplaceRange(p, len, replacement);
      start = p + rlen;
      h += rlen - len;
      if (!cells.empty())
        cells = SelectedCellRanges(core.Get(), selected.table, selected.cells);
    }
  }
  return h;
}

void FindReplace::AddHistory() {
  if (!window.find.GetText().empty())
    window.find.AddHistory();
  if (!window.replace.GetText().empty())
    window.replace.AddHistory();
}

} // namespace quibo
