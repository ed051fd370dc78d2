// The table notations of QTF: "{{" tables with column widths, cell codes and "::"
// between cells, and the row-by-row "++" tables.
#include "formats/qtf_parser.h"

#include <algorithm>

namespace quibo {

namespace {

// Bounds for column widths, spans and "++" weights, which keep the row arithmetic in EndPlusTable
// within range.
constexpr int kMaxColumnWidth = 100000;
constexpr int kMaxSpan = 100000;
constexpr int kMaxWeight = 1000000;

} // namespace

RichQtfParser::OpenTable& RichQtfParser::PushTable() {
  OpenTable& t = tables.Add();
  t.tformat = RichTable::Format();
  return t;
}

// "{{1:2:1" gives three columns weighted 1, 2 and 1. Only the first width may be left out, and it
// then defaults to 1; the widths after ':' need digits. Every width is clamped to
// 1..kMaxColumnWidth. Pending paragraph content ends first, so the table starts a part of its own,
// and a "^^" read before it becomes the table's page break.
void RichQtfParser::TableStart() {
  if (plustable)
    Error("{{ in ++ table");
  StorePendingTable();
  if (!text.empty() || !paragraph.part.IsEmpty())
    EndPara();
  if (tables.GetCount() >= kQtfMaxTableDepth)
    Error("Table nesting too deep");
  term += 2;
  OpenTable& t = PushTable();
  int width = IsDigitAt() ? ReadNumber() : 1;
  t.tformat.column.push_back(Clamp(width, 1, kMaxColumnWidth));
  while (*term == ':') {
    term++;
    width = ReadDigits();
    if (int(t.tformat.column.size()) >= kQtfMaxColumns)
      Error("Too many columns");
    t.tformat.column.push_back(Clamp(width, 1, kMaxColumnWidth));
  }
  if (breakpage) {
    t.tformat.newpage = true;
    breakpage = false;
  }
  ReadCellFormat(false);
  SyncParaFormat();
}

// The cell format read here is for the next completed cell, and it carries on to later cells until
// '!' resets it. A space ends the codes; the end of the text is an error. In a "++" table, bare
// digits set the width weight.
void RichQtfParser::ReadCellFormat(bool plus) {
  OpenTable& t = tables.Top();
  RichCell::Format& f = t.format;
  RichTable::Format& tf = t.tformat;
  const char* endmsg = "Unexpected end of text in cell format";
  constexpr int kMax = RichParaFormat::kGeometryMax;
  // Border width and margin of one side: optional digits, then optionally "/" and a
  // number.
  auto side = [&](int& border, int& margin) {
    if (IsDigitAt())
      border = ReadDigitsClamped(0, kMax);
    if (*term == '/') {
      term++;
      margin = ReadClamped(0, kMax);
    }
  };
  for (;;) {
    char c = *term;
    if (c == 0)
      Error(endmsg);
    if (c == ' ') {
      term++;
      return;
    }
    if (plus && IsDigitAt()) {
      t.hspan = ReadDigitsClamped(1, kMaxWeight);
      continue;
    }
    term++;
    switch (c) {
      case '!': f = RichCell::Format(); break;
      case '*':
        f.border = Rect(0, 0, 0, 0);
        f.margin = Rect(0, 0, 0, 0);
        tf.frame = tf.grid = 0;
        break;
      case '~': tf.frame = tf.grid = 0; break;
      case 'l': side(f.border.left, f.margin.left); break;
      case 'r': side(f.border.right, f.margin.right); break;
      case 't': side(f.border.top, f.margin.top); break;
      case 'b': side(f.border.bottom, f.margin.bottom); break;
      case 'a': {
        // -1 marks a side value that was not given, so "a" changes only the border width or margin
        // that follows it.
        int border = -1, margin = -1;
        side(border, margin);
        if (border >= 0)
          f.border = Rect(border, border, border, border);
        if (margin >= 0)
          f.margin = Rect(margin, margin, margin, margin);
        break;
      }
      case '^': f.align = RICH_VALIGN_TOP; break;
      case 'v': f.align = RICH_VALIGN_BOTTOM; break;
      case '=': f.align = RICH_VALIGN_CENTER; break;
      case 'H': f.minheight = ReadDigitsClamped(0, kMax); break;
      case '@': f.color = GetColor(endmsg); break;
      case 'R': f.bordercolor = GetColor(endmsg); break;
      case 'k': f.keep = true; break;
      case 'o': f.rounded = true; break;
      case '-':
        // In a "++" table this field carries the cell's width weight.
        t.hspan = plus ? ReadClamped(1, kMaxWeight) : ReadClamped(0, kMaxSpan);
        break;
      case '|':
      case '+':
        // "++" tables count the rows a cell covers, itself included.
        t.vspan = plus ? ReadClamped(1, kMaxSpan) : ReadClamped(0, kMaxSpan);
        break;
      case '<': tf.lm = ReadDigitsClamped(0, kMax); break;
      case '>': tf.rm = ReadDigitsClamped(0, kMax); break;
      case 'B': tf.before = ReadDigitsClamped(0, kMax); break;
      case 'A': tf.after = ReadDigitsClamped(0, kMax); break;
      case 'f': tf.frame = ReadDigitsClamped(0, kMax); break;
      case 'g': tf.grid = ReadDigitsClamped(0, kMax); break;
      case 'F':
      case '_': tf.framecolor = GetColor(endmsg); break;
      case 'G': tf.gridcolor = GetColor(endmsg); break;
      case 'h': tf.header = ReadClamped(0, kQtfMaxTableCells); break;
      case 'K': tf.keep = true; break;
      case 'P': tf.newpage = true; break;
      case 'T':
        tf.newhdrftr = true;
        tf.header_qtf = GetTextToPair('^', '^');
        tf.footer_qtf = GetTextToPair('^', '^');
        break;
      case ';': break;
      // Stepping back makes the error message quote the offending byte.
      default: term--; Error("Invalid cell format");
    }
  }
}

// In a "{{" table, the position comes from the count of completed cells; with 3 columns, cellcount
// 7 is row 2, column 1. In a "++" table it is the next slot of the last row. cells_made counts
// cells across all tables of the parse, and during an error the limit is not checked so that the
// open tables can still be closed.
void RichQtfParser::EndCell() {
  EndPara();
  if (tables.IsEmpty())
    Error("Not in table");
  OpenTable& t = tables.Top();
  int row, col;
  if (plustable) {
    row = int(t.rowcells.size()) - 1;
    col = t.rowcells.back()++;
  } else {
    int c = int(t.tformat.column.size());
    row = t.cellcount / c;
    col = t.cellcount % c;
  }
  if (++cells_made > kQtfMaxTableCells && !in_error)
    Error("Too many table cells");
  t.table.SetCellText(row, col, std::move(t.text));
  t.text = RichTxt();
  t.table.SetCellFormat(row, col, t.format);
  t.table.SetSpan(row, col, t.vspan, t.hspan);
  // From the second "++" row on, the first row's cell in the next column lends its format to the
  // next cell, when the first row has such a cell.
  if (plustable && t.rowcells.size() > 1 && t.table.cell[0].GetCount() > col + 1) {
    t.format = t.table.cell[0][col + 1].format;
  } else {
    t.cellcount++;
    t.vspan = 0;
    t.hspan = plustable ? 1 : 0;
  }
  // Keep and rounded hold for one cell only.
  t.format.keep = false;
  t.format.rounded = false;
}

// EndTable pads the last row with empty cells until it is complete; with 3 columns and 4 cells
// read, two more are made. The header row count is clamped to the rows that exist. The table then
// waits in pending instead of going into the text.
void RichQtfParser::EndTable() {
  if (plustable)
    Error("}} in ++ table");
  EndCell();
  OpenTable& t = tables.Top();
  int c = int(t.tformat.column.size());
  while (t.cellcount % c)
    EndCell();
  t.tformat.header = Clamp(t.tformat.header, 0, t.table.GetRows());
  // The header and footer texts are parsed once, here, not for every cell.
  t.table.SetFormat(t.tformat);
  pending = std::move(t.table);
  has_pending = true;
  tables.Drop();
}

// A new "++" table starts with one empty row, width weight 1, and frame and grid width 10.
void RichQtfParser::PlusTable() {
  StorePendingTable();
  Flush();
  if (!paragraph.part.IsEmpty())
    EndPara();
  if (tables.GetCount() >= kQtfMaxTableDepth)
    Error("Table nesting too deep");
  OpenTable& t = PushTable();
  t.rowcells.push_back(0);
  t.hspan = 1;
  t.tformat.frame = 10;
  t.tformat.grid = 10;
  plustable = true;
}

// Row weights 1,1 give bounds 0 and 5000, and weights 1,2,1 give 0, 2500 and 7500. Their union,
// plus 10000, makes four columns 2500 wide. The later pass maps each cell's right edge back onto
// the bounds: the first cell of row one ends at 5000, index 2, so it spans one column beyond its
// own, and the next cell starts at column 2.
void RichQtfParser::EndPlusTable() {
  EndCell();
  OpenTable& t = tables.Top();
  RichTable& src = t.table;
  int rows = int(t.rowcells.size());
  // Each row divides the width 10000 by its cells' weights; the columns are the
  // distinct boundaries of all rows. Weights are at least 1, so no row sums to 0.
  Vector<int> bounds;
  for (int r = 0; r < rows && r < src.GetRows(); r++) {
    const Array<RichCell>& row = src.cell[r];
    int64 total = 0;
    for (int i = 0; i < t.rowcells[r] && i < row.GetCount(); i++)
      total += std::max(row[i].hspan, 1);
    int64 sum = 0;
    for (int i = 0; i < t.rowcells[r] && i < row.GetCount(); i++) {
      bounds.push_back(int(sum * 10000 / total));
      sum += std::max(row[i].hspan, 1);
    }
  }
  if (bounds.empty())
    Error("table");
  std::sort(bounds.begin(), bounds.end());
  bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
  bounds.push_back(10000);
  int columns = int(bounds.size()) - 1;
  // During an error, a table that is too large is closed without being stored, so the cleanup can
  // go on.
  bool too_large = TableTooLarge(int64(columns) * rows);
  if (too_large && !in_error)
    Error("Too many table cells");
  RichTable final;
  RichTable::Format tf = t.tformat;
  tf.column.clear();
  for (int i = 0; i < columns; i++)
    tf.column.push_back(bounds[i + 1] - bounds[i]);
  if (!too_large) {
    for (int r = 0; r < rows && r < src.GetRows(); r++) {
      Array<RichCell>& row = src.cell[r];
      int64 total = 0;
      for (int i = 0; i < t.rowcells[r] && i < row.GetCount(); i++)
        total += std::max(row[i].hspan, 1);
      int64 sum = 0;
      int col = 0;
      for (int i = 0; i < t.rowcells[r] && i < row.GetCount() && col < columns; i++) {
        RichCell& cell = row[i];
        sum += std::max(cell.hspan, 1);
        int end = int(sum * 10000 / total);
        int last = int(std::lower_bound(bounds.begin(), bounds.end(), end) - bounds.begin());
        int hspan = std::max(last - col - 1, 0);
        // "++" vertical counts include the cell's own row, while spans count only the extra rows.
        int vspan = std::max(cell.vspan - 1, 0);
        final.SetCellText(r, col, std::move(cell.text));
        final.SetCellFormat(r, col, cell.format);
        final.SetSpan(r, col, vspan, hspan);
        col = std::max(last, col + 1);
      }
    }
  }
  tf.header = Clamp(tf.header, 0, rows);
  final.SetFormat(tf);
  tables.Drop();
  plustable = false;
  if (too_large)
    return;
  // Unlike a "{{" table, the finished table goes straight into the current text, not through
  // pending.
  RichTxt& txt = Text();
  txt.SetPartTable(txt.GetPartCount(), std::move(final));
  txt.ResetCaches();
}

// Each pass closes the innermost open table with the end that fits its notation, until none is
// left.
void RichQtfParser::CloseOpenTables() {
  while (!tables.IsEmpty()) {
    if (plustable)
      EndPlusTable();
    else
      EndTable();
  }
}

} // namespace quibo
