#include "formats/qtf_escape.h"

#include "formats/qtf_tables.h"
#include "platform/core/text_scan.h"

#include <cstdio>

namespace quibo {

char32_t Windows1252ToUnicode(byte b) {
  static const char16_t k80[32] = {
      0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
  };
  if (b >= 0x80 && b < 0xA0)
    return k80[b - 0x80];
  return b;
}

namespace {

bool IsAsciiAlnum(unsigned c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

void AppendCodePoint(String& out, char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "@$%04X;", static_cast<unsigned>(c));
  out += buf;
}

String Escape(const char* s, bool tabs) {
  String out;
  if (!s)
    return out;
  while (*s) {
    unsigned c = static_cast<unsigned char>(*s);
    if (c >= 0x80) {
      char32_t cp;
      int n = DecodeUtf8(s, cp);
      if (n == 0) {
        AppendCodePoint(out, Windows1252ToUnicode(static_cast<byte>(c)));
        s++;
      } else if (cp >= 0xEE00 && cp <= 0xEEFF) {
        // Text runs refuse this range as raw bytes; the code-point form reads back.
        AppendCodePoint(out, cp);
        s += n;
      } else {
        out.append(s, n);
        s += n;
      }
      continue;
    }
    s++;
    if (c == '\n')
      out += '&';
    else if (c == '\t' && tabs)
      out += "-|";
    else if (c < 0x20)
      continue;
    else if (c == ' ' || IsAsciiAlnum(c))
      out += static_cast<char>(c);
    else {
      out += kQtfEscape;
      out += static_cast<char>(c);
    }
  }
  return out;
}

} // namespace

String EscapeQtf(const char* s) { return Escape(s, false); }

String EscapeQtfWithTabs(const char* s) { return Escape(s, true); }

String EscapeQtfDelimited(std::string_view s) {
  String out;
  out.reserve(s.size() + s.size() / 4);
  for (char ch : s) {
    unsigned c = static_cast<unsigned char>(ch);
    if (c == 0)
      continue; // would end the text
    if (c >= 0x21 && c <= 0x7F && !IsAsciiAlnum(c))
      out += kQtfEscape;
    out += ch;
  }
  return out;
}

} // namespace quibo
