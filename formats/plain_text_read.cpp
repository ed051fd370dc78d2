#include "formats/plain_text_read.h"

#include "platform/core/charset.h"
#include "platform/core/text_scan.h"
#include "richtext/model/plain_text_build.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace quibo {

namespace {

// A line longer than this many bytes is decoded in pieces of about this size, so that the
// decoded text held beside the document is a piece's, not a long line's.
constexpr std::size_t kPieceBytes = std::size_t(1) << 20;

// windows-1252 (platform/core/charset.h) as a table for the byte loop.
std::array<char32_t, 256> Windows1252Table() {
  std::array<char32_t, 256> table{};
  for (int b = 0; b < 256; b++)
    table[b] = CharToUnicode(b, CHARSET_WIN1252);
  return table;
}

char16_t Utf16Unit(std::string_view bytes, std::size_t at, bool big_endian) {
  const unsigned a = byte(bytes[at]), b = byte(bytes[at + 1]);
  return char16_t(big_endian ? a << 8 | b : b << 8 | a);
}

// The end of the line that starts at `at`: after its line end (a CR LF whole), else the end
// of the bytes. `unit` is the width of a character's unit, `code` reads the unit at a place.
template <class Code>
std::size_t LineEndAfter(std::string_view bytes, std::size_t at, std::size_t unit, Code code) {
  for (std::size_t i = at; i + unit <= bytes.size(); i += unit) {
    const char32_t c = code(i);
    if (c == U'\n')
      return i + unit;
    if (c == U'\r')
      return i + unit + unit <= bytes.size() && code(i + unit) == U'\n' ? i + 2 * unit : i + unit;
  }
  return bytes.size();
}

// Feeds the builder the text a line at a time, a long line in pieces: `line_end(at)` is
// where the line from `at` ends, `cut(from, to)` moves the end of a piece back to a
// character's start and `decode(piece, out)` appends a piece's characters to out. `unit` is
// the bytes of the smallest character.
template <class LineEndAt, class Cut, class Decode>
void BuildLines(std::string_view bytes, std::size_t unit, PlainTextBuilder& builder, LineEndAt line_end,
                Cut cut, Decode decode) {
  WString text;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = line_end(at);
    builder.ReserveLine((end - at) / unit);
    while (at < end) {
      const std::size_t to = end - at > kPieceBytes ? cut(at, at + kPieceBytes) : end;
      text.clear();
      decode(bytes.substr(at, to - at), text);
      builder.Append(text);
      at = to;
    }
  }
}

// 8-bit text: windows-1252, or UTF-8 whose stray bytes read as windows-1252 (counted).
void BuildBytes(std::string_view bytes, bool utf8, PlainTextBuilder& builder, int64& not_utf8) {
  const std::array<char32_t, 256> windows1252 = Windows1252Table();
  auto line_end = [&](std::size_t at) {
    const std::size_t e = bytes.find_first_of("\r\n", at);
    if (e == std::string_view::npos)
      return bytes.size();
    return bytes[e] == '\r' && e + 1 < bytes.size() && bytes[e + 1] == '\n' ? e + 2 : e + 1;
  };
  // A UTF-8 sequence is at most 4 bytes: its start is at most 3 back.
  auto cut = [&](std::size_t from, std::size_t to) {
    for (int k = 0; k < 3 && utf8 && to > from + 1 && (byte(bytes[to]) & 0xC0) == 0x80; k++)
      to--;
    return to;
  };
  auto decode = [&](std::string_view piece, WString& out) {
    for (std::size_t i = 0; i < piece.size();) {
      const byte b = byte(piece[i]);
      char32_t c;
      int n = 0;
      if (b < 0x80 || !utf8 || (n = DecodeUtf8(piece.substr(i), c)) == 0) {
        out += b < 0x80 ? char32_t(b) : windows1252[b];
        not_utf8 += b >= 0x80 && utf8;
        i++;
      } else {
        out += c;
        i += std::size_t(n);
      }
    }
  };
  BuildLines(bytes, 1, builder, line_end, cut, decode);
}

// UTF-16 after its mark, if any; `damaged` is set by a lone surrogate or a half unit at the
// end, which read as U+FFFD.
void BuildUtf16(std::string_view bytes, bool big_endian, PlainTextBuilder& builder, bool& damaged) {
  auto line_end = [&](std::size_t at) {
    return LineEndAfter(bytes, at, 2,
                        [&](std::size_t i) { return char32_t(Utf16Unit(bytes, i, big_endian)); });
  };
  // Never between the two units of a pair.
  auto cut = [&](std::size_t from, std::size_t to) {
    to -= (to - from) % 2;
    const char16_t before = Utf16Unit(bytes, to - 2, big_endian);
    return to - 2 > from && before >= 0xD800 && before < 0xDC00 ? to - 2 : to;
  };
  auto decode = [&](std::string_view piece, WString& out) {
    bool replaced = false;
    out = FromUtf16(piece, big_endian, &replaced);
    damaged = damaged || replaced;
  };
  BuildLines(bytes, 2, builder, line_end, cut, decode);
}

// A character that UTF-16 text without a mark holds: no control character but TAB, the
// line ends and the form feed, and no noncharacter.
bool IsTextCharacter(char32_t c) {
  if (c < 0x20)
    return c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f';
  return !(c >= 0x7F && c <= 0x9F) && c != 0xFFFE && c != 0xFFFF;
}

// Whether bytes without a mark are UTF-16 (as some Windows tools write it), and then
// whether big-endian. Its characters of the ASCII range put NULs at one side of their
// units: at least two and an eighth of the units have one there, at least twice as many as
// on the other side (where only characters such as U+4E00 put one), and the whole decodes
// into text. Every line end counts as two units, a CR LF, so that the text written back
// with other line ends is found the same. Real 8-bit and UTF-8 text holds no NUL, so none
// of it is taken for UTF-16.
std::optional<bool> UnmarkedUtf16(std::string_view bytes) {
  if (bytes.size() < 2 || bytes.size() % 2 != 0)
    return std::nullopt;
  using namespace std::string_view_literals;
  std::size_t nul_even = 0, nul_odd = 0, units = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    const std::string_view unit = bytes.substr(i, 2);
    const bool line_end = unit == "\r\0"sv || unit == "\0\r"sv || unit == "\n\0"sv || unit == "\0\n"sv;
    const bool lf_after_cr =
        i >= 2 && (bytes.substr(i - 2, 4) == "\r\0\n\0"sv || bytes.substr(i - 2, 4) == "\0\r\0\n"sv);
    if (lf_after_cr)
      continue;
    const std::size_t weight = line_end ? 2 : 1;
    units += weight;
    nul_even += weight * (bytes[i] == '\0');
    nul_odd += weight * (bytes[i + 1] == '\0');
  }
  const bool big_endian = nul_even > nul_odd;
  const std::size_t high = std::max(nul_even, nul_odd), low = std::min(nul_even, nul_odd);
  if (high < 2 || high * 8 < units || low * 2 > high)
    return std::nullopt;
  bool text = true;
  // Decoded piece by piece, never into a second copy of the whole.
  for (std::size_t at = 0; text && at < bytes.size();) {
    std::size_t to = std::min(bytes.size(), at + kPieceBytes);
    if (to < bytes.size()) {
      const char16_t before = Utf16Unit(bytes, to - 2, big_endian);
      to -= before >= 0xD800 && before < 0xDC00 ? 2 : 0;
    }
    bool replaced = false;
    const WString piece = FromUtf16(bytes.substr(at, to - at), big_endian, &replaced);
    text = !replaced && std::all_of(piece.begin(), piece.end(), IsTextCharacter);
    at = to;
  }
  if (!text)
    return std::nullopt;
  return big_endian;
}

LineEnd MostUsedLineEnd(const PlainTextBuilder& b) {
  if (b.CrLfCount() >= b.LfCount() && b.CrLfCount() >= b.CrCount())
    return LineEnd::kCrLf;
  return b.LfCount() >= b.CrCount() ? LineEnd::kLf : LineEnd::kCr;
}

String Counted(int64 n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The list of what the document lacks, as DescribeLeftOut of rtf_reader.h words it.
String DescribeLeftOut(const PlainTextBuilder& builder, int64 not_utf8, bool damaged_utf16) {
  static const char* const kNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                         "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                         "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                         "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
  std::vector<String> items;
  if (const int64 controls = builder.LeftOutControlCount()) {
    String names;
    for (int c = 0; c < 32; c++)
      if (builder.LeftOutControls()[c] > 0)
        names += (names.empty() ? "" : ", ") + String(kNames[c]);
    items.push_back(Counted(controls, "control character", "control characters") + " (" + names + ")");
  }
  if (not_utf8 > 0)
    items.push_back(Counted(not_utf8, "byte", "bytes") + " that UTF-8 does not read, taken as windows-1252");
  if (damaged_utf16)
    items.push_back("damaged UTF-16 (a lone surrogate or half a unit), shown as U+FFFD");
  String list;
  for (const String& item : items)
    list += (list.empty() ? "" : ", ") + item;
  return list;
}

} // namespace

PlainTextFile ReadPlainText(std::string_view bytes) {
  PlainTextFile file;
  PlainTextBuilder builder;
  int64 not_utf8 = 0;
  bool damaged_utf16 = false;
  std::optional<bool> unmarked;
  if (bytes.starts_with(kUtf16LeByteOrderMark) || bytes.starts_with(kUtf16BeByteOrderMark)) {
    const bool big_endian = bytes.starts_with(kUtf16BeByteOrderMark);
    file.form.encoding = big_endian ? TextEncoding::kUtf16Be : TextEncoding::kUtf16Le;
    BuildUtf16(bytes.substr(kUtf16LeByteOrderMark.size()), big_endian, builder, damaged_utf16);
  } else if (!bytes.starts_with(kUtf8ByteOrderMark) && (unmarked = UnmarkedUtf16(bytes))) {
    file.form.encoding = *unmarked ? TextEncoding::kUtf16BeNoMark : TextEncoding::kUtf16LeNoMark;
    BuildUtf16(bytes, *unmarked, builder, damaged_utf16);
  } else if (bytes.starts_with(kUtf8ByteOrderMark)) {
    file.form.encoding = TextEncoding::kUtf8Mark;
    BuildBytes(bytes.substr(kUtf8ByteOrderMark.size()), true, builder, not_utf8);
  } else {
    const bool utf8 = CheckUtf8(bytes);
    file.form.encoding = utf8 ? TextEncoding::kUtf8 : TextEncoding::kWindows1252;
    BuildBytes(bytes, utf8, builder, not_utf8);
  }
  file.doc = builder.Finish();
  file.form.line_end = MostUsedLineEnd(builder);
  file.left_out = DescribeLeftOut(builder, not_utf8, damaged_utf16);
  return file;
}

} // namespace quibo
