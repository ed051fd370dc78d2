/*
 * Converts between UTF-8, UTF-16 bytes and code points, maps case, and turns numbers into text and
 * back. DecodeUtf8 is the one strict decoder: it returns the length of one well-formed sequence or
 * 0. FromUtf8, CheckUtf8 and Utf8Length all walk text with it, stepping one byte past each 0, so
 * they agree on what counts as a character. Encoding passes every code point through
 * ScalarOrReplacement, so the append helpers never see a surrogate or a value above U+10FFFF. Case
 * mapping and IsLetter handle ASCII themselves and ask the C.UTF-8 locale object only about other
 * characters.
 */
#include "platform/core/text.h"
#include "platform/core/text_scan.h"

#include "platform/core/null.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <clocale>
#include <locale.h>
#include <wctype.h>
#include <cstdio>
#include <cwctype>

namespace quibo {

namespace {

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// c, or U+FFFD when it is no Unicode scalar value (a surrogate, a value above U+10FFFF).
char32_t ScalarOrReplacement(char32_t c) {
  return c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? kReplacementChar : c;
}

// Picks the form by size: below 0x80 one byte, below 0x800 two, below 0x10000 three, else four;
// U+00E9 gives C3 A9 and U+20AC gives E2 82 AC.
void AppendUtf8(String& r, char32_t c) {
  c = ScalarOrReplacement(c);
  if (c < 0x80)
    r += static_cast<char>(c);
  else if (c < 0x800) {
    r += static_cast<char>(0xC0 | (c >> 6));
    r += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    r += static_cast<char>(0xE0 | (c >> 12));
    r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    r += static_cast<char>(0xF0 | (c >> 18));
    r += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendUtf16Unit(String& r, char32_t unit, bool big_endian) {
  const char hi = char(unit >> 8), lo = char(unit & 0xFF);
  r += big_endian ? hi : lo;
  r += big_endian ? lo : hi;
}

// Above U+FFFF the value less 0x10000 splits into high and low ten bits: U+1F600 leaves 0xF600,
// giving the units D83D and DE00.
void AppendUtf16(String& r, char32_t c, bool big_endian) {
  c = ScalarOrReplacement(c);
  if (c < 0x10000) {
    AppendUtf16Unit(r, c, big_endian);
    return;
  }
  c -= 0x10000;
  AppendUtf16Unit(r, 0xD800 + (c >> 10), big_endian);
  AppendUtf16Unit(r, 0xDC00 + (c & 0x3FF), big_endian);
}

// The case tables of C.UTF-8 as a locale object of our own, made once and never
// changed: the process's locale belongs to the program (GTK sets it from the
// environment, often to "C", which has no case mapping beyond ASCII), so the helpers
// neither depend on it nor switch it. Null when the C library lacks C.UTF-8; the
// helpers then leave non-ASCII characters as they are.
locale_t UnicodeLocale() {
  // A function-local static, so newlocale runs once, on first use, and the object is shared by
  // every caller.
  static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return loc;
}

} // namespace

// Lead bytes C0, C1 and F5 upward are rejected at once: the first two only start overlong forms,
// the rest values above U+10FFFF. For E2 82 AC the value builds as 2, then 0x82, then 0x20AC; min
// catches the other overlong forms, such as E0 80 80, which would give 0.
int DecodeUtf8(std::string_view s, char32_t& out) {
  if (s.empty())
    return 0;
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned c = b(0);
  if (c < 0x80) {
    out = c;
    return 1;
  }
  int n;
  char32_t cp;
  char32_t min;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
    min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
    min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
    min = 0x10000;
  } else
    return 0;
  // A sequence cut off by the end of s is invalid as a whole; the caller then steps one byte.
  if (size_t(n) > s.size())
    return 0;
  for (int k = 1; k < n; k++) {
    unsigned t = b(k);
    if ((t & 0xC0) != 0x80)
      return 0;
    cp = (cp << 6) | (t & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  out = cp;
  return n;
}

// strnlen looks at most four bytes ahead and stops at a NUL, so a NUL inside a sequence makes it
// fail and a NUL first gives 0.
int DecodeUtf8(const char* p, char32_t& c) { return DecodeUtf8(std::string_view(p, strnlen(p, 4)), c); }

WString FromUtf8(std::string_view s) {
  WString r;
  // Each byte yields at most one code point, so this reserve is enough.
  r.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char32_t c;
    int n = DecodeUtf8(s.substr(i), c);
    if (n == 0) {
      r += kReplacementChar;
      i++;
    } else {
      r += c;
      i += n;
    }
  }
  return r;
}

String ToUtf8(std::u32string_view s) {
  String r;
  r.reserve(s.size());
  for (char32_t c : s)
    AppendUtf8(r, c);
  return r;
}

String ToUtf8(char32_t c) {
  String r;
  AppendUtf8(r, c);
  return r;
}

String ToUtf16(std::u32string_view s, bool big_endian) {
  String r;
  r.reserve(s.size() * 2);
  for (char32_t c : s)
    AppendUtf16(r, c, big_endian);
  return r;
}

String ToUtf16(char32_t c, bool big_endian) {
  String r;
  AppendUtf16(r, c, big_endian);
  return r;
}

WString FromUtf16(std::string_view bytes, bool big_endian, bool* replaced) {
  WString r;
  r.reserve(bytes.size() / 2);
  bool bad = false;
  char32_t high = 0; // a high surrogate waiting for its pair
  // Only whole units are read; an odd last byte is left to the check after the loop.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const byte b0 = byte(bytes[i]), b1 = byte(bytes[i + 1]);
    const char32_t u = big_endian ? char32_t(b0 << 8 | b1) : char32_t(b1 << 8 | b0);
    // A held high surrogate pairs with a low one (little-endian bytes 3D D8 00 DE give U+1F600);
    // otherwise it becomes U+FFFD and the current unit is handled on its own.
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

bool CheckUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    char32_t c;
    int n = DecodeUtf8(s.substr(i), c);
    if (n == 0)
      return false;
    i += n;
  }
  return true;
}

// Steps exactly as FromUtf8 does, counting each invalid byte as one code point.
int Utf8Length(std::string_view s) {
  int count = 0;
  for (size_t i = 0; i < s.size(); count++) {
    char32_t c;
    int n = DecodeUtf8(s.substr(i), c);
    i += n ? n : 1;
  }
  return count;
}

String ToUpperAscii(std::string_view s) {
  String r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 32);
  return r;
}

String ToLowerAscii(std::string_view s) {
  String r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 32);
  return r;
}

// ASCII is mapped here without the locale; other characters go to towupper_l on the C.UTF-8
// object, or stay as they are when it is missing.
char32_t ToUpper(char32_t c) {
  if (c < 128)
    return (c >= 'a' && c <= 'z') ? c - 32 : c;
  locale_t loc = UnicodeLocale();
  return loc ? static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), loc)) : c;
}

char32_t ToLower(char32_t c) {
  if (c < 128)
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  locale_t loc = UnicodeLocale();
  return loc ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), loc)) : c;
}

WString ToUpper(std::u32string_view s) {
  WString r(s);
  for (char32_t& c : r)
    c = ToUpper(c);
  return r;
}

WString ToLower(std::u32string_view s) {
  WString r(s);
  for (char32_t& c : r)
    c = ToLower(c);
  return r;
}

// Folds both sides to upper case one character at a time; when one is a prefix of the other, the
// shorter comes first, so "abc" sorts before "ABCD".
int CompareNoCase(std::u32string_view a, std::u32string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; i++) {
    char32_t x = ToUpper(a[i]);
    char32_t y = ToUpper(b[i]);
    if (x != y)
      return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// Both sides are decoded first, so invalid bytes compare as U+FFFD.
int CompareNoCase(std::string_view a, std::string_view b) { return CompareNoCase(FromUtf8(a), FromUtf8(b)); }

bool IsLetter(char32_t c) {
  if (c < 128)
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  locale_t loc = UnicodeLocale();
  return loc && iswalpha_l(static_cast<wint_t>(c), loc);
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
// A character is upper when it has a lower-case mapping, so digits and uncased characters are
// neither upper nor lower.
bool IsUpper(char32_t c) { return ToLower(c) != c; }
bool IsLower(char32_t c) { return ToUpper(c) != c; }

char32_t SymbolFontCounterpart(char32_t c) {
  struct Row {
    char32_t from, to;
  };
  static constexpr Row kSymbols[] = {
      {0xF0B7, 0x2022}, // bullet
      {0xF06C, 0x25CF}, // black circle
      {0xF06E, 0x25A0}, // black square
      {0xF06F, 0x25A1}, // white square
      {0xF071, 0x2751}, // shadowed square
      {0xF075, 0x25C6}, // black diamond
      {0xF076, 0x2756}, // diamond with a cross
      {0xF0A7, 0x25AA}, // small black square
      {0xF0A8, 0x25C6}, // black diamond
      {0xF0D8, 0x27A2}, // arrowhead
      {0xF0E0, 0x2192}, // arrow
      {0xF0FC, 0x2713}, // check mark
      {0xF02D, 0x2013}, // dash
  };
  // Linear search of a short table; 0 means no counterpart.
  for (const Row& row : kSymbols)
    if (row.from == c)
      return row.to;
  return 0;
}

String AsString(int v) { return IsNull(v) ? String() : std::to_string(v); }
String AsString(int64 v) { return IsNull(v) ? String() : std::to_string(v); }

String AsString(double v) {
  if (IsNull(v))
    return String();
  char buf[64];
  // Ten significant digits with %g: 0.1 gives "0.1", 1.0/3 gives "0.3333333333", 1e20 gives
  // "1e+20".
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

int StrInt(std::string_view s) {
  size_t i = 0;
  // Spaces, tabs and one '+' are skipped here because from_chars accepts none of them, though it
  // takes '-'. Trailing text is ignored: "12abc" gives 12 and " +42" gives 42.
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
    i++;
  if (i < s.size() && s[i] == '+')
    i++;
  long long v = 0;
  auto [p, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v);
  // INT_MIN is excluded because it is Null, so "-2147483648" gives Null, as text that is no number
  // does.
  if (ec != std::errc() || p == s.data() + i || v < INT_MIN + 1LL || v > INT_MAX)
    return INT_NULL;
  return static_cast<int>(v);
}

double StrDbl(std::string_view s) {
  // Copied into a String because strtod needs a terminating NUL, which a string_view may lack;
  // text after the number is ignored, and nothing read gives Null.
  String t(s);
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  if (end == t.c_str())
    return DOUBLE_NULL;
  return v;
}

} // namespace quibo
