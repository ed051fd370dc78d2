#include "richtext/model/rich_txt.h"

#include "richtext/model/detached.h"
#include "richtext/model/richtext.h"
#include "richtext/model/table.h"

#include <algorithm>
#include <atomic>

namespace quibo {

namespace {

// Paragraph update serials: one process-wide counter; the first serial is 1.
int64 NextParaSerial() {
  static std::atomic<int64> serial{0};
  return ++serial;
}

// The built-in default format: what GetStyle answers for an id the map lacks. The
// container's own empty paragraphs are packed against it, so their packed format is
// empty and they show whatever format the "Default" style has.
const RichPara::Format& BuiltinFormat() { return GetDefaultRichStyle().format; }

// Numbering level of a paragraph: the deepest level with a number style (1..8), 0 when
// no level has one but a text stands before or after the number, else -1.
int NumberingLevel(const RichPara::NumberFormat& f) {
  for (int l = 8; l >= 1; l--)
    if (f.level_style[l - 1] != 0)
      return l;
  return f.before_number.empty() && f.after_number.empty() ? -1 : 0;
}

bool HasIndexEntries(const Array<RichPara::Part>& parts) {
  for (const RichPara::Part& p : parts)
    if (!p.format.indexentry.empty())
      return true;
  return false;
}

bool HasMarks(const RichPara& para) { return !para.format.label.empty() || HasIndexEntries(para.part); }

// Forwards the visits of a read-only iterator; never stores anything back.
class ReadOnlyVisits : public RichTxt::UpdateIterator {
 public:
  explicit ReadOnlyVisits(RichTxt::Iterator& iter) : iter(iter) {}
  int Visit(int pos, RichPara& para) override { return iter.Visit(pos, para) ? STOP : 0; }

 private:
  RichTxt::Iterator& iter;
};

} // namespace

// LineHeights --------------------------------------------------------------------------

RichTxt::LineHeights& RichTxt::LineHeights::operator=(const LineHeights& src) {
  if (this != &src) {
    clear();
    for (int h : src)
      push_back(h);
  }
  return *this;
}

RichTxt::LineHeights& RichTxt::LineHeights::operator=(std::initializer_list<int> heights) {
  clear();
  for (int h : heights)
    push_back(h);
  return *this;
}

void RichTxt::LineHeights::push_back(int height) {
  if (count == 0 && !many) {
    first_or_capacity = height;
    count = 1;
    return;
  }
  if (!many || count == first_or_capacity) {
    const int room = many ? first_or_capacity * 2 : 4;
    std::unique_ptr<int[]> grown(new int[size_t(room)]);
    std::copy(begin(), end(), grown.get());
    many = std::move(grown);
    first_or_capacity = room;
  }
  many[count++] = height;
}

// Para ---------------------------------------------------------------------------------

RichTxt::Para::Para() { NewSerial(); }

RichTxt::Para::Para(const Para& src)
    : style(src.style), length(src.length), content(src.content), has_marks(src.has_marks) {
  if (!src.Objects().IsEmpty())
    MakeRare().object = src.Objects();
  SetNumberFormat(src.GetNumberFormat());
  NewSerial();
}

RichTxt::Para& RichTxt::Para::operator=(const Para& src) {
  if (this != &src) {
    Para copy(src);
    *this = std::move(copy);
  }
  return *this;
}

RichTxt::Para::Para(Para&&) noexcept = default;
RichTxt::Para& RichTxt::Para::operator=(Para&&) noexcept = default;
RichTxt::Para::~Para() = default;

bool RichTxt::Para::IsShareable() const {
  return !rare && numbering == -1 && !has_marks && content.InPlace();
}

void RichTxt::Para::NewSerial() {
  serial = NextParaSerial();
  layout_cx = -1;
  if (rare && (rare->index || rare->long_layout)) {
    rare->index.reset();
    rare->long_layout.reset();
    DropRareIfEmpty();
  }
}

LongParaIndex& RichTxt::Para::GetIndex(const RichPara::CharFormat& base) {
  Rare& r = MakeRare();
  if (!r.index || !r.index->IsFor(base))
    r.index = std::make_unique<LongParaIndex>(content, r.object, base);
  return *r.index;
}

void RichTxt::Para::ReplaceRange(int from, int to, const Array<RichPara::Part>& with,
                                 const RichPara::CharFormat& base) {
  GetIndex(base);
  // A new serial drops the index and the layout's lines, which follow the change instead.
  std::unique_ptr<LongParaIndex> index = std::move(rare->index);
  std::unique_ptr<LongParaLayout> layout = std::move(rare->long_layout);
  from = std::clamp(from, 0, index->GetLength());
  to = std::clamp(to, from, index->GetLength());
  index->Replace(content, rare->object, from, to, with);
  NewSerial();
  spell_checked = false;
  SetSpellErrors(BitSet());
  const int removed = to - from;
  const int inserted = index->GetLength() - length + removed;
  length = index->GetLength();
  MakeRare().index = std::move(index);
  if (layout) {
    layout->TextReplaced(from, removed, inserted);
    rare->long_layout = std::move(layout);
  }
  DropRareIfEmpty();
}

void RichTxt::Para::SetLongLayout(std::unique_ptr<LongParaLayout> layout) {
  if (!layout && !rare)
    return;
  MakeRare().long_layout = std::move(layout);
  DropRareIfEmpty();
}

RichTxt::Para::Rare& RichTxt::Para::MakeRare() {
  if (!rare)
    rare = std::make_unique<Rare>();
  return *rare;
}

void RichTxt::Para::DropRareIfEmpty() {
  if (rare && rare->object.IsEmpty() && rare->spell_errors.IsEmpty() && !rare->number_format &&
      !rare->hdrftr && !rare->index && !rare->long_layout)
    rare.reset();
}

const Array<RichObject>& RichTxt::Para::Objects() const {
  return rare ? rare->object : DetachedEmpty<Array<RichObject>>();
}

void RichTxt::Para::SetObjects(Array<RichObject>&& objects) {
  if (objects.IsEmpty() && !rare)
    return;
  MakeRare().object = std::move(objects);
  DropRareIfEmpty();
}

const BitSet& RichTxt::Para::SpellErrors() const {
  return rare ? rare->spell_errors : DetachedEmpty<BitSet>();
}

void RichTxt::Para::SetSpellErrors(BitSet&& errors) {
  if (errors.IsEmpty() && !rare)
    return;
  MakeRare().spell_errors = std::move(errors);
  DropRareIfEmpty();
}

void RichTxt::Para::SetNumberFormat(const RichPara::NumberFormat* format) {
  if (!format && !rare)
    return;
  MakeRare().number_format = format ? std::make_unique<RichPara::NumberFormat>(*format) : nullptr;
  DropRareIfEmpty();
}

RichTxt::Para::HeaderFooter& RichTxt::Para::MakeHeaderFooter() {
  Rare& r = MakeRare();
  if (!r.hdrftr)
    r.hdrftr = std::make_unique<HeaderFooter>();
  return *r.hdrftr;
}

void RichTxt::Para::DropHeaderFooter() {
  if (rare) {
    rare->hdrftr.reset();
    DropRareIfEmpty();
  }
}

const String& RichTxt::Para::HeaderQtf() const {
  return GetHeaderFooter() ? GetHeaderFooter()->header_qtf : DetachedEmpty<String>();
}

const String& RichTxt::Para::FooterQtf() const {
  return GetHeaderFooter() ? GetHeaderFooter()->footer_qtf : DetachedEmpty<String>();
}

// ParaRef ------------------------------------------------------------------------------

RichTxt::ParaRef& RichTxt::ParaRef::operator=(ParaRef&& src) noexcept {
  if (this != &src) {
    reset();
    p = src.p;
    src.p = nullptr;
  }
  return *this;
}

void RichTxt::ParaRef::reset() {
  if (!p)
    return;
  if (p->sharers.others > 0)
    p->sharers.others--;
  else
    delete p;
  p = nullptr;
}

bool RichTxt::ParaRef::CanShare() const { return p && p->sharers.others < UINT16_MAX; }

RichTxt::ParaRef RichTxt::ParaRef::Share() const {
  p->sharers.others++;
  return ParaRef(p);
}

// PartHolder ---------------------------------------------------------------------------

RichTxt::PartHolder::PartHolder() = default;

RichTxt::PartHolder::PartHolder(const PartHolder& src) {
  if (src.para)
    para = ParaRef(new Para(*src.para));
  if (src.table)
    table = std::make_unique<RichTable>(*src.table);
}

RichTxt::PartHolder& RichTxt::PartHolder::operator=(const PartHolder& src) {
  if (this != &src) {
    PartHolder copy(src);
    *this = std::move(copy);
  }
  return *this;
}

RichTxt::PartHolder::PartHolder(PartHolder&&) noexcept = default;
RichTxt::PartHolder& RichTxt::PartHolder::operator=(PartHolder&&) noexcept = default;
RichTxt::PartHolder::~PartHolder() = default;

// Construction, copy, move -------------------------------------------------------------

RichTxt::RichTxt() = default;

RichTxt::RichTxt(const RichTxt& src)
    : header_qtf(src.header_qtf), footer_qtf(src.footer_qtf), part(CopyParts(src, 0, src.GetPartCount())) {
  RebuildHeaderFooter();
}

Vector<RichTxt::PartHolder> RichTxt::CopyParts(const RichTxt& src, int from, int to) {
  Vector<PartHolder> copies;
  copies.reserve(size_t(std::max(0, to - from)));
  for (int k = from; k < to; k++) {
    const ParaRef& record = src.part[k].para;
    if (k > from && record && record.get() == src.part[k - 1].para.get() && copies.back().para.CanShare()) {
      ParaRef shared = copies.back().para.Share();
      copies.emplace_back();
      copies.back().para = std::move(shared);
    } else {
      copies.push_back(src.part[k]);
    }
  }
  return copies;
}

RichTxt& RichTxt::operator=(const RichTxt& src) {
  if (this != &src) {
    RichTxt copy(src);
    *this = std::move(copy);
    ResetTracking();
  }
  return *this;
}

RichTxt::RichTxt(RichTxt&& src) noexcept
    : header_qtf(std::move(src.header_qtf)),
      footer_qtf(std::move(src.footer_qtf)),
      header(std::move(src.header)),
      footer(std::move(src.footer)),
      changes(src.changes),
      part(std::move(src.part)) {
  // The moves name every member but the caches, which ResetCaches and LeaveEmpty clear: a
  // member added to RichTxt goes into them and here.
  struct Members {
    String header_qtf, footer_qtf;
    std::unique_ptr<RichText> header, footer;
    TextChanges changes;
    Vector<PartHolder> part;
    Vector<PartStart> index;
    int index_valid;
    PartEdits index_edits;
    int index_shift_from;
    PartStart index_shift;
    PartEdits layout_edits;
    std::unique_ptr<PartStartCache> layout_starts;
    TableMarkRange table_marks;
  };
  static_assert(sizeof(Members) == sizeof(RichTxt), "a member of RichTxt is missing from its move");
  src.LeaveEmpty();
}

RichTxt& RichTxt::operator=(RichTxt&& src) noexcept {
  if (this != &src) {
    part = std::move(src.part);
    header_qtf = std::move(src.header_qtf);
    footer_qtf = std::move(src.footer_qtf);
    header = std::move(src.header);
    footer = std::move(src.footer);
    changes = src.changes;
    // The caches of per-part answers start over for the parts taken over.
    ResetCaches();
    src.LeaveEmpty();
  }
  return *this;
}

RichTxt::~RichTxt() = default;

void RichTxt::LeaveEmpty() {
  part.clear();
  header_qtf.clear();
  footer_qtf.clear();
  header.reset();
  footer.reset();
  ResetTracking();
}

void RichTxt::ResetTracking() {
  changes.Reset();
  ResetCaches();
}

// The parsed header and footer are derived from their QTF texts; copies rebuild them.
void RichTxt::RebuildHeaderFooter() {
  SetRichTextFromQTF(header, header_qtf);
  SetRichTextFromQTF(footer, footer_qtf);
}

// Parts --------------------------------------------------------------------------------

bool RichTxt::IsPara(int i) const { return IsIndex(i) && part[i].para; }

bool RichTxt::IsTable(int i) const { return IsIndex(i) && part[i].table; }

int RichTxt::GetPartLength(int i) const {
  if (IsPara(i))
    return part[i].para->length;
  if (IsTable(i))
    return part[i].table->GetLength();
  return 0;
}

const RichTable& RichTxt::GetPartTable(int i) const {
  return IsTable(i) ? *part[i].table : DetachedEmpty<RichTable>();
}

RichTable& RichTxt::GetPartTable(int i) { return IsTable(i) ? *part[i].table : DetachedScratch<RichTable>(); }

const RichTxt::Para& RichTxt::GetParaPart(int i) const {
  return IsPara(i) ? *part[i].para : DetachedEmpty<Para>();
}

RichTxt::Para& RichTxt::GetParaPart(int i) {
  if (!IsPara(i))
    return DetachedScratch<Para>();
  Unshare(i);
  return *part[i].para;
}

void RichTxt::Unshare(int i) {
  ParaRef& h = part[i].para;
  if (h.IsShared())
    h = ParaRef(new Para(*h));
}

void RichTxt::ShareWithNeighbour(int i) {
  if (!ShareWith(i, i - 1))
    ShareWith(i, i + 1);
}

bool RichTxt::ShareWith(int i, int k) {
  const Para& p = *part[i].para;
  if (!IsPara(k) || part[k].para.get() == &p || !part[k].para.CanShare() || !p.IsShareable())
    return false;
  const Para& q = *part[k].para;
  if (!q.IsShareable() || !(q.style == p.style) || q.length != p.length ||
      q.content.view() != p.content.view())
    return false;
  part[i].para = part[k].para.Share();
  return true;
}

int RichTxt::GetLength() const {
  // An empty text has length 0, like a text of one empty paragraph.
  return part.empty() ? 0 : GetPartPos(GetPartCount()) - 1;
}

int RichTxt::GetTableCount() const { return GetTablesBefore(GetPartCount()); }

bool RichTxt::IsEmpty() const { return part.empty() || (part.size() == 1 && GetPartLength(0) == 0); }

RichPara RichTxt::GetPara(int i, const RichStyles& styles) const {
  RichPara para;
  if (IsPara(i)) {
    const Para& p = *part[i].para;
    para.Unpack(p.content, p.Objects(), GetStyle(styles, p.style).format);
    para.format.style = p.style;
  }
  return para;
}

RichPara RichTxt::GetParaRange(int i, int from, int to, const RichStyles& styles) const {
  if (!IsPara(i))
    return RichPara();
  Para& p = *part[i].para;
  from = std::clamp(from, 0, p.length);
  to = std::clamp(to, from, p.length);
  if (!p.IsLong()) {
    RichPara para = GetPara(i, styles);
    para.Trim(to);
    para.Mid(from);
    return para;
  }
  const RichPara::Format& style = GetStyle(styles, p.style).format;
  const LongParaIndex& index = p.GetIndex(style.GetCharFormat());
  RichPara para;
  para.format = style;
  RichParaReader in(p.content);
  RichPara::UnpackFormat(in, para.format);
  para.format.GetCharFormat() = index.GetEndFormat();
  para.format.style = p.style;
  para.part = index.GetParts(p.content, p.Objects(), from, to);
  return para;
}

void RichTxt::ReplaceParaRange(int i, int from, int to, const Array<RichPara::Part>& with,
                               const RichStyles& styles) {
  if (!IsPara(i))
    return;
  Para& p = GetParaPart(i);
  from = std::clamp(from, 0, p.length);
  to = std::clamp(to, from, p.length);
  if (from == to && with.IsEmpty())
    return;
  if (!p.IsLong()) {
    RichPara para = GetPara(i, styles);
    RichPara tail = para;
    para.Trim(from);
    tail.Mid(to);
    for (const RichPara::Part& x : with)
      para.part.Add(x);
    for (RichPara::Part& x : tail.part)
      para.part.Add(std::move(x));
    SetPara(i, para, styles);
    return;
  }
  // Recorded before the paragraph changes: the repaint compares with its size before.
  NoteChanged(i);
  RepaintPart(i);
  p.ReplaceRange(from, to, with, GetStyle(styles, p.style).format.GetCharFormat());
  p.has_marks = p.has_marks || HasIndexEntries(with);
}

void RichTxt::SetPara(int i, const RichPara& para, const RichPara::Format& style) {
  if (i < 0 || i > GetPartCount())
    return;
  if (i == GetPartCount()) {
    part.emplace_back();
    NoteInserted(i, 1);
  }
  PartHolder& h = part[i];
  if (!h.para) {
    h.table.reset();
    h.para = ParaRef(new Para);
  }
  int level = NumberingLevel(para.format);
  NoteChanged(i);
  if (level == h.para->numbering)
    RepaintPart(i);
  else
    RepaintPartsFrom(i); // numbering is repainted from here on
  if (h.para.IsShared())
    h.para = ParaRef(new Para); // the other sharers keep the record as it was
  Para& p = *h.para;
  Array<RichObject> objects;
  p.content = para.Pack(style, objects);
  p.SetObjects(std::move(objects));
  p.NewSerial();
  p.spell_checked = false;
  p.style = para.format.style;
  p.length = para.GetLength();
  p.numbering = static_cast<signed char>(level);
  p.SetSpellErrors(BitSet());
  p.has_marks = HasMarks(para);
  const RichPara::NumberFormat& number = para.format;
  p.SetNumberFormat(level >= 0 || para.format.reset_number ? &number : nullptr);
  ShareWithNeighbour(i);
}

void RichTxt::SetPara(int i, const RichPara& para, const RichStyles& styles) {
  SetPara(i, para, GetStyle(styles, para.format.style).format);
}

void RichTxt::SetPartTable(int i, RichTable&& table) {
  if (i < 0 || i > GetPartCount())
    return;
  if (i == GetPartCount()) {
    part.emplace_back();
    NoteInserted(i, 1);
  }
  table.Normalize();
  PartHolder& h = part[i];
  h.para.reset();
  h.table = std::make_unique<RichTable>(std::move(table));
  MarkPartChanged(i);
}

void RichTxt::SetPartTable(int i, const RichTable& table) { SetPartTable(i, RichTable(table)); }

void RichTxt::InsertEmptyPara(int i) {
  part.emplace(part.begin() + i);
  part[i].para = ParaRef(new Para);
  NoteInserted(i, 1);
  SetPara(i, RichPara(), BuiltinFormat());
  RepaintPartsFrom(i); // the parts after it moved
}

void RichTxt::InsertParts(int i, int count) {
  if (i < 0 || i > GetPartCount() || count <= 0)
    return;
  for (int k = 0; k < count; k++)
    InsertEmptyPara(i);
}

void RichTxt::RemoveParts(int i, int count) {
  int from = std::clamp(i, 0, GetPartCount());
  int to = int(std::clamp<int64>(int64(i) + count, from, GetPartCount()));
  if (from >= to)
    return;
  part.erase(part.begin() + from, part.begin() + to);
  NoteRemoved(from, to - from);
  RepaintPartsFrom(std::max(0, from - 1));
}

void RichTxt::ClearParts() {
  part.clear();
  ResetTracking();
}

void RichTxt::Normalize() {
  if (!part.empty() && IsTable(0))
    InsertEmptyPara(0);
  if (part.empty() || IsTable(GetPartCount() - 1))
    InsertEmptyPara(GetPartCount());
}

void RichTxt::Invalidate() {
  table_marks.ChangedFrom(0);
  for (PartHolder& h : part) {
    if (h.table) {
      RichTable& tab = *h.table;
      for (int r = 0; r < tab.GetRows(); r++)
        for (int c = 0; c < tab.cell[r].GetCount(); c++)
          if (tab.IsStartingCell(r, c)) {
            tab.cell[r][c].text.Invalidate();
            tab.MarkCellChanged(r, c);
          }
    } else if (h.para) {
      h.para->SetSpellErrors(BitSet());
      h.para->spell_checked = false;
    }
  }
}

// Update tracking ----------------------------------------------------------------------

void RichTxt::NoteChanged(int i) {
  index_edits.Changed(i);
  layout_edits.Changed(i);
  table_marks.Changed(i);
}

void RichTxt::NoteInserted(int i, int count) {
  index_edits.Inserted(i, count);
  layout_edits.Inserted(i, count);
  table_marks.Inserted(i, count);
}

void RichTxt::NoteRemoved(int i, int count) {
  index_edits.Removed(i, count);
  layout_edits.Removed(i, count);
  table_marks.Removed(i, count);
}

void RichTxt::NoteChangedFrom(int i) {
  index_edits.ChangedFrom(i);
  layout_edits.ChangedFrom(i);
  table_marks.ChangedFrom(i);
}

void RichTxt::MarkPartChanged(int i) {
  if (!IsIndex(i))
    return;
  NoteChanged(i);
  RepaintPart(i);
}

void RichTxt::MarkPartsChangedFrom(int i) {
  NoteChangedFrom(std::max(i, 0));
  RepaintPartsFrom(i);
}

void RichTxt::RepaintPart(int i) {
  switch (changes.state) {
    case TextChange::kNothing:
      changes.part = i;
      changes.state = TextChange::kOnePart;
      if (part[i].para) {
        const Para& p = *part[i].para;
        if (p.layout_cx < 0)
          changes.state = TextChange::kPartsFrom;
        else {
          int64 cy = int64(p.layout_ruler) + p.layout_before + p.layout_after;
          for (int h : p.layout_linecy)
            cy += h;
          changes.cx = p.layout_cx;
          changes.cy = ClampToInt(cy);
          changes.keep = p.layout_flags.keep;
          changes.keepnext = p.layout_flags.keepnext;
          changes.firstonpage = p.layout_flags.firstonpage;
          changes.newpage = p.layout_flags.newpage || !p.HeaderQtf().empty() || !p.FooterQtf().empty();
        }
      }
      break;
    case TextChange::kOnePart:
      if (i == changes.part)
        break;
      [[fallthrough]];
    case TextChange::kPartsFrom:
      changes.part = std::min(changes.part, i);
      changes.state = TextChange::kPartsFrom;
      break;
    case TextChange::kEverything: break;
  }
}

void RichTxt::RepaintPartsFrom(int i) {
  if (changes.state == TextChange::kEverything)
    return; // everything is to be redone already
  // kNothing holds no valid part index, so the range starts at i itself.
  changes.part = changes.state == TextChange::kNothing ? i : std::min(changes.part, i);
  changes.state = TextChange::kPartsFrom;
}

void RichTxt::ResetUpdateTracking() {
  changes.state = TextChange::kNothing;
  // Only the tables in parts noted since the last reset can hold a change record; from
  // table to table by the part index, not over every part: the next table part is the
  // first after which more tables stand.
  const int n = GetPartCount();
  const int last = std::min(table_marks.hi, n - 1);
  if (table_marks.lo <= last)
    SyncPartIndex();
  for (int i = table_marks.lo; i <= last;) {
    i = FirstEntryAbove(i + 1, &PartStart::tables, IndexEntry(i).tables) - 1;
    if (i > last)
      break;
    if (IsTable(i))
      part[i].table->changes.state = TableChange::kNothing;
    i++;
  }
  table_marks.Clear();
}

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
      para.Unpack(p.content, p.Objects(), BuiltinFormat());
      out += para.GetText();
    }
  }
  return out;
}

void RichTxt::CollectLanguages(Index<int>& langs) const {
  for (const PartHolder& h : part) {
    if (h.table) {
      const RichTable& tab = *h.table;
      for (int r = 0; r < tab.GetRows(); r++)
        for (int c = 0; c < tab.cell[r].GetCount(); c++)
          if (tab.IsStartingCell(r, c))
            tab.cell[r][c].text.CollectLanguages(langs);
    } else if (h.para) {
      RichPara para;
      para.Unpack(h.para->content, h.para->Objects(), BuiltinFormat());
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
