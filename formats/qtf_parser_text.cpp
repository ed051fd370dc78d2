// The QTF parser's text: runs of characters in the current format, raw text blocks and
// code points, and the paragraphs and closed tables they end up in.
#include "formats/qtf_parser.h"

#include "formats/qtf_charset.h"
#include "formats/qtf_parser_chars.h"
#include "formats/qtf_tables.h"
#include "platform/core/text_scan.h"

#include <array>

namespace quibo {

namespace {

// Bytes of a format that copying costs beyond its fixed size.
int64 HeavySize(const RichPara::Format& f) {
  return int64(f.label.size() + f.link.size() + f.header_qtf.size() + f.footer_qtf.size() +
               f.before_number.size() + f.after_number.size()) +
         int64(f.indexentry.size()) * 4 + int64(f.tabs.size()) * int64(sizeof(RichTab));
}

} // namespace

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
  c = QtfCleanChar(c);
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
        int n = DecodeUtf8(term, c);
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
      int n = DecodeUtf8(term - 1, c);
      if (n == 0)
        c = kReplacementChar;
      else
        term += n - 1;
      text += QtfCleanChar(c);
    } else if (charset == 255) {
      text += char32_t(b);
    } else {
      text += QtfCleanChar(QtfCharsetToUnicode(charset, b));
    }
  }
}

void RichQtfParser::CodePoint() {
  StorePendingTable();
  term += 2;
  int64 c = 0;
  for (int d; (d = HexDigitValue(*term)) >= 0;) {
    if (c <= 0x10FFFF)
      c = c * 16 + d;
    term++;
  }
  if (c >= 32 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF))
    AppendChar(char32_t(c));
  if (*term == ';')
    term++;
  SyncParaFormat();
}

} // namespace quibo
