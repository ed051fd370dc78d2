/*
 * Turns a RichText into QTF text. Write emits the header and footer, the page scope, one
 * definition per style, then the body through QtfText, which walks the parts and recurses through
 * QtfTable into each cell's text. Every format is written as only the codes where it differs from
 * a base: a style against StyleBase, a paragraph against its style or BodyBase, a cell against the
 * previous cell. The calls share the growing out string, the style numbering filled at the start
 * of Write, the table depth and a reused buffer of part codes.
 */
#include "formats/qtf_writer.h"

#include "formats/qtf_charset.h"
#include "formats/qtf_escape.h"
#include "formats/qtf_object_data.h"
#include "formats/qtf_parser.h"
#include "formats/qtf_tables.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace quibo {

namespace {

// Every code is relative to one of these, and the parser starts from the same.
RichPara::Format MakeStyleBase() {
  RichPara::Format f;
  f.Face(Font::SANSSERIF).Height(100).Style(0);
  f.language = kQtfLanguageEnUs;
  f.ink = Black();
  f.paper = Color();
  f.align = RICH_ALIGN_LEFT;
  f.tabsize = 296;
  return f;
}

const RichPara::Format& StyleBase() {
  static const RichPara::Format base = MakeStyleBase();
  return base;
}

// Paragraph bodies compare against this: the style base with no language, because a paragraph's
// language is written apart, against the document language.
const RichPara::Format& BodyBase() {
  static const RichPara::Format base = [] {
    RichPara::Format f = MakeStyleBase();
    f.language = 0;
    return f;
  }();
  return base;
}

// Default-constructed formats serve as the base for table codes and for the first cell's codes.
const RichTable::Format& TableBase() {
  static const RichTable::Format base;
  return base;
}

const RichCell::Format& CellBase() {
  static const RichCell::Format base;
  return base;
}

// Before a digit code a ';' keeps the digit from joining the number before it, e.g. "s12" followed
// by height digit 3 becomes "s12;3".
bool EndsWithDigit(const String& s) { return !s.empty() && s.back() >= '0' && s.back() <= '9'; }

void Number(String& out, int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", v);
  out += buf;
}

// Nothing is written when value equals base; code 'l', base 0, value 150 writes "l150;".
void QtfNumberCode(String& out, char code, int base, int value) {
  if (base == value)
    return;
  out += code;
  Number(out, value);
  out += ';';
}

// Numbers that are written without a sign are clamped at 0.
int NonNegative(int v) { return v < 0 ? 0 : v; }

} // namespace

// A null colour is "N" and a digit colour its digit; any other grey is "(v)" and any other colour
// "(r.g.b)", e.g. (128,128,128) gives "(128)" and (10,20,30) gives "(10.20.30)".
String QtfColorText(Color c) {
  if (IsNull(c))
    return "N";
  QtfRgb rgb{byte(c.GetR()), byte(c.GetG()), byte(c.GetB())};
  int digit = QtfDigitOfColor(rgb);
  if (digit >= 0)
    return String(1, char('0' + digit));
  char buf[32];
  if (rgb.r == rgb.g && rgb.g == rgb.b)
    std::snprintf(buf, sizeof buf, "(%d)", rgb.r);
  else
    std::snprintf(buf, sizeof buf, "(%d.%d.%d)", rgb.r, rgb.g, rgb.b);
  return buf;
}

// Only the low 20 bits count, so a paragraph in the document language carries no code.
void QtfLanguageCode(String& out, int language, int base) {
  language &= kQtfLanguageMask;
  base &= kQtfLanguageMask;
  if (language == base)
    return;
  if (language == kQtfLanguageEnUs)
    out += "%%";
  else if (language == 0)
    out += "%-";
  else {
    out += '%';
    out += QtfLanguageText(language);
  }
}

// Each boolean attribute is written as a toggle, only where base and f differ.
void QtfCharFormatCodes(String& out, const RichPara::CharFormat& base, const RichPara::CharFormat& f) {
  if (base.IsBold() != f.IsBold())
    out += '*';
  if (base.IsItalic() != f.IsItalic())
    out += '/';
  if (base.IsUnderline() != f.IsUnderline())
    out += '_';
  if (base.IsStrikeout() != f.IsStrikeout())
    out += '-';
  if (base.IsExtra() != f.IsExtra())
    out += 'T';
  if (base.capitals != f.capitals)
    out += 'c';
  if (base.dashed != f.dashed)
    out += 'd';
  if (base.script != f.script) {
    // Going back to normal repeats the base's own script code, so a superscript base with a normal
    // f writes the superscript code again.
    int s = f.script == SCRIPT_NORMAL ? base.script : f.script;
    out += s == SCRIPT_SUPER ? kQtfEscape : ',';
  }
  // The four standard faces have letters; any other face goes by name between '!'.
  if (base.GetFace() != f.GetFace()) {
    switch (f.GetFace()) {
      case Font::STDFONT: out += 'G'; break;
      case Font::SERIF: out += 'R'; break;
      case Font::SANSSERIF: out += 'A'; break;
      case Font::MONOSPACE: out += 'C'; break;
      default:
        out += '!';
        out += EscapeQtfDelimited(Font::GetFaceName(f.GetFace()));
        out += '!';
    }
  }
  if (base.link != f.link) {
    out += '^';
    out += EscapeQtfDelimited(f.link);
    out += '^';
  }
  if (base.indexentry != f.indexentry) {
    out += 'I';
    out += EscapeQtfDelimited(ToUtf8(f.indexentry));
    out += ';';
  }
  if (base.ink != f.ink) {
    out += '@';
    out += QtfColorText(f.ink);
  }
  if (base.paper != f.paper) {
    out += '$';
    out += QtfColorText(f.paper);
  }
  if (base.GetHeight() != f.GetHeight()) {
    int digit = QtfDigitOfHeight(f.GetHeight());
    if (digit >= 0) {
      if (EndsWithDigit(out))
        out += ';';
      out += char('0' + digit);
    } else {
      // A height without a digit, e.g. 120, is written as "+120".
      out += '+';
      Number(out, NonNegative(f.GetHeight()));
    }
  }
}

// Tabs are compared in order by position, alignment and fill character only.
static bool TabsDiffer(const std::vector<RichTab>& a, const std::vector<RichTab>& b) {
  if (a.size() != b.size())
    return true;
  for (size_t i = 0; i < a.size(); i++)
    if (a[i].pos != b[i].pos || a[i].align != b[i].align || a[i].fillchar != b[i].fillchar)
      return true;
  return false;
}

static char LevelChar(int style) {
  switch (style) {
    case NUMBER_1: return '1';
    case NUMBER_0: return '0';
    case NUMBER_a: return 'a';
    case NUMBER_A: return 'A';
    case NUMBER_i: return 'i';
    case NUMBER_I: return 'I';
    default: return '-';
  }
}

// Each code appears only where f differs from base; P, F, k, K and Q are toggles.
void QtfParaFormatCodes(String& out, const RichPara::Format& f, const RichPara::Format& base) {
  if (f.align != base.align) {
    switch (f.align) {
      case RICH_ALIGN_LEFT: out += '<'; break;
      case RICH_ALIGN_RIGHT: out += '>'; break;
      case RICH_ALIGN_CENTER: out += '='; break;
      case RICH_ALIGN_JUSTIFY: out += '#'; break;
      default: break;
    }
  }
  QtfNumberCode(out, 'l', base.lm, f.lm);
  QtfNumberCode(out, 'r', base.rm, f.rm);
  QtfNumberCode(out, 'i', base.indent, f.indent);
  QtfNumberCode(out, 'H', base.ruler, f.ruler);
  if (f.rulerink != base.rulerink) {
    out += 'h';
    out += QtfColorText(f.rulerink);
  }
  QtfNumberCode(out, 'L', base.rulerstyle, f.rulerstyle);
  QtfNumberCode(out, 'b', base.before, f.before);
  QtfNumberCode(out, 'a', base.after, f.after);
  if (f.newpage != base.newpage)
    out += 'P';
  if (f.firstonpage != base.firstonpage)
    out += 'F';
  if (f.keep != base.keep)
    out += 'k';
  if (f.keepnext != base.keepnext)
    out += 'K';
  if (f.orphan != base.orphan)
    out += 'Q';
  if (f.linespacing != base.linespacing) {
    switch (f.linespacing) {
      case LSP115: out += "pw"; break;
      case LSP20: out += "pd"; break;
      case LSP15: out += "ph"; break;
      default: out += "po"; break;
    }
  }
  if (f.bullet != base.bullet) {
    out += 'O';
    switch (f.bullet) {
      case BULLET_NONE: out += '_'; break;
      case BULLET_ROUNDWHITE: out += '1'; break;
      case BULLET_BOX: out += '2'; break;
      case BULLET_BOXWHITE: out += '3'; break;
      case BULLET_TEXT: out += '9'; break;
      default: out += '0'; break;
    }
    out += ';';
  }
  // Also when only the base has one: the model keeps an empty label under a style's.
  if (!f.label.empty() || f.label != base.label) {
    out += ':';
    out += EscapeQtfDelimited(f.label);
    out += ':';
  }
  if (f.newhdrftr != base.newhdrftr) {
    out += "tP";
    out += EscapeEmbeddedQtf(f.header_qtf);
    out += "^^";
    out += EscapeEmbeddedQtf(f.footer_qtf);
    out += "^^";
  }
  const RichNumberFormat& n = f;
  const RichNumberFormat& bn = base;
  // When any numbering field differs, the whole level list is written again, not just the changed
  // fields.
  if (!(n == bn)) {
    if (n.before_number != bn.before_number) {
      out += 'n';
      out += EscapeQtfDelimited(n.before_number);
      out += ';';
    }
    if (n.after_number != bn.after_number) {
      out += 'm';
      out += EscapeQtfDelimited(n.after_number);
      out += ';';
    }
    out += 'N';
    // Levels after the last nonzero style are left out; the list ends with '!' when numbering
    // resets, else ';'.
    int last = -1;
    for (int i = 0; i < 8; i++)
      if (n.level_style[i])
        last = i;
    for (int i = 0; i <= last; i++)
      out += LevelChar(n.level_style[i]);
    out += n.reset_number ? '!' : ';';
  }
  if (f.tabsize != base.tabsize) {
    out += 't';
    Number(out, NonNegative(f.tabsize));
    out += ';';
  }
  // A differing list is written in full, starting with "~~", then each tab as '~', alignment, fill
  // and position.
  if (TabsDiffer(f.tabs, base.tabs)) {
    out += "~~";
    for (const RichTab& t : f.tabs) {
      out += '~';
      if (t.align == RICH_ALIGN_RIGHT)
        out += '>';
      else if (t.align == RICH_ALIGN_CENTER)
        out += '=';
      if (t.fillchar == 1)
        out += '.';
      else if (t.fillchar == 2)
        out += '-';
      else if (t.fillchar == 3)
        out += '_';
      Number(out, NonNegative(t.pos));
    }
    if (!f.tabs.empty())
      out += ';';
  }
}

namespace {

// Holds the state of one write; Write moves out away when it returns.
class QtfWriter {
 public:
  QtfWriter(const RichText& doc, dword options) : doc(doc), options(options) {}

  String Write();

 private:
  const RichText& doc;
  dword options;
  // Filled in the order of doc.styles, so a style's number is its index there.
  Index<Uuid> stylenumber;
  String out;
  // How deep in nested tables the writer is, kept below kQtfMaxTableDepth.
  int depth = 0;
  Vector<String> partcodes; // codes of the parts of the paragraph being written

  bool Crlf() const { return options & QTF_CRLF; }
  // Line breaks inside the text appear only with QTF_CRLF; the "\r\n" after header, footer and
  // page codes is written either way.
  void NewLine() {
    if (Crlf())
      out += "\r\n";
  }
  void QtfPageCode();
  void QtfText(const RichTxt& txt, int language);
  void QtfParagraph(const RichPara& para, const RichPara::Format& base, int language);
  void QtfPartText(const WString& text, bool last_part, int& col);
  void QtfObject(const RichObject& object);
  void QtfTable(const RichTable& table, int language);
  int StyleNumber(const Uuid& id) const { return stylenumber.Find(id); }
};

// The document's page, in a scope of its own that older readers skip whole: they take
// "Y" for an unknown code and each "{...}" for a charset name they do not know.
// "Y{paper width;height;left;top;right;bottom}" (empty braces: no page of its own), with
// ";1" when the page was implied, and ";implied;header distance;footer distance" when
// either distance is given; then, for a first page of its own, "{header}{footer}".
void QtfWriter::QtfPageCode() {
  const PageSetup& p = doc.page_setup;
  const FirstPageHeaderFooter& first = doc.first_page;
  if (!p.IsOwn() && !first.IsOn())
    return;
  out += "[Y{";
  if (p.IsOwn()) {
    std::vector<int> values = {p.paper.cx, p.paper.cy, p.left, p.top, p.right, p.bottom};
    const bool implied = p.source == PageSource::kImplied;
    // The implied flag is also written whenever distances follow, since they come after it: a page
    // that is not implied with header 300 and footer 0 ends in ";0;300;0".
    if (implied || p.header_y || p.footer_y)
      values.push_back(implied);
    if (p.header_y || p.footer_y) {
      values.push_back(p.header_y);
      values.push_back(p.footer_y);
    }
    for (int v : values) {
      // Values are separated by ';', with none straight after the opening brace.
      if (out.back() != '{')
        out += ';';
      out += std::to_string(v);
    }
  }
  out += '}';
  if (first.IsOn()) {
    out += '{';
    out += EscapeQtfDelimited(first.HeaderQtf());
    out += "}{";
    out += EscapeQtfDelimited(first.FooterQtf());
    out += '}';
  }
  out += " ]\r\n";
}

String QtfWriter::Write() {
  // Numbers are fixed before any paragraph or style refers to them.
  for (int i = 0; i < doc.styles.GetCount(); i++)
    stylenumber.Add(doc.styles.GetKey(i));
  if (!doc.header_qtf.empty()) {
    out += "^H";
    out += EscapeEmbeddedQtf(doc.header_qtf);
    out += "^^\r\n";
  }
  if (!doc.footer_qtf.empty()) {
    out += "^F";
    out += EscapeEmbeddedQtf(doc.footer_qtf);
    out += "^^\r\n";
  }
  QtfPageCode();
  if (!(options & QTF_NOSTYLES)) {
    int n = doc.styles.GetCount();
    for (int k = 1; k <= n; k++) {
      // k % n visits indices 1 to n-1 and then 0, so the style at index 0 is written last.
      int i = k % n;
      const RichStyle& s = doc.styles[i];
      out += '[';
      QtfParaFormatCodes(out, s.format, StyleBase());
      QtfCharFormatCodes(out, StyleBase(), s.format);
      out += " $$";
      Number(out, i);
      out += ',';
      int next = StyleNumber(s.next);
      // A next style missing from the map, or at index 0, writes 0.
      Number(out, next > 0 ? next : 0);
      out += '#';
      const Uuid& id = doc.styles.GetKey(i);
      char buf[40];
      // The id's two 64-bit halves as four hex groups of 32 bits, the low half of each first.
      std::snprintf(buf, sizeof buf, "%08X%08X%08X%08X", unsigned(id.a & 0xFFFFFFFF), unsigned(id.a >> 32),
                    unsigned(id.b & 0xFFFFFFFF), unsigned(id.b >> 32));
      out += buf;
      out += ':';
      out += EscapeQtfDelimited(s.name);
      out += ']';
      NewLine();
    }
  }
  if ((options & QTF_BODY) && doc.GetPartCount() > 0) {
    // The document language: the most frequent among the first 30 paragraphs, the
    // earliest among equals.
    Vector<int> langs;
    Vector<int> counts;
    for (int i = 0; i < doc.GetPartCount() && i < 30; i++) {
      if (doc.IsTable(i))
        continue;
      int lang = doc.GetPara(i, doc.styles).format.language & kQtfLanguageMask;
      size_t k = 0;
      while (k < langs.size() && langs[k] != lang)
        k++;
      if (k == langs.size()) {
        langs.push_back(lang);
        counts.push_back(0);
      }
      counts[k]++;
    }
    // Only a strictly higher count replaces the pick, so ties keep the earlier language; with no
    // paragraph in the first 30 parts the language stays 0 and no language code is written.
    int language = 0;
    int best = 0;
    for (size_t k = 0; k < langs.size(); k++)
      if (counts[k] > best) {
        best = counts[k];
        language = langs[k];
      }
    out += '[';
    if (!(options & QTF_NOCHARSET))
      out += "{_}";
    if (!(options & QTF_NOLANG) && language != 0) {
      out += '%';
      out += QtfLanguageText(language);
    }
    out += ' ';
    NewLine();
    QtfText(doc, language);
    out += ']';
  }
  return std::move(out);
}

void QtfWriter::QtfText(const RichTxt& txt, int language) {
  out += '[';
  if (txt.GetPartCount() == 0)
    out += ' '; // "[]" would read "]" as a code
  for (int i = 0; i < txt.GetPartCount(); i++) {
    // Each part after the first starts after "&]" and a fresh '['; the last part is closed by the
    // ']' below.
    if (i) {
      out += "&]";
      NewLine();
      out += '[';
    }
    if (txt.IsTable(i)) {
      // A table part has no codes, only the blank that ends its code list.
      out += ' ';
      QtfTable(txt.GetPartTable(i), language);
      continue;
    }
    RichPara para = txt.GetPara(i, doc.styles);
    const RichPara::Format* base = &BodyBase();
    if (!(options & QTF_NOSTYLES)) {
      // A style the map lacks shows as "Default"; it is written so, since no number
      // could name it.
      Uuid id = para.format.style;
      int n = StyleNumber(id);
      // A style id the map lacks falls back to the default id, if the map has one.
      if (n < 0) {
        id = Uuid();
        n = StyleNumber(id);
      }
      if (n >= 0) {
        out += 's';
        Number(out, n);
        base = &doc.styles[n].format;
      }
    }
    // A paragraph whose codes start with a height digit would otherwise extend the style number.
    if (EndsWithDigit(out))
      out += ';';
    QtfParagraph(para, *base, language);
  }
  out += ']';
}

void QtfWriter::QtfParagraph(const RichPara& para, const RichPara::Format& base, int language) {
  size_t start = out.size();
  QtfParaFormatCodes(out, para.format, base);
  // Without parts the character format lives in the paragraph format, so its codes go here;
  // otherwise each part carries its own.
  if (para.part.IsEmpty())
    QtfCharFormatCodes(out, base, para.format);
  // The paragraph language is taken from its last part, and each part's language is written
  // against it, so the last part never needs a code.
  int lang = para.part.IsEmpty() ? para.format.language : para.part.Top().format.language;
  QtfLanguageCode(out, lang, language);
  out += ' ';
  // col counts characters on the current output line from the start of this paragraph, for
  // wrapping.
  int col = int(out.size() - start);
  int count = para.part.GetCount();
  // partcodes only grows and is reused, so every part's codes are ready before any is written and
  // the next part's can be checked below.
  if (int(partcodes.size()) < count)
    partcodes.resize(count);
  for (int i = 0; i < count; i++) {
    partcodes[i].clear();
    QtfLanguageCode(partcodes[i], para.part[i].format.language, lang);
    QtfCharFormatCodes(partcodes[i], base, para.part[i].format);
  }
  for (int i = 0; i < count; i++) {
    const RichPara::Part& part = para.part[i];
    const String& codes = partcodes[i];
    if (!codes.empty()) {
      out += '[';
      out += codes;
      out += ' ';
      // Counts the '[', the codes and the blank.
      col += int(codes.size()) + 2;
    }
    if (part.IsObject()) {
      QtfObject(part.object);
      // An object ends with NewLine, so the column starts again.
      col = 0;
    } else if (part.IsField()) {
      NewLine();
      out += "{:";
      out += EscapeQtfDelimited(part.field);
      out += ':';
      out += EscapeQtfDelimited(part.fieldparam);
      out += ":}";
      NewLine();
      col = 0;
    } else {
      // A bare part ending in ':' before a bare part starting with one would make "::".
      bool next_bare_colon = false;
      // Bare parts "a:" and ":b" would meet as "a::b"; the flag makes the first colon get an
      // escape.
      if (codes.empty() && i + 1 < count) {
        const RichPara::Part& next = para.part[i + 1];
        next_bare_colon =
            partcodes[i + 1].empty() && next.IsText() && !next.text.empty() && next.text[0] == ':';
      }
      QtfPartText(part.text, next_bare_colon, col);
    }
    if (!codes.empty()) {
      out += ']';
      col++;
    }
  }
}

// Writes text with escapes; only in CRLF mode does it break lines, when the column passes 80 or a
// blank passes column 60.
void QtfWriter::QtfPartText(const WString& text, bool colon_follows, int& col) {
  const bool crlf = Crlf();
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    char32_t c = text[i];
    // Space is plain but kept out of the fast path so the blank rule below can break after it.
    if (c < 128 && c != ' ' && IsQtfPlainChar(int(c))) {
      // A run of plain characters goes in one piece, up to where a line break is due;
      // the scan stops there too, so a long run is read once, not once per line.
      const size_t end = crlf ? std::min(n, i + (col < 80 ? size_t(81 - col) : 1)) : n;
      size_t j = i + 1;
      while (j < end && text[j] < 128 && text[j] != ' ' && IsQtfPlainChar(int(text[j])))
        j++;
      size_t old = out.size();
      out.resize(old + (j - i));
      char* d = &out[old];
      for (size_t k = i; k < j; k++)
        *d++ = char(text[k]);
      if (crlf) {
        col += int(j - i);
        if (col > 80) {
          out += "\r\n";
          col = 0;
        }
      }
      i = j;
      continue;
    }
    i++;
    size_t before = out.size();
    if (c >= 128) {
      // A no-break space (160) is written as '_'.
      if (c == 160)
        out += '_';
      else if ((c >= 0xEE00 && c <= 0xEEFF) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "@$%04X;", unsigned(c));
        out += buf;
      } else {
        out += ToUtf8(c);
      }
    } else if (c == ':') {
      // A colon followed by another, in this text or at the start of the next bare part, gets the
      // escape, so "::" never appears.
      bool next_colon = i < n ? text[i] == ':' : colon_follows;
      if (next_colon)
        out += kQtfEscape;
      out += ':';
    } else if (c == '\t') {
      // A tab is written as "-|".
      out += "-|";
    } else if (c < 32) {
      continue; // text parts hold none; nothing could read it back
    } else if (IsQtfPlainChar(int(c))) {
      out += char(c);
    } else {
      // Other ASCII such as '[' or '`' gets the escape character first.
      out += kQtfEscape;
      out += char(c);
    }
    if (!crlf)
      continue;
    col += int(out.size() - before);
    // In this path a blank past column 60 also breaks the line.
    if ((c == ' ' && col > 60) || col > 80) {
      out += "\r\n";
      col = 0;
    }
  }
}

// Writes "@@type:cx&cy" ('&' keeps the ratio, '*' does not), an optional "/ydelta" and crop, then
// the data: text objects through QtfTextData, others as Base64 in parentheses.
void QtfWriter::QtfObject(const RichObject& object) {
  NewLine();
  out += "@@";
  out += object.GetTypeName();
  out += ':';
  Size sz = object.GetSize();
  Number(out, NonNegative(sz.cx));
  out += object.IsKeepRatio() ? '&' : '*';
  Number(out, NonNegative(sz.cy));
  if (object.GetYDelta()) {
    out += '/';
    Number(out, object.GetYDelta());
  }
  if (object.IsCropped()) {
    // The picture's crop in twips: "~" left ";" top ";" right ";" bottom.
    const Rect& c = object.GetCrop();
    out += '~';
    Number(out, c.left);
    out += ';';
    Number(out, c.top);
    out += ';';
    Number(out, c.right);
    out += ';';
    Number(out, c.bottom);
  }
  String data = object.Write();
  if (object.IsText()) {
    out += QtfTextData(data);
  } else {
    NewLine();
    out += '(';
    out += QtfBase64Encode(data);
    out += ')';
  }
  NewLine();
}

void QtfWriter::QtfTable(const RichTable& table, int language) {
  if (depth >= kQtfMaxTableDepth)
    return; // the parser would refuse it anyway
  // Restored at the end; a table nested any deeper is dropped whole, with nothing in its place.
  depth++;
  const RichTable::Format& f = table.format;
  const RichTable::Format& tb = TableBase();
  out += "{{";
  for (size_t i = 0; i < f.column.size(); i++) {
    if (i)
      out += ':';
    // Widths are at least 1; a table without columns writes the single width "1".
    Number(out, f.column[i] < 1 ? 1 : f.column[i]);
  }
  if (f.column.empty())
    out += '1';
  QtfNumberCode(out, '<', tb.lm, NonNegative(f.lm));
  QtfNumberCode(out, '>', tb.rm, NonNegative(f.rm));
  QtfNumberCode(out, 'B', tb.before, NonNegative(f.before));
  QtfNumberCode(out, 'A', tb.after, NonNegative(f.after));
  QtfNumberCode(out, 'f', tb.frame, NonNegative(f.frame));
  // keep and newpage are written only when set, not compared with the base.
  if (f.keep)
    out += 'K';
  if (f.newpage)
    out += 'P';
  if (f.newhdrftr) {
    out += 'T';
    out += EscapeEmbeddedQtf(f.header_qtf);
    out += "^^";
    out += EscapeEmbeddedQtf(f.footer_qtf);
    out += "^^";
  }
  if (f.framecolor != tb.framecolor) {
    out += 'F';
    out += QtfColorText(f.framecolor);
  }
  QtfNumberCode(out, 'g', tb.grid, NonNegative(f.grid));
  if (f.gridcolor != tb.gridcolor) {
    out += 'G';
    out += QtfColorText(f.gridcolor);
  }
  QtfNumberCode(out, 'h', tb.header, NonNegative(f.header));
  // Cell codes go in row order, each relative to the previous cell and the first relative to
  // CellBase.
  const RichCell::Format* prev = &CellBase();
  bool first = true;
  for (int r = 0; r < table.GetRows(); r++)
    for (int c = 0; c < table.cell[r].GetCount(); c++) {
      const RichCell& cell = table.cell[r][c];
      const RichCell::Format& cf = cell.format;
      if (!first) {
        NewLine();
        out += "::";
      }
      first = false;
      // An alignment other than the three vertical ones writes nothing.
      if (cf.align != prev->align) {
        if (cf.align == RICH_VALIGN_TOP)
          out += '^';
        else if (cf.align == RICH_VALIGN_BOTTOM)
          out += 'v';
        else if (cf.align == RICH_VALIGN_CENTER)
          out += '=';
      }
      // Writes the border, '/' and the margin; the border number is left out when only the margin
      // changed, e.g. "l/20", but the margin is always written.
      auto side = [&](char code, int border, int pborder, int margin, int pmargin) {
        if (border == pborder && margin == pmargin)
          return;
        out += code;
        if (border != pborder)
          Number(out, NonNegative(border));
        out += '/';
        Number(out, NonNegative(margin));
      };
      side('l', cf.border.left, prev->border.left, cf.margin.left, prev->margin.left);
      side('r', cf.border.right, prev->border.right, cf.margin.right, prev->margin.right);
      side('t', cf.border.top, prev->border.top, cf.margin.top, prev->margin.top);
      side('b', cf.border.bottom, prev->border.bottom, cf.margin.bottom, prev->margin.bottom);
      QtfNumberCode(out, 'H', prev->minheight, NonNegative(cf.minheight));
      if (cf.color != prev->color) {
        out += '@';
        out += QtfColorText(cf.color);
      }
      if (cf.bordercolor != prev->bordercolor) {
        out += 'R';
        out += QtfColorText(cf.bordercolor);
      }
      // Spans are written whenever they are nonzero, not against the previous cell.
      if (cell.hspan > 0) {
        out += '-';
        Number(out, cell.hspan);
      }
      if (cell.vspan > 0) {
        out += '|';
        Number(out, cell.vspan);
      }
      if (cf.keep)
        out += 'k';
      if (cf.rounded)
        out += 'o';
      out += ' ';
      QtfText(cell.text, language);
      prev = &cf;
    }
  if (first)
    out += ' '; // a table without cells still needs the blank after its codes
  out += "}}";
  depth--;
}

} // namespace

// An escape goes before each '`' and '^', so text held in a "^^"-closed block keeps its meaning;
// NUL bytes are dropped.
String EscapeEmbeddedQtf(std::string_view qtf) {
  String out;
  out.reserve(qtf.size() + 8);
  for (char c : qtf) {
    if (c == 0)
      continue;
    if (c == kQtfEscape || c == '^')
      out += kQtfEscape;
    out += c;
  }
  return out;
}

String RichTextToQtf(const RichText& text, byte charset, dword options) {
  // Text is always written in UTF-8: every caller asks for it, and it reads back.
  (void)charset;
  // Returns the compile-time table; the charset argument above is ignored.
  InitQtfPlainChars();
  return QtfWriter(text, options).Write();
}

} // namespace quibo
