/*
 * Turns plain text into QTF text. Escape walks the bytes once: well-formed UTF-8 is copied as it
 * stands, malformed bytes and the 0xEE00..0xEEFF range become "@$XXXX;" code points, and ASCII is
 * kept, escaped, replaced or dropped. EscapeQtfDelimited instead escapes every punctuation byte
 * and passes all other bytes unchanged, so the text reads back byte for byte.
 */
#include "formats/qtf_escape.h"

#include "formats/qtf_tables.h"
#include "platform/core/charset.h"
#include "platform/core/text_scan.h"

#include <cstdio>

namespace quibo {

namespace {

bool IsAsciiAlnum(unsigned c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

void AppendCodePoint(String& out, char32_t c) {
  char buf[16];
  // At least four upper-case hex digits, so U+E9 becomes "@$00E9;".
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
      // A return of 0 means the bytes here are no well-formed UTF-8 sequence, so only this one
      // byte is consumed.
      if (n == 0) {
        // A byte windows-1252 gives no character (a C1 control) shows as U+FFFD.
        const char32_t read = CharToUnicode(c, CHARSET_WIN1252);
        AppendCodePoint(out, read < 0xA0 ? kReplacementChar : read);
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
    // Past this point every byte is ASCII and takes exactly one step.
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
    // The range includes DEL; bytes at or above 0x80 are never escaped here.
    if (c >= 0x21 && c <= 0x7F && !IsAsciiAlnum(c))
      out += kQtfEscape;
    out += ch;
  }
  return out;
}

} // namespace quibo
