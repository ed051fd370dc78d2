#include "formats/text_encoding.h"

#include <algorithm>

namespace quibo {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

void AppendUtf16(String& out, char32_t unit, bool big_endian) {
  const char hi = char(unit >> 8), lo = char(unit & 0xFF);
  out += big_endian ? hi : lo;
  out += big_endian ? lo : hi;
}

} // namespace

WString FromUtf16(std::string_view bytes, bool big_endian, bool* replaced) {
  WString r;
  r.reserve(bytes.size() / 2);
  bool bad = false;
  char32_t high = 0; // a high surrogate waiting for its pair
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const byte b0 = byte(bytes[i]), b1 = byte(bytes[i + 1]);
    const char32_t u = big_endian ? char32_t(b0 << 8 | b1) : char32_t(b1 << 8 | b0);
    if (IsLowSurrogate(u) && high) {
      r += 0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00);
      high = 0;
      continue;
    }
    if (high) {
      r += kReplacementChar;
      bad = true;
    }
    high = 0;
    if (IsHighSurrogate(u)) {
      high = u;
    } else if (IsLowSurrogate(u)) {
      r += kReplacementChar;
      bad = true;
    } else {
      r += u;
    }
  }
  // A surrogate or a byte left over at the end.
  if (high || bytes.size() % 2 != 0) {
    r += kReplacementChar;
    bad = true;
  }
  if (replaced)
    *replaced = bad;
  return r;
}

DecodedText DecodeText(std::string_view bytes) {
  DecodedText out;
  if (bytes.starts_with(kUtf16LeMark) || bytes.starts_with(kUtf16BeMark)) {
    const bool big_endian = bytes.starts_with(kUtf16BeMark);
    out.encoding = big_endian ? TextEncoding::kUtf16Be : TextEncoding::kUtf16Le;
    bool replaced = false;
    WString text = FromUtf16(bytes.substr(2), big_endian, &replaced);
    // A NUL would end the text early.
    const auto nuls = std::remove(text.begin(), text.end(), U'\0');
    out.faithful = !replaced && nuls == text.end();
    text.erase(nuls, text.end());
    out.text = ToUtf8(text);
    return out;
  }
  if (bytes.starts_with(kUtf8Mark)) {
    out.encoding = TextEncoding::kUtf8Mark;
    bytes.remove_prefix(kUtf8Mark.size());
  }
  out.text = String(bytes);
  // A NUL would end the text early.
  const auto nuls = std::remove(out.text.begin(), out.text.end(), '\0');
  out.faithful = nuls == out.text.end();
  out.text.erase(nuls, out.text.end());
  return out;
}

String EncodeText(std::u32string_view text, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kUtf8: return ToUtf8(text);
    case TextEncoding::kUtf8Mark: return String(kUtf8Mark) + ToUtf8(text);
    case TextEncoding::kUtf16Le:
    case TextEncoding::kUtf16Be: break;
  }
  const bool big_endian = encoding == TextEncoding::kUtf16Be;
  String out(big_endian ? kUtf16BeMark : kUtf16LeMark);
  out.reserve(2 + text.size() * 2);
  for (char32_t c : text) {
    if (c > 0x10FFFF || IsHighSurrogate(c) || IsLowSurrogate(c))
      c = kReplacementChar;
    if (c >= 0x10000) {
      AppendUtf16(out, 0xD800 + ((c - 0x10000) >> 10), big_endian);
      AppendUtf16(out, 0xDC00 + ((c - 0x10000) & 0x3FF), big_endian);
    } else {
      AppendUtf16(out, c, big_endian);
    }
  }
  return out;
}

} // namespace quibo
