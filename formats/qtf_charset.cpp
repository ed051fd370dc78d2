/*
 * Maps charsets to and from the codes QTF writes between "{" and "}", and converts single bytes
 * between a charset and Unicode. QtfCharsetCode writes a code that QtfCharsetFromCode reads back
 * to the same charset; the byte conversions first pass the charset through ResolveCharset.
 */
#include "formats/qtf_charset.h"

#include "platform/core/charset.h"

namespace quibo {

int QtfCharsetFromCode(const String& code) {
  if (code.size() == 1) {
    char c = code[0];
    if (c == '_')
      return CHARSET_UTF8;
    if (c >= '0' && c <= '8')
      return CHARSET_WIN1250 + (c - '0');
    // An upper-case letter's charset is its character value minus 47, so 'A' (65) gives 18.
    if (c >= 'A' && c <= 'Z')
      return c - 47;
    return -1;
  }
  int cs = CharsetByName(code);
  // A name that resolves outside 0..255 counts as unknown, since a charset here must fit in a
  // byte.
  return cs >= 0 && cs <= 255 ? cs : -1;
}

String QtfCharsetCode(byte charset) {
  if (charset == CHARSET_UTF8)
    return "_";
  if (charset >= CHARSET_WIN1250 && charset <= CHARSET_WIN1258)
    return String(1, char('0' + charset - CHARSET_WIN1250));
  // The rest by name: a letter would read back as another charset.
  const char* name = CharsetName(charset);
  // A charset without a name falls back to the UTF-8 code.
  return name && *name ? name : "_";
}

char32_t QtfCharsetToUnicode(byte charset, byte b) { return CharToUnicode(b, ResolveCharset(charset)); }

int QtfUnicodeToCharset(byte charset, char32_t c) { return UnicodeToChar(c, ResolveCharset(charset)); }

int QtfDefaultCharset() { return ResolveCharset(GetDefaultCharset()); }

} // namespace quibo
