// Tables of the RTF reader. RTF gives a table as rows of cells whose right edges are
// positions ("cellx"); the reader collects the edges of a table, makes one column between
// each pair of neighbouring edges and gives each cell its column and span. Vertical
// merges become vertical spans; tables nest ("itap", "nestcell", "nestrow",
// "nesttableprops"). Cell definitions may come before a row's cells or after them (as
// nested rows and some producers write them); either way a cell takes the definition
// that its own "cellx" closes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "formats/rtf_reader_state.h"

namespace quibo {

namespace {

int& Side(Rect& r, int side) {
  switch (side) {
    case 0: return r.left;
    case 1: return r.top;
    case 2: return r.right;
    default: return r.bottom;
  }
}

} // namespace

RtfReader::TableState* RtfReader::TargetTable() {
  int level = TargetLevel();
  return int(tables_.size()) >= level ? &tables_[level - 1] : nullptr;
}

int RtfReader::TextWidth() const { return std::max(0, page_.paper.cx - page_.left - page_.right); }

bool RtfReader::ReadTableKeyword() {
  RtfKeyword k = Keyword();
  switch (k) {
    case RTF_KW_nesttableprops:
      state_.nestprops = true;
      Consume();
      return true;
    case RTF_KW_nonesttables: SkipGroup(); return true;
    case RTF_KW_trowd: {
      Consume();
      int level = TargetLevel();
      OpenTables(level);
      TableState& t = tables_[level - 1];
      t.definition = 0;
      t.pending = CellDef();
      t.header_row = false;
      state_.row.height = 0;
      EndBorder();
      return true;
    }
    case RTF_KW_row:
    case RTF_KW_nestrow: {
      Consume();
      int level = k == RTF_KW_row ? 1 : state_.level;
      if (int(tables_.size()) >= level) {
        TableState& t = tables_[level - 1];
        t.content = t.definition = 0;
        t.header_rows.resize(t.rows.size(), false);
        t.header_rows.back() = t.header_row;
        t.rows.emplace_back();
      }
      return true;
    }
    default: break;
  }
  TableState* t = TargetTable();
  if (!t)
    return false;
  RowSettings& rs = state_.row;
  CellDef& d = t->pending;
  int side = -1;
  // A side drawn in a line style shows even when no width follows (as it does in the
  // programs that write a header's rule so): the thinnest border, a dot, unless a width
  // says otherwise. Other styles ("\brdrtbl", "\brdrnone") draw nothing.
  if (IsRtfBorderLine(k)) {
    if (border_side_ < 0)
      return false; // a paragraph's border
    if (Side(d.format.border, border_side_) == 0)
      Side(d.format.border, border_side_) = 1;
    Consume();
    return true;
  }
  switch (k) {
    case RTF_KW_trgaph: rs.gap = TwipsToDotsClamped(Param()); break;
    case RTF_KW_trrh: rs.height = ParamOr(0); break;
    case RTF_KW_trleft: t->format.lm = TwipsToDotsClamped(Param()); break;
    case RTF_KW_trql: t->align = RICH_ALIGN_LEFT; break;
    case RTF_KW_trqr: t->align = RICH_ALIGN_RIGHT; break;
    case RTF_KW_trqc: t->align = RICH_ALIGN_CENTER; break;
    case RTF_KW_trhdr: t->header_row = FlagParam(); break;
    case RTF_KW_trftsWidth:
    case RTF_KW_trautofit:
    case RTF_KW_cltxlrtb:
    case RTF_KW_clftsWidth:
    case RTF_KW_clwWidth: break;
    case RTF_KW_trbrdrl:
    case RTF_KW_trbrdrt:
    case RTF_KW_trbrdrr:
    case RTF_KW_trbrdrb:
    case RTF_KW_trbrdrv:
    case RTF_KW_trbrdrh:
      // Borders of rows are not kept; their widths must reach neither a cell nor a paragraph.
      EndBorder();
      break;
    case RTF_KW_trpaddl: rs.padding[0] = TwipsToDotsClamped(Param()); break;
    case RTF_KW_trpaddt: rs.padding[1] = TwipsToDotsClamped(Param()); break;
    case RTF_KW_trpaddr: rs.padding[2] = TwipsToDotsClamped(Param()); break;
    case RTF_KW_trpaddb: rs.padding[3] = TwipsToDotsClamped(Param()); break;
    case RTF_KW_trpaddfl: rs.padding_unit[0] = ParamOr(0); break;
    case RTF_KW_trpaddft: rs.padding_unit[1] = ParamOr(0); break;
    case RTF_KW_trpaddfr: rs.padding_unit[2] = ParamOr(0); break;
    case RTF_KW_trpaddfb: rs.padding_unit[3] = ParamOr(0); break;
    case RTF_KW_trspdl: rs.spacing[0] = TwipsToDotsClamped(Param()); break;
    case RTF_KW_trspdt: rs.spacing[1] = TwipsToDotsClamped(Param()); break;
    case RTF_KW_trspdr: rs.spacing[2] = TwipsToDotsClamped(Param()); break;
    case RTF_KW_trspdb: rs.spacing[3] = TwipsToDotsClamped(Param()); break;
    case RTF_KW_trspdfl: rs.spacing_unit[0] = ParamOr(0); break;
    case RTF_KW_trspdft: rs.spacing_unit[1] = ParamOr(0); break;
    case RTF_KW_trspdfr: rs.spacing_unit[2] = ParamOr(0); break;
    case RTF_KW_trspdfb: rs.spacing_unit[3] = ParamOr(0); break;
    // Word and the programs that read its files take a cell's "l" padding for the top side
    // and its "t" padding for the left (the row's are as named).
    case RTF_KW_clpadl: d.padding[1] = TwipsToDotsClamped(Param()); break;
    case RTF_KW_clpadt: d.padding[0] = TwipsToDotsClamped(Param()); break;
    case RTF_KW_clpadr: d.padding[2] = TwipsToDotsClamped(Param()); break;
    case RTF_KW_clpadb: d.padding[3] = TwipsToDotsClamped(Param()); break;
    case RTF_KW_clpadfl: rs.cell_padding_unit[1] = ParamOr(0); break;
    case RTF_KW_clpadft: rs.cell_padding_unit[0] = ParamOr(0); break;
    case RTF_KW_clpadfr: rs.cell_padding_unit[2] = ParamOr(0); break;
    case RTF_KW_clpadfb: rs.cell_padding_unit[3] = ParamOr(0); break;
    case RTF_KW_clbrdrl: side = 0; break;
    case RTF_KW_clbrdrt: side = 1; break;
    case RTF_KW_clbrdrr: side = 2; break;
    case RTF_KW_clbrdrb: side = 3; break;
    case RTF_KW_brdrw:
      // The width may come before or after the border's style: it belongs to the side
      // that the last "clbrdr" named. A hairline narrower than a dot still shows.
      if (border_side_ >= 0) {
        int twips = std::clamp(ParamOr(0), 0, 255);
        Side(d.format.border, border_side_) = twips > 0 ? std::max(1, TwipsToDots(twips)) : 0;
      }
      break;
    case RTF_KW_brdrcf:
      if (border_side_ >= 0)
        ParamColor(d.format.bordercolor, Black());
      break;
    case RTF_KW_brdrnone:
    case RTF_KW_brdrnil:
      if (border_side_ >= 0)
        Side(d.format.border, border_side_) = 0;
      break;
    case RTF_KW_clshdng: d.shading = std::clamp(ParamOr(0), 0, 10000); break;
    // The automatic colour is no shading: the cell's own white.
    case RTF_KW_clcbpat: ParamColor(d.format.color, White()); break;
    case RTF_KW_clvmrg:
    case RTF_KW_clvmgf:
    case RTF_KW_clmrg:
      if (t->definition < kMaxRowCells) {
        Cell& cell = GrowRow(*t, t->rows.back(), t->definition);
        (k == RTF_KW_clvmrg  ? cell.merge_continue
         : k == RTF_KW_clmrg ? cell.hmerge_continue
                             : cell.merge_first) = true;
      }
      break;
    case RTF_KW_clmgf: break; // the first cell of a horizontal merge is an ordinary cell
    case RTF_KW_cellx: DefineCell(*t, Param()); break;
    case RTF_KW_clvertalt: d.format.align = RICH_VALIGN_TOP; break;
    case RTF_KW_clvertalc: d.format.align = RICH_VALIGN_CENTER; break;
    case RTF_KW_clvertalb: d.format.align = RICH_VALIGN_BOTTOM; break;
    default: return false;
  }
  if (side >= 0) {
    EndBorder();
    border_side_ = side;
    Side(d.format.border, side) = 0;
  }
  Consume();
  return true;
}

RtfReader::Cell& RtfReader::GrowRow(TableState& t, std::vector<Cell>& row, int index) {
  index = std::clamp(index, 0, kMaxRowCells - 1);
  // A row mostly has the cells the definitions name: room for them at once.
  if (index < int(t.definitions.size()))
    row.reserve(t.definitions.size());
  while (int(row.size()) <= index) {
    int i = int(row.size());
    Cell& c = row.emplace_back();
    if (i < int(t.definitions.size()))
      static_cast<CellDef&>(c) = t.definitions[i];
    t.cell_count++;
  }
  return row[index];
}

void RtfReader::DefineCell(TableState& t, int twips) {
  int e = t.definition;
  EndBorder();
  if (e >= kMaxRowCells)
    return;
  t.definition = e + 1;
  Cell& cell = GrowRow(t, t.rows.back(), e);
  CellDef def = t.pending;
  def.right = TwipsToDotsClamped(twips);
  def.defined = true;
  const RowSettings& rs = state_.row;
  for (int side = 0; side < 4; side++) {
    // The cell's own padding in twips, else the row's, else the row's gap, which is the
    // space beside the text only: above and below it there is none. A unit word without
    // its length gives none, as other readers take it.
    const bool beside = side == 0 || side == 2;
    int m = def.padding[side] >= 0 && rs.cell_padding_unit[side] == 3 ? def.padding[side]
            : rs.padding[side] >= 0 && rs.padding_unit[side] == 3     ? rs.padding[side]
            : beside                                                  ? rs.gap
                                                                      : 0;
    if (rs.spacing_unit[side] == 3)
      m += rs.spacing[side];
    Side(def.format.margin, side) = std::min(m, kMaxLengthDots);
  }
  // The row's height holds the padding and borders above and below the text; an exact
  // height is kept as the least one (the text is not cut).
  if (rs.height != 0) {
    const Rect& m = def.format.margin;
    const Rect& b = def.format.border;
    const int row = TwipsToDotsClamped(rs.height == INT32_MIN ? 0 : std::abs(rs.height));
    def.format.minheight = std::max(0, row - m.top - m.bottom - b.top - b.bottom);
  }
  static_cast<CellDef&>(cell) = def;
  if (int(t.definitions.size()) <= e)
    t.definitions.resize(e + 1);
  t.definitions[e] = def;
  t.pending = CellDef();
}

void RtfReader::OpenTables(int level) {
  level = std::clamp(level, 1, kMaxTableLevel);
  while (int(tables_.size()) < level) {
    TableState& t = tables_.emplace_back();
    t.rows.emplace_back();
  }
  tables_[level - 1].definition = 0;
}

void RtfReader::CloseTables(int level) {
  while (int(tables_.size()) > std::max(level, 0))
    BuildTable();
}

void RtfReader::BuildTable() {
  TableState t = std::move(tables_.back());
  tables_.pop_back();
  std::vector<std::vector<Cell>> rows;
  // The rows marked as header rows at the table's start repeat on each page.
  int header = 0;
  bool leading = true;
  for (size_t i = 0; i < t.rows.size(); i++) {
    if (t.rows[i].empty())
      continue;
    leading = leading && i < t.header_rows.size() && t.header_rows[i];
    header += leading;
    rows.push_back(std::move(t.rows[i]));
  }
  // A table longer than a table may be is placed as several tables one below the other.
  for (size_t begin = 0; begin < rows.size(); begin += kMaxTableRows) {
    size_t end = std::min(rows.size(), begin + kMaxTableRows);
    std::vector<std::vector<Cell>> part(std::make_move_iterator(rows.begin() + begin),
                                        std::make_move_iterator(rows.begin() + end));
    BuildTableRows(t, std::move(part), begin == 0 ? header : 0);
  }
}

void RtfReader::BuildTableRows(TableState& t, std::vector<std::vector<Cell>> rows, int header) {
  // A cell merged into the one before it ("\clmrg") widens that cell and gives it its
  // right border; its text, if any, follows that cell's.
  for (auto& row : rows) {
    if (std::none_of(row.begin(), row.end(), [](const Cell& c) { return c.hmerge_continue; }))
      continue;
    std::vector<Cell> joined;
    for (Cell& c : row) {
      if (c.hmerge_continue && !joined.empty() && !c.merge_continue && !joined.back().merge_continue) {
        Cell& into = joined.back();
        into.right = std::max(into.right, c.right);
        into.format.border.right = c.format.border.right;
        for (int i = 0; i < c.text.GetPartCount(); i++)
          if (!c.text.IsTable(i) && c.text.GetPara(i, document_.GetStyles()).GetLength() > 0) {
            into.text.SetPara(into.text.GetPartCount(), c.text.GetPara(i, document_.GetStyles()),
                              document_.GetStyles());
          }
        continue;
      }
      joined.push_back(std::move(c));
    }
    row = std::move(joined);
  }
  // Right edges, each at least one dot right of the cell's left edge.
  std::vector<int> edges{t.format.lm};
  for (auto& row : rows) {
    int left = t.format.lm;
    for (Cell& c : row) {
      c.right = std::max(c.right, left + 1);
      left = c.right;
      edges.push_back(c.right);
    }
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  // A table that claims far more columns than it has cells (every row with edges of its
  // own) is brought onto a coarser grid, so that its slots stay in proportion to its cells.
  std::int64_t slot_limit = std::max<std::int64_t>(65536, 8 * std::int64_t(t.cell_count));
  int max_columns = (int)std::clamp<std::int64_t>(slot_limit / std::int64_t(rows.size()), 1, 4096);
  int step = 1;
  auto snap = [&](int x) { return step == 1 ? x : t.format.lm + (x - t.format.lm + step / 2) / step * step; };
  if (int(edges.size()) - 1 > max_columns) {
    step = std::max(1, (edges.back() - edges.front() + max_columns - 1) / max_columns);
    for (int& x : edges)
      x = snap(x);
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    for (auto& row : rows) {
      int left = edges.front();
      for (Cell& c : row) {
        c.right = std::max(snap(c.right), left + step);
        left = c.right;
        if (!std::binary_search(edges.begin(), edges.end(), c.right))
          edges.insert(std::lower_bound(edges.begin(), edges.end(), c.right), c.right);
      }
    }
  }
  int n = int(edges.size()) - 1;
  if (n < 1)
    return;
  auto column_of = [&](int x) {
    return int(std::lower_bound(edges.begin(), edges.end(), x) - edges.begin());
  };

  RichTable::Format format = t.format;
  if (tables_.empty()) {
    format.rm = std::clamp(TextWidth() - edges.back(), 0, kMaxLengthDots);
    // A centred or right-aligned row gives the room beside it to both margins or to the
    // left one; the table keeps its width.
    int room = std::min(TextWidth() - (edges.back() - edges.front()), kMaxLengthDots);
    if (t.align != RICH_ALIGN_LEFT && room > 0) {
      format.lm = t.align == RICH_ALIGN_CENTER ? room / 2 : room;
      format.rm = room - format.lm;
    }
    PlaceSectionHeaders(format.newhdrftr, format.header_qtf, format.footer_qtf);
  }
  RichTable table;
  table.SetFormat(format);
  // A table wider than the text is drawn in the text's width: its edges are brought to the
  // dots of that width before they become proportions, as a writer places them, so that a
  // save writes the edges read.
  const std::int64_t file_width = edges.back() - edges.front();
  std::int64_t width = file_width;
  if (tables_.empty())
    width = std::clamp<std::int64_t>(TextWidth() - std::int64_t(format.lm) - format.rm, n, file_width);
  std::vector<int> drawn{edges.front()};
  for (int k = 1; k <= n; k++) {
    const std::int64_t at = ((edges[k] - edges.front()) * width + file_width / 2) / file_width;
    drawn.push_back(edges.front() +
                    int(std::clamp<std::int64_t>(at, drawn.back() - edges.front() + 1, width - (n - k))));
    table.AddColumn(drawn[k] - drawn[k - 1]);
  }

  int nrows = int(rows.size());
  for (int r = 0; r < nrows; r++) {
    int left = t.format.lm;
    for (Cell& c : rows[r]) {
      int cl = left;
      left = c.right;
      if (c.merge_continue)
        continue;
      c.column = column_of(cl);
      c.hspan = std::max(0, column_of(c.right) - c.column - 1);
      c.vspan = 0;
      if (c.merge_first)
        for (int q = r + 1; q < nrows; q++) {
          const std::vector<Cell>& row = rows[q];
          int i = int(row.size()) - 1;
          while (i >= 0 && row[i].right > c.right)
            i--;
          if (i < 0 || row[i].right != c.right || !row[i].merge_continue)
            break;
          c.vspan++;
          // The merged cell ends where its last row does, with that row's bottom border.
          c.format.border.bottom = row[i].format.border.bottom;
        }
    }
  }

  // The header rows end above any row that a cell merged down from them reaches.
  header = std::min(header, nrows);
  for (int r = 0; r < header; r++)
    for (const Cell& c : rows[r])
      if (!c.merge_continue && r + c.vspan >= header) {
        header = r;
        r = -1; // the rows above may reach the new end
        break;
      }
  format.header = header;

  // Frame and grid: the thinnest outer and inner sides, in the colour every cell's borders
  // share (else black); thicker sides keep their own.
  int outer = -1, inner = -1;
  Color line;
  bool mixed = false;
  auto take = [](int& w, int v) { w = w < 0 ? v : std::min(w, v); };
  for (int r = 0; r < nrows; r++)
    for (const Cell& c : rows[r]) {
      if (c.merge_continue)
        continue;
      const Rect& b = c.format.border;
      if (b.left > 0 || b.top > 0 || b.right > 0 || b.bottom > 0) {
        mixed = mixed || (!IsNull(line) && line != c.format.bordercolor);
        line = c.format.bordercolor;
      }
      take(c.column == 0 ? outer : inner, b.left);
      take(r == 0 ? outer : inner, b.top);
      take(c.column + c.hspan + 1 == n ? outer : inner, b.right);
      take(r + c.vspan + 1 == nrows ? outer : inner, b.bottom);
    }
  outer = std::max(outer, 0);
  inner = std::max(inner, 0);
  format.frame = outer;
  format.grid = inner;
  Color color = mixed || IsNull(line) ? Black() : line;
  format.framecolor = outer > 0 ? color : Color();
  format.gridcolor = inner > 0 ? color : Color();
  format.column = table.GetFormat().column;
  table.SetFormat(format);

  // The cells a row has beyond its definitions, and those that end a row of fewer cells
  // than the table has columns, are as tall as the row: its least height is one for all
  // its cells, as a writer gives it.
  std::vector<int> row_heights(nrows);
  for (int r = 0; r < nrows; r++) {
    int& height = row_heights[r];
    for (const Cell& c : rows[r])
      if (c.defined && !c.merge_continue && c.vspan == 0 && c.format.minheight > 0)
        height = std::max(height, c.format.minheight + c.format.margin.top + c.format.margin.bottom +
                                      c.format.border.top + c.format.border.bottom);
    for (Cell& c : rows[r])
      if (!c.defined && height > 0)
        c.format.minheight = std::max(0, height - c.format.margin.top - c.format.margin.bottom -
                                             c.format.border.top - c.format.border.bottom);
  }
  for (int r = 0; r < nrows; r++)
    for (Cell& c : rows[r]) {
      if (c.merge_continue)
        continue;
      RichCell::Format f = c.format;
      if (c.shading > 0) {
        int v = 255 - int(std::int64_t(255) * c.shading / 10000);
        f.color = Color(v, v, v);
      }
      Rect& b = f.border;
      if (b.left <= (c.column == 0 ? outer : inner))
        b.left = 0;
      if (b.top <= (r == 0 ? outer : inner))
        b.top = 0;
      if (b.right <= (c.column + c.hspan + 1 == n ? outer : inner))
        b.right = 0;
      if (b.bottom <= (r + c.vspan + 1 == nrows ? outer : inner))
        b.bottom = 0;
      if (c.vspan || c.hspan)
        table.SetSpan(r, c.column, c.vspan, c.hspan);
      table.SetCellFormat(r, c.column, f);
      FitNestedTables(c, f, drawn[c.column + c.hspan + 1] - drawn[c.column]);
      c.text.Normalize();
      table.SetCellText(r, c.column, std::move(c.text));
    }
  for (int r = 0; r < nrows; r++) {
    const int height = row_heights[r];
    if (height == 0 || rows[r].empty())
      continue;
    for (int k = column_of(rows[r].back().right); k < n; k++) {
      RichCell::Format end;
      end.minheight = std::max(0, height - end.margin.top - end.margin.bottom);
      table.SetCellFormat(r, k, end);
    }
  }
  table.Normalize();

  if (tables_.empty())
    document_.SetPartTable(document_.GetPartCount(), std::move(table));
  else {
    TableState& outer_table = tables_.back();
    Cell& cell = GrowRow(outer_table, outer_table.rows.back(), outer_table.content);
    cell.text.SetPartTable(cell.text.GetPartCount(), std::move(table));
    cell.nested_right.push_back(edges.back());
  }
}

void RtfReader::FitNestedTables(Cell& cell, const RichCell::Format& format, int width) {
  // Nested edges count from the cell's left edge; the table is laid out in the cell's
  // text, so the room its edges leave there is its right margin.
  const int text = format.TextWidth(width);
  size_t k = 0;
  for (int i = 0; i < cell.text.GetPartCount() && k < cell.nested_right.size(); i++)
    if (cell.text.IsTable(i)) {
      RichTable& table = cell.text.GetPartTable(i);
      RichTable::Format tf = table.GetFormat();
      tf.rm = std::clamp(text - cell.nested_right[k++], 0, kMaxLengthDots);
      table.SetFormat(tf);
    }
}

} // namespace quibo
