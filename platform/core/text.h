// Text of the platform: String holds UTF-8 bytes (it may hold NUL), WString holds
// Unicode code points, 32 bits each. All conversions between the two live here, and the
// one to UTF-16 bytes that PDF strings and text files ask for.
//
// Policy for invalid UTF-8: every byte that does not start a well-formed sequence
// (stray continuation bytes, overlong forms, encoded surrogates, values above
// U+10FFFF, truncated sequences) decodes to U+FFFD on its own, and decoding goes on
// with the next byte. Encoding never fails: a code point that is not a Unicode scalar
// value (a lone surrogate, a value above U+10FFFF) encodes as U+FFFD.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quibo {

using String = std::string;
using WString = std::u32string;
using byte = std::uint8_t;
using word = std::uint16_t;
using dword = std::uint32_t;
using qword = std::uint64_t;
using int64 = std::int64_t;

constexpr char32_t kReplacementChar = 0xFFFD;
// The byte-order marks that may begin a text file.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeByteOrderMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeByteOrderMark = "\xFE\xFF";

// Decodes UTF-8; see the policy above.
WString FromUtf8(std::string_view s);
// Encodes code points as UTF-8; see the policy above.
String ToUtf8(std::u32string_view s);
String ToUtf8(char32_t c);
// Encodes code points as UTF-16 bytes, two to a unit, the high byte first when big_endian,
// with no byte-order mark; a code point that is no Unicode scalar value encodes as U+FFFD.
String ToUtf16(std::u32string_view s, bool big_endian);
String ToUtf16(char32_t c, bool big_endian);
// UTF-16 bytes after their mark as code points. A lone surrogate and a half unit at the end
// become U+FFFD, and then *replaced (when given) is set.
WString FromUtf16(std::string_view bytes, bool big_endian, bool* replaced = nullptr);
// True when s is well-formed UTF-8 (no replacement would happen on decoding).
bool CheckUtf8(std::string_view s);
// Number of code points FromUtf8(s) would produce.
int Utf8Length(std::string_view s);

// ASCII-only case helpers (locale independent).
String ToUpperAscii(std::string_view s);
String ToLowerAscii(std::string_view s);
// Simple Unicode case mapping of a code point (Latin, Greek, Cyrillic and the rest
// covered by the C library's case tables of C.UTF-8). Independent of the process's
// locale, which they never change.
char32_t ToUpper(char32_t c);
char32_t ToLower(char32_t c);
WString ToUpper(std::u32string_view s);
WString ToLower(std::u32string_view s);
// Case-insensitive order: characters folded to upper case, then compared by code point.
// Negative, 0 or positive as a comes before, equals or follows b.
int CompareNoCase(std::u32string_view a, std::u32string_view b);
int CompareNoCase(std::string_view a, std::string_view b); // UTF-8
bool IsLetter(char32_t c);
bool IsDigit(char32_t c);
bool IsUpper(char32_t c);
bool IsLower(char32_t c);
// Symbol fonts put their glyphs at U+F000 + their byte. The character that such a code
// stands for, for the bullets and marks that lists use (U+F0B7 is "•"); 0 for any other.
char32_t SymbolFontCounterpart(char32_t c);

// Integer to text and back; StrInt returns Null (INT_MIN) on text that is not a number.
String AsString(int v);
String AsString(int64 v);
String AsString(double v);
int StrInt(std::string_view s);
double StrDbl(std::string_view s);

} // namespace quibo
