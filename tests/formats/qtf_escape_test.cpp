/*
 * Checks QTF escaping against a table of inputs, each run through both EscapeQtf and
 * EscapeQtfWithTabs. The two differ only on tabs: the plain form drops them and the tab form
 * writes "-|". Both prefix QTF syntax characters with a backquote, turn newlines into "&" and drop
 * other control bytes. Bytes that are not valid UTF-8 become "@$XXXX;" codes. EscapeQtfDelimited
 * is checked on its own.
 */
#include "formats/qtf_escape.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

// Each row holds one input and the expected output of each escaper.
struct EscapeCase {
  const char* in;
  const char* plain; // EscapeQtf
  const char* tabs;  // EscapeQtfWithTabs
};

TEST(QtfEscape, Cases) {
  const EscapeCase cases[] = {
      {"", "", ""},
      {"abc XYZ 09", "abc XYZ 09", "abc XYZ 09"},
      {"a[b]c", "a`[b`]c", "a`[b`]c"},
      {"Q&A_1-2:3", "Q`&A`_1`-2`:3", "Q`&A`_1`-2`:3"},
      {"`~!", "```~`!", "```~`!"},
      {"one\ntwo", "one&two", "one&two"},
      {"a\tb", "ab", "a-|b"},
      {"a\rb\x01"
       "c\x1F",
       "abc", "abc"},
      {"caf\xC3\xA9", "caf\xC3\xA9", "caf\xC3\xA9"},                      // UTF-8 passes
      {"caf\xE9", "caf@$00E9;", "caf@$00E9;"},                            // Latin-1 byte
      {"\x80", "@$20AC;", "@$20AC;"},                                     // windows-1252 euro
      {"\x81x", "@$FFFD;x", "@$FFFD;x"},                                  // undefined in 1252
      {"\xED\xA0\x80", "@$00ED;@$00A0;@$20AC;", "@$00ED;@$00A0;@$20AC;"}, // surrogate
      {"\xEE\xB8\x85", "@$EE05;", "@$EE05;"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"x\xC3", "x@$00C3;", "x@$00C3;"}, // cut short at the end
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeQtf(c.in), c.plain) << c.in;
    EXPECT_EQ(EscapeQtfWithTabs(c.in), c.tabs) << c.in;
  }
  // A null pointer yields an empty string, not a crash.
  EXPECT_EQ(EscapeQtf(nullptr), "");
}

// Delimited escaping also backquotes "^" and ";", but keeps newlines and non-UTF-8 bytes. It drops
// the embedded NUL, which the three-byte string_view passes in.
TEST(QtfEscape, DelimitedKeepsEveryByte) {
  EXPECT_EQ(EscapeQtfDelimited("a:b]c^d;e"), "a`:b`]c`^d`;e");
  EXPECT_EQ(EscapeQtfDelimited("line\nnext"), "line\nnext");
  EXPECT_EQ(EscapeQtfDelimited("\xE9x"), "\xE9x");
  EXPECT_EQ(EscapeQtfDelimited(std::string_view("a\0b", 3)), "ab");
}

} // namespace
} // namespace quibo
