#include "formats/qtf_charset.h"
#include "formats/qtf_object_data.h"
#include "formats/qtf_tables.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(QtfObjectData, Base64) {
  struct Case {
    std::string data;
    const char* text;
  };
  const Case cases[] = {
      {"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {std::string("\xFF\xFE\x00", 3), "//4A"}};
  for (const Case& c : cases) {
    const std::string& data = c.data;
    EXPECT_EQ(QtfBase64Encode(data), c.text);
    EXPECT_EQ(QtfBase64Decode(c.text), data);
  }
  // Blanks and control bytes are skipped; the first byte outside the alphabet ends it.
  EXPECT_EQ(QtfBase64Decode(" YW\r\nJj"), "abc");
  EXPECT_EQ(QtfBase64Decode("YWJj!YWJj"), "abc");
  std::string all;
  for (int i = 0; i < 256; i++)
    all += char(i);
  EXPECT_EQ(QtfBase64Decode(QtfBase64Encode(all)), all);
}

TEST(QtfObjectData, TextAndSevenBitForms) {
  EXPECT_EQ(QtfTextData("a`b"), "`a``b`");
  const char* t =
      "a``b\x01"
      "c`rest";
  EXPECT_EQ(QtfReadTextData(t), "a`bc");
  EXPECT_STREQ(t, "rest");
  const char* open = "abc";
  EXPECT_EQ(QtfReadTextData(open), "abc");
  EXPECT_EQ(*open, 0);
  // Head 0x81: the first data byte has its top bit set.
  const char* seven = "\x81\xE1\xE2\r\nx";
  EXPECT_EQ(QtfRead7BitData(seven),
            "\xE1"
            "b");
  EXPECT_STREQ(seven, "x");
  const char* cut = "\x80\xC1";
  EXPECT_EQ(QtfRead7BitData(cut), "A");
  EXPECT_EQ(*cut, 0);
}

TEST(QtfCodes, CharsetsAndLanguages) {
  struct Case {
    const char* code;
    int charset;
  };
  const Case cases[] = {
      {"_", 255},           {"0", 15}, {"8", 23},       {"A", 18}, {"Z", 43}, {"utf-8", 255},
      {"windows-1250", 15}, {"x", -1}, {"no such", -1}, {"", -1}};
  for (const Case& c : cases)
    EXPECT_EQ(QtfCharsetFromCode(c.code), c.charset) << c.code;
  EXPECT_EQ(QtfCharsetCode(255), "_");
  EXPECT_EQ(QtfCharsetCode(17), "2");
  // Charsets without a digit are written by name, which reads back as itself.
  for (int cs : {1, 2, 14, 24, 31})
    EXPECT_EQ(QtfCharsetFromCode(QtfCharsetCode(byte(cs))), cs) << cs;

  EXPECT_EQ(QtfLanguageFromText("EN-US"), kQtfLanguageEnUs);
  EXPECT_EQ(QtfLanguageText(kQtfLanguageEnUs), "EN-US");
  EXPECT_EQ(QtfLanguageFromText("en-us"), kQtfLanguageEnUs);
  EXPECT_EQ(QtfLanguageFromText("CS-CZ"), QtfLanguageFromText("cs-cz"));
  // Every 20-bit language reads back from its text.
  for (int lang : {1, 31, 0x7FFF, 0xFFFFF, 178867 ^ 0x55555})
    EXPECT_EQ(QtfLanguageFromText(QtfLanguageText(lang).c_str()), lang) << lang;
  // A short text (the end of the input) reads what is there.
  EXPECT_EQ(QtfLanguageFromText("EN"), 178867 & ~0x3FF);
}

} // namespace
} // namespace quibo
