#include "formats/text_encoding.h"

#include "formats/qtf_escape.h"

#include <algorithm>
#include <utility>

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

// A character of text: no control character but TAB, the line ends and the form feed, and
// no noncharacter.
bool IsTextCharacter(char32_t c) {
  if (c < 0x20)
    return c == '\t' || c == '\n' || c == '\r' || c == '\f';
  return !(c >= 0x7F && c <= 0x9F) && c != 0xFFFE && c != 0xFFFF;
}

// The text of UTF-16 bytes without a mark (as some Windows tools write it), with whether
// they are big-endian; nothing when the bytes are not that. Its characters of the ASCII
// range put NULs at one side of their units: at least two and an eighth of the units have
// one there, at least twice as many as on the other side (where only characters such as
// U+4E00 put one), and the whole decodes into text. Real 8-bit and UTF-8 text holds no
// NUL, so none of it is taken for UTF-16.
std::optional<std::pair<WString, bool>> UnmarkedUtf16(std::string_view bytes) {
  if (bytes.size() < 2 || bytes.size() % 2 != 0)
    return std::nullopt;
  std::size_t nul_even = 0, nul_odd = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    nul_even += bytes[i] == '\0';
    nul_odd += bytes[i + 1] == '\0';
  }
  const bool big_endian = nul_even > nul_odd;
  const std::size_t high = std::max(nul_even, nul_odd), low = std::min(nul_even, nul_odd);
  const std::size_t units = bytes.size() / 2;
  if (high < 2 || high * 8 < units || low * 2 > high)
    return std::nullopt;
  bool replaced = false;
  WString text = FromUtf16(bytes, big_endian, &replaced);
  if (replaced || !std::all_of(text.begin(), text.end(), IsTextCharacter))
    return std::nullopt;
  return std::pair(std::move(text), big_endian);
}

} // namespace

DecodedText DecodeText(std::string_view bytes) {
  DecodedText out;
  std::optional<std::pair<WString, bool>> unmarked;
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
  } else if (!bytes.starts_with(kUtf8ByteOrderMark) && (unmarked = UnmarkedUtf16(bytes))) {
    out.form.encoding = unmarked->second ? TextEncoding::kUtf16BeNoMark : TextEncoding::kUtf16LeNoMark;
    out.text = ToUtf8(unmarked->first);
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
    case TextEncoding::kUtf16LeNoMark: return ToUtf16(text, false);
    case TextEncoding::kUtf16BeNoMark: return ToUtf16(text, true);
    case TextEncoding::kUtf16Le:
    case TextEncoding::kUtf16Be: break;
  }
  const bool big_endian = encoding == TextEncoding::kUtf16Be;
  return String(big_endian ? kUtf16BeByteOrderMark : kUtf16LeByteOrderMark) + ToUtf16(text, big_endian);
}

} // namespace quibo
