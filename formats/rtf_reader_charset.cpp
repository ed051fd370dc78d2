#include "formats/rtf_reader_charset.h"

#include <iconv.h>

#include <map>
#include <mutex>

namespace quibo {

namespace {

// C1 controls are no text: a code page that maps a byte there leaves it undefined.
char32_t TextChar(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) ? 0xFFFD : c; }

// A second opinion on one byte that the platform's table leaves undefined, straight from
// iconv with its state flushed: the windows-1258 converter holds a base letter back
// waiting for a combining mark, so a table built byte by byte without the flush misses
// the letters. U+FFFD when iconv does not define the byte either.
char32_t FlushedByte(const char* name, unsigned char b) {
  iconv_t cd = iconv_open("UTF-32LE", name);
  if (cd == (iconv_t)-1)
    return 0xFFFD;
  char32_t out[4] = {};
  char* in = (char*)&b;
  size_t inleft = 1;
  char* o = (char*)out;
  size_t oleft = sizeof(out);
  size_t r = iconv(cd, &in, &inleft, &o, &oleft);
  if (r != (size_t)-1)
    iconv(cd, nullptr, nullptr, &o, &oleft);
  iconv_close(cd);
  return r != (size_t)-1 && sizeof(out) - oleft == sizeof(char32_t) ? TextChar(out[0]) : 0xFFFD;
}

} // namespace

RtfCodePage::RtfCodePage(int number, int charset) : number_(number), charset_(charset) {
  if (number == kSymbol) {
    for (int i = 0; i < 256; i++) {
      single_[i] = i <= 0x20 ? (char32_t)i : 0xF000 + i;
      lead_[i] = false;
    }
    return;
  }
  if (IsUtf8()) {
    for (int i = 0; i < 256; i++) {
      single_[i] = i < 0x80 ? (char32_t)i : 0xFFFD;
      lead_[i] = false;
    }
    return;
  }
  for (int i = 0; i < 256; i++) {
    single_[i] = i < 0x80 ? (char32_t)i : TextChar(CharToUnicode(i, charset));
    lead_[i] = false;
  }
  if (!IsDoubleByteCharset(charset))
    for (int i = 0x80; i < 256; i++)
      if (single_[i] == 0xFFFD)
        single_[i] = FlushedByte(CharsetName(charset), (unsigned char)i);
  if (!IsDoubleByteCharset(charset))
    return;
  pairs_ = std::make_unique<char32_t[]>(128 * 256);
  for (int lead = 0x80; lead < 256; lead++) {
    bool valid_single = single_[lead] != 0xFFFD;
    for (int trail = 0; trail < 256; trail++) {
      char32_t c = 0xFFFD;
      if (!valid_single)
        c = TextChar(CharPairToUnicode(lead, trail, charset));
      pairs_[(lead - 0x80) * 256 + trail] = c;
      if (c != 0xFFFD)
        lead_[lead] = true;
    }
    if (!valid_single)
      single_[lead] = lead_[lead] ? 0 : 0xFFFD;
  }
}

char32_t RtfCodePage::Pair(unsigned char lead, unsigned char trail) const {
  if (!pairs_ || lead < 0x80)
    return 0xFFFD;
  return pairs_[(lead - 0x80) * 256 + trail];
}

const RtfCodePage* RtfCodePage::Get(int number) {
  static std::mutex mutex;
  static std::map<int, std::unique_ptr<RtfCodePage>> pages;
  int charset = number == kSymbol ? CHARSET_DEFAULT : number > 0 ? CharsetFromCodePage(number) : 0;
  if (charset <= 0 && number != kSymbol)
    return nullptr;
  std::lock_guard<std::mutex> lock(mutex);
  std::unique_ptr<RtfCodePage>& page = pages[number];
  if (!page)
    page = std::make_unique<RtfCodePage>(number, charset);
  return page.get();
}

int RtfCodePageOfCharset(int fcharset, int document_codepage) {
  switch (fcharset) {
    case 2: return RtfCodePage::kSymbol;
    case 0:
    case 255: return 1252;
    case 1: return document_codepage;
    case 77: return 10000;
    case 128: return 932;
    case 78: return 10001;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 0;
  }
}

} // namespace quibo
