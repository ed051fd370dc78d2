// Walks over every paragraph of a text (cells included), the lookup of a position's
// innermost text and table, and the operations on the whole text built on them: plain
// text, languages, fields, zoom.
#include "richtext/model/rich_txt.h"

#include "richtext/model/detached.h"
#include "richtext/model/richtext.h"
#include "richtext/model/table.h"

#include <algorithm>

namespace quibo {

namespace {

// Forwards the visits of a read-only iterator; never stores anything back.
class ReadOnlyVisits : public RichTxt::UpdateIterator {
 public:
  explicit ReadOnlyVisits(RichTxt::Iterator& iter) : iter(iter) {}
  int Visit(int pos, RichPara& para) override { return iter.Visit(pos, para) ? STOP : 0; }

 private:
  RichTxt::Iterator& iter;
};

} // namespace

// Walks --------------------------------------------------------------------------------

bool RichTxt::UpdateWalk(UpdateIterator& iter, int& pos, const RichStyles& styles, bool& changed) {
  for (int i = 0; i < GetPartCount(); i++) {
    if (IsTable(i)) {
      RichTable& tab = *part[i].table;
      bool tab_changed = false;
      bool any_cell = false;
      for (int r = 0; r < tab.GetRows(); r++)
        for (int c = 0; c < tab.cell[r].GetCount(); c++) {
          if (!tab.IsStartingCell(r, c))
            continue;
          any_cell = true;
          RichTxt& text = tab.cell[r][c].text;
          int cellpos = pos;
          bool cell_changed = false;
          bool stop = text.UpdateWalk(iter, cellpos, styles, cell_changed);
          if (cell_changed) {
            // The cell's length may have changed: the table's caches go too.
            tab.MarkCellChanged(r, c);
            tab_changed = true;
          }
          if (stop) {
            if (tab_changed) {
              MarkPartChanged(i);
              changed = true;
            }
            return true;
          }
          pos += text.GetLength() + 1;
        }
      if (!any_cell)
        pos += 1; // a table without cells still takes its one position
      if (tab_changed) {
        MarkPartChanged(i);
        changed = true;
      }
    } else if (IsPara(i)) {
      RichPara para = GetPara(i, styles);
      int answer = iter.Visit(pos, para);
      if (answer & UpdateIterator::UPDATE) {
        SetPara(i, para, styles);
        changed = true;
      }
      if (answer & UpdateIterator::STOP)
        return true;
      pos += GetPartLength(i) + 1;
    }
  }
  return false;
}

bool RichTxt::Update(UpdateIterator& iter, int startpos, const RichStyles& styles) {
  bool changed = false;
  return UpdateWalk(iter, startpos, styles, changed);
}

bool RichTxt::Iterate(Iterator& iter, int startpos, const RichStyles& styles) const {
  // The forwarding visitor never asks for a store, so the walk changes nothing.
  ReadOnlyVisits forward(iter);
  return const_cast<RichTxt*>(this)->Update(forward, startpos, styles);
}

bool RichTxt::Update(ParaOp& op) {
  bool changed = false;
  for (int i = 0; i < GetPartCount(); i++) {
    PartHolder& h = part[i];
    if (h.table) {
      RichTable& tab = *h.table;
      for (int r = 0; r < tab.GetRows(); r++)
        for (int c = 0; c < tab.cell[r].GetCount(); c++)
          if (tab.IsStartingCell(r, c) && tab.cell[r][c].text.Update(op)) {
            tab.MarkCellChanged(r, c);
            changed = true;
          }
    } else if (h.para && !h.para.IsShared()) {
      if (op.Apply(*h.para)) {
        changed = true;
        ShareWith(i, i - 1);
      }
    } else if (h.para) {
      // The op sees this part's paragraph alone; a change gives the part its own record.
      ParaRef own(new Para(*h.para));
      if (op.Apply(*own)) {
        h.para = std::move(own);
        changed = true;
        // Only the part before has had the op: the record after is as it was.
        ShareWith(i, i - 1);
      }
    }
  }
  MarkPartsChangedFrom(0);
  return changed;
}

RichTxt& RichTxt::GetText(int& pos, bool update) {
  RichTxt* t = this;
  pos = std::clamp(pos, 0, GetLength());
  for (;;) {
    int n = t->GetPartCount();
    if (n == 0) {
      pos = 0;
      return *t;
    }
    // p: the offset inside part i; pos stays relative to t until a table is entered.
    const int i = std::min(t->PartOfPos(pos), n - 1);
    const int p = pos - t->GetPartPos(i);
    if (!t->IsTable(i)) {
      pos = std::min(pos, t->GetLength());
      return *t;
    }
    const int textpos = pos;
    pos = std::min(p, t->GetPartLength(i));
    RichTable& tab = *t->part[i].table;
    RichTxt* next = nullptr;
    // From the row holding pos: the cells above it are passed in one step.
    const int first = tab.RowOfPos(pos) < tab.GetRows() ? tab.RowOfPos(pos) : 0;
    pos -= int(tab.GetRowStart(first).pos);
    for (int r = first; r < tab.GetRows() && !next; r++)
      for (int c = 0; c < tab.cell[r].GetCount(); c++) {
        if (!tab.IsStartingCell(r, c))
          continue;
        RichTxt& text = tab.cell[r][c].text;
        int l = text.GetLength();
        if (pos <= l) {
          if (update) {
            tab.MarkCellChanged(r, c);
            t->MarkPartChanged(i);
          }
          next = &text;
          break;
        }
        pos -= l + 1;
      }
    if (!next) {
      pos = textpos;
      return *t; // a table without cells: no paragraph to enter
    }
    t = next;
  }
}

const RichTxt& RichTxt::GetText(int& pos) const {
  // Without update the walk changes nothing.
  return const_cast<RichTxt*>(this)->GetText(pos, false);
}

RichTable* RichTxt::LocateTable(int n, bool update, RichTxt*& owner, int& pi) {
  if (n < 1 || n > GetTableCount())
    return nullptr;
  RichTxt* t = this;
  for (;;) {
    RichTxt* next = nullptr;
    for (int i = 0; i < t->GetPartCount() && !next; i++) {
      if (!t->IsTable(i))
        continue;
      RichTable& tab = *t->part[i].table;
      int c = tab.GetTableCount();
      if (c < n - 1) {
        n -= c + 1;
        continue;
      }
      if (update)
        t->MarkPartChanged(i);
      if (n == 1) {
        owner = t;
        pi = i;
        return &tab;
      }
      n--;
      for (int r = 0; r < tab.GetRows() && !next; r++)
        for (int col = 0; col < tab.cell[r].GetCount(); col++) {
          if (!tab.IsStartingCell(r, col))
            continue;
          RichTxt& text = tab.cell[r][col].text;
          int cc = text.GetTableCount();
          if (cc >= n) {
            if (update)
              tab.MarkCellChanged(r, col);
            next = &text;
            break;
          }
          n -= cc;
        }
      if (!next)
        return nullptr; // counts out of step with the cells: nothing found
    }
    if (!next)
      return nullptr;
    t = next;
  }
}

RichTable& RichTxt::GetTable(int n, bool update) {
  RichTxt* owner = nullptr;
  int pi = -1;
  RichTable* tab = LocateTable(n, update, owner, pi);
  return tab ? *tab : DetachedScratch<RichTable>();
}

const RichTable& RichTxt::GetTable(int n) const {
  RichTxt* owner = nullptr;
  int pi = -1;
  const RichTable* tab = const_cast<RichTxt*>(this)->LocateTable(n, false, owner, pi);
  return tab ? *tab : DetachedEmpty<RichTable>();
}

RichTxt& RichTxt::GetTableText(int n, int& pi) {
  RichTxt* owner = nullptr;
  pi = -1;
  if (LocateTable(n, true, owner, pi))
    return *owner;
  pi = -1;
  return DetachedScratch<RichTxt>();
}

// Whole-text operations ----------------------------------------------------------------

WString RichTxt::GetPlainText(bool crlf) const {
  const WString eol = crlf ? U"\r\n" : U"\n";
  WString out;
  for (int i = 0; i < GetPartCount(); i++) {
    if (i > 0)
      out += eol;
    if (IsTable(i)) {
      const RichTable& tab = *part[i].table;
      bool first = true;
      for (int r = 0; r < tab.GetRows(); r++)
        for (int c = 0; c < tab.cell[r].GetCount(); c++)
          if (tab.IsStartingCell(r, c)) {
            if (!first)
              out += eol;
            first = false;
            out += tab.cell[r][c].text.GetPlainText(crlf);
          }
    } else {
      const Para& p = *part[i].para;
      RichPara para;
      para.Unpack(p.content, p.Objects(), GetDefaultRichStyle().format);
      out += para.GetText();
    }
  }
  return out;
}

void RichTxt::CollectLanguages(Index<int>& langs) const {
  static const RichStyles kDefaultStyleOnly;
  for (int i = 0; i < GetPartCount(); i++) {
    const PartHolder& h = part[i];
    if (h.table) {
      const RichTable& tab = *h.table;
      for (int r = 0; r < tab.GetRows(); r++)
        for (int c = 0; c < tab.cell[r].GetCount(); c++)
          if (tab.IsStartingCell(r, c))
            tab.cell[r][c].text.CollectLanguages(langs);
    } else if (h.para && h.para->IsLong()) {
      // A window of parts at a time: unpacked whole, a paragraph of megabytes would take
      // four bytes a character.
      const int length = h.para->length;
      for (int from = 0; from < length; from += kLongParagraph) {
        RichPara window = GetParaRange(i, from, std::min(length, from + kLongParagraph), kDefaultStyleOnly);
        if (from == 0)
          langs.FindAdd(window.format.language);
        for (const RichPara::Part& p : window.part)
          langs.FindAdd(p.format.language);
      }
    } else if (h.para) {
      RichPara para;
      para.Unpack(h.para->content, h.para->Objects(), GetDefaultRichStyle().format);
      langs.FindAdd(para.format.language);
      for (const RichPara::Part& p : para.part)
        langs.FindAdd(p.format.language);
    }
  }
}

Vector<int> RichTxt::GetAllLanguages() const {
  Index<int> langs;
  CollectLanguages(langs);
  return langs.PickKeys();
}

bool RichTxt::EvaluateFields(const RichStyles& styles, const VectorMap<String, Value>& vars) {
  bool changed = false;
  for (int i = 0; i < GetPartCount(); i++) {
    if (IsTable(i)) {
      RichTable& tab = *part[i].table;
      for (int r = 0; r < tab.GetRows(); r++)
        for (int c = 0; c < tab.cell[r].GetCount(); c++)
          if (tab.IsStartingCell(r, c) && tab.cell[r][c].text.EvaluateFields(styles, vars)) {
            tab.MarkCellChanged(r, c);
            changed = true;
          }
    } else if (IsPara(i)) {
      RichPara para = GetPara(i, styles);
      if (para.EvaluateFields(vars)) {
        SetPara(i, para, styles);
        changed = true;
      }
    }
  }
  if (changed)
    ResetCaches();
  return changed;
}

void RichTxt::ApplyZoom(Zoom z, const RichStyles& ostyles, const RichStyles& zstyles) {
  for (int i = 0; i < GetPartCount(); i++) {
    if (IsTable(i))
      part[i].table->ApplyZoom(z, ostyles, zstyles);
    else if (IsPara(i)) {
      RichPara para = GetPara(i, ostyles);
      if (z.d > 0)         // paragraphs scale by a divisor above 0 only; 0 leaves them as they are
        para.ApplyZoom(z); // scaling itself lives with the layout (para_zoom.cpp)
      SetPara(i, para, zstyles);
    }
  }
  ResetCaches();
}

} // namespace quibo
