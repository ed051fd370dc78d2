// Character sets: the platform's charset identifiers and conversion between them and
// Unicode.
//
// Identifiers: 0 is the default charset (GetDefaultCharset, UTF-8 unless the program
// sets another); 1 to 14 the ISO-8859 sets 1-10, 13-16; 15 to 23 the Windows code pages
// 1250 to 1258; 24 and up further DOS, Windows, Mac and East Asian code pages (below);
// 255 is UTF-8. Conversions other than UTF-8 go through iconv: the one-byte sets through tables
// built once on first use, the double-byte ones (932, 936, 949, 950, 1361, 10001) through tables of
// their pairs; encoding goes through cached iconv descriptors. All functions may be
// called from any thread.
//
// Policy: decoding never fails; a byte (or byte pair) that the charset does not define
// becomes U+FFFD and decoding goes on with the next byte. windows-1252 defines all 256: its
// five bytes without a character (0x81, 0x8D, 0x8F, 0x90, 0x9D) are the C1 controls of their
// value, as the web reads them, and write back as themselves. Encoding never fails either: a
// character the charset lacks becomes the `missing` byte (0x1F unless the caller says).
#pragma once

#include "platform/core/text.h"

#include <string_view>

namespace quibo {

enum : int {
  CHARSET_DEFAULT = 0,
  CHARSET_ISO8859_1 = 1,
  CHARSET_ISO8859_2,
  CHARSET_ISO8859_3,
  CHARSET_ISO8859_4,
  CHARSET_ISO8859_5,
  CHARSET_ISO8859_6,
  CHARSET_ISO8859_7,
  CHARSET_ISO8859_8,
  CHARSET_ISO8859_9,
  CHARSET_ISO8859_10,
  CHARSET_ISO8859_13,
  CHARSET_ISO8859_14,
  CHARSET_ISO8859_15,
  CHARSET_ISO8859_16,
  CHARSET_WIN1250 = 15,
  CHARSET_WIN1251,
  CHARSET_WIN1252,
  CHARSET_WIN1253,
  CHARSET_WIN1254,
  CHARSET_WIN1255,
  CHARSET_WIN1256,
  CHARSET_WIN1257,
  CHARSET_WIN1258,
  CHARSET_KOI8_R = 24,
  CHARSET_CP852,
  CHARSET_CP850,
  CHARSET_CP437,
  CHARSET_CP866,
  CHARSET_WIN874,
  CHARSET_MAC_ROMAN,
  CHARSET_CP932 = 31,   // Japanese (Shift_JIS)
  CHARSET_CP936,        // Simplified Chinese (GBK)
  CHARSET_CP949,        // Korean
  CHARSET_CP950,        // Traditional Chinese (Big5)
  CHARSET_JOHAB,        // Korean (Johab, code page 1361)
  CHARSET_MAC_JAPANESE, // Mac Japanese (code page 10001)
  CHARSET_COUNT,        // identifiers below this are registered
  CHARSET_UTF8 = 255,
};

// The byte that encoding writes for a character the charset lacks.
constexpr char kDefaultMissingChar = 0x1F;

int GetDefaultCharset();
void SetDefaultCharset(int charset);
// 0 becomes the default charset; an unknown identifier becomes 255 (UTF-8).
int ResolveCharset(int charset);
// True for 255 and the registered identifiers 1 to CHARSET_COUNT - 1.
bool IsCharset(int charset);
bool IsDoubleByteCharset(int charset);

// The registered name ("UTF-8", "windows-1250", "ISO-8859-2", "CP932", ...; "default"
// for 0), "" for an unknown identifier.
const char* CharsetName(int charset);
// The identifier of a name, compared ignoring case; -1 when no charset has that name.
int CharsetByName(std::string_view name);
// Windows code page numbers (RTF's \ansicpg, \cpg): 1250 -> 15, 932 -> 31, 65001 -> 255;
// 0 when the code page has no identifier here.
int CharsetFromCodePage(int codepage);
int CodePageFromCharset(int charset);

WString CharsetToWString(std::string_view bytes, int charset);
String WStringToCharset(std::u32string_view text, int charset, char missing = kDefaultMissingChar);
// Between a charset and UTF-8 (the String of the rest of the program).
String CharsetToUtf8(std::string_view bytes, int charset);
String Utf8ToCharset(std::string_view utf8, int charset, char missing = kDefaultMissingChar);

// One byte of a one-byte charset: bytes below 0x80 map to themselves; an undefined byte
// (or a lead byte of a double-byte charset) gives U+FFFD. Under UTF-8 the byte itself
// for 0..0x7F and U+FFFD for the rest.
char32_t CharToUnicode(int byte, int charset);
// Double-byte charsets: whether a byte starts a pair, and the character of a pair
// (U+FFFD when the charset does not define it, or is no double-byte charset). No
// double-byte charset takes a trail byte below kFirstTrailByte.
constexpr int kFirstTrailByte = 0x30;
bool IsLeadByte(int byte, int charset);
char32_t CharPairToUnicode(int lead, int trail, int charset);
// The byte of a character in a one-byte charset, -1 when the charset lacks it.
int UnicodeToChar(char32_t c, int charset);

} // namespace quibo
