// Code pages of RTF text: the 8-bit Windows code pages, Mac Roman, the DOS code pages,
// the double-byte East Asian code pages (Mac Japanese and Johab too) and UTF-8, decoded through tables that
// are built once per code page from the platform's charset conversion, so that the tokenizer decodes a byte
// with one lookup. Bytes a code page leaves undefined decode to U+FFFD.
#pragma once

#include <memory>

#include "platform/core/charset.h"

namespace quibo {

class RtfCodePage {
 public:
  // The code page with that Windows number (1250..1258, 874, 932, 936, 949, 950, 1361,
  // 437, 850, 10000 for Mac Roman, 10001 for Mac Japanese, 65001 for UTF-8, and any other
  // the platform converts; kSymbol for the symbol fonts), or null when the
  // platform has no charset for it. Tables are built on first use and kept for the life
  // of the process; the result may be shared between threads.
  static const RtfCodePage* Get(int number);
  // The code page of "\ansi" documents and the fallback for everything else.
  static const RtfCodePage* Default() { return Get(1252); }
  // The symbol fonts' own code page ("\fcharset2"): a byte stands for the glyph at
  // U+F000 + byte, where those fonts place their glyphs; the blank stays a blank.
  static constexpr int kSymbol = 42;

  int Number() const { return number_; }
  int Charset() const { return charset_; } // the platform's charset identifier
  bool IsDoubleByte() const { return pairs_ != nullptr; }
  // Code page 65001: the bytes are UTF-8, which the tokenizer decodes itself; Byte and
  // Pair answer U+FFFD for every byte above 0x7F.
  bool IsUtf8() const { return charset_ == CHARSET_UTF8; }
  // The symbol code page, which maps the ASCII bytes too.
  bool MapsAscii() const { return number_ == kSymbol; }

  // One byte: bytes below 0x80 map to themselves; lead bytes of a double-byte code page
  // answer 0 (see IsLead).
  char32_t Byte(unsigned char c) const { return single_[c]; }
  bool IsLead(unsigned char c) const { return lead_[c]; }
  // A lead byte followed by a trail byte; U+FFFD when the pair is not defined.
  char32_t Pair(unsigned char lead, unsigned char trail) const;

  RtfCodePage(int number, int charset);

 private:
  int number_;
  int charset_;
  char32_t single_[256];
  bool lead_[256];
  std::unique_ptr<char32_t[]> pairs_; // 128 lead rows of 256 trail bytes, for lead 0x80..0xFF
};

// The code page that a font's "\fcharsetN" selects, 0 when N selects none (the font then
// keeps the document's code page). 1 ("default") answers the document's code page.
int RtfCodePageOfCharset(int fcharset, int document_codepage);

} // namespace quibo
