#include "formats/plain_text.h"

#include "formats/qtf_escape.h"
#include "formats/qtf_parser_chars.h"
#include "platform/core/text_scan.h"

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
      char32_t to = SymbolFontCounterpart(c);
      c = to ? to : label ? 0x2022 : c;
    }
    out += c;
  }
  return out;
}

RichText PlainTextDocument(std::string_view text) {
  RichText doc;
  const RichPara::Format format;
  const RichPara::Format& style = GetStyle(doc.GetStyles(), format.style).format;
  RichPara para;
  para.format = format;
  WString line;
  auto end_line = [&] {
    para.part.Clear();
    if (!line.empty())
      para.AppendText(line, format);
    doc.SetPara(doc.GetPartCount(), para, style);
    line.clear();
  };
  for (size_t i = 0; i < text.size();) {
    const byte b = byte(text[i]);
    if (b >= 0x80) {
      char32_t c;
      const int n = DecodeUtf8(text.substr(i), c);
      line += n == 0 ? Windows1252ToUnicode(b) : QtfCleanChar(c);
      i += n == 0 ? 1 : size_t(n);
      continue;
    }
    i++;
    if (b == '\n')
      end_line();
    else if (b == '\t' || b >= 0x20)
      line += char32_t(b);
  }
  end_line();
  doc.ResetCaches();
  return doc;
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
