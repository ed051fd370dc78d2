#include "formats/text_encoding.h"

#include "formats/qtf_escape.h"

#include <algorithm>

namespace quibo {

namespace {

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The five bytes windows-1252 leaves undefined stand for the C1 controls of their value,
// so that every byte reads as a character and writes back as itself.
char32_t Windows1252Char(byte b) {
  const char32_t c = Windows1252ToUnicode(b);
  return c == kReplacementChar ? char32_t(b) : c;
}

// The byte of c in windows-1252, -1 when it has none.
int Windows1252Byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
    return int(c);
  for (int b = 0x80; b < 0xA0; b++)
    if (Windows1252Char(byte(b)) == c)
      return b;
  return -1;
}

String Windows1252ToUtf8(std::string_view bytes) {
  WString text;
  text.reserve(bytes.size());
  for (char b : bytes)
    text += Windows1252Char(byte(b));
  return ToUtf8(text);
}

// Makes every line end of the text LF and answers the one it used most.
LineEnd ToLfLineEnds(String& text) {
  int crlf = 0, lf = 0, cr = 0;
  std::size_t to = 0;
  for (std::size_t i = 0; i < text.size(); i++) {
    char c = text[i];
    if (c == '\r') {
      const bool pair = i + 1 < text.size() && text[i + 1] == '\n';
      (pair ? crlf : cr)++;
      i += pair;
      c = '\n';
    } else if (c == '\n') {
      lf++;
    }
    text[to++] = c;
  }
  text.resize(to);
  if (crlf >= lf && crlf >= cr)
    return LineEnd::kCrLf;
  return lf >= cr ? LineEnd::kLf : LineEnd::kCr;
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
  if (bytes.starts_with(kUtf16LeByteOrderMark) || bytes.starts_with(kUtf16BeByteOrderMark)) {
    const bool big_endian = bytes.starts_with(kUtf16BeByteOrderMark);
    out.form.encoding = big_endian ? TextEncoding::kUtf16Be : TextEncoding::kUtf16Le;
    bool replaced = false;
    WString text = FromUtf16(bytes.substr(kUtf16LeByteOrderMark.size()), big_endian, &replaced);
    // A NUL would end the text early.
    const auto nuls = std::remove(text.begin(), text.end(), U'\0');
    out.faithful = !replaced && nuls == text.end();
    text.erase(nuls, text.end());
    out.text = ToUtf8(text);
  } else {
    if (bytes.starts_with(kUtf8ByteOrderMark)) {
      out.form.encoding = TextEncoding::kUtf8Mark;
      bytes.remove_prefix(kUtf8ByteOrderMark.size());
    }
    if (out.form.encoding == TextEncoding::kUtf8 && !CheckUtf8(bytes)) {
      out.form.encoding = TextEncoding::kWindows1252;
      out.text = Windows1252ToUtf8(bytes);
    } else {
      out.text = String(bytes);
    }
    // A NUL would end the text early.
    const auto nuls = std::remove(out.text.begin(), out.text.end(), '\0');
    out.faithful = nuls == out.text.end();
    out.text.erase(nuls, out.text.end());
  }
  out.form.line_end = ToLfLineEnds(out.text);
  return out;
}

std::optional<char32_t> FirstCharacterOutside(std::u32string_view text, TextEncoding encoding) {
  if (encoding != TextEncoding::kWindows1252)
    return std::nullopt;
  for (char32_t c : text)
    if (Windows1252Byte(c) < 0)
      return c;
  return std::nullopt;
}

String EncodeText(std::u32string_view text, TextEncoding encoding) {
  if (encoding == TextEncoding::kWindows1252 && FirstCharacterOutside(text, encoding))
    encoding = TextEncoding::kUtf8;
  switch (encoding) {
    case TextEncoding::kUtf8: return ToUtf8(text);
    case TextEncoding::kUtf8Mark: return String(kUtf8ByteOrderMark) + ToUtf8(text);
    case TextEncoding::kWindows1252: {
      String out;
      out.reserve(text.size());
      for (char32_t c : text)
        out += char(Windows1252Byte(c));
      return out;
    }
    case TextEncoding::kUtf16Le:
    case TextEncoding::kUtf16Be: break;
  }
  const bool big_endian = encoding == TextEncoding::kUtf16Be;
  return String(big_endian ? kUtf16BeByteOrderMark : kUtf16LeByteOrderMark) + ToUtf16(text, big_endian);
}

} // namespace quibo
