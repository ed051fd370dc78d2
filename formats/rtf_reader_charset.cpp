#include "formats/rtf_reader_charset.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace quibo {

namespace {

const char* IconvNameOf(int number) {
  switch(number) {
  case 437: return "CP437";
  case 850: return "CP850";
  case 874: return "CP874";
  case 932: return "CP932";
  case 936: return "CP936";
  case 949: return "CP949";
  case 950: return "CP950";
  case 1250: return "CP1250";
  case 1251: return "CP1251";
  case 1252: return "CP1252";
  case 1253: return "CP1253";
  case 1254: return "CP1254";
  case 1255: return "CP1255";
  case 1256: return "CP1256";
  case 1257: return "CP1257";
  case 1258: return "CP1258";
  case 10000: return "MACINTOSH";
  default: return nullptr;
  }
}

// Converts bytes with a fresh shift state and flushes the converter (CP1258 holds a base
// letter back waiting for a combining mark). Answers the single code point produced, 0
// when the bytes are an incomplete sequence, U+FFFD when they are invalid or produce
// anything but exactly one character.
char32_t ConvertOne(iconv_t cd, const unsigned char* bytes, size_t n) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char32_t out[4] = {};
  char* in = (char*)bytes;
  size_t inleft = n;
  char* o = (char*)out;
  size_t oleft = sizeof(out);
  size_t r = iconv(cd, &in, &inleft, &o, &oleft);
  if(r == (size_t)-1 && errno == EINVAL)
    return 0;
  if(r == (size_t)-1 || inleft != 0)
    return 0xFFFD;
  iconv(cd, nullptr, nullptr, &o, &oleft);
  size_t count = (sizeof(out) - oleft) / sizeof(char32_t);
  if(count != 1)
    return 0xFFFD;
  char32_t c = out[0];
  // C1 controls are no text: a code page that maps a byte there leaves it undefined.
  if(c < 0x20 || (c >= 0x7F && c < 0xA0))
    return 0xFFFD;
  return c;
}

} // namespace

RtfCodePage::RtfCodePage(int number, const char* iconv_name) : number_(number) {
  for(int i = 0; i < 256; i++) {
    single_[i] = i < 0x80 ? (char32_t)i : 0xFFFD;
    lead_[i] = false;
  }
  iconv_t cd = iconv_open("UTF-32LE", iconv_name);
  if(cd == (iconv_t)-1)
    return;
  bool dbcs = false;
  for(int i = 0x80; i < 256; i++) {
    unsigned char b = (unsigned char)i;
    char32_t c = ConvertOne(cd, &b, 1);
    if(c == 0) {
      lead_[i] = true;
      dbcs = true;
    }
    single_[i] = c;
  }
  if(dbcs) {
    pairs_ = std::make_unique<char32_t[]>(128 * 256);
    for(int lead = 0x80; lead < 256; lead++)
      for(int trail = 0; trail < 256; trail++) {
        char32_t c = 0xFFFD;
        if(lead_[lead] && trail >= 0x40) {
          unsigned char b[2] = {(unsigned char)lead, (unsigned char)trail};
          c = ConvertOne(cd, b, 2);
          if(c == 0)
            c = 0xFFFD;
        }
        pairs_[(lead - 0x80) * 256 + trail] = c;
      }
  }
  iconv_close(cd);
}

char32_t RtfCodePage::Pair(unsigned char lead, unsigned char trail) const {
  if(!pairs_ || lead < 0x80)
    return 0xFFFD;
  return pairs_[(lead - 0x80) * 256 + trail];
}

const RtfCodePage* RtfCodePage::Get(int number) {
  static std::mutex mutex;
  static std::map<int, std::unique_ptr<RtfCodePage>> pages;
  const char* name = IconvNameOf(number);
  if(!name)
    return nullptr;
  std::lock_guard<std::mutex> lock(mutex);
  auto q = pages.find(number);
  if(q != pages.end())
    return q->second.get();
  iconv_t probe = iconv_open("UTF-32LE", name);
  std::unique_ptr<RtfCodePage> page;
  if(probe != (iconv_t)-1) {
    iconv_close(probe);
    page = std::make_unique<RtfCodePage>(number, name);
  }
  RtfCodePage* result = page.get();
  pages[number] = std::move(page);
  return result;
}

int RtfCodePageOfCharset(int fcharset, int document_codepage) {
  switch(fcharset) {
  case 0:
  case 2:
  case 255: return 1252;
  case 1: return document_codepage;
  case 77: return 10000;
  case 128: return 932;
  case 129: return 949;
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
