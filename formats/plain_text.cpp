#include "formats/plain_text.h"

#include <algorithm>

namespace quibo {

namespace {

// Symbol fonts put their glyphs at U+F000 + their byte; these are the ones that lists
// and marks use.
struct SymbolRow {
  char32_t from, to;
};
constexpr SymbolRow kSymbols[] = {
    {0xF0B7, 0x2022}, // bullet
    {0xF06C, 0x25CF}, // black circle
    {0xF06E, 0x25A0}, // black square
    {0xF06F, 0x25A1}, // white square
    {0xF071, 0x2751}, // shadowed square
    {0xF075, 0x25C6}, // black diamond
    {0xF076, 0x2756}, // diamond with a cross
    {0xF0A7, 0x25AA}, // small black square
    {0xF0A8, 0x25C6}, // black diamond
    {0xF0D8, 0x27A2}, // arrowhead
    {0xF0E0, 0x2192}, // arrow
    {0xF0FC, 0x2713}, // check mark
    {0xF02D, 0x2013}, // dash
};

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

void TxtPlainText(WString& out, const RichTxt& txt, const RichStyles& styles) {
  RichPara::Number number;
  for (int i = 0; i < txt.GetPartCount(); i++) {
    if (i > 0)
      out += U"\r\n";
    if (txt.IsTable(i)) {
      const RichTable& t = txt.GetPartTable(i);
      bool first = true;
      for (int r = 0; r < t.GetRows(); r++)
        for (int c = 0; c < t.GetColumns(); c++)
          if (t.IsStartingCell(r, c)) {
            if (!first)
              out += U"\r\n";
            first = false;
            TxtPlainText(out, t.GetCell(r, c).text, styles);
          }
      continue;
    }
    RichPara p = txt.GetPara(i, styles);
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

} // namespace

WString VisibleText(std::u32string_view text, bool label) {
  WString out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (IsPrivateUse(c)) {
      // Other private-use characters are data of their own (a custom font's logo, a key
      // symbol) and stay as they are; a list label is a bullet whatever its symbol.
      char32_t to = label ? 0x2022 : c;
      for (const SymbolRow& row : kSymbols)
        if (row.from == c)
          to = row.to;
      c = to;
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

WString DocumentPlainText(const RichText& doc) {
  WString out;
  TxtPlainText(out, doc, doc.GetStyles());
  return out;
}

} // namespace quibo
