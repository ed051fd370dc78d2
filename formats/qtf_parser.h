// RichQtfParser reads QTF, the system's own rich-text markup, into a RichText.
//
// The parser reads files and the clipboard, so it must survive any input: every byte
// it takes is checked against the end of the text, numbers saturate and are clamped
// to what the model stores, and nesting, table sizes and the copying of large formats
// are bounded. A syntax error ends the parse with an "ERROR: " paragraph at the end of
// the document read so far and throws RichQtfParser::Exc; ParseQTF catches it.
#pragma once

#include "platform/core/containers.h"
#include "platform/core/text.h"
#include "platform/core/uuid.h"
#include "richtext/model/richtext.h"

#include <map>

namespace quibo {

// Limits that keep hostile input from exhausting the stack, the memory or the time.
constexpr int kQtfMaxTableDepth = 64;     // nested tables
constexpr int kQtfMaxHeaderDepth = 4;     // header texts parsed inside header texts
constexpr int kQtfMaxScopeDepth = 1000;   // nested "[" scopes
constexpr int kQtfMaxStyleNumber = 65535; // "$$" numbers
constexpr int kQtfMaxColumns = 1000;      // columns of one table
constexpr int kQtfMaxTableCells = 300000; // cells (slots) of one table
constexpr int kQtfMaxTabStops = 1000;     // tab stops of one format
constexpr int kQtfMaxCrop = 9999999;      // twips of a picture's crop side

// The font height of the "g" code: the height in dots that gives the standard GUI
// font's line height on the screen (67 when none does). Computed once per process.
int QtfGuiFontHeight();

class RichQtfParser {
 public:
  struct Exc {};

  explicit RichQtfParser(void* context = nullptr);

  // Reads the whole text into the document. accesskey (0 for none) marks the first
  // matching letter with the opposite underline. Throws Exc after a syntax error.
  void Parse(const char* qtf, int accesskey = 0);

  // The document read so far, to be moved out after Parse returned or threw.
  RichText& GetDocument() { return target; }

 private:
  struct Scope {
    RichPara::Format format;
    byte charset;
  };
  struct StyleNumber {
    Uuid id;
    int next = 0;
  };
  struct OpenTable {
    RichCell::Format format; // format of the next completed cell
    int vspan = 0;
    int hspan = 0; // in a "++" table: the cell's width weight
    RichTxt text;  // the cell being read
    RichTable table;
    RichTable::Format tformat; // the table's format, set on the table once at its end
    int cellcount = 0;         // "{{" tables: cells completed
    Vector<int> rowcells;      // "++" tables: cells of each row so far
  };

  const char* term = nullptr;
  WString text; // pending text, not yet a part
  RichPara paragraph;
  RichPara::Format format;  // the current format
  bool para_synced = false; // paragraph.format equals format
  byte charset = 255;
  Vector<Scope> scopes;
  RichStyles styles; // the document's styles while parsing
  std::map<int, StyleNumber> stylenumbers;
  Array<OpenTable> tables;
  RichTable pending; // a closed "{{" table not yet stored
  bool has_pending = false;
  bool plustable = false;
  bool breakpage = false;
  bool in_error = false;
  int accesskey = 0;
  int64 copy_budget = 0; // bytes of large format fields we may still copy
  int cells_made = 0;
  void* context = nullptr;
  RichText target;

  // Reading.
  bool IsDigitAt() const { return *term >= '0' && *term <= '9'; }
  int ReadNumber();
  int ReadDigits();
  int ReadClamped(int lo, int hi) { return Clamp(ReadNumber(), lo, hi); }
  int ReadDigitsClamped(int lo, int hi) { return Clamp(ReadDigits(), lo, hi); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
  // Bytes up to a delimiter, which is consumed: a alone, or a followed by b when b is not
  // 0. The escape character takes the next byte literally; the end of the text ends it.
  String GetTextTo(char a, char b);
  String GetText(char delim) { return GetTextTo(delim, 0); }
  String GetTextToPair(char a, char b) { return GetTextTo(a, b); }
  Color GetColor(const char* endmessage);

  // Text (qtf_parser_text.cpp).
  void Flush();
  void SyncParaFormat();
  void FormatChanged() { para_synced = false; }
  void ChargeCopy(const RichPara::Format& f);
  void AppendChar(char32_t c);
  void TextRun();
  void RawText();
  void CodePoint();
  void EndPara();
  void StorePendingTable();
  RichTxt& Text();

  // Format codes (qtf_parser_codes.cpp) and styles (qtf_parser_styles.cpp).
  void ReadCodes();
  void ReadTabStop();
  void ReadCharset(const String& s);
  void StyleReference();
  void StyleDefinition();
  void TakeStyleFormat(const Uuid& id);
  void LinkNextStyles();

  // Objects, fields, header and footer (qtf_parser_objects.cpp).
  void ReadObject();
  void ReadField();
  void ReadHeaderFooter(bool header);
  // The document's page and its first page's header and footer ("Y{...}").
  void ReadPageCode();

  // Tables (qtf_parser_table.cpp).
  OpenTable& PushTable();
  void TableStart();
  void ReadCellFormat(bool plus);
  void EndCell();
  void EndTable();
  void PlusTable();
  void EndPlusTable();
  void CloseOpenTables();
  bool TableTooLarge(int64 slots) const { return slots > kQtfMaxTableCells; }

  // The end of the text and the error paragraph (qtf_parser.cpp).
  void Finish();
  [[noreturn]] void Error(const char* message);
};

} // namespace quibo
