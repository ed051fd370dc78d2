// Whole-table operations of the document, by table number: format, copy, placing and
// destroying tables, the empty paragraph beside a table for the cursor, cell lookup.
// Every number is checked; one out of range changes nothing.
#include "richtext/model/richtext.h"

#include <algorithm>

namespace quibo {

RichTable::Format RichText::GetTableFormat(int n) const {
  RecursiveMutex::Lock lock(mutex);
  if (!IsTableNumber(n))
    return RichTable::Format();
  return GetTable(n).GetFormat();
}

void RichText::SetTableFormat(int n, const RichTable::Format& fmt) {
  if (!IsTableNumber(n))
    return;
  RichTable& tab = GetTable(n, true);
  tab.SetFormat(fmt);
  tab.Normalize();
}

RichTable RichText::CopyTable(int n) const {
  RecursiveMutex::Lock lock(mutex);
  if (!IsTableNumber(n))
    return RichTable();
  return RichTable(GetTable(n));
}

int RichText::SetTable(int pos, const RichTable& table) {
  int p = pos;
  {
    const RichTxt& probe = static_cast<const RichTxt&>(*this).GetText(p);
    int k = 0;
    for (int q = p; k < probe.GetPartCount() && q > probe.GetPartLength(k); k++)
      q -= probe.GetPartLength(k) + 1;
    if (!probe.IsPara(k))
      return 0;
  }
  MarkPartsChangedFrom(0);
  p = pos;
  RichTxt& t = GetText(p, true);
  int i = 0;
  for (int q = p; i < t.GetPartCount() && q > t.GetPartLength(i); i++)
    q -= t.GetPartLength(i) + 1;
  t.SetPartTable(i, RichTable(table));
  ResetCaches();
  // The number of the table just placed: the tables before it, plus one (a table nested
  // in its first cell would be the innermost one at pos).
  // Counted by walking down to it again.
  int before = 0;
  const RichTxt* cur = this;
  int q = pos;
  for (;;) {
    int k = 0;
    int r = q;
    while (k < cur->GetPartCount() - 1 && r > cur->GetPartLength(k)) {
      r -= cur->GetPartLength(k) + 1;
      if (cur->IsTable(k))
        before += 1 + cur->GetPartTable(k).GetTableCount();
      k++;
    }
    if (cur == &t)
      return before + 1;
    const RichTable& tab = cur->GetPartTable(k);
    before++; // the enclosing table itself comes before its nested ones
    const RichTxt* next = nullptr;
    for (int row = 0; row < tab.GetRows() && !next; row++)
      for (int c = 0; c < tab.GetColumns(); c++) {
        if (!tab.IsStartingCell(row, c))
          continue;
        const RichTxt& text = tab.GetCell(row, c).text;
        if (r <= text.GetLength()) {
          next = &text;
          break;
        }
        r -= text.GetLength() + 1;
        before += text.GetTableCount();
      }
    if (!next)
      return before + 1;
    cur = next;
    q = r;
  }
}

void RichText::ReplaceTable(int n, const RichTable& table) {
  if (!IsTableNumber(n))
    return;
  RichTable& tab = GetTable(n, true);
  if (&tab == &table)
    return;
  tab = RichTable(table);
  tab.Normalize();
  ResetCaches();
  MarkPartsChangedFrom(0);
}

void RichText::DestroyTable(int n) {
  if (!IsTableNumber(n))
    return;
  int i = -1;
  RichTxt& t = GetTableText(n, i);
  if (i < 0)
    return;
  RichPara para;
  t.SetPara(i, para, GetStyle(Uuid()).format);
  t.ResetCaches();
  ResetCaches();
  MarkPartsChangedFrom(0);
}

bool RichText::CanRemoveParaSpecial(int n, bool before) const {
  if (!IsTableNumber(n))
    return false;
  int i = -1;
  RichTxt& t = const_cast<RichText*>(this)->GetTableText(n, i);
  if (i < 0)
    return false;
  int e = before ? i - 1 : i + 1;
  return t.IsPara(e) && t.GetPartLength(e) == 0;
}

bool RichText::ShouldInsertParaSpecial(int n, bool before) const {
  if (!IsTableNumber(n))
    return false;
  int i = -1;
  RichTxt& t = const_cast<RichText*>(this)->GetTableText(n, i);
  if (i < 0)
    return false;
  // Before: the part at b is the table itself, so the answer is always true.
  int b = before ? i : i + 1;
  if (b == 0 || b >= t.GetPartCount())
    return true;
  return t.IsTable(b);
}

void RichText::InsertParaSpecial(int n, bool before, const RichPara::Format& fmt) {
  if (!IsTableNumber(n))
    return;
  int i = -1;
  RichTxt& t = GetTableText(n, i);
  if (i < 0)
    return;
  int b = before ? i : i + 1;
  MarkPartsChangedFrom(0);
  t.InsertParts(b, 1);
  RichPara para;
  para.format = fmt;
  t.SetPara(b, para, GetStyle(fmt.style).format);
  t.MarkPartsChangedFrom(0);
  t.ResetCaches();
  ResetCaches();
}

void RichText::RemoveParaSpecial(int n, bool before) {
  // Only an empty paragraph goes: text or a neighbouring table is never lost.
  if (!CanRemoveParaSpecial(n, before))
    return;
  int i = -1;
  RichTxt& t = GetTableText(n, i);
  t.RemoveParts(before ? i - 1 : i + 1, 1);
  t.MarkPartsChangedFrom(0);
  t.ResetCaches();
  ResetCaches();
  MarkPartsChangedFrom(0);
}

Point RichText::GetMasterCell(int n, int row, int column) const {
  RecursiveMutex::Lock lock(mutex);
  if (!IsTableNumber(n))
    return Point(0, 0);
  const RichTable& tab = GetTable(n);
  if (tab.GetRows() == 0 || tab.GetColumns() == 0)
    return Point(0, 0);
  row = std::clamp(row, 0, tab.GetRows() - 1);
  column = std::clamp(column, 0, tab.GetColumns() - 1);
  if (tab.IsStartingCell(row, column))
    return Point(column, row);
  return tab.GetSlot(row, column).master;
}

} // namespace quibo
