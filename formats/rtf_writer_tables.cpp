// The RTF writer's tables: each row a group with its "\trowd" definition (cell edges,
// merges, shading, borders), then its cells' paragraphs.
#include "formats/rtf_writer_state.h"

#include <algorithm>
#include <string>

namespace quibo {

using rtf_writer::RowCell;

void RtfWriter::PutBorder(String& def, int width, Color color, const char* word) {
  if (width <= 0)
    return;
  def += "\\";
  def += word;
  def += "\\brdrs\\brdrw" + std::to_string(DotsToTwips(width));
  int n = colors_.Find(IsNull(color) ? 0 : color.GetRaw() & 0xFFFFFF);
  def += "\\brdrcf" + std::to_string(std::max(n, 0)) + " ";
}

namespace {

// Column edges in dots from the table's relative column widths over `width`; every column
// keeps at least one dot so edges always increase.
std::vector<int> TableColumnEdges(const RichTable::Format& tf, int columns, int width) {
  std::vector<int> edge(columns + 1);
  edge[0] = tf.lm;
  std::int64_t rest_width = std::max<std::int64_t>(std::int64_t(width) - tf.lm - tf.rm, columns);
  std::int64_t rest_sum = 0;
  for (int c = 0; c < columns; c++)
    rest_sum += std::max(tf.column[c], 0);
  for (int c = 0; c < columns; c++) {
    int cw = std::max(tf.column[c], 0);
    std::int64_t w =
        c == columns - 1 ? rest_width : std::int64_t(cw) * rest_width / std::max<std::int64_t>(rest_sum, 1);
    w = std::clamp<std::int64_t>(w, 1, rest_width - (columns - 1 - c));
    edge[c + 1] = int(std::min<std::int64_t>(edge[c] + w, INT32_MAX));
    rest_sum -= cw;
    rest_width -= w;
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
                                const std::vector<int>& edge, int level) {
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
    if (!IsNull(cell.format.color)) {
      int n = colors_.Find(cell.format.color.GetRaw() & 0xFFFFFF);
      def += "\\clcbpat" + std::to_string(std::max(n, 0));
    }
    const Rect& cb = cell.format.border;
    int own[4] = {cb.left, cb.top, cb.right, cb.bottom};
    bool outer[4] = {rc.c == 0, r == 0, v == columns - 1, r == rows - 1};
    static const char* const word[4] = {"clbrdrl", "clbrdrt", "clbrdrr", "clbrdrb"};
    for (int e = 0; e < 4; e++) {
      int w = outer[e] ? frame : grid;
      Color color = outer[e] ? tf.framecolor : tf.gridcolor;
      if (!IsNull(cell.format.bordercolor) && own[e] >= w && own[e] >= 1) {
        w = own[e];
        color = cell.format.bordercolor;
      }
      PutBorder(def, w, color, word[e]);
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
  const std::vector<int> edge = TableColumnEdges(table.format, columns, width);
  std::vector<RowCell> above, cells;
  for (int r = 0; r < rows; r++) {
    const Array<RichCell>& row = table.cell[r];
    cells = PlanRowCells(table, r, above);
    String def = RowDefinition(table, r, cells, edge, level);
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
      WriteTxt(row[rc.c].text, level + 1, std::max(1, edge[rc.v + 1] - edge[rc.c]));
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
