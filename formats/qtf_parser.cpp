// The QTF parser's reading of numbers, texts and colours, its main loop over the codes
// and its error paragraph; the text runs, format codes, styles, objects and tables are
// read in qtf_parser_*.cpp.
#include "formats/qtf_parser.h"

#include "formats/qtf_charset.h"
#include "formats/qtf_parser_chars.h"
#include "formats/qtf_tables.h"
#include "platform/draw/font.h"

#include <mutex>

namespace quibo {

namespace {

// Header and footer texts are parsed by a parser of their own while the enclosing one
// runs; this counts how deep that goes on the current thread.
thread_local int qtf_parse_depth = 0;

// Counts one level per running Parse and drops it again on destruction, so the depth falls back
// even when Parse leaves by throwing Exc.
struct DepthGuard {
  DepthGuard() { qtf_parse_depth++; }
  ~DepthGuard() { qtf_parse_depth--; }
};

// ReadNumber stops taking digits once the value reaches this limit and then clamps to it, so
// "99999999999" reads as 1000000000 and the int64 never overflows.
constexpr int kNumberLimit = 1000000000; // numbers saturate here

Color ToColor(QtfRgb c) { return Color(c.r, c.g, c.b); }

} // namespace

// Tries heights 0 to 999 and keeps the first whose screen size h * 96 / 600 gives the standard
// font's line height; for example h = 100 gives 16 pixels. Heights below 7 give 0 pixels and are
// skipped. call_once runs the search once, even when several threads ask at the same time.
int QtfGuiFontHeight() {
  static std::once_flag once;
  static int height = 67;
  std::call_once(once, [] {
    Font gui = StandardFont();
    int target = gui.GetCy();
    for (int h = 0; h < 1000; h++) {
      int screen = h * 96 / 600;
      if (screen <= 0)
        continue;
      Font f = gui;
      f.Height(screen);
      if (f.GetCy() == target) {
        height = h;
        return;
      }
    }
  });
  return height;
}

// The starting format is sans-serif at height 100 with no language. The paragraph gets the same
// format, so it counts as synced. Styles start from those the empty document already has.
RichQtfParser::RichQtfParser(void* context) : context(context) {
  InitQtfPlainChars();
  format.Face(Font::SANSSERIF).Height(100);
  format.language = 0;
  paragraph.format = format;
  para_synced = true;
  styles = target.GetStyles();
  charset = byte(QtfDefaultCharset());
}

// Reading -------------------------------------------------------------------------

int RichQtfParser::ReadNumber() {
  // Neither the sign nor the digits are required. "-" alone, or no digits at all, gives 0 and no
  // error. "12a" gives 12 and leaves term on 'a'.
  bool neg = false;
  if (*term == '-') {
    neg = true;
    term++;
  }
  int64 n = 0;
  while (IsDigitAt()) {
    if (n < kNumberLimit)
      n = n * 10 + (*term - '0');
    term++;
  }
  if (n > kNumberLimit)
    n = kNumberLimit;
  return int(neg ? -n : n);
}

// Unlike ReadNumber, this needs a digit right away, so a leading '-' is an error here.
int RichQtfParser::ReadDigits() {
  if (!IsDigitAt())
    Error("Expected number");
  return ReadNumber();
}

// With a = b = '^', "ab^c^^rest" gives "ab^c" and leaves term on "rest": a single '^' not followed
// by '^' is kept as text. At the end of the text, whatever was read so far is returned without an
// error. An escape in the last position is dropped.
String RichQtfParser::GetTextTo(char a, char b) {
  String s;
  for (;;) {
    char c = *term;
    if (c == 0)
      break;
    term++;
    if (c == a && (b == 0 || *term == b)) {
      if (b != 0)
        term++;
      break;
    }
    if (c == kQtfEscape) {
      if (*term == 0)
        break;
      c = *term++;
    }
    s += c;
  }
  return s;
}

// A digit picks a palette entry, and a letter a named colour, which may be the null Color(). "(n)"
// is a grey and "(r.g.b)" a full colour; missing components are 0 and the ')' is optional. Any
// other byte is consumed and gives dark red. Components keep only their low byte, so "(300)" gives
// 44 and "(-1)" gives 255.
Color RichQtfParser::GetColor(const char* endmessage) {
  byte c = byte(*term);
  if (c == 0)
    Error(endmessage);
  term++;
  if (c >= '0' && c <= '9')
    return ToColor(kQtfDigitColors[c - '0']);
  if (IsQtfLetter(c)) {
    bool null;
    QtfRgb rgb = QtfColorLetter(char(c), null);
    return null ? Color() : ToColor(rgb);
  }
  if (c != '(')
    return Color(128, 0, 0);
  int r = ReadNumber();
  if (*term == ')') {
    term++;
    return Color(r & 255, r & 255, r & 255);
  }
  int g = 0, b = 0;
  if (*term == '.') {
    term++;
    g = ReadNumber();
  }
  if (*term == '.') {
    term++;
    b = ReadNumber();
  }
  if (*term == ')')
    term++;
  return Color(r & 255, g & 255, b & 255);
}

// Main loop ---------------------------------------------------------------------------

void RichQtfParser::Parse(const char* qtf, int accesskey_) {
  // The guard comes before the depth test so that this parse counts itself. The top-level text is
  // depth 1, and header texts may nest kQtfMaxHeaderDepth levels below it.
  DepthGuard depth;
  term = qtf ? qtf : "";
  accesskey = accesskey_ < 128 ? int(ToUpper(char32_t(accesskey_))) : 0;
  int64 length = int64(std::char_traits<char>::length(term));
  // 16 bytes per input byte plus 64 MiB; a 1000-byte text may copy 16000 + 67108864 bytes of large
  // format fields through ChargeCopy.
  copy_budget = 16 * length + (int64(64) << 20);
  if (qtf_parse_depth > kQtfMaxHeaderDepth + 1)
    Error("Header nesting too deep");
  for (;;) {
    byte c = byte(term[0]);
    // The second byte is read only when the first is not the terminator, so the lookahead never
    // passes the end.
    byte d = c ? byte(term[1]) : 0;
    if (c == 0)
      break;
    if (c == 1) {
      RawText();
      continue;
    }
    if (c == '$' && d == '$') {
      StyleDefinition();
      continue;
    }
    // Syncing first makes the ended paragraph carry the format in force at the '&'.
    if (c == '&') {
      term++;
      SyncParaFormat();
      EndPara();
      continue;
    }
    if (c == '+' && d == '+') {
      term += 2;
      if (plustable)
        EndPlusTable();
      else
        PlusTable();
      continue;
    }
    // In a "++" table, "--" ends the cell and opens a new row with no cells yet; in a "{{" table
    // it only ends the cell, like "||".
    if (c == '-' && d == '-') {
      term += 2;
      if (plustable) {
        EndCell();
        tables.Top().rowcells.push_back(0);
      } else {
        EndCell();
      }
      continue;
    }
    if (c == '-' && d == '|') {
      term += 2;
      StorePendingTable();
      SyncParaFormat();
      text += U'\t';
      continue;
    }
    // In a "++" table, "::" changes the next cell's format without ending a cell; in a "{{" table
    // it ends the cell and then reads the format of the next one.
    if (c == ':' && d == ':') {
      term += 2;
      if (plustable) {
        ReadCellFormat(true);
      } else {
        EndCell();
        ReadCellFormat(false);
      }
      continue;
    }
    if (c == '@' && d == '@') {
      ReadObject();
      continue;
    }
    if (c == '@' && d == '$') {
      CodePoint();
      continue;
    }
    if (c == '[') {
      Flush();
      ReadCodes();
      continue;
    }
    // Restores the format and charset that the matching '[' saved in ReadCodes.
    if (c == ']') {
      term++;
      Flush();
      if (scopes.empty())
        Error("Unmatched ']'");
      format = std::move(scopes.back().format);
      charset = scopes.back().charset;
      scopes.pop_back();
      FormatChanged();
      continue;
    }
    // The flag is not applied here; TableStart moves it onto the next table's format.
    if (c == '^' && d == '^') {
      term += 2;
      EndPara();
      breakpage = true;
      continue;
    }
    if (c == '^' && (d == 'H' || d == 'F')) {
      ReadHeaderFooter(d == 'H');
      continue;
    }
    if (c == '_') {
      term++;
      StorePendingTable();
      SyncParaFormat();
      text += char32_t(160);
      continue;
    }
    if (c == '{' && d == '{') {
      TableStart();
      continue;
    }
    if (c == '{' && d == ':') {
      ReadField();
      continue;
    }
    if (c == '|' && d == '|') {
      term += 2;
      EndCell();
      continue;
    }
    if (c == '}' && d == '}') {
      term += 2;
      EndTable();
      continue;
    }
    // The escape byte itself is skipped, so the byte after it is handed to TextRun instead of
    // being matched as a code here.
    if (c == kQtfEscape || c == '\\') {
      term++;
      if (*term == 0)
        continue; // an escape at the very end escapes nothing
      TextRun();
      continue;
    }
    // Printable ASCII and every byte from 0x80 up, UTF-8 sequences among them, start a text run.
    if (c >= 0x20) {
      TextRun();
      continue;
    }
    term++; // other control bytes, the writer's line breaks among them
  }
  Finish();
}

// Tables are closed first so their contents land in the text before the last paragraph ends. The
// next-style links need every "$$" definition read, and they must be in place before the styles go
// to the document.
void RichQtfParser::Finish() {
  CloseOpenTables();
  EndPara();
  LinkNextStyles();
  target.SetStyles(styles);
}

// A second Error raised during the cleanup below throws at once, so closing tables cannot recurse
// into another error paragraph. The message quotes up to 20 further bytes of the text and leaves
// out control bytes. Exc thrown by the cleanup is swallowed, so the error paragraph is still
// appended in bold, underlined dark red at the end of the document before the final throw.
void RichQtfParser::Error(const char* message) {
  if (in_error)
    throw Exc();
  in_error = true;
  String err = "ERROR: ";
  err += message;
  if (*term) {
    err += ": ";
    for (int i = 0; i < 20 && term[i]; i++)
      if (byte(term[i]) >= 32)
        err += term[i];
  } else {
    err += ".";
  }
  // What was read before the error is kept, the pending text included.
  Flush();
  try {
    CloseOpenTables();
    StorePendingTable();
  } catch (Exc&) {}
  RichPara::CharFormat ef;
  ef.Face(Font::SANSSERIF).Height(84).Bold().Underline();
  ef.ink = Color(128, 0, 0);
  ef.paper = Color();
  ef.language = 0;
  WString w;
  for (char32_t ch : FromUtf8(err))
    w += QtfCleanChar(ch);
  paragraph.AppendText(w, ef);
  target.SetPara(target.GetPartCount(), paragraph, GetStyle(styles, paragraph.format.style).format);
  target.ResetCaches();
  LinkNextStyles();
  target.SetStyles(styles);
  throw Exc();
}

// Parse either returns or throws Exc; in both cases the document is returned.
RichText ParseQTF(std::string_view qtf, int accesskey, void* context) {
  // The parser reads up to a NUL; a copy gives the text its terminator.
  String text(qtf);
  RichQtfParser parser(context);
  try {
    parser.Parse(text.c_str(), accesskey);
  } catch (RichQtfParser::Exc&) {
    // The document keeps what was read, with the error paragraph at its end.
  }
  return std::move(parser.GetDocument());
}

} // namespace quibo
