// Every change of the editor's text content goes through here: insertion and removal with
// their undo records, the selection's removal, the paragraph break, and the empty
// paragraphs that Enter, Backspace and Delete add or drop beside tables.
#include "editor/core/text_edit.h"

#include "editor/core/edit_core.h"
#include "editor/core/find_iterator.h"
#include "richtext/model/range_format.h"

#include <algorithm>
#include <cstdlib>

namespace quibo {

namespace {

// Collects the visited paragraphs into one: runs of blanks and control characters, and
// paragraph ends, become one space.
class ToParaIterator : public RichTxt::Iterator {
 public:
  bool Visit(int, const RichPara& p) override {
    for (const RichPara::Part& part : p.part) {
      if (part.IsText())
        AppendWords(part);
      else if (part.IsField()) {
        Blank(part.format);
        para.AppendField(part.field, part.fieldparam, part.format);
      } else {
        Blank(part.format);
        para.AppendObject(part.object, part.format);
      }
    }
    space = true;
    return false;
  }

  RichPara para;

 private:
  void Blank(const RichPara::CharFormat& f) {
    if (space)
      para.AppendText(WString(U" "), f);
    space = false;
  }
  void AppendWords(const RichPara::Part& part) {
    const WString& s = part.text;
    size_t i = 0;
    while (i < s.size()) {
      if (s[i] <= ' ') {
        space = true;
        i++;
        continue;
      }
      size_t e = i;
      while (e < s.size() && s[e] > ' ')
        e++;
      Blank(part.format);
      para.AppendText(s.substr(i, e - i), part.format);
      i = e;
    }
  }
  bool space = false;
};

} // namespace

std::pair<int, int> ClampedRange(int pos, int count, int len) {
  const int lo = std::clamp(pos, 0, len);
  return {lo, int(std::clamp<int64>(int64(pos) + std::max(count, 0), lo, len))};
}

bool HasBulletOrNumbering(const RichPara::Format& f) {
  return f.bullet != BULLET_NONE || !f.before_number.empty() || !f.after_number.empty() || f.IsNumbered();
}

bool BringsNewStyles(const RichText& target, const RichText& doc) {
  const RichStyles& have = target.GetStyles();
  for (const Uuid& id : doc.GetStyles().GetKeys())
    if (have.Find(id) < 0)
      return true;
  return false;
}

RichText MakeParagraphDoc(const RichText& styles, const RichPara& para, int count) {
  RichText doc;
  doc.SetStyles(styles.GetStyles());
  for (int i = 0; i < count; i++)
    doc.SetPara(i, para, doc.GetStyles());
  return doc;
}

void EditCore::Insert(int pos, const RichText& doc, bool typing) {
  if (IsReadOnly())
    return;
  host->CoreInserting(doc);
  // Styles come first, so that undoing the insertion takes them out again.
  if (BringsNewStyles(text, doc))
    SaveStyles();
  const int before = text.GetLength();
  text.Insert(pos, doc);
  const int added = text.GetLength() - before;
  SetModify();
  textchanged = true;
  // A typed run grows its own record, so it is undone as a whole. A pending redo would
  // no longer fit the text, and a run typed on over the saved state must undo back to it:
  // then a record of its own.
  auto* last = dynamic_cast<UndoInsert*>(NewestUndo());
  if (typing && last && last->typing && last->length > 0 && last->position + last->length == pos &&
      GetRedoCount() == 0 && !IsAtSavedState()) {
    last->length += added;
    return;
  }
  AddUndo(std::make_unique<UndoInsert>(pos, added, typing));
}

bool EditCore::Remove(int pos, int count, bool keepformat) {
  if (IsReadOnly())
    return false;
  const auto [lo, hi] = ClampedRange(pos, count, text.GetLength());
  if (CrossesCells(lo, hi))
    return false;
  RichText::FormatInfo f;
  if (keepformat)
    f = text.GetFormatInfo(lo, 0);
  AddUndo(std::make_unique<UndoRemove>(text, lo, hi - lo));
  text.Remove(lo, hi - lo);
  if (keepformat) {
    // The joined paragraph takes back what the text had at the removal point: its style
    // and format, no character's.
    SaveFormatRange(lo, 0, true);
    text.SetParaStyle(lo, f.style);
    f.paravalid &= ~dword(RichText::FormatInfo::STYLE);
    text.ApplyFormatInfo(lo, f, 0);
  }
  SetModify();
  textchanged = true;
  return true;
}

int EditCore::FindNext(const WString& pattern, bool wholeword, bool ignorecase, int start) const {
  return FindText(text, text.GetStyles(), pattern, wholeword, ignorecase, start);
}

void EditCore::ReplaceRange(int pos, int count, const RichText& doc) {
  const int lo = ClampedRange(pos, count, text.GetLength()).first;
  if (!Remove(pos, count, false))
    return;
  Insert(lo, doc, false);
  PlaceCursor(lo + doc.GetLength());
}

bool EditCore::CrossesCells(int a, int b) const {
  RichPos p = text.GetRichPos(a);
  RichPos q = text.GetRichPos(b);
  if (p.table != q.table)
    return true;
  return p.table && (p.cell_col != q.cell_col || p.cell_row != q.cell_row);
}

bool EditCore::RemoveSelection(bool keepformat) {
  if (sel.cursor == sel.anchor)
    return false;
  if (sel.tablesel) {
    NextUndo();
    AddUndo(std::make_unique<UndoTable>(text, sel.tablesel));
    text.ClearCells(sel.tablesel, sel.cellsel);
    MoveSetColumn(text.GetCellPos(sel.tablesel, sel.cellsel.top, sel.cellsel.left).pos);
    return true;
  }
  // Before a leading table an empty paragraph is put first; it stays, since the
  // selection that needed it goes with the text.
  int count = std::abs(sel.cursor - sel.anchor);
  BegSelFix(count);
  const int lo = sel.Low();
  Remove(lo, std::abs(sel.cursor - sel.anchor), keepformat);
  host->CoreSelectionDropped();
  MoveSetColumn(lo);
  return true;
}

bool EditCore::RemoveSpecialParagraph(int a, int b, bool back) {
  NextUndo();
  const int lo = std::min(a, b), hi = std::max(a, b);
  RichPos p = text.GetRichPos(lo);
  RichPos q = text.GetRichPos(hi);
  if (p.table == q.table && (!p.table || (p.cell_col == q.cell_col && p.cell_row == q.cell_row)))
    return false;
  auto drop = [&](int table, bool before) {
    AddUndo(std::make_unique<UndoRemoveParaSpecial>(text, table, before));
    text.RemoveParaSpecial(table, before);
    MoveSetColumn(back ? sel.cursor - 1 : sel.cursor);
  };
  if (p.para_len == 0 && q.table && q.pos_in_table == 0 && text.CanRemoveParaSpecial(q.table, true))
    drop(q.table, true);
  else if (q.para_len == 0 && p.table && p.pos_in_table == p.table_len &&
           text.CanRemoveParaSpecial(p.table, false))
    drop(p.table, false);
  // Otherwise the characters lie across a cell or table boundary: nothing is removed.
  return true;
}

bool EditCore::InsertSpecialParagraph() {
  NextUndo();
  if (!sel.cursorpos.table)
    return false;
  RichPara::Format fmt = formatinfo;
  fmt.newpage = false;
  fmt.label.clear();
  auto open = [&](bool before) {
    AddUndo(std::make_unique<UndoInsertParaSpecial>(sel.cursorpos.table, before));
    text.InsertParaSpecial(sel.cursorpos.table, before, fmt);
    // Before the table the cursor stays at the table's start; after it, it enters the
    // new paragraph.
    MoveSetColumn(sel.cursor + 1);
  };
  if (sel.cursorpos.pos_in_table == 0 && text.ShouldInsertParaSpecial(sel.cursorpos.table, true)) {
    open(true);
    return true;
  }
  if (sel.cursorpos.pos_in_table == sel.cursorpos.table_len &&
      text.ShouldInsertParaSpecial(sel.cursorpos.table, false)) {
    open(false);
    return true;
  }
  return false;
}

bool EditCore::RemoveBullet(bool back) {
  RichPos p = text.GetRichPos(sel.cursor);
  if (back ? p.pos_in_para != 0 : p.para_len != 0)
    return false;
  if (!HasBulletOrNumbering(p.format))
    return false;
  ApplyChosenStyle();
  RichText::FormatInfo none;
  none.paravalid = RichText::FormatInfo::BULLET | RichText::FormatInfo::NUMBERING;
  none.ApplyTo(static_cast<RichPara::Format&>(formatinfo));
  formatinfo.paravalid |= none.paravalid;
  ApplyFormat(0, none.paravalid);
  return true;
}

void EditCore::NewParagraph() {
  if (IsReadOnly())
    return;
  using FI = RichText::FormatInfo;
  const FI saved = formatinfo;
  RichPara empty;
  empty.format = formatinfo;
  const RichText doc = MakeParagraphDoc(text, empty, 2);
  const bool atend = sel.cursorpos.pos_in_para == sel.cursorpos.para_len;
  const bool movelabel = sel.cursorpos.pos_in_para == 0 && !formatinfo.label.empty();
  Insert(sel.cursor, doc, false);
  if (movelabel) {
    // The label stays with its text, not with the paragraph opened in front of it.
    const String label = formatinfo.label;
    formatinfo.label.clear();
    ApplyFormat(0, FI::LABEL);
    formatinfo.label = label;
  }
  sel.CollapseTo(sel.cursor + 1);
  formatinfo.newpage = formatinfo.firstonpage = formatinfo.newhdrftr = false;
  const Uuid next = text.GetStyle(saved.style).next;
  if (atend && next != formatinfo.style) {
    formatinfo.label.clear();
    formatinfo.style = next;
    ApplyFormat(0, FI::NEWPAGE | FI::STYLE | FI::LABEL | FI::NEWHDRFTR);
    return;
  }
  ApplyFormat(0, FI::NEWPAGE | FI::LABEL | FI::NEWHDRFTR);
  sel.objectpos = -1;
}

void EditCore::PasteText(const RichText& doc) {
  // Nothing to change on a read-only editor, and no save prompt for it.
  if (IsReadOnly())
    return;
  SetModify();
  textchanged = true;
  RemoveSelection(false);
  const int parts = doc.GetPartCount();
  const bool plain = parts > 0 && doc.IsPara(0) && doc.IsPara(parts - 1);
  RichText normalized;
  if (!plain) {
    normalized = doc;
    normalized.Normalize();
  }
  const RichText& it = plain ? doc : normalized;
  Insert(sel.cursor, it, false);
  host->CoreStylesChanged();
  MoveSetColumn(sel.cursor + it.GetLength());
}

void EditCore::PasteDocument(RichText doc) {
  NextUndo();
  if (doc.GetPartCount() == 1 && doc.IsTable(0)) {
    // The table goes over cells from the cursor's on; a selection is collapsed, not
    // replaced.
    CollapseSelection();
    if (sel.cursorpos.table) {
      PasteCells(doc.GetPartTable(0));
      return;
    }
  }
  doc.Normalize();
  PasteText(doc);
}

void EditCore::ReplaceObject(const RichObject& obj) {
  const int pos = sel.objectpos;
  if (pos < 0)
    return;
  Remove(pos, 1, false);
  RichPara para;
  para.format = formatinfo;
  para.AppendObject(obj, formatinfo);
  Insert(pos, MakeParagraphDoc(text, para, 1), false);
  SyncCursorAndFormat();
  sel.objectpos = pos;
}

void EditCore::InsertObject(const RichObject& obj) {
  const RichText::FormatInfo f = formatinfo;
  RemoveSelection(false);
  RichPara para;
  para.format = f;
  para.AppendObject(obj, f);
  Insert(sel.cursor, MakeParagraphDoc(text, para, 1), false);
  SyncCursorAndFormat();
}

void EditCore::ToPara() {
  if (IsReadOnly() || !IsSelection() || sel.tablesel)
    return;
  NextUndo();
  const int lo = sel.Low();
  const RichText c = text.Copy(lo, std::abs(sel.cursor - sel.anchor));
  ToParaIterator it;
  c.Iterate(it, 0, c.GetStyles());
  RichText doc;
  doc.SetStyles(c.GetStyles());
  doc.SetPara(0, it.para, doc.GetStyles());
  PasteText(doc);
}

} // namespace quibo
