// The RTF reader's object: the token cursor, the group stack, the keyword handlers and
// the tables being built. One RtfReader reads one input (ParseRTF, rtf_reader.h). Its
// handlers are split by concern: groups, header tables and paragraphs (rtf_reader.cpp),
// text and its packing in a long paragraph (rtf_reader_text.cpp), character and
// paragraph keywords (rtf_reader_format.cpp), the list table
// (rtf_reader_lists.cpp), tables (rtf_reader_tables.cpp), page headers and footers
// (rtf_reader_headers.cpp), fields, pictures and shapes (rtf_reader_objects.cpp, with
// the picture data in rtf_reader_picture.cpp), and the count of what the document leaves
// out (rtf_reader_left_out.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/qtf_parser.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_reader_tokens.h"
#include "richtext/model/packed_parts.h"
#include "richtext/model/richtext.h"
#include "richtext/model/table.h"

namespace quibo {

class RtfReader {
 public:
  explicit RtfReader(std::string_view input);
  RtfReader(const RtfReader&) = delete;
  RtfReader& operator=(const RtfReader&) = delete;

  // Reads the whole input and hands out the document.
  RichText Run();
  // What the read left out of the document or changed (rtf_reader_left_out.cpp).
  RtfLeftOut LeftOut();
  // Ends runs of text after run_chars characters and packs the parts of a paragraph past
  // unpacked_chars characters (RtfTokenizer::kMaxRunChars and kUnpackedChars unless set):
  // small ones take a short input the way of a long paragraph.
  void LimitUnpackedText(size_t run_chars, size_t unpacked_chars) {
    tok_.SetMaxRun(run_chars);
    unpacked_limit_ = unpacked_chars;
  }

  // Bounds that keep hostile input from exhausting the stack or the memory.
  static constexpr int kMaxGroupDepth = 1024; // deeper groups are counted, not saved
  static constexpr int kMaxObjectDepth = 16;  // fields and shapes inside each other
  static constexpr int kMaxRowCells = 512;
  static constexpr int kMaxTabs = 256;
  // Tables nest as deep as a document stores them.
  static constexpr int kMaxTableLevel = kQtfMaxTableDepth;
  static constexpr size_t kMaxTableRows = 65536; // longer tables are split
  static constexpr int kMaxFontNumber = 32767;   // Word's theme fonts are 31500..31507
  static constexpr size_t kMaxFootnote = 65536;  // characters of a footnote kept
  static constexpr size_t kMaxListText = 1024;   // characters of a list text kept
  // Characters of text that a paragraph being read holds unpacked: past them its parts
  // are packed, so that a long paragraph never stands whole as 4-byte characters.
  static constexpr size_t kUnpackedChars = size_t(1) << 18;

  // Twips to dots, floor((5 × twips + 6) / 12) in 64 bits; a missing value counts as 0.
  static int TwipsToDots(int twips);
  // The same, clamped to 0..kMaxLengthDots.
  static int TwipsToDotsClamped(int twips);
  // A font size in half-points to a height in dots.
  static int HalfPointsToDots(int halfpoints);

  // RTF cells stand at the top unless \clvertalc or \clvertalb says otherwise; the
  // model's own default is the centre.
  static RichCell::Format TopAligned() {
    RichCell::Format f;
    f.align = RICH_VALIGN_TOP;
    return f;
  }
  // What a cell definition of a table row gives a cell: format, shading (hundredths of a
  // percent) and right edge (dots).
  struct CellDef {
    RichCell::Format format = TopAligned();
    int shading = 0;
    int right = 0;
    int padding[4] = {-1, -1, -1, -1}; // the cell's own, dots; -1 = the row's
    bool defined = false;              // by a "\cellx" of its row or of a row before
  };
  struct Cell : CellDef {
    RichTxt text;
    bool merge_first = false;
    bool merge_continue = false;
    bool hmerge_continue = false; // "\clmrg": joins the cell before it
    int column = 0;
    int hspan = 0;
    int vspan = 0;
    // Right edge of each table nested in the text, in order: its width is known only once
    // this cell's own edges are.
    std::vector<int> nested_right;
  };
  struct TableState {
    RichTable::Format format;
    std::vector<std::vector<Cell>> rows;
    int content = 0;    // cell of the last row that receives the next paragraph
    int definition = 0; // cell that the next "cellx" defines
    // Definitions of the cells, kept from row to row for rows that do not repeat them.
    std::vector<CellDef> definitions;
    // The definition that the cell keywords build until the next "cellx" takes it.
    CellDef pending;
    int cell_count = 0; // cells in all rows, which bounds the size of the built table
    // Where the rows stand between the margins ("\trqc", "\trqr").
    int align = RICH_ALIGN_LEFT;
    bool header_row = false;       // the row being defined repeats on each page ("\trhdr")
    std::vector<bool> header_rows; // that flag of each row ended so far
  };
  // Row-wide settings of the cell margins, in dots, with their unit switches (3 = applies).
  struct RowSettings {
    int gap = 2;
    int padding[4] = {-1, -1, -1, -1}; // left, top, right, bottom; -1: none given
    int padding_unit[4] = {};
    int spacing[4] = {};
    int spacing_unit[4] = {};
    int cell_padding_unit[4] = {};
    int height = 0; // "\trrh": the row's least height in twips, negative for an exact one
  };
  // A paragraph border as the model draws it, a rule across the text column: thickness in
  // dots (0 = none), colour and RichRulerStyle.
  struct ParaRule {
    int width = 0;
    Color ink = Black();
    int style = RULER_SOLID;
    bool operator==(const ParaRule&) const = default;
  };
  // Where a paragraph goes: the body (level 0) or a cell, and its index there.
  struct ParaPlace {
    int level = -1;
    size_t row = 0;
    int cell = 0;
    int part = 0;
    bool operator==(const ParaPlace&) const = default;
  };
  // The state of a group: saved at "{" and restored at "}".
  struct State {
    bool destination = false; // text goes nowhere while a destination is active
    bool hidden = false;      // "\v" text
    // A highlight stands over the character shading, as Word draws them; the text's paper
    // shows the highlight while there is one, the shading otherwise.
    Color highlight = Null;
    Color char_shading = Null;
    RichPara::Format paraformat;
    RichPara::CharFormat charformat;
    RowSettings row;
    RtfTextState text;   // "\uc" count and code page of 8-bit text
    int left_indent = 0; // dots, signed
    int right_indent = 0;
    int first_indent = 0;
    int line_spacing = 0; // "\sl": twips, or 240ths of a line with "\slmult1"
    bool line_multiple = false;
    bool intable = false;
    int level = 1;
    bool nestprops = false;
    int ls = 0; // the list of the list table ("\ls", 0 = none) and its level ("\ilvl")
    int ilvl = 0;
    int lang = 0; // language codes of "\lang" and of East Asian text ("\langfe")
    int langfe = 0;
    ParaRule top_border, bottom_border; // of the paragraph
    // Side borders or a box, and a background, which the model cannot draw: counted as left out.
    ParaRule side_border;
    Color shading = Null;
    int style = 0;           // "\s": the paragraph's style in the file
    bool contextual = false; // "\contextualspace": no space beside its own style
  };
  // A level of a list of the list table: its number style (NUMBER_*, NUMBER_NONE for a
  // bullet or a text), its text with the level numbers 0..8 as those characters, what
  // follows the label (0 a TAB, 1 a blank, 2 nothing) and its face (-1 = the text's).
  struct ListLevel {
    std::uint8_t style = NUMBER_NONE;
    bool bullet = false; // "\levelnfc23"
    std::u32string text;
    int follow = 0;
    int face = -1;
  };
  struct FontEntry {
    int face = 2;
    const RtfCodePage* codepage = nullptr;
  };

 private:
  // Tokens -----------------------------------------------------------------------------
  RtfToken Token(); // the current token, reading one when none is fresh
  void Consume() { fresh_ = false; }
  RtfKeyword Keyword() const { return tok_.Keyword(); }
  bool IsKeyword(RtfKeyword k) { return Token() == TOKEN_KEYWORD && tok_.Keyword() == k; }
  int Param() const { return tok_.Param(); }
  bool HasParam() const { return tok_.HasParam(); }
  int ParamOr(int missing) const { return tok_.HasParam() ? tok_.Param() : missing; }
  bool FlagParam() const { return !tok_.HasParam() || tok_.Param() != 0; }
  // Sets `c` to the colour of the colour table that the parameter numbers, `automatic` for
  // the table's automatic colour; leaves it for a number outside the table.
  void ParamColor(Color& c, Color automatic) const {
    int n = ParamOr(-1);
    if (n >= 0 && n < int(colors_.size()))
      c = IsNull(colors_[n]) ? automatic : colors_[n];
  }
  int Depth() const { return int(stack_.size()) + overflow_; }
  // The walk through a group opened at `depth`: the next token, left fresh, or TOKEN_END
  // once the input has ended or the close that leaves the group has been consumed.
  RtfToken NextInGroup(int depth);
  void SkipGroup();                // consumes up to the close of the group holding the token
  void SkipToDepth(int depth);     // consumes up to the close that leaves fewer groups open
  void ReadGroupTokens(int depth); // processes tokens as the main loop until the depth falls below
  // The text of the rest of the group, keywords dropped, at most `limit` characters kept.
  std::u32string GroupText(int depth, size_t limit);

  // Main loop and dispatch ---------------------------------------------------------------
  void ProcessToken();
  bool DispatchKeyword();
  bool ReadDestinationKeyword();
  bool ReadCodePage();
  void ReadFontTable();
  void ReadColorTable();
  bool ReadSpecialKeyword();
  bool ReadParagraphKeyword();
  bool ReadTableKeyword();
  bool ReadCharacterKeyword();

  // Text and paragraphs -------------------------------------------------------------------
  // `continues`: the text goes on with the run appended last, which ended only for its
  // length (RtfTokenizer::ContinuesRun).
  void AppendText(std::u32string text, bool continues = false);
  void AppendRun(std::u32string&& text, const RichPara::CharFormat& format);
  // Whether the paragraph being read has any part, packed or not.
  bool HasParaParts() const { return para_.part.GetCount() > 0 || !para_packed_.IsEmpty(); }
  // Packs the parts of the paragraph being read after those packed before.
  void PackParaParts();
  void PutSpecialChar(char32_t c);
  void EndParagraph(bool force, int level);
  // Gives the empty paragraphs the model made up (before a table, in an empty cell) the
  // document's default tab stops, which the paragraphs read have.
  void SpreadDefaultTabs(RichTxt& txt);
  void AppendToDocument(RichPara&& para);
  void ReadPnText();
  void ReadListText();
  void ReadPn();
  // The list table and the list override table (rtf_reader_lists.cpp), and the label or
  // number that a paragraph of a list takes from them.
  void ReadListTable(bool overrides); // the list override table with `overrides`
  void ReadListOverride(int depth);
  std::vector<ListLevel> ReadList(int depth, int& id);
  ListLevel ReadListLevel(int depth);
  void ApplyListLevel(RichPara::Format& f);
  void AddTab(int twips);
  // A right tab stop at the text's right edge can land a dot or two past our edge, as
  // the paper, the margins and the stop each round to dots on their own; there it would
  // send its text to the next line. Such a stop of a paragraph outside tables is put at
  // the edge.
  void FitRightTabs(RichPara::Format& f) const;
  // The border keywords that follow "\brdrt" or "\brdrb"; false for others, and while no
  // paragraph border is being read.
  bool ReadParaBorderKeyword();
  // Gives the paragraph placed at `place` the rule its borders and the bottom border of
  // the paragraph before it call for.
  void ApplyParaBorders(RichPara::Format& f, const ParaPlace& place);
  // The space between the paragraph placed at `place` in `text` and the one before it
  // there: none beside a paragraph of the same style where "\contextualspace" says so
  // (the one before loses its space after), and under "\htmautsp" only the part of
  // the space before that exceeds the space after. Runs before ApplyParaBorders, which
  // moves on the place that counts as following.
  void CollapseSpacing(RichPara::Format& f, const ParaPlace& place, RichTxt& text);
  void SetCodePage(const RtfCodePage* cp) { state_.text.codepage = cp; }

  // Tables ----------------------------------------------------------------------------------
  int TargetLevel() const { return state_.nestprops ? state_.level : 1; }
  TableState* TargetTable();
  void OpenTables(int level);
  void CloseTables(int level);
  void BuildTable();
  // Builds a table of the rows, the first `header` of which repeat on each page.
  void BuildTableRows(TableState& t, std::vector<std::vector<Cell>> rows, int header);
  Cell& GrowRow(TableState& t, std::vector<Cell>& row, int index);
  // Gives the tables nested in a cell of `width` dots (of the given format) the right
  // margins their edges ask.
  void FitNestedTables(Cell& cell, const RichCell::Format& format, int width);
  void DefineCell(TableState& t, int twips);
  int TextWidth() const;

  // Page headers and footers --------------------------------------------------------------
  // Reads a header or footer group into a text of its own; `left` for the left-page one,
  // `first` for the first page's.
  void ReadHeaderFooter(bool footer, bool left, bool first = false);
  // The page size, margins and first-page flag of the document and of its first section.
  bool ReadPageKeyword();
  // Gives the document the page read, or RTF's default page as implied when none was named.
  void PlacePage();
  void ReadFootnote();
  // The headers and footers read since the last part was placed go to the document (before
  // its first part) or to the part that starts their section.
  void PlaceSectionHeaders(bool& newhdrftr, String& header_qtf, String& footer_qtf);

  // Fields, pictures, shapes -------------------------------------------------------------------
  void ReadField();
  // Handles the instruction and answers true when the result is to be dropped; a link
  // field gives its target in `link`, a page number or count in a header or footer the
  // field to place in `page_field`.
  bool ReadFieldInstruction(const std::u32string& instruction, String& link, String& page_field);
  // Reads a field's result group, leaving its text out, for the format of its first text
  // (the format in force at the field when it shows none).
  RichPara::CharFormat ReadResultFormat(int depth);
  void ReadPicture();
  void ReadShapeInstance();
  // A drawing object ("\do"): the text of its text box, as paragraphs where it stands.
  void ReadDrawingObject();
  // "\upr": the ANSI form of a text and its Unicode form ("\ud"), which is the one meant.
  void ReadUnicodePair();

  // What is left out (rtf_reader_left_out.cpp) ---------------------------------------------
  // Counts what the keyword in hand leaves out of the document; consumes nothing.
  void NoteLeftOut();
  // Counts the section that ends, when its page differs from the first section's.
  void EndSectionCount();

  RtfTokenizer tok_;
  bool fresh_ = false;
  std::vector<State> stack_;
  int overflow_ = 0; // groups opened beyond kMaxGroupDepth
  // The state in force inside the group that closed last, while `closed_state_kept_`: a
  // header's last paragraph without its mark ends in it.
  State closed_state_;
  bool closed_state_kept_ = false;
  State state_;
  std::vector<TableState> tables_;

  RichPara::CharFormat default_charformat_;
  RichPara::Format default_paraformat_;
  const RtfCodePage* default_font_codepage_;
  const RtfCodePage* document_codepage_;
  bool ansicpg_seen_ = false; // "\ansicpg" named the code page
  int default_font_ = 0;
  int tab_align_ = RICH_ALIGN_LEFT;
  int tab_fill_ = 0;
  std::unordered_map<int, FontEntry> fonts_; // by font number
  std::vector<Color> colors_;
  // The page as far as read, from RTF's default page (implied); given once the file names
  // any of its paper or margins.
  PageSetup page_ = DefaultPage(PagelessDocument::kRtfFile);
  bool first_section_ = true; // no "\sect" yet: section page words are the document's
  bool title_page_ = false;   // the first section has a first page of its own
  String first_page_qtf_[2];  // its header [0] and footer [1]
  // The border that the next "brdrw", "brdrcf" or "brdrnone" sets: a side of the cell
  // being defined, or a paragraph border.
  int border_side_ = -1;
  ParaRule* para_border_ = nullptr;
  // A paragraph border shows once a line style names it (Word draws none without one);
  // a width read before the style waits for it.
  bool para_border_styled_ = false;
  int para_border_width_ = -1;
  void EndBorder() {
    border_side_ = -1;
    para_border_ = nullptr;
  }
  // The borders, the space after (dots), the style and "\contextualspace" of the last
  // paragraph placed, and where the paragraph after it would go.
  struct LastBorders {
    ParaRule top, bottom;
    int after = 0;
    int style = 0;
    bool contextual = false;
    ParaPlace next;
  } last_borders_;
  // "\htmautsp": the space between two paragraphs is the larger of the first's after and
  // the second's before, where our layout adds the two.
  bool spacing_collapses_ = false;
  int object_depth_ = 0;           // fields and shapes being read inside each other
  bool shape_had_picture_ = false; // the shape just read showed a picture or text
  int shape_goal_cx_ = -1;         // size of the shape whose picture is read, dots; -1 = none
  int shape_goal_cy_ = -1;
  bool newpage_pending_ = false;
  bool line_ends_ = false;      // a "\line" ends the paragraph being placed
  bool line_continues_ = false; // the paragraph being read continues one that "\line" ended
  bool section_break_ = false;  // a section just ended: its break kind decides the page
  int header_depth_ = 0;        // headers and footers being read
  String field_link_;           // the link of the field whose result is read
  String para_label_;           // the first bookmark that starts in the paragraph being read
  // Headers [0] and footers [1] read for the section: every-page ([0]) and left-page ([1])
  // variants, present or not, and the ones in force.
  struct SectionHeader {
    String qtf[2];
    bool seen[2] = {false, false};
  } section_header_[2];
  bool section_header_pending_ = false;
  String header_in_force_[2];
  std::u32string* sink_ = nullptr; // where text goes while a list text or footnote is read
  int footnotes_ = 0;              // footnote marks numbered so far
  bool in_footnote_ = false;
  std::u32string pntext_;
  RichPara::CharFormat pntext_format_;
  // The list text came from "\listtext": it makes a text bullet of its paragraph.
  bool list_text_ = false;
  // Per numbering level, the style and start of the last "\pn" of that level: a level
  // above that a "\pnprev" shows takes its style, and a start of 1 after another one
  // restarts the count (a start repeated on every paragraph of a list continues it).
  // Lists of the list table by "\listid", the list of each "\ls", whether the paragraph
  // read a list text of its own, and the list that each level last counted.
  std::unordered_map<int, std::vector<ListLevel>> lists_;
  std::unordered_map<int, int> list_overrides_;
  bool list_text_read_ = false;
  int list_counted_[8] = {};
  std::uint8_t pn_styles_[8] = {};
  int pn_starts_[8] = {};

  RtfLeftOut left_out_;
  bool section_page_differs_ = false; // the section being read gives a page of its own
  bool section_columns_ = false;      // the section being read is set in columns
  bool shape_unshown_ = false;        // the shape just read showed nothing: lost unless a result follows

  RichText document_;
  // The paragraph being read: its first parts packed, then those still unpacked.
  RichPackedParts para_packed_;
  RichPara para_;
  size_t unpacked_chars_ = 0; // characters appended since the parts were last packed
  size_t unpacked_limit_ = kUnpackedChars;
  int packing_held_ = 0;  // parts read aside to be moved stay unpacked
  bool east_run_ = false; // the text appended last ended in East Asian characters
};

} // namespace quibo
