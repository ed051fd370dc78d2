#include <gtest/gtest.h>

#include "platform/pdf/pdf_font_numbers.h"

namespace quibo::pdf {
namespace {

using std::string_view_literals::operator""sv;

constexpr FontNumbers kDict = FontNumbers::kCffDict;
constexpr FontNumbers kType1 = FontNumbers::kType1CharString;

// The forms both kinds share, the longer forms of each, and what is no number (operators,
// another kind's form, a form cut short) at the end of the bytes.
TEST(PdfFontNumbers, BytesReadAsTheKindWritesThem) {
  struct Case {
    std::string_view bytes;
    FontNumbers kind;
    long value;
    std::size_t length; // 0: no number
  } cases[] = {
      {"\x8B"sv, kDict, 0, 1},
      {"\x8B"sv, kType1, 0, 1},
      {"\x20"sv, kDict, -107, 1},
      {"\xF6"sv, kType1, 107, 1},
      {"\xF7\x00"sv, kDict, 108, 2},
      {"\xFA\xFF"sv, kType1, 1131, 2},
      {"\xFB\x00"sv, kType1, -108, 2},
      {"\xFE\xFF"sv, kDict, -1131, 2},
      {"\xF7\x00\x8B"sv, kDict, 108, 2}, // the next number is not read
      {"\x1C\x80\x00"sv, kDict, -32768, 3},
      {"\x1C\x7F\xFF"sv, kDict, 32767, 3},
      {"\x1D\xFF\xFF\xFF\xFF"sv, kDict, -1, 5},
      {"\x1D\x7F\xFF\xFF\xFF"sv, kDict, 2147483647, 5},
      {"\xFF\x00\x01\x00\x00"sv, kType1, 65536, 5},
      {"\xFF\x80\x00\x00\x00"sv, kType1, -2147483648L, 5},
      // Another kind's long forms.
      {"\x1C\x00\x01"sv, kType1, 0, 0},
      {"\x1D\x00\x00\x00\x01"sv, kType1, 0, 0},
      {"\xFF\x00\x00\x00\x01"sv, kDict, 0, 0},
      // Operators, a real, bytes no kind gives a meaning, nothing.
      {"\x0C\x06"sv, kType1, 0, 0},
      {"\x15"sv, kDict, 0, 0},
      {"\x1E\x1F"sv, kDict, 0, 0},
      {"\x1F"sv, kDict, 0, 0},
      {"\x16"sv, kDict, 0, 0},
      {""sv, kDict, 0, 0},
      // Cut short.
      {"\xF7"sv, kDict, 0, 0},
      {"\xFB"sv, kType1, 0, 0},
      {"\x1C\x00"sv, kDict, 0, 0},
      {"\x1D\x00\x00\x00"sv, kDict, 0, 0},
      {"\xFF\x00\x00\x00"sv, kType1, 0, 0},
  };
  for (const Case& c : cases) {
    const FontNumber n = ReadFontNumber(c.bytes, 0, c.kind);
    EXPECT_EQ(n.length, c.length) << ::testing::PrintToString(c.bytes) << " " << int(c.kind);
    if (c.length > 0) {
      EXPECT_EQ(n.value, c.value) << ::testing::PrintToString(c.bytes) << " " << int(c.kind);
    }
  }
}

// A number is read where it starts, and one that starts past the end is none.
TEST(PdfFontNumbers, ReadAtAnOffset) {
  const std::string_view bytes = "\x0C\x1C\x01\x00\xFB"sv;
  EXPECT_EQ(ReadFontNumber(bytes, 1, kDict).value, 256);
  EXPECT_EQ(ReadFontNumber(bytes, 1, kDict).length, 3u);
  EXPECT_EQ(ReadFontNumber(bytes, 4, kDict).length, 0u); // cut short at the end
  EXPECT_EQ(ReadFontNumber(bytes, 9, kType1).length, 0u);
}

} // namespace
} // namespace quibo::pdf
