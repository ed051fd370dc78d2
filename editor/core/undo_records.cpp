/*
 * Provides the undo records. Each record's Apply reverses one change on the text. GetRedo is
 * called on the text before Apply and builds the record that reverses that Apply: text records
 * pair insertion with removal, format and style records take snapshots, and table records copy a
 * whole table or its format, or pair the creation and destruction of tables and of the empty
 * paragraphs beside them. Helpers find tables by number and by position.
 */
#include "editor/core/undo_records.h"

namespace quibo {

namespace {

// Where table n begins: the position of its first cell.
int TableStart(const RichText& text, int n) { return text.GetCellPos(n, 0, 0).pos; }

// Whether the part at pos of the document's own text belongs to table 1.
bool InFirstTable(const RichText& text, int pos) {
  // The table count is tested first, so a text without tables answers false.
  return text.GetTableCount() > 0 && text.GetRichPos(pos, 1).table == 1;
}

class CountParas : public RichTxt::ParaOp {
 public:
  bool Apply(RichTxt::Para&) override {
    count++;
    return false;
  }
  size_t count = 0;
};

// Puts back the recorded style and format of every paragraph that no longer has them.
// A text that no longer has the recorded paragraphs keeps what it has.
void RestoreParaFormats(RichText& text, const RichText::Formatting& formats) {
  // A paragraph count that differs from the number of recorded style ids means paragraphs were
  // added or removed since the snapshot. The formats would then be applied to the wrong
  // paragraphs, so nothing is restored.
  CountParas count;
  text.Update(count);
  if (count.count != formats.styleid.size())
    return;
  text.RestoreFormat(formats);
}

} // namespace

int TableNumberAt(const RichText& text, int pos) {
  // Tables begin in document order at positions that never decrease (a table before
  // the ones nested in it), so the count is a binary search.
  int lo = 0;
  int hi = text.GetTableCount();
  while (lo < hi) {
    // The midpoint rounds up so that lo = mid always moves. The search ends with lo being the
    // number of tables that start at or before pos. Example: with tables starting at 10 and 50,
    // pos 30 gives lo = 1 and the answer 2, the number a table inserted at 30 takes.
    const int mid = lo + (hi - lo + 1) / 2;
    if (TableStart(text, mid) <= pos)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo + 1;
}

// ---- Text ----

bool InsertionBringsStyles(const RichText& text, const RichText& inserted) {
  const RichStyles& styles = inserted.GetStyles();
  // An inserted text without styles answers false.
  for (int i = 0; i < styles.GetCount(); i++)
    if (text.GetStyles().Find(styles.GetKey(i)) < 0)
      return true;
  return false;
}

UndoInsert::UndoInsert(int position, int length, bool typing)
    : position(position), length(length), typing(typing) {}

void UndoInsert::Apply(RichText& text) { text.Remove(position, length); }

// The range is copied now, before Apply removes it.
std::unique_ptr<UndoRec> UndoInsert::GetRedo(const RichText& text) {
  return std::make_unique<UndoRemove>(text, position, length);
}

UndoRemove::UndoRemove(const RichText& text, int position, int count)
    : position(position), removed(text.Copy(position, count)) {}

void UndoRemove::Apply(RichText& text) { text.Insert(position, removed); }

std::unique_ptr<UndoRec> UndoRemove::GetRedo(const RichText&) {
  return std::make_unique<UndoInsert>(position, removed.GetLength());
}

// ---- Formats and styles ----

UndoFormat::UndoFormat(const RichText& text, int position, int length, bool range_only)
    : position(position),
      length(length),
      range_only(range_only),
      formats(text.SaveFormat(position, length, range_only)) {}

void UndoFormat::Apply(RichText& text) { text.RestoreFormat(position, formats); }

std::unique_ptr<UndoRec> UndoFormat::GetRedo(const RichText& text) {
  // The redo snapshots the current formats over the same range.
  return std::make_unique<UndoFormat>(text, position, length, range_only);
}

// existed tells Apply whether to put the old style back or to remove a style that the change
// added. All paragraph formats are saved as well, since changing a style can change them.
UndoStyle::UndoStyle(const RichText& text, const Uuid& id)
    : id(id),
      style(text.GetStyle(id)),
      existed(text.GetStyles().Find(id) >= 0),
      paraformats(text.SaveFormat()) {}

void UndoStyle::Apply(RichText& text) {
  if (existed)
    text.SetStyle(id, style);
  else
    text.RemoveStyle(id);
  RestoreParaFormats(text, paraformats);
}

std::unique_ptr<UndoRec> UndoStyle::GetRedo(const RichText& text) {
  return std::make_unique<UndoStyle>(text, id);
}

UndoStyles::UndoStyles(const RichText& text) : styles(text.GetStyles()), paraformats(text.SaveFormat()) {}

void UndoStyles::Apply(RichText& text) {
  text.SetStyles(styles);
  RestoreParaFormats(text, paraformats);
}

std::unique_ptr<UndoRec> UndoStyles::GetRedo(const RichText& text) {
  return std::make_unique<UndoStyles>(text);
}

// ---- The fix-up before a leading table ----

bool OpensWithTable(const RichText& text) { return InFirstTable(text, 0); }

// The empty paragraph is put in with the default format, and only when the text opens with a
// table.
void InsertBegSelPara(RichText& text) {
  if (OpensWithTable(text))
    text.InsertParaSpecial(1, true, RichPara::Format());
}

void RemoveBegSelPara(RichText& text) {
  // The paragraph is removed only when table 1 covers position 1 rather than position 0.
  if (InFirstTable(text, 1))
    text.RemoveParaSpecial(1, true);
}

void UndoBegSelFix::Apply(RichText& text) { RemoveBegSelPara(text); }

// The fix and the unfix store nothing; each one's redo is the other.
std::unique_ptr<UndoRec> UndoBegSelFix::GetRedo(const RichText&) {
  return std::make_unique<UndoBegSelUnFix>();
}

void UndoBegSelUnFix::Apply(RichText& text) { InsertBegSelPara(text); }

std::unique_ptr<UndoRec> UndoBegSelUnFix::GetRedo(const RichText&) {
  return std::make_unique<UndoBegSelFix>();
}

// ---- Tables ----

UndoTableFormat::UndoTableFormat(const RichText& text, int table)
    : table(table), format(text.GetTableFormat(table)) {}

void UndoTableFormat::Apply(RichText& text) { text.SetTableFormat(table, format); }

std::unique_ptr<UndoRec> UndoTableFormat::GetRedo(const RichText& text) {
  return std::make_unique<UndoTableFormat>(text, table);
}

UndoCreateTable::UndoCreateTable(int table) : table(table) {}

// The redo copies the table by its number before this Apply destroys it.
void UndoCreateTable::Apply(RichText& text) { text.DestroyTable(table); }

std::unique_ptr<UndoRec> UndoCreateTable::GetRedo(const RichText& text) {
  return std::make_unique<UndoDestroyTable>(text, table);
}

UndoDestroyTable::UndoDestroyTable(const RichText& text, int table)
    : position(text.IsTableNumber(table) ? TableStart(text, table) : -1), table(text.CopyTable(table)) {}

void UndoDestroyTable::Apply(RichText& text) {
  if (position >= 0)
    text.SetTable(position, table);
}

std::unique_ptr<UndoRec> UndoDestroyTable::GetRedo(const RichText& text) {
  // The redo destroys the very table Apply restores: the number it gets there.
  return std::make_unique<UndoCreateTable>(position >= 0 ? TableNumberAt(text, position) : 0);
}

UndoInsertParaSpecial::UndoInsertParaSpecial(int table, bool before) : table(table), before(before) {}

// Apply removes the paragraph beside the table. The redo records that paragraph's format first, so
// that it can be put back.
void UndoInsertParaSpecial::Apply(RichText& text) { text.RemoveParaSpecial(table, before); }

std::unique_ptr<UndoRec> UndoInsertParaSpecial::GetRedo(const RichText& text) {
  return std::make_unique<UndoRemoveParaSpecial>(text, table, before);
}

UndoRemoveParaSpecial::UndoRemoveParaSpecial(const RichText& text, int table, bool before)
    : table(table), before(before) {
  if (!text.IsTableNumber(table))
    return;
  const RichCellPos cp = text.GetCellPos(table, 0, 0);
  // Example: for a table whose first cell is at 20 and whose length is 30, a paragraph before it
  // is read at 19 and one after it at 51. An invalid table number leaves format at its default.
  format = text.GetRichPos(before ? cp.pos - 1 : cp.pos + cp.table_len + 1).format;
}

void UndoRemoveParaSpecial::Apply(RichText& text) { text.InsertParaSpecial(table, before, format); }

std::unique_ptr<UndoRec> UndoRemoveParaSpecial::GetRedo(const RichText&) {
  return std::make_unique<UndoInsertParaSpecial>(table, before);
}

UndoTable::UndoTable(const RichText& text, int table) : table(table), copy(text.CopyTable(table)) {}

// The whole table, cells and format, is swapped for the copy taken before the change.
void UndoTable::Apply(RichText& text) { text.ReplaceTable(table, copy); }

std::unique_ptr<UndoRec> UndoTable::GetRedo(const RichText& text) {
  return std::make_unique<UndoTable>(text, table);
}

} // namespace quibo
