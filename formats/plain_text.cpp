#include "formats/plain_text.h"

#include <algorithm>

namespace quibo {

namespace {

bool IsPrivateUse(char32_t c) { return (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF0000 && c <= 0x10FFFF); }

// A paragraph's label stands before its first TAB.
bool InLabel(const RichPara& p, int part) {
  if (p.format.bullet != BULLET_TEXT)
    return false;
  for (int k = 0; k < part; k++)
    if (p.part[k].IsText() && p.part[k].text.find(U'\t') != WString::npos)
      return false;
  return true;
}

void TxtPlainText(WString& out, const RichTxt& txt, const RichStyles& styles, std::u32string_view eol,
                  PageBreaks page_breaks);

// A cell as one field of its row: every run of line ends and TABs in its text is a blank,
// and none stands at its ends.
void AppendCellText(WString& out, const RichTxt& cell, const RichStyles& styles) {
  WString text;
  TxtPlainText(text, cell, styles, U"\n", PageBreaks::kLineEnd);
  bool blank = false, any = false;
  for (char32_t c : text) {
    if (c == U'\n' || c == U'\t') {
      blank = any;
      continue;
    }
    if (blank)
      out += U' ';
    blank = false;
    any = true;
    out += c;
  }
}

void TablePlainText(WString& out, const RichTable& t, const RichStyles& styles, std::u32string_view eol) {
  for (int r = 0; r < t.GetRows(); r++) {
    if (r > 0)
      out += eol;
    for (int c = 0; c < t.GetColumns(); c++) {
      if (c > 0)
        out += U'\t';
      if (t.IsStartingCell(r, c))
        AppendCellText(out, t.GetCell(r, c).text, styles);
    }
  }
}

void TxtPlainText(WString& out, const RichTxt& txt, const RichStyles& styles, std::u32string_view eol,
                  PageBreaks page_breaks) {
  RichPara::Number number;
  for (int i = 0; i < txt.GetPartCount(); i++) {
    if (txt.IsTable(i)) {
      if (i > 0)
        out += eol;
      TablePlainText(out, txt.GetPartTable(i), styles, eol);
      continue;
    }
    RichPara p = txt.GetPara(i, styles);
    if (i > 0)
      out += page_breaks == PageBreaks::kFormFeed && p.format.newpage ? std::u32string_view(U"\f") : eol;
    number.Next(p.format);
    WString label = ListLabel(p.format, number);
    if (!label.empty())
      out += label + U"\t";
    for (int k = 0; k < p.part.GetCount(); k++) {
      const RichPara::Part& part = p.part[k];
      if (part.IsText()) {
        if (!InLabel(p, k)) {
          out += VisibleText(part.text);
          continue;
        }
        // Only the text up to the TAB is the label.
        std::size_t tab = std::min(part.text.find(U'\t'), part.text.size());
        out += VisibleText(std::u32string_view(part.text).substr(0, tab), true);
        out += VisibleText(std::u32string_view(part.text).substr(tab));
      } else if (part.IsField())
        for (const RichPara::Part& shown : part.fieldpart)
          out += VisibleText(shown.text);
    }
  }
}

// The format with the language of plain text's: a language is no formatting its lines lose.
template <class Format>
bool IsPlainFormat(Format f) {
  static const Format plain = RichPara::Format();
  f.language = plain.language;
  return f == plain;
}

bool TxtHoldsMoreThanPlainText(const RichTxt& txt, const RichStyles& styles) {
  for (int i = 0; i < txt.GetPartCount(); i++) {
    if (txt.IsTable(i))
      return true;
    const RichPara p = txt.GetPara(i, styles);
    RichPara::Format format = p.format;
    // A form feed stands for a page break between paragraphs.
    format.newpage = format.newpage && i == 0;
    if (!IsPlainFormat<RichPara::Format>(format))
      return true;
    for (const RichPara::Part& part : p.part)
      if (!part.IsText() || !IsPlainFormat<RichPara::CharFormat>(part.format))
        return true;
  }
  return false;
}

} // namespace

WString VisibleText(std::u32string_view text, bool label) {
  WString out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (IsPrivateUse(c)) {
      // Other private-use characters are data of their own (a custom font's logo, a key
      // symbol) and stay as they are; a list label is a bullet whatever its symbol.
      char32_t to = SymbolFontCounterpart(c);
      c = to ? to : label ? 0x2022 : c;
    }
    out += c;
  }
  return out;
}

WString ListLabel(const RichPara::Format& f, const RichPara::Number& n) {
  switch (f.bullet) {
    case BULLET_NONE: break;
    case BULLET_ROUNDWHITE: return U"\u25E6";
    case BULLET_BOX: return U"\u25AA";
    case BULLET_BOXWHITE: return U"\u25AB";
    case BULLET_TEXT: return WString();
    default: return U"\u2022";
  }
  if (f.before_number.empty() && f.after_number.empty() && !f.IsNumbered())
    return WString();
  return VisibleText(FromUtf8(n.GetText(f)), true);
}

WString DocumentPlainText(const RichText& doc, LineEnd line_end, PageBreaks page_breaks) {
  const std::u32string_view eol = line_end == LineEnd::kLf   ? U"\n"
                                  : line_end == LineEnd::kCr ? U"\r"
                                                             : U"\r\n";
  WString out;
  TxtPlainText(out, doc, doc.GetStyles(), eol, page_breaks);
  return out;
}

bool HoldsMoreThanPlainText(const RichText& doc) {
  return !doc.header_qtf.empty() || !doc.footer_qtf.empty() || doc.page_setup.IsOwn() ||
         TxtHoldsMoreThanPlainText(doc, doc.GetStyles());
}

} // namespace quibo
