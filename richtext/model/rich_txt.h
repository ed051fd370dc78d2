// RichTxt: the ordered container of a rich text. Each part is either a paragraph held
// packed (RichTxt::Para) or a table (RichTable); a table's cells hold RichTxt values
// again, so tables nest to any depth. The container defines text positions, caches
// lengths and table counts, stores paragraphs relative to their style's format, walks
// every paragraph, and records what the last edit changed so that the layout repaints
// only that.
//
// Text positions: a paragraph of length n occupies positions 0..n of its own and
// consecutive parts are separated by one position, so a text's length is the sum of its
// parts' lengths plus the part count minus one (0 for a text without parts). A table's
// length is the sum over its cells (row order, covered slots skipped) of the cell
// text's length plus one, minus one (0 for a table without cells).
//
// Table numbers run from 1 in document order, a table before the tables nested in its
// cells.
//
// RichTxt knows no styles: operations that pack or unpack take the style map or a
// style's format. Nothing here locks except the paragraph serial counter; callers that
// share a document hold the document's mutex.
//
// Indexes, positions and table numbers may come from files, undo records or the
// editor; every operation checks them, and an out-of-range call changes nothing (or
// clamps a position) instead of reading or writing out of bounds.
#pragma once

#include "platform/core/containers.h"
#include "platform/core/text.h"
#include "platform/core/uuid.h"
#include "platform/core/value.h"
#include "richtext/model/change_tracking.h"
#include "richtext/model/long_para.h"
#include "richtext/model/packed_bytes.h"
#include "richtext/model/page_pos.h"
#include "richtext/model/para.h"
#include "richtext/model/part_start_cache.h"
#include "richtext/model/pending_shift.h"
#include "richtext/model/style.h"
#include "richtext/model/style_ref.h"
#include "richtext/model/zoom.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

namespace quibo {

class RichTable;
class RichText;
class RichPackedParts;
struct RichPos;
struct RichCellPos;
struct RichLayoutContext;
// ---- Layout over parts: forward declarations (richtext/layout/) ----
struct RichCaret;
struct RichValuePos;
struct RichHotPos;
struct PaintInfo;
class PageDraw;
struct PartLayoutStart;
// ---- end ----

class RichTxt {
 public:
  // The heights of a paragraph's lines: one line (most paragraphs) held inline, more on
  // the heap.
  class LineHeights {
   public:
    LineHeights() = default;
    LineHeights(const LineHeights& src) { *this = src; }
    LineHeights& operator=(const LineHeights& src);
    LineHeights& operator=(std::initializer_list<int> heights);
    LineHeights(LineHeights&&) noexcept = default;
    LineHeights& operator=(LineHeights&&) noexcept = default;

    int size() const { return count; }
    bool empty() const { return count == 0; }
    int operator[](int k) const { return begin()[k]; }
    const int* begin() const { return many ? many.get() : &first_or_capacity; }
    const int* end() const { return begin() + count; }
    void clear() {
      count = 0;
      many.reset();
    }
    void push_back(int height);

   private:
    int count = 0;
    int first_or_capacity = 0; // the one line's height; the heap's room once there are more
    std::unique_ptr<int[]> many;
  };

  // One paragraph part: the paragraph packed against its style's format, plus the
  // caches the layout and the spelling marks fill. Kept small, as a text may hold a
  // million of them: what few paragraphs have lives in a block of its own.
  struct Para {
    StyleRef style;      // id of the paragraph's style
    int length = 0;      // positions of the paragraph
    PackedBytes content; // packed format and parts
    int64 serial = 0;    // update serial; every change takes a new one

    // Layout cache (filled by the text layout).
    int layout_cx = -1; // width the cache was made for; -1 = no valid layout
    int layout_cy = 0;  // sum of the line heights
    int layout_ruler = 0;
    int layout_before = 0;
    int layout_after = 0;
    struct LayoutFlags {
      bool newpage : 1 = false;
      bool firstonpage : 1 = false;
      bool keep : 1 = false;
      bool keepnext : 1 = false;
      bool orphan : 1 = false;
    } layout_flags;
    bool layout_newhdrftr : 1 = false;

    bool spell_checked : 1 = false;
    bool has_marks : 1 = false; // a label or an index entry is present
    // Numbering level: 1..8 the deepest level with a number style, 0 no level style but
    // a text before or after the number, -1 not numbered.
    signed char numbering : 5 = -1;
    // How many parts besides the first share this record (RichTxt::ParaRef); never
    // copied or moved with the paragraph.
    struct ShareCount {
      std::uint16_t others = 0;
      ShareCount() = default;
      ShareCount(const ShareCount&) {}
      ShareCount& operator=(const ShareCount&) { return *this; }
    } sharers;
    LineHeights layout_linecy;

    // The header and footer the paragraph's format gives (filled by the text layout),
    // with the texts parsed from them.
    struct HeaderFooter {
      String header_qtf;
      String footer_qtf;
      std::unique_ptr<RichText> header;
      std::unique_ptr<RichText> footer;
    };

    Para();
    // Whether parts with the same style and bytes may share this record: short bytes,
    // no objects, numbering, marks or other rare pieces, so that its layout and spelling
    // caches depend only on the style, the bytes and the width.
    bool IsShareable() const;
    // A copy keeps the content, takes a new serial and starts with empty caches; its
    // numbering is -1, so the first store of a numbered paragraph into it recomputes
    // numbering from that part on.
    Para(const Para& src);
    Para& operator=(const Para& src);
    Para(Para&&) noexcept;
    Para& operator=(Para&&) noexcept;
    ~Para();

    // Takes the next serial and makes the cached layout stale; drops the long
    // paragraph's index and layout.
    void NewSerial();
    // Read and changed a window at a time (long_para.h).
    bool IsLong() const { return length > kLongParagraph; }
    // The index of the packed bytes, made on first use (again when base, the style's
    // character format, is another than it was made for).
    LongParaIndex& GetIndex(const RichPara::CharFormat& base);
    // What the layout keeps of a long paragraph; null until it sets it.
    LongParaLayout* GetLongLayout() const { return rare ? rare->long_layout.get() : nullptr; }
    void SetLongLayout(std::unique_ptr<LongParaLayout> layout);
    // Puts `with` in place of positions [from, to) through the index: the content, the
    // objects and the length change, the index and the layout's lines follow (the layout
    // told what changed), every other cache goes. The caller records the change.
    void ReplaceRange(int from, int to, const Array<RichPara::Part>& with, const RichPara::CharFormat& base);

    // The paragraph's objects, beside the packed bytes.
    const Array<RichObject>& Objects() const;
    void SetObjects(Array<RichObject>&& objects);
    // Spelling-error mark per position.
    const BitSet& SpellErrors() const;
    void SetSpellErrors(BitSet&& errors);
    // The number format of a numbered paragraph (or one that resets numbering), else null.
    const RichPara::NumberFormat* GetNumberFormat() const {
      return rare ? rare->number_format.get() : nullptr;
    }
    void SetNumberFormat(const RichPara::NumberFormat* format);
    // The header and footer the format gives, null when it gives none.
    HeaderFooter* GetHeaderFooter() const { return rare ? rare->hdrftr.get() : nullptr; }
    HeaderFooter& MakeHeaderFooter();
    void DropHeaderFooter();
    // The header and footer texts of the format, empty when it gives none.
    const String& HeaderQtf() const;
    const String& FooterQtf() const;
    const RichText* Header() const { return GetHeaderFooter() ? GetHeaderFooter()->header.get() : nullptr; }
    const RichText* Footer() const { return GetHeaderFooter() ? GetHeaderFooter()->footer.get() : nullptr; }

   private:
    struct Rare {
      Array<RichObject> object;
      BitSet spell_errors;
      std::unique_ptr<RichPara::NumberFormat> number_format;
      std::unique_ptr<HeaderFooter> hdrftr;
      std::unique_ptr<LongParaIndex> index;
      std::unique_ptr<LongParaLayout> long_layout;
    };
    std::unique_ptr<Rare> rare; // null while the paragraph has none of it

    Rare& MakeRare();
    void DropRareIfEmpty();
  };

  // A part's paragraph record. Equal short empty-like paragraphs of one text share one
  // record (a text of a million empty lines holds a few): any change to a part gives it
  // a record of its own first, so the other sharers never see it. Records are never
  // shared between texts.
  class ParaRef {
   public:
    ParaRef() = default;
    explicit ParaRef(Para* record) : p(record) {}
    ParaRef(ParaRef&& src) noexcept : p(src.p) { src.p = nullptr; }
    ParaRef& operator=(ParaRef&& src) noexcept;
    ParaRef(const ParaRef&) = delete;
    ParaRef& operator=(const ParaRef&) = delete;
    ~ParaRef() { reset(); }

    Para* get() const { return p; }
    Para& operator*() const { return *p; }
    Para* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
    void reset();
    bool IsShared() const { return p && p->sharers.others > 0; }
    // Whether one more part may share the record (the count is bounded).
    bool CanShare() const;
    ParaRef Share() const;

   private:
    Para* p = nullptr;
  };

  // Read-only visitor of every paragraph (cells included), in document order.
  class Iterator {
   public:
    // pos: the position at which the paragraph starts. Answer true to stop.
    virtual bool Visit(int pos, const RichPara& para) = 0;
    virtual ~Iterator() = default;
  };

  // Visitor that may change the paragraphs it is given.
  class UpdateIterator {
   public:
    enum { STOP = 1, UPDATE = 2 };
    // Answer STOP to end the walk, UPDATE to have the paragraph stored back.
    virtual int Visit(int pos, RichPara& para) = 0;
    virtual ~UpdateIterator() = default;
  };

  // An operation on packed paragraphs that never unpacks them (style changes).
  class ParaOp {
   public:
    // Answer true when the paragraph changed.
    virtual bool Apply(Para& para) = 0;
    virtual ~ParaOp() = default;
  };

  RichTxt();
  // Copies are deep: parts, cached lengths, the header and footer texts (the parsed
  // documents are rebuilt from them). The copy's update tracking is "everything".
  RichTxt(const RichTxt& src);
  RichTxt& operator=(const RichTxt& src);
  // Moving takes over parts, header and footer, caches and tracking; the source is
  // left empty.
  RichTxt(RichTxt&& src) noexcept;
  RichTxt& operator=(RichTxt&& src) noexcept;
  ~RichTxt();

  // Parts --------------------------------------------------------------------------
  int GetPartCount() const { return int(part.size()); }
  bool IsPara(int i) const;
  bool IsTable(int i) const;
  int GetPartLength(int i) const; // 0 for an index outside the text
  // The table of part i. Outside the text, or when part i is a paragraph, the answer
  // is a detached empty table, so that a stale index changes nothing.
  const RichTable& GetPartTable(int i) const;
  RichTable& GetPartTable(int i);
  // The packed paragraph of part i, or a detached empty one.
  const Para& GetParaPart(int i) const;
  Para& GetParaPart(int i);

  int GetLength() const;
  int GetTableCount() const;
  bool IsEmpty() const; // no part, or one part of length 0

  // Paragraph i unpacked against its style's format (cache id 0). An index outside
  // the text or a table part gives a default paragraph.
  RichPara GetPara(int i, const RichStyles& styles) const;
  // Positions [from, to) of paragraph i (clamped): what GetPara gives after Trim(to) and
  // Mid(from). A long paragraph decodes only the bytes near the range.
  RichPara GetParaRange(int i, int from, int to, const RichStyles& styles) const;
  // Puts the parts `with` in place of positions [from, to) of paragraph i (clamped); the
  // paragraph format stays. A long paragraph packs again only the bytes near the range,
  // and the layout it keeps learns what changed.
  void ReplaceParaRange(int i, int from, int to, const Array<RichPara::Part>& with, const RichStyles& styles);
  // Stores a paragraph into part i, packed against the style format. i must name an
  // existing part or the part count (an append); otherwise nothing happens. Leaves the
  // cached length and table count alone: callers that may change them reset them.
  void SetPara(int i, const RichPara& para, const RichPara::Format& style);
  // The same against the format of the paragraph's own style; resets the caches.
  void SetPara(int i, const RichPara& para, const RichStyles& styles);
  // The same for a paragraph whose first parts come packed in `before`
  // (packed_parts.h), followed by the parts of `para`, which gives the format; `before`
  // ends empty. The bytes are those of the whole paragraph stored at once.
  void SetPara(int i, const RichPara& para, RichPackedParts&& before, const RichStyles& styles);
  // Normalizes the table and puts it into part i (i may be the part count: append).
  void SetPartTable(int i, RichTable&& table);
  void SetPartTable(int i, const RichTable& table);
  // Inserts count empty paragraph parts at i (0 <= i <= part count).
  void InsertParts(int i, int count = 1);
  // Removes count parts from i; the range is clamped to the text.
  void RemoveParts(int i, int count = 1);
  void ClearParts();

  // Makes the text begin and end with a paragraph (and never be empty).
  void Normalize();
  // Clears spelling marks everywhere and records every cell as changed.
  void Invalidate();

  // The part operations keep lengths, part starts and table counts up to date by
  // themselves; a caller that changed parts behind their back has them, and the cached
  // layout, recomputed from scratch on the next query.
  void ResetCaches() {
    index_edits.ChangedFrom(0);
    layout_edits.ChangedFrom(0);
    table_marks.ChangedFrom(0);
  }

  // ---- Part index (part_index.cpp) ----
  // Where part i starts in this text; i is clamped to 0..part count, and the part count
  // gives the text's length plus one (0 for a text without parts).
  int GetPartPos(int i) const;
  // Tables (nested ones included) in the parts before part i.
  int GetTablesBefore(int i) const;
  // The first part that ends at or after pos (a part's end belongs to it); the part
  // count when pos lies beyond the text. Binary search over the part starts.
  int PartOfPos(int pos) const;
  // ---- end of part index ----

  // Update tracking --------------------------------------------------------------
  void MarkPartChanged(int i);
  // After the editor has repainted what an edit changed: nothing changed since, and no
  // table part (nested ones aside) has a changed cell.
  void ResetUpdateTracking();

  // Walks --------------------------------------------------------------------------
  bool Update(UpdateIterator& iter, int startpos, const RichStyles& styles);
  bool Iterate(Iterator& iter, int startpos, const RichStyles& styles) const;
  bool Update(ParaOp& op);

  // The innermost text holding pos; pos becomes relative to it. pos is clamped to
  // 0..GetLength(). With update, the caches on the way are reset and the cells passed
  // are recorded as changed.
  RichTxt& GetText(int& pos, bool update);
  const RichTxt& GetText(int& pos) const;
  // Table number n (1..GetTableCount()). Out of range gives a detached empty table.
  RichTable& GetTable(int n, bool update);
  const RichTable& GetTable(int n) const;
  // The text holding table n, with the table's part index in pi. Out of range gives a
  // detached empty text and pi = -1.
  RichTxt& GetTableText(int n, int& pi);

  // Text without formatting; parts (and cells) separated by LF, or CR LF with crlf.
  WString GetPlainText(bool crlf = false) const;
  void CollectLanguages(Index<int>& langs) const;
  Vector<int> GetAllLanguages() const;

  // Re-evaluates every field with the variables; true when a paragraph changed.
  bool EvaluateFields(const RichStyles& styles, const VectorMap<String, Value>& vars);

  // Zooms the text: tables and cells are scaled, and every paragraph is unpacked
  // against ostyles and stored again against zstyles (whose formats the caller has
  // scaled), so each paragraph is rebased exactly once.
  void ApplyZoom(Zoom z, const RichStyles& ostyles, const RichStyles& zstyles);

  // ---- Position queries (richpos.cpp) ----
  void GetRichPos(int pos, RichPos& rp, int base, int maxlevel, const RichStyles& styles) const;
  // Where cell (row, column) of table n (1-based, document order) starts.
  RichCellPos GetCellPos(int n, int row, int column) const;
  RichCellPos GetCellPos(int n, Point cell) const;
  RichPara::Format GetFirstFormat(const RichStyles& styles) const;
  // ---- end of position queries ----

  // ---- Layout over parts (richtext/layout/txt_layout.cpp) ----
  // These run under the document's mutex; they fill the paragraphs' cached metrics.
  // Recomputes the cached metrics of paragraph i for the context's page width.
  void SyncPara(int i, const RichLayoutContext& rc) const;
  // Moves rc over part i (page starts, header and footer switches); begin receives the
  // context at which the part starts.
  void Advance(int i, RichLayoutContext& rc, RichLayoutContext& begin) const;
  // True when part i switches the header and footer of the document that rc walks.
  bool SwitchesHeaderFooter(int i, const RichLayoutContext& rc) const;
  // Where the first line of the text starts.
  PagePos GetFirstLinePos(RichLayoutContext rc) const;
  // Paints the parts from rc's position up to the end of the painted range.
  void Paint(PageDraw& pw, RichLayoutContext& rc, const PaintInfo& pi) const;
  RichCaret GetCaret(int pos, RichLayoutContext rc) const;
  int GetPos(int x, PagePos y, RichLayoutContext rc) const;
  // The table column border or frame edge within tolerance of the point (tables of this
  // text numbered from 1 in the walk's order); column Null when there is none.
  RichHotPos GetHotPos(int x, PagePos y, int tolerance, RichLayoutContext rc) const;
  // The position one line up (dir -1) or down (dir +1) nearest to gx, or -1. A negative
  // pos enters the text from its first (down) or last (up) line.
  int GetVertMove(int pos, int gx, RichLayoutContext rc, int dir) const;
  // Labels (kind 0) or index entries of every paragraph; pos is where the text starts.
  void GatherValPos(Vector<RichValuePos>& f, RichLayoutContext rc, int pos, int kind) const;
  // The natural width: the widest part laid out on one line.
  int GetWidth(const RichStyles& styles) const;
  // The part holding pos (clamped to the last part); pos becomes relative to it.
  int FindPart(int& pos) const;
  // Of a long paragraph without fields, read a window at a time: the lines it keeps at
  // the context's width (richtext/layout/long_para_lines.h), and its format into format.
  // Null for any other part, which is unpacked whole.
  RichPara::LineLayout* LongLines(int i, const RichLayoutContext& rc, RichPara::Format& format) const;
  // ---- end of layout over parts ----

  // ---- Cached part starts (richtext/layout/part_starts.cpp) ----
  // The context before part i of the walk from origin; the part count gives the end.
  RichLayoutContext StartOf(int i, const RichLayoutContext& origin) const;
  // The same with the numbering before part i; valid until the next walk of this text.
  const PartLayoutStart& PartStartOf(int i, const RichLayoutContext& origin) const;
  // The first index from `from` on (up to the part count) whose start lies at or after
  // y; the part count plus one when there is none.
  int FirstStartAt(PagePos y, const RichLayoutContext& origin, int from) const;
  // How far the walk from origin has come, walking nothing: the count of starts that hold
  // (at least the first), or that held before the last edits when the walk resumes them
  // on meeting an unchanged start.
  int KnownStarts(const RichLayoutContext& origin) const;
  // How many parts the walks of this text have stepped over since it was made: an edit
  // of one part must cost steps near it, not a walk from the top.
  int64 PartStartSteps() const;
  // ---- end of cached part starts ----

  // Header and footer of a document's pages.
  String header_qtf;
  String footer_qtf;
  std::unique_ptr<RichText> header; // parsed from header_qtf
  std::unique_ptr<RichText> footer; // parsed from footer_qtf

  // What the edits since the last ResetUpdateTracking changed (change_tracking.h).
  TextChanges changes;

 protected:
  // A part holds exactly one of the two.
  struct PartHolder {
    ParaRef para;
    std::unique_ptr<RichTable> table;

    PartHolder();
    PartHolder(const PartHolder& src);
    PartHolder& operator=(const PartHolder& src);
    PartHolder(PartHolder&&) noexcept;
    PartHolder& operator=(PartHolder&&) noexcept;
    ~PartHolder();
  };

  Vector<PartHolder> part;

  // Per part, where it starts and the tables before it; entry i is valid for i below
  // index_valid (part_index.cpp). The entry past the last part holds the totals.
  struct PartStart {
    int64 pos = 0;
    int64 tables = 0;

    PartStart& operator+=(const PartStart& d) {
      pos += d.pos;
      tables += d.tables;
      return *this;
    }
    PartStart& operator-=(const PartStart& d) {
      pos -= d.pos;
      tables -= d.tables;
      return *this;
    }
    bool operator==(const PartStart&) const = default;
  };
  // An edit moves the parts after it in one pending shift, and the next edit moves only
  // the entries between the two edits, so a key costs the same at the top of a long text
  // as at its end.
  mutable PendingShift<PartStart, PartStart> index;
  mutable int index_valid = 0;
  mutable PartEdits index_edits;
  // What changed since the layout's cache of contexts at part starts caught up; the
  // layout (part_starts.cpp) takes it. That cache is kept by the layout, opaque here.
  mutable PartEdits layout_edits;
  struct LayoutStarts; // the layout's PartStartCache
  mutable std::unique_ptr<PartStartCache> layout_starts;
  // The parts whose tables ResetUpdateTracking resets.
  TableMarkRange table_marks;

  // Walks from origin at least up to part upto or up to the first start at or after
  // *reach; answers the start of part upto (valid until the next walk), its numbering
  // and page-count flag only with counters.
  const PartLayoutStart& WalkStarts(const RichLayoutContext& origin, int upto, const PagePos* reach,
                                    bool counters) const;
  // Brings the part index up to date with the parts.
  void SyncPartIndex() const;
  // The first entry in lo..part count whose field exceeds value; the part count plus one
  // when there is none. Binary search: both fields grow along the index.
  int FirstEntryAbove(int lo, int64 PartStart::*field, int64 value) const;
  // Both caches of per-part answers, and the tables' reset range, learn that parts
  // changed, were inserted or removed.
  void NoteChanged(int i);
  void NoteInserted(int i, int count);
  void NoteRemoved(int i, int count);
  void NoteChangedFrom(int i);
  // The repaint record only (TextChanges): part i, or every part from i on.
  void RepaintPart(int i);
  void RepaintPartsFrom(int i);

  void ResetTracking();
  void LeaveEmpty(); // the state of a moved-from text
  void RebuildHeaderFooter();
  // Records that every part from i on changed (unless everything has already).
  void MarkPartsChangedFrom(int i);
  bool UpdateWalk(UpdateIterator& iter, int& pos, const RichStyles& styles, bool& changed);
  // Table n with the text holding it (owner) and its part index there; null when n is
  // out of range.
  RichTable* LocateTable(int n, bool update, RichTxt*& owner, int& pi);
  bool IsIndex(int i) const { return i >= 0 && i < int(part.size()); }
  // Stores an empty default paragraph at i (inserting a part) against the built-in
  // default format, so that it shows the "Default" style's format.
  void InsertEmptyPara(int i);
  // Copies of src's parts from..to-1; the parts that share a record in src share one in
  // the copies too (never src's own).
  static Vector<PartHolder> CopyParts(const RichTxt& src, int from, int to);
  // SetPara with the parts packed before those of `para` (none when null).
  void StorePara(int i, const RichPara& para, const RichPara::Format& style, RichPackedParts* before);
  // Lets paragraph part i share the record of an equal neighbour when it may.
  void ShareWithNeighbour(int i);
  // Lets paragraph part i share the record of part k when they are equal and may share.
  bool ShareWith(int i, int k);
  // Gives paragraph part i a record of its own (a copy of the shared one).
  void Unshare(int i);

  friend class RichTable;
  friend class RichCell;
  // Document operations work on the parts of cell texts too.
  friend class RichText;
};

} // namespace quibo
