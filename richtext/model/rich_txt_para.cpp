// The records a text keeps per part: a paragraph's packed record (its bytes, style, the
// rare data only some paragraphs hold, and beside a long paragraph its index and lines),
// the reference that lets equal empty neighbours share one record, and the holder of a
// paragraph or a table.
#include "richtext/model/rich_txt.h"

#include "richtext/model/detached.h"
#include "richtext/model/long_para.h"
#include "richtext/model/richtext.h"
#include "richtext/model/table.h"

#include <algorithm>
#include <atomic>

namespace quibo {

namespace {

// Paragraph update serials: one process-wide counter; the first serial is 1.
int64 NextParaSerial() {
  // The counter is atomic, so paragraphs created on different threads never get the same serial;
  // it only grows, so a serial seen once is never handed out again.
  static std::atomic<int64> serial{0};
  return ++serial;
}

} // namespace

// LineHeights --------------------------------------------------------------------------

RichTxt::LineHeights& RichTxt::LineHeights::operator=(const LineHeights& src) {
  // Self-assignment is skipped because clear() would empty the source before it is read.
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
  // The first height is stored in first_or_capacity itself, with no allocation. From the second
  // height on, first_or_capacity holds the capacity of many instead.
  if (count == 0 && !many) {
    first_or_capacity = height;
    count = 1;
    return;
  }
  if (!many || count == first_or_capacity) {
    // The capacity starts at 4 and doubles each time it fills: 4, 8, 16. The values already held
    // are copied across before many is replaced.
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
  // Rare is created only when there are objects to copy, so a copy of a plain paragraph stays
  // without one.
  if (!src.Objects().IsEmpty())
    MakeRare().object = src.Objects();
  SetNumberFormat(src.GetNumberFormat());
  // The copy gets a serial of its own, so a cached unpack or layout of the source is never taken
  // for the copy's.
  NewSerial();
}

RichTxt::Para& RichTxt::Para::operator=(const Para& src) {
  if (this != &src) {
    // Copying first and then moving in means a throwing copy leaves *this as it was.
    Para copy(src);
    *this = std::move(copy);
  }
  return *this;
}

RichTxt::Para::Para(Para&&) noexcept = default;
RichTxt::Para& RichTxt::Para::operator=(Para&&) noexcept = default;
RichTxt::Para::~Para() = default;

bool RichTxt::Para::IsShareable() const {
  // A paragraph qualifies only when it has no rare data, no numbering, no marks and content held
  // in place, so two equal empty neighbours can point at one record.
  return !rare && numbering == -1 && !has_marks && content.InPlace();
}

void RichTxt::Para::NewSerial() {
  serial = NextParaSerial();
  // Setting layout_cx to -1 makes the stored layout width stale. The index and the long layout
  // describe the old bytes and go with it.
  layout_cx = -1;
  if (rare && (rare->index || rare->long_layout)) {
    rare->index.reset();
    rare->long_layout.reset();
    DropRareIfEmpty();
  }
}

LongParaIndex& RichTxt::Para::GetIndex(const RichPara::CharFormat& base) {
  Rare& r = MakeRare();
  // The index is rebuilt when there is none or when it was built for a different base format.
  if (!r.index || !r.index->IsFor(base))
    r.index = std::make_unique<LongParaIndex>(content, r.object, base);
  return *r.index;
}

void RichTxt::Para::ReplaceRange(int from, int to, const Array<RichPara::Part>& with,
                                 const RichPara::CharFormat& base) {
  // This call makes sure an index exists. It is moved out before NewSerial, which would otherwise
  // delete it.
  GetIndex(base);
  // A new serial drops the index and the layout's lines, which follow the change instead.
  std::unique_ptr<LongParaIndex> index = std::move(rare->index);
  std::unique_ptr<LongParaLayout> layout = std::move(rare->long_layout);
  // Both ends are clamped to the indexed length, with to never before from.
  from = std::clamp(from, 0, index->GetLength());
  to = std::clamp(to, from, index->GetLength());
  index->Replace(content, rare->object, from, to, with);
  NewSerial();
  spell_checked = false;
  SetSpellErrors(BitSet());
  const int removed = to - from;
  // The number of inserted characters comes from the length change. For example, length 10 with
  // from 2 and to 5 removes 3; a new length of 12 gives 12 - 10 + 3 = 5 inserted.
  const int inserted = index->GetLength() - length + removed;
  length = index->GetLength();
  MakeRare().index = std::move(index);
  if (layout) {
    // The layout shifts its lines for the replaced range rather than being rebuilt.
    layout->TextReplaced(from, removed, inserted);
    rare->long_layout = std::move(layout);
  }
  DropRareIfEmpty();
}

void RichTxt::Para::SetLongLayout(std::unique_ptr<LongParaLayout> layout) {
  // A null layout on a paragraph with no rare data has nothing to clear, so no Rare is allocated.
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
  // Rare is freed only when every field in it is empty. A null rare therefore means none of these
  // are present, and IsShareable relies on that.
  if (rare && rare->object.IsEmpty() && rare->spell_errors.IsEmpty() && !rare->number_format &&
      !rare->hdrftr && !rare->index && !rare->long_layout)
    rare.reset();
}

const Array<RichObject>& RichTxt::Para::Objects() const {
  // Without rare data, a shared empty array stands in, so callers always get a reference.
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
  // The format is stored as a copy; a null format clears the stored one.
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
    // Dropping the header and footer may leave Rare empty, and then it is freed too.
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
    // The record held so far is released before the source's pointer is taken over.
    reset();
    p = src.p;
    src.p = nullptr;
  }
  return *this;
}

void RichTxt::ParaRef::reset() {
  if (!p)
    return;
  // The field sharers.others counts owners beyond the first. The last owner deletes the record;
  // every other owner only decrements the count.
  if (p->sharers.others > 0)
    p->sharers.others--;
  else
    delete p;
  p = nullptr;
}

// The count is capped at UINT16_MAX; at the cap, a new reference must get its own record.
bool RichTxt::ParaRef::CanShare() const { return p && p->sharers.others < UINT16_MAX; }

RichTxt::ParaRef RichTxt::ParaRef::Share() const {
  // The record must exist: p is dereferenced unchecked.
  p->sharers.others++;
  return ParaRef(p);
}

// PartHolder ---------------------------------------------------------------------------

RichTxt::PartHolder::PartHolder() = default;

RichTxt::PartHolder::PartHolder(const PartHolder& src) {
  // The copy gets a fresh unshared record even when the source's record is shared.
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

} // namespace quibo
