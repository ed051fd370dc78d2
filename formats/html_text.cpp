/*
 * Turns the bytes of an HTML file into plain text. Decode chooses UTF-8 or UTF-16 from a
 * byte-order mark or a NUL second byte, then HtmlReader scans the characters once, dropping tags,
 * comments, declarations and the content of hidden elements, and resolving character references.
 * Visible characters go to TextOut, which collapses blanks and places line ends: block elements
 * end a line, br breaks one, table cells are joined by tabs, and preformatted elements keep their
 * blanks. Line ends at the very end are removed.
 */
#include "formats/html_text.h"

#include "formats/text_encoding.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace quibo {

namespace {

WString Decode(std::string_view b) {
  if (b.starts_with(kUtf8ByteOrderMark))
    return FromUtf8(b.substr(kUtf8ByteOrderMark.size()));
  if (b.starts_with(kUtf16LeByteOrderMark))
    return FromUtf16(b.substr(kUtf16LeByteOrderMark.size()), false);
  if (b.starts_with(kUtf16BeByteOrderMark))
    return FromUtf16(b.substr(kUtf16BeByteOrderMark.size()), true);
  // Without a mark, a NUL second byte after a non-NUL first one is read as little-endian UTF-16,
  // as in "h\0i\0". Anything else is taken as UTF-8.
  if (b.size() >= 2 && b[0] != 0 && b[1] == 0)
    return FromUtf16(b, false);
  return FromUtf8(b);
}

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiAlnum(char32_t c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9'); }

template <size_t N>
bool OneOf(const String& name, const char* const (&names)[N]) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Elements that stand on lines of their own.
constexpr const char* kBlocks[] = {
    "address", "article", "aside", "blockquote", "body", "caption",  "center", "dd",
    "details", "dialog",  "div",   "dl",         "dt",   "fieldset", "figure", "footer",
    "form",    "h1",      "h2",    "h3",         "h4",   "h5",       "h6",     "header",
    "hr",      "html",    "li",    "listing",    "main", "nav",      "ol",     "p",
    "pre",     "section", "table", "tr",         "ul",   "summary"};
// Elements whose content is never shown.
constexpr const char* kHidden[] = {"head", "noscript", "script", "style", "template", "title"};
// Elements that keep their blanks and line ends.
constexpr const char* kPreformatted[] = {"listing", "pre", "textarea"};

struct Entity {
  const char* name;
  char32_t c;
};
// Names match exactly, case included: "Auml" and "auml" are different entries.
constexpr Entity kEntities[] = {
    {"amp", '&'},       {"lt", '<'},       {"gt", '>'},       {"quot", '"'},     {"apos", '\''},
    {"nbsp", 0xA0},     {"shy", 0xAD},     {"copy", 0xA9},    {"reg", 0xAE},     {"trade", 0x2122},
    {"hellip", 0x2026}, {"ndash", 0x2013}, {"mdash", 0x2014}, {"lsquo", 0x2018}, {"rsquo", 0x2019},
    {"sbquo", 0x201A},  {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"bdquo", 0x201E}, {"laquo", 0xAB},
    {"raquo", 0xBB},    {"euro", 0x20AC},  {"pound", 0xA3},   {"yen", 0xA5},     {"cent", 0xA2},
    {"sect", 0xA7},     {"para", 0xB6},    {"deg", 0xB0},     {"middot", 0xB7},  {"bull", 0x2022},
    {"times", 0xD7},    {"divide", 0xF7},  {"plusmn", 0xB1},  {"ensp", 0x2002},  {"emsp", 0x2003},
    {"thinsp", 0x2009}, {"zwnj", 0x200C},  {"zwj", 0x200D},   {"iexcl", 0xA1},   {"iquest", 0xBF},
    {"auml", 0xE4},     {"ouml", 0xF6},    {"uuml", 0xFC},    {"Auml", 0xC4},    {"Ouml", 0xD6},
    {"Uuml", 0xDC},     {"szlig", 0xDF},   {"eacute", 0xE9},  {"egrave", 0xE8},  {"agrave", 0xE0},
    {"aacute", 0xE1},   {"ccedil", 0xE7},  {"Eacute", 0xC9},  {"ntilde", 0xF1},  {"oslash", 0xF8},
    {"aring", 0xE5},    {"frac12", 0xBD},  {"frac14", 0xBC},  {"frac34", 0xBE},
};

// The text being built: blanks are kept back until a character follows on the same line.
class TextOut {
 public:
  // A pending blank becomes one space only when the line already has text, so leading blanks
  // vanish and runs collapse: " a  b" gives "a b".
  void Char(char32_t c) {
    if (blank_ && !LineEmpty())
      out_ += ' ';
    blank_ = false;
    out_ += c;
  }
  void Blank() { blank_ = true; }
  // The end of a block: a new line unless one just started.
  void EndLine() {
    blank_ = false;
    if (!LineEmpty())
      out_ += '\n';
  }
  // Always adds a line end, so "<br><br>" leaves an empty line.
  void LineBreak() {
    blank_ = false;
    out_ += '\n';
  }
  // A tab goes before each cell except the first on a line: "<tr><td>a<td>b" gives "a\tb".
  void Cell() {
    blank_ = false;
    if (!LineEmpty())
      out_ += '\t';
  }
  WString Take() {
    while (!out_.empty() && out_.back() == '\n')
      out_.pop_back();
    return std::move(out_);
  }

 private:
  bool LineEmpty() const { return out_.empty() || out_.back() == '\n'; }
  WString out_;
  bool blank_ = false;
};

class HtmlReader {
 public:
  explicit HtmlReader(WString s) : s_(std::move(s)) {}

  WString Read() {
    while (i_ < s_.size()) {
      const char32_t c = s_[i_];
      if (c == '<')
        Markup();
      else if (c == '&')
        Reference();
      else
        Text(c);
    }
    return out_.Take();
  }

 private:
  bool At(std::u32string_view t) const { return std::u32string_view(s_).substr(i_).starts_with(t); }
  // Moves past the first `t` from here, or to the end.
  void SkipPast(std::u32string_view t) {
    size_t e = s_.find(t, i_);
    i_ = e == WString::npos ? s_.size() : e + t.size();
  }

  // Inside preformatted text, CR LF and a lone CR each become one line break, and spaces and tabs
  // are kept as characters. Outside it, any blank only marks a pending blank.
  void Text(char32_t c) {
    ++i_;
    if (pre_ > 0) {
      if (c == '\r') {
        if (i_ < s_.size() && s_[i_] == '\n')
          ++i_;
        out_.LineBreak();
      } else if (c == '\n')
        out_.LineBreak();
      else
        out_.Char(c);
    } else if (IsBlank(c))
      out_.Blank();
    else
      out_.Char(c);
  }

  // Comments are skipped to "-->", and "<!" or "<?" (also after "/") to the next ">". A "<" not
  // followed by a letter stays as text, so "a < b" keeps it.
  void Markup() {
    if (At(U"<!--")) {
      i_ += 4;
      SkipPast(U"-->");
      return;
    }
    size_t j = i_ + 1;
    const bool closing = j < s_.size() && s_[j] == '/';
    j += closing;
    if (j < s_.size() && (s_[j] == '!' || s_[j] == '?')) { // a declaration
      SkipPast(U">");
      return;
    }
    if (j >= s_.size() || !IsAsciiLetter(s_[j])) { // a lone "<" is text
      Text('<');
      return;
    }
    String name;
    while (j < s_.size() && (IsAsciiAlnum(s_[j]) || s_[j] == '-' || s_[j] == ':'))
      name += char(std::tolower(int(s_[j++])));
    // The attributes, to the ">" outside quotes.
    char32_t quote = 0;
    // Quotes are tracked, so a ">" inside a quoted value, as in title="x>y", does not end the tag.
    // A tag without ">" runs to the end.
    while (j < s_.size() && (quote || s_[j] != '>')) {
      if (quote ? s_[j] == quote : s_[j] == '"' || s_[j] == '\'')
        quote = quote ? 0 : s_[j];
      ++j;
    }
    i_ = std::min(j + 1, s_.size());
    Element(name, closing);
  }

  void Element(const String& name, bool closing) {
    // Hidden elements drop their content only on the opening tag. A closing hidden tag, or a
    // closing td or th, does nothing.
    if (!closing && OneOf(name, kHidden)) {
      SkipHiddenContent(name);
      return;
    }
    if (name == "br") {
      out_.LineBreak();
      return;
    }
    if (name == "td" || name == "th") {
      if (!closing)
        out_.Cell();
      return;
    }
    if (OneOf(name, kBlocks))
      out_.EndLine();
    if (OneOf(name, kPreformatted)) {
      // A counter, so nested preformatted elements are handled, and it never drops below zero.
      // "pre" and "listing" are also blocks, so they end the line first.
      pre_ = closing ? std::max(pre_ - 1, 0) : pre_ + 1;
      if (!closing && i_ < s_.size() && s_[i_] == '\n') // the line end after the tag is not shown
        ++i_;
    }
  }

  // Past the element's end tag ("</name" up to its ">"), or to the end.
  void SkipHiddenContent(const String& name) {
    while (i_ < s_.size()) {
      SkipPast(U"</");
      size_t j = i_;
      String got;
      // Reads one letter more than the name, so "</scripts" does not end "script". The content,
      // including any "</p>", is passed over; with no matching end tag, reading stops at the end
      // of the input.
      while (j < s_.size() && IsAsciiAlnum(s_[j]) && got.size() <= name.size())
        got += char(std::tolower(int(s_[j++])));
      if (got == name) {
        i_ = j;
        SkipPast(U">");
        return;
      }
    }
  }

  void Reference() {
    size_t j = i_ + 1;
    char32_t c = 0;
    if (j < s_.size() && s_[j] == '#') {
      ++j;
      const bool hex = j < s_.size() && (s_[j] == 'x' || s_[j] == 'X');
      j += hex;
      const size_t digits = j;
      char32_t v = 0;
      for (; j < s_.size(); ++j) {
        const char32_t d = s_[j];
        int n = d >= '0' && d <= '9'                            ? int(d - '0')
                : hex && (d | 0x20) >= 'a' && (d | 0x20) <= 'f' ? int((d | 0x20) - 'a' + 10)
                                                                : -1;
        if (n < 0)
          break;
        // Capping at 0x110000 keeps long digit runs from overflowing. 0, values above 0x10FFFF and
        // surrogates become the replacement character; "&#x41;" gives "A".
        v = std::min<char32_t>(v * (hex ? 16 : 10) + n, 0x110000); // no overflow on long runs
      }
      // "&#" without digits is kept as "&", and the rest is read again as text.
      if (j == digits) {
        Text('&');
        return;
      }
      c = v == 0 || v > 0x10FFFF || (v >= 0xD800 && v < 0xE000) ? kReplacementChar : v;
    } else {
      String name;
      // Reads up to ten letters or digits and needs an exact match, so "&amplifier" stays as "&"
      // followed by text. The ";" after a reference is optional.
      while (j < s_.size() && IsAsciiAlnum(s_[j]) && name.size() < 10)
        name += char(s_[j++]);
      const Entity* e = std::find_if(std::begin(kEntities), std::end(kEntities),
                                     [&](const Entity& x) { return name == x.name; });
      if (e == std::end(kEntities)) {
        Text('&');
        return;
      }
      c = e->c;
    }
    if (j < s_.size() && s_[j] == ';')
      ++j;
    i_ = j;
    out_.Char(c);
  }

  WString s_;
  size_t i_ = 0;
  int pre_ = 0;
  TextOut out_;
};

} // namespace

WString HtmlToText(std::string_view bytes) { return HtmlReader(Decode(bytes)).Read(); }

} // namespace quibo
