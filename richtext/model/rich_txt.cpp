#include "richtext/model/rich_txt.h"

#include "richtext/model/detached.h"
#include "richtext/model/packed_parts.h"
#include "richtext/model/richtext.h"
#include "richtext/model/table.h"

#include <algorithm>

namespace quibo {

namespace {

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

// What RichPara::Pack gives the paragraph whose parts are those of `before` and then those
// of `para`, the blocks of `before` freed as they are copied.
String PackAfter(RichPackedParts& before, const RichPara& para, const RichPara::Format& style,
                 Array<RichObject>& objects) {
  String out;
  std::size_t estimate = 64 + before.GetByteCount();
  for (const RichPara::Part& p : para.part)
    estimate += p.text.size() + 8;
  out.reserve(estimate);
  RichPara::PackFormat(out, para.format, style);
  RichPara::CharFormat prev = style.GetCharFormat();
  before.MoveInto(out, prev, objects);
  RichPara::PackParts(out, style.GetCharFormat(), para.part, prev, objects);
  return out;
}

} // namespace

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
    PendingShift<PartStart, PartStart> index;
    int index_valid;
    PartEdits index_edits;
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
  RichParaReader in(p.content.View(0, index.GetPartsStart()));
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
  StorePara(i, para, style, nullptr);
}

void RichTxt::SetPara(int i, const RichPara& para, RichPackedParts&& before, const RichStyles& styles) {
  const RichPara::Format& style = GetStyle(styles, para.format.style).format;
  if (before.IsEmpty() || before.GetBase() == style.GetCharFormat()) {
    StorePara(i, para, style, &before);
    return;
  }
  // Packed against another style: stored as a whole paragraph.
  RichPara whole;
  whole.format = para.format;
  whole.part = before.Unpack();
  for (const RichPara::Part& p : para.part)
    whole.part.Add(p);
  StorePara(i, whole, style, nullptr);
}

void RichTxt::StorePara(int i, const RichPara& para, const RichPara::Format& style, RichPackedParts* before) {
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
  std::int64_t length = para.GetLength();
  bool marks = HasMarks(para);
  if (before && !before->IsEmpty()) {
    length += before->GetLength();
    marks = marks || before->HasIndexEntries();
    p.content = PackAfter(*before, para, style, objects);
  } else
    p.content = para.Pack(style, objects);
  p.SetObjects(std::move(objects));
  p.NewSerial();
  p.spell_checked = false;
  p.style = para.format.style;
  p.length = int(std::min<std::int64_t>(length, INT_MAX));
  p.numbering = static_cast<signed char>(level);
  p.SetSpellErrors(BitSet());
  p.has_marks = marks;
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
          const int64 cy = int64(p.layout_cy) + p.layout_ruler + p.layout_before + p.layout_after;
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
  // The band repainted covered the lines the long paragraphs in it had changed: the
  // recorded part, or every part. (Those further on after a change to the end keep theirs,
  // to be repainted once more, rather than have every part visited after each key.)
  auto repainted = [&](int from, int to) {
    for (int i = std::max(from, 0); i < std::min(to, GetPartCount()); i++)
      if (LongParaLayout* lines = part[i].para ? part[i].para->GetLongLayout() : nullptr)
        lines->Repainted();
  };
  if (changes.state == TextChange::kEverything)
    repainted(0, GetPartCount());
  else if (changes.state != TextChange::kNothing)
    repainted(changes.part, changes.part + 1);
  changes.state = TextChange::kNothing;
  // Only the tables in parts noted since the last reset can hold a change record; from
  // table to table by the part index, not over every part: the next table part is the
  // first after which more tables stand.
  const int n = GetPartCount();
  const int last = std::min(table_marks.hi, n - 1);
  if (table_marks.lo <= last)
    SyncPartIndex();
  for (int i = table_marks.lo; i <= last;) {
    i = FirstEntryAbove(i + 1, &PartStart::tables, index[std::size_t(i)].tables) - 1;
    if (i > last)
      break;
    if (IsTable(i))
      part[i].table->changes.state = TableChange::kNothing;
    i++;
  }
  table_marks.Clear();
}

} // namespace quibo
