/*
 * Tests whether text fits windows-1252 and turns text into the bytes of a chosen encoding. Text
 * that windows-1252 cannot hold is written as UTF-8 without a mark.
 */
#include "formats/text_encoding.h"

#include "platform/core/charset.h"

namespace quibo {

std::optional<char32_t> FirstCharacterOutside(std::u32string_view text, TextEncoding encoding) {
  if (encoding != TextEncoding::kWindows1252)
    return std::nullopt;
  // A negative result from UnicodeToChar means the character has no windows-1252 byte, and the
  // scan stops at the first one.
  for (char32_t c : text)
    if (UnicodeToChar(c, CHARSET_WIN1252) < 0)
      return c;
  return std::nullopt;
}

String EncodeText(std::u32string_view text, TextEncoding encoding) {
  // For example, text holding U+3053 with kWindows1252 asked for goes out as unmarked UTF-8.
  if (encoding == TextEncoding::kWindows1252 && FirstCharacterOutside(text, encoding))
    encoding = TextEncoding::kUtf8;
  switch (encoding) {
    case TextEncoding::kUtf8: return ToUtf8(text);
    case TextEncoding::kUtf8Mark: return String(kUtf8ByteOrderMark) + ToUtf8(text);
    case TextEncoding::kWindows1252: return WStringToCharset(text, CHARSET_WIN1252);
    case TextEncoding::kUtf16LeNoMark: return ToUtf16(text, false);
    case TextEncoding::kUtf16BeNoMark: return ToUtf16(text, true);
    // Both marked UTF-16 forms leave the switch and share the step below, which picks the mark by
    // byte order and puts it before the units.
    case TextEncoding::kUtf16Le:
    case TextEncoding::kUtf16Be: break;
  }
  const bool big_endian = encoding == TextEncoding::kUtf16Be;
  return String(big_endian ? kUtf16BeByteOrderMark : kUtf16LeByteOrderMark) + ToUtf16(text, big_endian);
}

} // namespace quibo
