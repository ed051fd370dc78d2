// The RTF writer's tables: each row a group with its "\trowd" definition (cell edges,
// merges, shading, borders), then its cells' paragraphs.
#include "formats/rtf_writer_state.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace quibo {

using rtf_writer::RowCell;

void RtfWriter::PutBorder(String& def, int width, Color color, const char* word, int style) {
  if (width <= 0)
    return;
  def += "\\";
  def += word;
  def += style == RULER_DOT ? "\\brdrdot" : style == RULER_DASH ? "\\brdrdash" : "\\brdrs";
  def += "\\brdrw" + std::to_string(DotsToTwips(width));
  int n = colors_.Find(ColorKey(color));
  def += "\\brdrcf" + std::to_string(std::max(n, 0)) + " ";
}

namespace {

// Column edges in dots from the table's relative column widths over `width`; every column
// keeps at least one dot so edges always increase. Each edge is rounded to the nearest dot
// (the model rounds its widths the same way), so the edges a table was read with come back.
std::vector<int> TableColumnEdges(const RichTable::Format& tf, int columns, int width) {
  std::vector<int> edge(columns + 1);
  edge[0] = tf.lm;
  const std::int64_t total = std::max<std::int64_t>(std::int64_t(width) - tf.lm - tf.rm, columns);
  std::int64_t sum = 0;
  for (int c = 0; c < columns; c++)
    sum += std::max(tf.column[c], 0);
  std::int64_t run = 0, at = 0;
  for (int c = 0; c < columns; c++) {
    run += std::max(tf.column[c], 0);
    // 128 bits: a table that is not in normal form may sum its widths past 32 bits.
    std::int64_t x = c == columns - 1 ? total
                     : sum > 0        ? std::int64_t((__int128(run) * total + sum / 2) / sum)
                                      : (c + 1) * total / columns;
    at = std::clamp<std::int64_t>(x, at + 1, total - (columns - 1 - c));
    edge[c + 1] = int(std::min<std::int64_t>(tf.lm + at, INT32_MAX));
  }
  return edge;
}

// The cells the slot grid gives row r: a starting cell over its columns, or the part of a
// vertically merged cell that covers the slot. A cell's horizontal span wins over a
// vertical merge it runs into (the slot grid gives it the slot), so the merge ends there
// rather than swallowing the cell's text; a merge is continued only under a cell of the
// same columns that belongs to the same master.
std::vector<RowCell> PlanRowCells(const RichTable& table, int r, const std::vector<RowCell>& above) {
  const int columns = table.GetColumns();
  const Array<RichCell>& row = table.cell[r];
  std::vector<RowCell> cells;
  for (int c = 0; c < columns && c < row.GetCount();) {
    const RichTable::Slot& slot = table.GetSlot(r, c);
    RowCell rc{c, c, Point(c, r), false};
    if (slot.starts)
      rc.v = std::clamp(c + std::max(row[c].hspan, 0), c, columns - 1);
    else if (slot.master.y < r) {
      rc.owner = slot.master;
      while (rc.v + 1 < columns && !table.IsStartingCell(r, rc.v + 1) &&
             table.GetSlot(r, rc.v + 1).master == slot.master)
        rc.v++;
      for (const RowCell& a : above)
        if (a.c == rc.c && a.v == rc.v && a.owner == rc.owner)
          rc.merge = true;
    }
    cells.push_back(rc);
    c = rc.v + 1;
  }
  return cells;
}

} // namespace

String RtfWriter::RowDefinition(const RichTable& table, int r, const std::vector<RowCell>& cells,
                                const std::vector<int>& edge, int level, const char* place) {
  const RichTable::Format& tf = table.format;
  const int columns = table.GetColumns();
  const int rows = table.GetRows();
  const int frame = IsNull(tf.framecolor) ? 0 : tf.frame;
  const int grid = IsNull(tf.gridcolor) ? 0 : tf.grid;
  const Array<RichCell>& row = table.cell[r];
  String def;
  if (level > 0)
    def += "{\\*\\nesttableprops";
  def += "\\trowd\\trleft" + std::to_string(DotsToTwips(tf.lm));
  def += place;
  // The cell margins: the first starting cell's as the row's, in twips on every side (the
  // gap, which readers without the row padding take, as its left side); a cell whose
  // margins differ gives its own sides.
  auto twips = [](int dots) { return std::to_string(DotsToTwips(std::max(dots, 0))); };
  auto starting = std::find_if(cells.begin(), cells.end(),
                               [&](const RowCell& rc) { return table.IsStartingCell(r, rc.c); });
  const Rect& first = row[starting != cells.end() ? starting->c : 0].format.margin;
  const int row_margin[4] = {first.left, first.top, first.right, first.bottom};
  static const char* const side_letter[4] = {"l", "t", "r", "b"};
  // A cell's left and top padding words swapped, as Word reads them.
  static const char* const cell_letter[4] = {"t", "l", "r", "b"};
  def += "\\trgaph" + twips(first.left);
  // A cell's side as written: the frame's or the grid's line, or its own where that is as
  // thick or thicker (left, top, right, bottom).
  struct Side {
    int width;
    Color color;
  };
  auto side = [&](const RowCell& rc, int e) {
    const RichCell::Format& f = row[rc.c].format;
    const int own[4] = {f.border.left, f.border.top, f.border.right, f.border.bottom};
    const bool outer[4] = {rc.c == 0, r == 0, rc.v == columns - 1, r == rows - 1};
    Side s{outer[e] ? frame : grid, outer[e] ? tf.framecolor : tf.gridcolor};
    if (!IsNull(f.bordercolor) && own[e] >= s.width && own[e] >= 1)
      s = {own[e], f.bordercolor};
    return s;
  };
  // The least height of a cell of this row alone, with its padding and the borders written
  // above and below it, is the row's: the reader takes the same off again.
  std::int64_t height = 0;
  for (const RowCell& rc : cells)
    if (table.IsStartingCell(r, rc.c) && row[rc.c].vspan == 0 && row[rc.c].format.minheight > 0) {
      const RichCell::Format& f = row[rc.c].format;
      height = std::max(height, std::int64_t(f.minheight) + f.margin.top + f.margin.bottom +
                                    side(rc, 1).width + side(rc, 3).width);
    }
  if (height > 0)
    def += "\\trrh" + twips(int(std::min<std::int64_t>(height, INT32_MAX)));
  for (int e = 0; e < 4; e++)
    def +=
        std::string("\\trpadd") + side_letter[e] + twips(row_margin[e]) + "\\trpaddf" + side_letter[e] + "3";
  for (const RowCell& rc : cells) {
    const RichTable::Slot& slot = table.GetSlot(r, rc.c);
    const RichCell& cell = row[rc.c];
    int v = rc.v;
    def += cell.format.align == RICH_VALIGN_TOP      ? "\\clvertalt"
           : cell.format.align == RICH_VALIGN_BOTTOM ? "\\clvertalb"
                                                     : "\\clvertalc";
    if (rc.merge)
      def += "\\clvmrg";
    else if (slot.starts && cell.vspan > 0 && r + 1 < rows)
      def += "\\clvmgf";
    // A white cell is a cell without shading: the model's cells are white unless coloured.
    if (!IsNull(cell.format.color) && cell.format.color != White()) {
      int n = colors_.Find(ColorKey(cell.format.color));
      def += "\\clcbpat" + std::to_string(std::max(n, 0));
    }
    const Rect& cm = cell.format.margin;
    const int margin[4] = {cm.left, cm.top, cm.right, cm.bottom};
    for (int e = 0; e < 4; e++)
      if (margin[e] != row_margin[e])
        def += std::string("\\clpad") + cell_letter[e] + twips(margin[e]) + "\\clpadf" + cell_letter[e] + "3";
    static const char* const word[4] = {"clbrdrl", "clbrdrt", "clbrdrr", "clbrdrb"};
    for (int e = 0; e < 4; e++) {
      const Side s = side(rc, e);
      PutBorder(def, s.width, s.color, word[e]);
    }
    def += "\\cellx" + std::to_string(DotsToTwips(edge[v + 1]));
  }
  return def;
}

void RtfWriter::WriteTable(const RichTable& table, int level, int width) {
  int columns = table.GetColumns();
  int rows = table.GetRows();
  if (columns <= 0 || rows <= 0)
    return;
  const RichTable::Format& tf = table.format;
  const std::vector<int> edge = TableColumnEdges(tf, columns, width);
  // A table that fits with the same room on both sides stands centred, one with room on
  // the left only at the right margin: said so for readers that place a row by its
  // alignment rather than by its edges.
  const char* place = "";
  if (level == 0 && tf.lm > 0 && edge.back() + tf.rm == width)
    place = std::abs(tf.lm - tf.rm) <= 1 ? "\\trqc" : tf.rm == 0 ? "\\trqr" : "";
  std::vector<RowCell> above, cells;
  for (int r = 0; r < rows; r++) {
    const Array<RichCell>& row = table.cell[r];
    cells = PlanRowCells(table, r, above);
    String def = RowDefinition(table, r, cells, edge, level, place);
    Put("{\\pard\\plain\\intbl");
    paraformat_ = RichPara::Format();
    charformat_ = PlainFormat();
    if (level > 0)
      PutCtrl("itap", level + 1);
    if (level == 0)
      Put(def);
    for (const RowCell& rc : cells) {
      // Every cell starts its own paragraph block.
      new_block_ = true;
      // The text, and so a nested table, fills the cell less its margins and borders.
      WriteTxt(row[rc.c].text, level + 1,
               std::max(1, row[rc.c].format.TextWidth(edge[rc.v + 1] - edge[rc.c])));
      PutCtrl(level > 0 ? "nestcell" : "cell");
    }
    if (level > 0) {
      Put(def);
      Put("\\nestrow}");
    } else
      PutCtrl("row");
    Put('}');
    std::swap(above, cells);
  }
}

RichPara::CharFormat RtfWriter::PlainFormat() const {
  RichPara::CharFormat f;
  f.Face(faces_.GetCount() ? faces_[0] : Font::SANSSERIF);
  f.Height(0); // unknown size: the next text writes its own
  return f;
}

} // namespace quibo
