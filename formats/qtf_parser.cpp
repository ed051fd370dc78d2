#include "formats/qtf_parser.h"

#include "formats/qtf_charset.h"
#include "formats/qtf_escape.h"
#include "formats/qtf_object_data.h"
#include "formats/qtf_tables.h"
#include "formats/qtf_utf8.h"
#include "platform/draw/font.h"

#include <mutex>

namespace quibo {

namespace {

// Header and footer texts are parsed by a parser of their own while the enclosing one
// runs; this counts how deep that goes on the current thread.
thread_local int qtf_parse_depth = 0;

struct DepthGuard {
  DepthGuard() { qtf_parse_depth++; }
  ~DepthGuard() { qtf_parse_depth--; }
};

constexpr int kNumberLimit = 1000000000; // numbers saturate here

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return c - 'A' + 10;
}

bool IsLetter(byte c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

Color ToColor(QtfRgb c) { return Color(c.r, c.g, c.b); }

// What a text part may hold: no control character but the tab, no code point outside
// Unicode, and nothing of the range that packed storage reserves for raw bytes.
char32_t CleanChar(char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xEE00 && c <= 0xEEFF))
    return kReplacementChar;
  return c;
}

// Bytes of a format that copying costs beyond its fixed size.
int64 HeavySize(const RichPara::Format& f) {
  return int64(f.label.size() + f.link.size() + f.header_qtf.size() + f.footer_qtf.size() +
               f.before_number.size() + f.after_number.size()) +
         int64(f.indexentry.size()) * 4 + int64(f.tabs.size()) * int64(sizeof(RichTab));
}

} // namespace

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

int RichQtfParser::ReadDigits() {
  if (!IsDigitAt())
    Error("Expected number");
  return ReadNumber();
}

String RichQtfParser::GetText(char delim) {
  String s;
  for (;;) {
    char c = *term;
    if (c == 0)
      break;
    term++;
    if (c == delim)
      break;
    if (c == kQtfEscape) {
      if (*term == 0)
        break;
      c = *term++;
    }
    s += c;
  }
  return s;
}

String RichQtfParser::GetTextToPair(char a, char b) {
  String s;
  for (;;) {
    char c = *term;
    if (c == 0)
      break;
    term++;
    if (c == a && *term == b) {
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

Color RichQtfParser::GetColor(const char* endmessage) {
  byte c = byte(*term);
  if (c == 0)
    Error(endmessage);
  term++;
  if (c >= '0' && c <= '9')
    return ToColor(kQtfDigitColors[c - '0']);
  if (IsLetter(c)) {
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

// Text ----------------------------------------------------------------------------

RichTxt& RichQtfParser::Text() {
  return tables.IsEmpty() ? static_cast<RichTxt&>(target) : tables.Top().text;
}

void RichQtfParser::ChargeCopy(const RichPara::Format& f) {
  // A format with a huge label or tab list copied for every scope and run would make
  // parsing quadratic; past a generous budget the text is refused.
  copy_budget -= HeavySize(f);
  if (copy_budget < 0 && !in_error)
    Error("Formats too large");
}

void RichQtfParser::SyncParaFormat() {
  if (para_synced)
    return;
  ChargeCopy(format);
  paragraph.format = format;
  para_synced = true;
}

void RichQtfParser::Flush() {
  if (text.empty())
    return;
  paragraph.AppendText(text, format);
  text.clear();
}

void RichQtfParser::AppendChar(char32_t c) {
  if (c < 32)
    return;
  c = CleanChar(c);
  if (accesskey && c < 128 && ToUpper(c) == char32_t(accesskey)) {
    Flush();
    format.Underline(!format.IsUnderline());
    text += c;
    Flush();
    format.Underline(!format.IsUnderline());
    accesskey = 0;
    return;
  }
  text += c;
}

void RichQtfParser::StorePendingTable() {
  if (!has_pending)
    return;
  has_pending = false;
  RichTxt& t = Text();
  t.SetPartTable(t.GetPartCount(), std::move(pending));
  t.ResetCaches();
  pending = RichTable();
}

void RichQtfParser::EndPara() {
  if (has_pending) {
    // Content after a closed table stored the table first, so an empty paragraph
    // here only ends the table.
    bool empty = text.empty() && paragraph.part.IsEmpty();
    StorePendingTable();
    if (empty)
      return;
  }
  Flush();
  if (tables.IsEmpty() && breakpage)
    paragraph.format.newpage = true;
  ChargeCopy(paragraph.format);
  RichTxt& t = Text();
  t.SetPara(t.GetPartCount(), paragraph, GetStyle(styles, paragraph.format.style).format);
  t.ResetCaches();
  paragraph.part.Clear();
  paragraph.cacheid = 0;
  ChargeCopy(format);
  paragraph.format = format;
  para_synced = true;
  breakpage = false;
}

void RichQtfParser::TextRun() {
  SyncParaFormat();
  // One lookup per byte, bytes from 0x80 up included: this loop reads most of every text.
  static const std::array<bool, 256> plainbytes = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 128; c++)
      t[c] = IsQtfPlainChar(c);
    return t;
  }();
  auto plain = [&](byte b) { return plainbytes[b]; };
  for (;;) {
    StorePendingTable();
    char32_t c;
    byte b = byte(*term);
    if (!accesskey && plain(b)) {
      // Plain ASCII, the bulk of most texts, goes in one piece.
      const char* e = term + 1;
      while (plain(byte(*e)))
        e++;
      size_t old = text.size();
      text.resize(old + size_t(e - term));
      char32_t* d = &text[old];
      while (term < e)
        *d++ = char32_t(byte(*term++));
      byte next = byte(*term);
      if (!(next >= 0x80 || plain(next)))
        break;
      continue;
    }
    if (charset == 255) {
      if (b < 0x80) {
        c = b;
        term++;
      } else {
        int n = DecodeQtfUtf8(term, c);
        if (n == 0 || (c >= 0xEE00 && c <= 0xEEFF)) {
          term++;
          Error("Invalid UTF-8 sequence");
        }
        term += n;
      }
    } else {
      c = QtfCharsetToUnicode(charset, b);
      term++;
    }
    AppendChar(c);
    byte next = byte(*term);
    if (!(next >= 0x80 || plain(next)))
      break;
  }
}

void RichQtfParser::RawText() {
  StorePendingTable();
  SyncParaFormat();
  term++;
  for (;;) {
    byte b = byte(*term);
    if (b == 0)
      return; // the main loop sees the end
    term++;
    if (b == 1)
      return;
    if (b == '\n')
      EndPara();
    else if (b == '\t')
      text += U'\t';
    else if (b < 32)
      continue;
    else if (charset == 255 && b >= 0x80) {
      char32_t c;
      int n = DecodeQtfUtf8(term - 1, c);
      if (n == 0)
        c = kReplacementChar;
      else
        term += n - 1;
      text += CleanChar(c);
    } else if (charset == 255) {
      text += char32_t(b);
    } else {
      text += CleanChar(QtfCharsetToUnicode(charset, b));
    }
  }
}

void RichQtfParser::CodePoint() {
  StorePendingTable();
  term += 2;
  int64 c = 0;
  while (IsHex(*term)) {
    if (c <= 0x10FFFF)
      c = c * 16 + HexValue(*term);
    term++;
  }
  if (c >= 32 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF))
    AppendChar(char32_t(c));
  if (*term == ';')
    term++;
  SyncParaFormat();
}

// Formats ---------------------------------------------------------------------------

void RichQtfParser::ReadCharset(const String& s) {
  int cs = QtfCharsetFromCode(s);
  if (cs >= 0)
    charset = byte(cs);
}

void RichQtfParser::TakeStyleFormat(const Uuid& id) {
  int language = format.language;
  bool newpage = format.newpage;
  ChargeCopy(GetStyle(styles, id).format);
  format = GetStyle(styles, id).format;
  format.language = language;
  format.newpage = newpage;
  format.style = id;
}

void RichQtfParser::StyleReference() {
  Uuid id;
  char c = *term;
  if (c >= '0' && c <= '9') {
    int n = ReadNumber();
    auto it = stylenumbers.find(n);
    if (it != stylenumbers.end())
      id = it->second.id;
  } else if (c == '\"' || c == '\'') {
    term++;
    String name = GetText(c);
    for (int i = 0; i < styles.GetCount(); i++)
      if (styles[i].name == name) {
        id = styles.GetKey(i);
        break;
      }
  } else {
    Error("Expected number");
  }
  TakeStyleFormat(id);
}

void RichQtfParser::ReadTabStop() {
  if (*term == '~') {
    term++;
    format.tabs.clear();
    return;
  }
  RichTab tab;
  if (*term == '<')
    term++;
  if (*term == '>') {
    tab.align = RICH_ALIGN_RIGHT;
    term++;
  }
  if (*term == '=') {
    tab.align = RICH_ALIGN_CENTER;
    term++;
  }
  if (*term == '.') {
    tab.fillchar = 1;
    term++;
  }
  if (*term == '-') {
    tab.fillchar = 2;
    term++;
  }
  if (*term == '_') {
    tab.fillchar = 3;
    term++;
  }
  bool right = false;
  if (*term == '>') {
    right = true;
    term++;
  }
  int pos = ReadDigitsClamped(0, 0xFFFFFFF);
  if (right)
    pos = (pos & (RichTab::RIGHTPOS - 1)) | RichTab::RIGHTPOS;
  tab.pos = pos;
  if (int(format.tabs.size()) < kQtfMaxTabStops)
    format.tabs.push_back(tab);
}

void RichQtfParser::ReadCodes() {
  term++;
  if (int(scopes.size()) >= kQtfMaxScopeDepth)
    Error("Too many nested scopes");
  ChargeCopy(format);
  scopes.push_back(Scope{format, charset});
  FormatChanged();
  for (;;) {
    byte c = byte(*term);
    if (c == 0)
      Error("Unexpected end of text");
    term++;
    if (c == ' ' || c == '\n')
      break;
    switch (c) {
      case '*': format.Bold(!format.IsBold()); break;
      case '/': format.Italic(!format.IsItalic()); break;
      case '_': format.Underline(!format.IsUnderline()); break;
      case '-': format.Strikeout(!format.IsStrikeout()); break;
      case 'T': format.Extra(!format.IsExtra()); break;
      case 'c': format.capitals = !format.capitals; break;
      case 'd': format.dashed = !format.dashed; break;
      case kQtfEscape: format.script = format.script == SCRIPT_SUPER ? SCRIPT_NORMAL : SCRIPT_SUPER; break;
      case ',': format.script = format.script == SCRIPT_SUB ? SCRIPT_NORMAL : SCRIPT_SUB; break;
      case 'G': format.Face(Font::STDFONT); break;
      case 'R': format.Face(Font::SERIF); break;
      case 'A': format.Face(Font::SANSSERIF); break;
      case 'C': format.Face(Font::MONOSPACE); break;
      case '!': {
        int face = Font::FindFaceNameIndex(GetText('!'));
        format.Face(face < 0 ? Font::SANSSERIF : face);
        break;
      }
      case '.': {
        int face = ReadNumber();
        if (face < 0 || face >= Font::GetFaceCount())
          Error("Invalid face number");
        format.Face(face);
        break;
      }
      case '0':
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
      case '6':
      case '7':
      case '8':
      case '9': format.Height(kQtfFontSizeDigits[c - '0']); break;
      case '+': format.Height(ReadClamped(0, 32767)); break;
      case 'g': format.Face(Font::STDFONT).Height(QtfGuiFontHeight()); break;
      case '@': format.ink = GetColor("Unexpected end of text"); break;
      case '$': format.paper = GetColor("Unexpected end of text"); break;
      case '^': format.link = GetText('^'); break;
      case 'I': format.indexentry = FromUtf8(GetText(';')); break;
      case '%': {
        if (*term == '%') {
          term++;
          format.language = kQtfLanguageEnUs;
        } else if (*term == '-') {
          term++;
          format.language = 0;
        } else {
          char lang[6] = {};
          for (int i = 0; i < 5 && *term; i++)
            lang[i] = *term++;
          format.language = QtfLanguageFromText(lang);
        }
        break;
      }
      case '{': ReadCharset(GetText('}')); break;
      case 's': StyleReference(); break;
      case '<': format.align = RICH_ALIGN_LEFT; break;
      case '>': format.align = RICH_ALIGN_RIGHT; break;
      case '=': format.align = RICH_ALIGN_CENTER; break;
      case '#': format.align = RICH_ALIGN_JUSTIFY; break;
      case 'l': format.lm = ReadClamped(0, RichParaFormat::kGeometryMax); break;
      case 'r': format.rm = ReadClamped(0, RichParaFormat::kGeometryMax); break;
      case 'i': format.indent = ReadClamped(0, RichParaFormat::kGeometryMax); break;
      case 'H': format.ruler = ReadClamped(0, RichParaFormat::kGeometryMax); break;
      case 'b': format.before = ReadClamped(0, RichParaFormat::kGeometryMax); break;
      case 'a': format.after = ReadClamped(0, RichParaFormat::kGeometryMax); break;
      case 'L': format.rulerstyle = ReadClamped(0, RichParaFormat::kGeometryMax); break;
      case 'h': format.rulerink = GetColor("Unexpected end of text"); break;
      case 't':
        if (*term == 'P') {
          term++;
          // A flip, like the other flags: the writer writes "tP" whenever the paragraph
          // differs from its base, in either direction.
          format.newhdrftr = !format.newhdrftr;
          format.header_qtf = GetTextToPair('^', '^');
          format.footer_qtf = GetTextToPair('^', '^');
        } else if (IsDigitAt()) {
          format.tabsize = ReadDigitsClamped(0, RichParaFormat::kGeometryMax);
        }
        break;
      case 'P': format.newpage = !format.newpage; break;
      case 'F': format.firstonpage = !format.firstonpage; break;
      case 'k': format.keep = !format.keep; break;
      case 'K': format.keepnext = !format.keepnext; break;
      case 'Q': format.orphan = !format.orphan; break;
      case 'p': {
        char s = *term;
        if (s == 0)
          Error("Unexpected end of text");
        term++;
        format.linespacing = s == 'w' ? LSP115 : s == 'd' ? LSP20 : s == 'h' ? LSP15 : LSP10;
        break;
      }
      case 'O': {
        char s = *term;
        if (s == 0)
          Error("Unexpected end of text");
        term++;
        format.bullet = s == '_'   ? BULLET_NONE
                        : s == '1' ? BULLET_ROUNDWHITE
                        : s == '2' ? BULLET_BOX
                        : s == '3' ? BULLET_BOXWHITE
                        : s == '9' ? BULLET_TEXT
                                   : BULLET_ROUND;
        break;
      }
      case 'o':
        format.bullet = BULLET_ROUND;
        format.indent = 150;
        break;
      case ':': format.label = GetText(':'); break;
      case 'n': format.before_number = GetText(';'); break;
      case 'm': format.after_number = GetText(';'); break;
      case 'N': {
        format.reset_number = false;
        for (auto& l : format.level_style)
          l = NUMBER_NONE;
        for (int i = 0; i < 8; i++) {
          char s = *term;
          int style = s == '-'   ? NUMBER_NONE
                      : s == '1' ? NUMBER_1
                      : s == '0' ? NUMBER_0
                      : s == 'a' ? NUMBER_a
                      : s == 'A' ? NUMBER_A
                      : s == 'i' ? NUMBER_i
                      : s == 'I' ? NUMBER_I
                                 : -1;
          if (style < 0)
            break;
          format.level_style[i] = byte(style);
          term++;
        }
        if (*term == '!') {
          term++;
          format.reset_number = true;
        }
        break;
      }
      case '~': ReadTabStop(); break;
      default: break; // "S", ";" and unknown codes
    }
  }
  SyncParaFormat();
}

// Styles -----------------------------------------------------------------------------

void RichQtfParser::StyleDefinition() {
  Flush();
  term += 2;
  int number = ReadNumber();
  if (number < 0 || number > kQtfMaxStyleNumber)
    Error("Invalid style number");
  int next = number;
  if (*term == ',') {
    term++;
    next = ReadNumber();
  }
  Uuid id;
  if (*term == '#') {
    term++;
    int n = 0;
    qword part[4] = {};
    while (n < 33 && IsHex(*term)) {
      if (n < 32)
        part[n / 8] = (part[n / 8] << 4) | qword(HexValue(*term));
      n++;
      term++;
    }
    if (n != 32)
      Error("Invalid UUID !");
    id = Uuid(part[0] | (part[1] << 32), part[2] | (part[3] << 32));
  } else if (number != 0) {
    id = Uuid::Create();
  }
  String name;
  if (*term == ':') {
    term++;
    name = GetText(']');
  }
  RichStyle style;
  ChargeCopy(format);
  style.format = format;
  style.name = name;
  if (!scopes.empty()) {
    format = std::move(scopes.back().format);
    charset = scopes.back().charset;
    scopes.pop_back();
    FormatChanged();
  }
  // As the document keeps its styles: own id, no language, no page break.
  style.format.style = id;
  style.format.language = 0;
  style.format.newpage = false;
  styles.GetAdd(id) = std::move(style);
  stylenumbers[number] = StyleNumber{id, next};
  if (id == Uuid())
    TakeStyleFormat(id);
}

void RichQtfParser::LinkNextStyles() {
  for (const auto& [number, rec] : stylenumbers) {
    auto it = stylenumbers.find(rec.next);
    if (it == stylenumbers.end())
      continue;
    if (RichStyle* s = styles.FindPtr(rec.id))
      s->next = it->second.id;
  }
}

// Objects, fields, header and footer -------------------------------------------------

void RichQtfParser::ReadObject() {
  StorePendingTable();
  Flush();
  term += 2;
  if (*term == '#') {
    // A reference to an object held in memory. Text from files and the clipboard
    // must never reach memory through it, so it is skipped.
    term++;
    while (IsDigitAt())
      term++;
    if (*term)
      term++;
    return;
  }
  String type;
  while (IsLetter(byte(*term)) || IsDigitAt() || *term == '_')
    type += *term++;
  if (*term == ':')
    term++;
  int cx = ReadDigitsClamped(0, RichParaFormat::kGeometryMax);
  bool keepratio = false;
  if (*term == '&') {
    keepratio = true;
    term++;
  } else if (*term == '*')
    term++;
  int cy = ReadDigitsClamped(0, RichParaFormat::kGeometryMax);
  int ydelta = 0;
  if (*term == '/') {
    term++;
    ydelta = ReadClamped(-RichParaFormat::kGeometryMax, RichParaFormat::kGeometryMax);
  }
  while (*term > 0 && *term < 32)
    term++;
  String data;
  if (*term == '(') {
    term++;
    const char* end = term;
    while (*end && *end != ')')
      end++;
    data = QtfBase64Decode(std::string_view(term, end - term));
    term = *end ? end + 1 : end;
  } else if (*term == kQtfEscape) {
    term++;
    data = QtfReadTextData(term);
  } else {
    data = QtfRead7BitData(term);
  }
  RichObject object;
  object.Read(type, data, Size(cx, cy), context);
  object.KeepRatio(keepratio);
  object.SetYDelta(ydelta);
  paragraph.AppendObject(object, format);
}

void RichQtfParser::ReadField() {
  StorePendingTable();
  Flush();
  term += 2;
  String id = GetText(':');
  String param = GetText(':');
  if (*term == '}')
    term++;
  if (RichPara::FindFieldType(id))
    paragraph.AppendField(id, param, format);
}

void RichQtfParser::ReadHeaderFooter(bool header) {
  term += 2;
  String qtf = GetTextToPair('^', '^');
  if (header) {
    target.header_qtf = qtf;
    SetRichTextFromQTF(target.header, qtf);
  } else {
    target.footer_qtf = qtf;
    SetRichTextFromQTF(target.footer, qtf);
  }
  target.changes.state = TextChange::kEverything;
}

// Main loop ---------------------------------------------------------------------------

void RichQtfParser::Parse(const char* qtf, int accesskey_) {
  DepthGuard depth;
  term = qtf ? qtf : "";
  accesskey = accesskey_ < 128 ? int(ToUpper(char32_t(accesskey_))) : 0;
  int64 length = int64(std::char_traits<char>::length(term));
  copy_budget = 16 * length + (int64(64) << 20);
  if (qtf_parse_depth > kQtfMaxHeaderDepth + 1)
    Error("Header nesting too deep");
  for (;;) {
    byte c = byte(term[0]);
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
    if (c == kQtfEscape || c == '\\') {
      term++;
      if (*term == 0)
        continue; // an escape at the very end escapes nothing
      TextRun();
      continue;
    }
    if (c >= 0x20) {
      TextRun();
      continue;
    }
    term++; // other control bytes, the writer's line breaks among them
  }
  Finish();
}

void RichQtfParser::Finish() {
  CloseOpenTables();
  EndPara();
  LinkNextStyles();
  target.SetStyles(styles);
}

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
    w += CleanChar(ch);
  paragraph.AppendText(w, ef);
  target.SetPara(target.GetPartCount(), paragraph, GetStyle(styles, paragraph.format.style).format);
  target.ResetCaches();
  LinkNextStyles();
  target.SetStyles(styles);
  throw Exc();
}

} // namespace quibo

namespace quibo {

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
