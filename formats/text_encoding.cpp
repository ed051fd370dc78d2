#include "formats/text_encoding.h"

#include "formats/qtf_escape.h"

#include <algorithm>

namespace quibo {

namespace {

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
