// The RTF writer's state, shared by its files: rtf_writer.cpp (output, the header with
// its tables, the run), rtf_writer_text.cpp (paragraphs, characters, bullets),
// rtf_writer_tables.cpp (tables) and rtf_writer_pictures.cpp (pictures).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/rtf_writer.h"
#include "platform/core/charset.h"
#include "platform/core/containers.h"

namespace quibo {

namespace rtf_writer {

// Our lists are numbered from 1000 on: LibreOffice gives the lists it makes of "\pn"
// bullets the low numbers, and a list of ours sharing one would take over their bullets.
constexpr int kFirstList = 1000;

// The list text of a text bullet: the paragraph's text up to and including its first
// TAB (all of it without one), controls left out as the writer leaves them out.
WString BulletLabel(const RichPara& para);
// The face the label is drawn in (of its first character); -1 when it has none.
int BulletLabelFace(const RichPara& para);

// A face that places its glyphs at U+F000 + byte (Symbol, Wingdings, ...), which readers
// know from "\fcharset2".
bool IsSymbolFace(int face);

// One cell of a written row: columns c..v, the cell that owns them, and whether it
// continues a vertical merge from the row above.
struct RowCell {
  int c, v;
  Point owner;
  bool merge;
};

// A list of numbered paragraphs: the texts around the number and the number style of
// each level (-1 while no paragraph of the list has told).
struct NumberList {
  String before, after;
  int style[8];
};

// A page header and footer that start at a top-level part: part 0 for the document's
// own (or its first part's), later ones begin a section.
struct HeaderFooter {
  int part;
  RichText header, footer;
  // Whether there is a header and a footer at all: one of an empty paragraph is still
  // written, as it takes that paragraph's height on the page.
  bool has_header, has_footer;
};

} // namespace rtf_writer

class RtfWriter {
 public:
  RtfWriter(String& out, const RichText& text, int charset, const PageSetup& page);
  ~RtfWriter() = default;
  void Run();

 private:
  String& out_;
  const RichText& richtext_;
  int charset_;
  PageSetup page_;
  RichPara::CharFormat charformat_;
  RichPara::Format paraformat_;
  Uuid current_style_;
  bool new_block_ = true; // the next paragraph opens a block whatever its style
  int prev_height_ = 0;
  Index<int> faces_; // first-insertion order, as the tables list them
  std::unordered_map<std::uint32_t, int> ink_map_;
  std::unordered_map<std::uint32_t, int> paper_map_;
  Index<std::uint32_t> colors_;
  std::vector<Uuid> style_ids_;
  const RichStyles* styles_; // of the text being written: a header has its own
  std::vector<rtf_writer::HeaderFooter> hdrftr_;
  RichText first_header_, first_footer_; // the first page's, when the document has one
  bool in_hdrftr_ = false;               // writing a header or footer: no styles, no sections
  bool in_bullet_ = false;               // writing a list label: no links
  bool symbol_text_ = false;             // writing text in a symbol face (fcharset 2)
  Index<WString> labels_;                // text-bullet labels, each one list of the list table
  // The list level of each text-bullet paragraph nested in a run of them (by its text and
  // part; level 0 is not kept), and the deepest level of each label's list.
  std::map<std::pair<const RichTxt*, int>, int> label_level_at_;
  std::vector<int> label_depth_;
  std::vector<int> label_face_; // the face each label's list shows it in, or -1
  // Lists of numbered paragraphs, after the labels' lists, and the list of each
  // numbered paragraph by its text and part.
  std::vector<rtf_writer::NumberList> number_lists_;
  std::map<std::pair<const RichTxt*, int>, int> number_list_at_;
  int fcharset_ = -1;
  int fallback_charset_ = CHARSET_WIN1252; // the declared code page, "\\ansi" without one
  int symbol_font_ = 0;
  int wingdings_font_ = 0;
  int text_width_ = 0; // width of the text column of the paragraph being written

  void Put(std::string_view s) { out_.append(s); }
  void Put(char c) { out_.push_back(c); }
  void PutCtrl(const char* word) {
    Put('\\');
    Put(word);
  }
  void PutCtrl(const char* word, int n);
  void PutChars(const WString& text);
  void PutFallback(char32_t c);
  bool EndsInControlWord() const;
  void PutName(const String& utf8);
  void PutHex(const String& data);

  void CollectFormats();
  void CollectTxt(const RichTxt& txt, const RichStyles& styles, bool top);
  void CollectCharFormat(const RichPara::CharFormat& f);
  void CollectParaFormat(const RichPara::Format& f); // its character format and rule
  void WriteListTable();
  // The text of a list level, ";" escaped.
  void PutLevelText(const WString& text);
  // One list of the list table: its levels, their number styles and texts.
  void WriteNumberList(const rtf_writer::NumberList& list, int id);
  // Counts paragraph i of txt into the lists of numbered paragraphs.
  void CollectNumber(const RichTxt& txt, int i, const RichPara::Format& f, RichPara::Number& number,
                     int& current);
  // A colour's key in the colour table: its RGB, black for Null.
  static std::uint32_t ColorKey(Color c) { return IsNull(c) ? 0 : c.GetRaw() & 0xFFFFFF; }
  int MapColor(std::unordered_map<std::uint32_t, int>& map, Color c);
  int StyleNumber(const Uuid& id) const;

  void WriteHeader();
  void WriteTxt(const RichTxt& txt, int level, int width);
  // The header and footer groups of hdrftr_[i]; after part 0 they start a section.
  void WriteHeaderFooter(int i);
  // One header or footer group ("header", "footerf", ...) holding t.
  void WriteHeaderFooterGroup(const char* word, const RichText& t);
  // The index in hdrftr_ of the header and footer that part i of the text starts, or -1.
  int SectionAt(const RichTxt& txt, int level, int i) const;
  // A page number or page count field; other fields are left out.
  void WriteField(const RichPara::Part& p, RichPara::CharFormat& running);
  // "{\field{\*\fldinst HYPERLINK ...}{\fldrslt " of a link; "#label" links to a label.
  void OpenLink(const String& link);
  void WriteTable(const RichTable& table, int level, int width);
  // The row's \trowd definition: its place (an alignment word or none), the cells' margins,
  // alignment, merges, shading, borders and edges.
  String RowDefinition(const RichTable& table, int r, const std::vector<rtf_writer::RowCell>& cells,
                       const std::vector<int>& edge, int level, const char* place);
  void PutBorder(String& def, int width, Color color, const char* word, int style = RULER_SOLID);
  bool WriteParaFormat(const RichPara::Format& f, const RichPara::Format& old);
  void WriteTabs(const RichPara::Format& f);
  bool WriteCharFormat(const RichPara::CharFormat& f, const RichPara::CharFormat& old, bool pn);
  void WriteParts(const RichPara& para, RichPara::CharFormat& running, int first, int offset, int last,
                  int end);
  // level: the list level of a text bullet nested in a run of them.
  void WriteBullet(const RichPara& para, int bullet, int height, int level, int& text_part, int& text_offset);
  // The number of a numbered paragraph: its "\\pntext" and its "\\pn" (level, style, start,
  // texts before and after).
  void WriteNumber(const RichPara& para, const RichPara::Number& number, int height);
  void WritePicture(const RichObject& object);
  // "{\pict", the sizes of a picture shown at s dots, cut by crop (twips) from its whole,
  // which the goal sizes give, and its blip word.
  void PutPictureHeader(Size s, const char* blip, const Rect& crop = Rect(0, 0, 0, 0));
  int ColorNumber(const std::unordered_map<std::uint32_t, int>& map, Color c) const;
  // What a reader's "\plain" gives: the default format in font 0.
  RichPara::CharFormat PlainFormat() const;
};

} // namespace quibo
