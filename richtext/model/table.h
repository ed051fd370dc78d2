// RichTable: a table part of a text. Its format (column widths, frame, grid, spacing,
// header rows, page header and footer), a grid of cells (RichCell) whose texts are
// RichTxt values again, the span grid that tells which cell covers which slot, and the
// cached layout that the layout engine fills. Every stored table is in normal form
// (Normalize): rows as wide as the column count, widths summing to 10000, spans inside
// the table, no redundant rows or columns.
#pragma once

#include "platform/core/containers.h"
#include "platform/core/text.h"
#include "platform/draw/color.h"
#include "platform/draw/geometry.h"
#include "richtext/model/page_pos.h"
#include "richtext/model/pending_shift.h"
#include "richtext/model/rich_txt.h"
#include "richtext/model/zoom.h"

#include <climits>
#include <memory>
#include <utility>

namespace quibo {

class RichCell {
 public:
  struct Format {
    Rect border = Rect(0, 0, 0, 0);     // widths left, top, right, bottom
    Rect margin = Rect(25, 15, 25, 15); // inner margins left, top, right, bottom
    int align = RICH_VALIGN_CENTER;     // vertical, a RichVAlign
    int minheight = 0;
    Color color = White();
    Color bordercolor = Black();
    bool keep = false;
    bool rounded = false;

    // The width of the text in a cell `width` wide: without the margins and borders
    // beside it; never below 0.
    int TextWidth(int width) const;

    friend bool operator==(const Format& a, const Format& b);
    friend bool operator!=(const Format& a, const Format& b) { return !(a == b); }
  };

  Format format;
  int vspan = 0; // further rows the cell covers
  int hspan = 0; // further columns the cell covers
  RichTxt text;

  // A new cell holds one empty paragraph in the built-in default format.
  RichCell();

  // Resets the text to one empty paragraph against the built-in default format.
  void ClearText();
  // The same with a paragraph of the given format, packed against its style in styles.
  void ClearText(const RichPara::Format& format, const RichStyles& styles);
};

// All that a table holds. RichTable adds no member of its own and moves this whole, so
// that a member added here moves with the rest.
struct RichTableData {
  struct Format {
    int before = 0;
    int lm = 0;
    int rm = 0;
    int after = 0;
    int frame = 10;
    Color framecolor = Black();
    int grid = 4;
    Color gridcolor = Black();
    Vector<int> column; // relative widths; 10000 in total in normal form
    int header = 0;     // leading header rows
    bool keep = false;
    bool newpage = false;
    bool newhdrftr = false;
    String header_qtf;
    String footer_qtf;

    friend bool operator==(const Format& a, const Format& b);
    friend bool operator!=(const Format& a, const Format& b) { return !(a == b); }
  };

  struct Slot {
    bool starts = true; // a cell starts here
    Point master;       // x column, y row of the covering cell (covered slots only)
  };

  // Cached layout of the table, filled by the layout engine. It is invalid while
  // py.page is -1.
  // A cell's end lives in its row's end: a row moved on its page or to another one moves
  // without touching its cells, which lie apart from the rows in memory.
  struct PaintCell {
    int left = 0;
    int right = 0;
    int textleft = 0;
    int textright = 0;
    bool valid = false;
    bool bottom = false; // a cell ends in this row (the one starting in this column)
  };
  struct PaintRow {
    PagePos above;
    PagePos start;
    PagePos end;
    Vector<PaintCell> cell;
    bool first = false;
    bool least = false;       // a cell starting here has a minimal height
    bool spans_below = false; // a cell starting here ends in a lower row
  };
  struct Layout {
    Vector<PaintRow> row;
    PagePos end;
    bool hasheader = false;
    Vector<PaintRow> header_row;
    Size size = Size(0, 0); // columns and rows the layout was made for
    PagePos py = PagePos(-1, 0);
    PagePos start; // where the rows start (the frame above them), after the page rules
    Rect first_page = Rect(0, 0, 0, 0);
    Rect next_page = Rect(0, 0, 0, 0);
    Rect header_page = Rect(0, 0, 0, 0);

    // Rows stale_from..stale_to hold cells edited since the rows were laid out: the rows
    // above them stand, and the rows below stand or move by the edit's change of height.
    int stale_from = INT_MAX, stale_to = -1;

    bool IsValid() const { return py.page >= 0; }
    bool IsStale() const { return stale_from <= stale_to; }
    void Invalidate() {
      py.page = -1;
      stale_from = INT_MAX;
      stale_to = -1;
    }
  };

  // Where a row starts: the positions and nested tables before it (GetRowStart).
  struct RowStart {
    int64 pos = 0;
    int64 tables = 0;

    RowStart& operator+=(const RowStart& d) {
      pos += d.pos;
      tables += d.tables;
      return *this;
    }
    RowStart& operator-=(const RowStart& d) {
      pos -= d.pos;
      tables -= d.tables;
      return *this;
    }
    bool operator==(const RowStart&) const = default;
  };

  Format format;
  Array<Array<RichCell>> cell;           // rows of cells; cells keep their addresses
  std::unique_ptr<RichText> header_text; // parsed from format.header_qtf
  std::unique_ptr<RichText> footer_text; // parsed from format.footer_qtf
  Layout layout;
  Vector<Vector<Slot>> slots;
  int covered_slots = 0; // slots that no cell starts in

  // What changed since the tracking was reset (change_tracking.h).
  TableChanges changes;

  // The row index: per row the sums of its cells, and the starts (GetRowStart). The
  // sums of rows rows_stale_from..rows_stale_to are stale, and with them the starts below.
  // An edit in a row moves the starts below it by one pending shift, not row by row.
  mutable Vector<RowStart> row_sum;
  mutable PendingShift<RowStart, RowStart> row_start;
  mutable int rows_stale_from = 0, rows_stale_to = INT_MAX;
};

class RichTable : public RichTableData {
 public:
  RichTable();
  // A copy is deep (cells and their texts), normalized, and rebuilds its page header
  // and footer texts from the copied format.
  RichTable(const RichTable& src);
  // A new table of the source's cells in the slot rectangle r (columns left..right,
  // rows top..bottom, inclusive), covered slots included, normalized. A rectangle that
  // does not lie inside the source gives an empty table.
  RichTable(const RichTable& src, const Rect& r);
  RichTable& operator=(const RichTable& src);
  RichTable(RichTable&& src) noexcept;
  RichTable& operator=(RichTable&& src) noexcept;
  ~RichTable();

  // Building (readers; normalization follows once the table is complete) ----------
  void AddColumn(int width);
  // The row, appending empty rows until it exists. A negative row gives a detached
  // empty row; a row beyond the building limit ends the program like every container
  // that would pass its limit.
  Array<RichCell>& RowAt(int row);
  void SetCellText(int row, int column, RichTxt&& text);
  void SetCellFormat(int row, int column, const RichCell::Format& fmt);
  void SetSpan(int row, int column, int vspan, int hspan);
  // Sets the format and rebuilds the header and footer texts from its QTF.
  void SetFormat(const Format& fmt);
  const Format& GetFormat() const { return format; }

  // Normal form and queries ------------------------------------------------------
  void Normalize();
  void RebuildSlots();
  // Removes column m: cells spanning into it from the left get one column shorter.
  // Leaves the slots stale; Normalize or RebuildSlots follows.
  void DropColumn(int m);
  // Grows the slot rectangle r (columns left..right, rows top..bottom, inclusive)
  // until every cell that starts in it or reaches into it lies inside.
  void AdjustSelection(Rect& r) const;

  // Structure operations (table_edit.cpp) -------------------------------------------
  // Each checks its arguments first: one out of range changes nothing and answers
  // false. A change ends with Normalize, so the whole table is laid out again.
  // An empty row before row (row == GetRows(): after the last). Its cells take the
  // format and horizontal span of the row that follows (the last row when appending);
  // a cell spanning across the place grows over the new row.
  bool InsertRow(int row, const RichStyles& styles);
  bool RemoveRow(int row);
  // An empty column before column (== GetColumns(): after the last), as wide as the
  // column that was there. Needs at least one column.
  bool InsertColumn(int column, const RichStyles& styles);
  // Whether cell (a starting slot) can be split into size.cx columns by size.cy rows:
  // sizes of at least 1, and a table that grows no further than kMaxEditRows rows and
  // kMaxEditColumns columns.
  bool CanSplitCell(Point cell, Size size) const;
  // Splits the cell; its text stays in the top-left cell, the others are empty.
  bool SplitCell(Point cell, Size size, const RichStyles& styles);
  // Whether r is a rectangle of slots inside the table.
  bool IsRectInside(const Rect& r) const;
  // The format shared by the cells starting in r: int fields that differ hold Null
  // (INT_MIN), colours that differ VoidColor(). The minimal height, keep and rounded
  // flags are the first cell's.
  RichCell::Format GetCellFormat(const Rect& r) const;
  // Sets the fields of fmt that are not Null (colours: not VoidColor()) on the cells
  // starting in r; keep and rounded only when asked.
  bool SetCellFormat(const Rect& r, const RichCell::Format& fmt, bool setkeep, bool setround);
  // Copies the source's cells into this table from cell at on; rows are added (copies
  // of the last row) as needed, columns that do not fit are dropped.
  bool PasteCells(Point at, const RichTable& source);

  // Calls f(row, column) for every cell starting in r, row by row, left to right.
  template <class F>
  void ForEachCellIn(const Rect& r, F f) const {
    if (!IsRectInside(r))
      return;
    for (int i = r.top; i <= r.bottom; i++)
      for (int j = r.left; j <= r.right; j++)
        if (IsStartingCell(i, j))
          f(i, j);
  }

  // The structure operations never grow a table beyond these.
  static constexpr int kMaxEditRows = 20000;
  static constexpr int kMaxEditColumns = 200;

  int GetColumns() const { return int(format.column.size()); }
  int GetRows() const { return int(cell.size()); }
  bool IsCell(int row, int column) const;             // inside the grid
  const RichCell& GetCell(int row, int column) const; // outside: a detached empty cell
  RichCell& GetCell(int row, int column);
  // The slot grid as last rebuilt; outside it answers a starting slot.
  const Slot& GetSlot(int row, int column) const;
  bool IsStartingCell(int row, int column) const;
  // A cell of the slot grid as last rebuilt spans rows or columns.
  bool HasSpans() const { return covered_slots > 0; }

  int GetLength() const;
  // Offset of cell (row, column)'s start within the table (richpos.cpp).
  int GetCellOffset(int row, int column) const;
  int GetTableCount() const; // tables nested in the cells

  // Where a row's first cell starts (the cells before it, each with its separator) and
  // the tables nested in the cells before it; row is clamped to 0..GetRows(), and
  // GetRows() gives the totals. Only the rows whose cells changed are summed again, and
  // the starts below them moved: a key in a long table costs what it costs in a short one.
  RowStart GetRowStart(int row) const;
  // The first row whose cells reach pos (a cell's end belongs to its cell); GetRows()
  // when pos lies beyond the table.
  int RowOfPos(int pos) const;

  // Records that the text of cell (row, column) changed, for the layout's repaint, and
  // drops the table's cached length and table count; the layout of the cell's rows is
  // made again (of a header row, with the repeated header rows), that of a table not
  // laid out as it stands whole.
  void MarkCellChanged(int row, int column);
  void InvalidateLayout();
  // Scales the table's and cells' lengths (frame and grid never below 1 unless 0) and
  // zooms the cell texts, unpacking against ostyles and packing against zstyles.
  void ApplyZoom(Zoom z, const RichStyles& ostyles, const RichStyles& zstyles);

  // Rows from..to (every row by default) changed their cells' lengths or nested tables.
  void RowsChanged(int from = 0, int to = INT_MAX) const;
  void SyncRows() const;

 private:
  // Grows the grid so that (row, column) exists (column -1: the row only); null when
  // the place is beyond the building bounds.
  Array<RichCell>* GrowTo(int row, int column);
  RichCell* CellAt(int row, int column); // GrowTo, then the cell; null when refused
  bool IsRowRedundant(int k) const;
  bool IsColumnRedundant(int m) const;
  void RemoveRedundantRow(int k);
  void NormalizeWidths();
  void RebuildHeaderFooter();
  // Rebuilds the slot grid when it does not match the cells (a table not normalized
  // since it was built), so that the structure operations read a sound grid.
  void EnsureSlots();
  // Inserts count rows of default cells at row at, moving each later row only once.
  void InsertEmptyRows(int at, int count);
};
static_assert(sizeof(RichTable) == sizeof(RichTableData),
              "a table's members belong in RichTableData, which its move carries whole");

} // namespace quibo
