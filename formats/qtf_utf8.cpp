#include "formats/qtf_utf8.h"

namespace quibo {

int DecodeQtfUtf8(const char* p, char32_t& c) {
  const auto* s = reinterpret_cast<const unsigned char*>(p);
  unsigned lead = s[0];
  if (lead < 0x80) {
    c = lead;
    return 1;
  }
  int n;
  char32_t v;
  char32_t min;
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
    v = lead & 0x1F;
    min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    v = lead & 0x0F;
    min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    v = lead & 0x07;
    min = 0x10000;
  } else
    return 0;
  // A NUL is no continuation byte, so the loop stops at the end of the text.
  for (int k = 1; k < n; k++) {
    unsigned t = s[k];
    if ((t & 0xC0) != 0x80)
      return 0;
    v = (v << 6) | (t & 0x3F);
  }
  if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
    return 0;
  c = v;
  return n;
}

} // namespace quibo
