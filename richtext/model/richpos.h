// Position queries: what lies at a text position (table, cell, paragraph, offsets,
// formats, the character, object or field there) and where a cell of a numbered table
// starts.
#pragma once

#include <climits>

#include "platform/core/text.h"
#include "richtext/model/para.h"
#include "richtext/model/table.h"

namespace quibo {

// The answer of RichText::GetRichPos. Table fields describe the innermost table that
// holds the position (all 0 outside tables).
struct RichPos {
  int table_part = 0;      // part index of that table in the text holding it
  int table_partcount = 0; // part count of that text
  int table_pos = 0;       // where the table starts in that text
  int table_textlen = 0;   // length of that text
  int table = 0;           // 1-based table number; 0 = not in a table
  int table_cols = 0;
  int table_rows = 0;
  int cell_col = 0;
  int cell_row = 0;
  int table_len = 0;
  int pos_in_table = 0;
  int cell_len = 0;
  int pos_in_cell = 0;
  int para = 0; // part index of the paragraph in its text
  int para_count = 0;
  int pos_in_para = 0;
  int para_len = 0;
  int level = 0;            // table nesting depth at the position
  int table_base = INT_MIN; // tables before the first table of the innermost text
  RichPara::Format format;  // with the character format of the part at the position
  int chr = '?';            // code; 10 paragraph end; -1 object; -2 field; '?' beyond
  RichObject object;
  String field;
  String fieldparam;
  RichPara::CharFormat fieldformat;
};

// The answer of RichTxt::GetCellPos.
struct RichCellPos {
  int pos = 0;     // the cell's start in the text the query ran on
  int textlen = 0; // length of the text holding the table
  int cols = 0;
  int rows = 0;
  int table_pos = 0; // where the table starts in the text holding it
  int table_len = 0;
  int cell_offset = 0; // the cell's start within the table
  int level = 0;       // 1 for a table of the queried text, +1 per enclosing table
  RichCell::Format format;
  RichTable::Format tableformat;
};

// A stored paragraph unpacked against its style under its update serial, so that the
// unpack and line-layout caches serve repeated queries.
RichPara UnpackCachedPara(const RichTxt::Para& para, const RichStyles& styles);

} // namespace quibo
