/*
 * Builds the entry lists of the RTF and QTF fuzzing dictionaries and writes a list out as
 * dictionary text. RtfDictionary takes every control word from the reader's keyword table and adds
 * the charset and code page parameters that can be decoded. It then adds fixed fragments.
 * QtfDictionary pairs "[" with each command character and adds fixed fragments. Either list can be
 * passed to DictionaryFile, which quotes each entry on a line of its own.
 */
#include "fuzz/dictionaries.h"

#include "formats/rtf_reader_charset.h"
#include "formats/rtf_reader_keywords.h"
#include "platform/core/charset.h"

#include <cstdio>

namespace quibo {

namespace {

// Code page numbers are below this; the search for the ones the platform knows is cheap.
constexpr int kCodePageLimit = 66000;
// The \fcharset numbers tried run from 0 to 255.
constexpr int kCharsetLimit = 256;

} // namespace

std::vector<std::string> RtfDictionary() {
  std::vector<std::string> d;
  // Ids run from 1 up to RTF_KW_COUNT exclusive, and each name gets a leading backslash, so a
  // keyword named b gives \b.
  for (int id = 1; id < RTF_KW_COUNT; id++)
    d.push_back("\\" + std::string(RtfKeywordName(RtfKeyword(id))));
  // Parameters that choose the decoding of text: every charset and code page mapped.
  for (int n = 0; n < kCharsetLimit; n++)
    if (RtfCodePageOfCharset(n, 1252))
      d.push_back("\\fcharset" + std::to_string(n));
  // Each code page the platform's charset table knows gives two entries. For example, a known 1252
  // gives \ansicpg1252 and \cpg1252.
  for (int n = 1; n < kCodePageLimit; n++)
    if (CharsetFromCodePage(n)) {
      d.push_back("\\ansicpg" + std::to_string(n));
      d.push_back("\\cpg" + std::to_string(n));
    }
  for (const char* s : {"\\uc0",
                        "\\uc1",
                        "\\uc2",
                        "\\u12371?",
                        "\\u-10179?\\u-8704?",
                        "\\u8364 ",
                        "\\'82",
                        "\\'a0",
                        "\\'b0",
                        "\\'e4",
                        "\\'80",
                        "\\'ff",
                        "\\'5c",
                        "\\'7b",
                        "{\\rtf1",
                        "{\\*\\",
                        "\\*",
                        "\\\n",
                        "\\\r\n",
                        "\\{",
                        "\\}",
                        "\\\\",
                        "\\~",
                        "\\bin4 ",
                        "\\f0",
                        "\\f1",
                        "\\fs24",
                        "\\cellx1000",
                        "\\cf1",
                        "\\loch\\hich\\dbch",
                        "\\mac",
                        "{\\fonttbl{\\f0 A;}}"})
    d.push_back(s);
  return d;
}

std::vector<std::string> QtfDictionary() {
  // The parser's command characters: format codes after "[", the table, cell and style
  // notation, and the escapes of text.
  std::vector<std::string> d;
  // Each character of the string gives a two-byte entry, so '*' gives "[*".
  for (char c : std::string("*/_-Tcd`,GRACg!.0123456789+@$^I%{s<>=#lriHbaLhtPFkKQpOo:nmN~"))
    d.push_back("[" + std::string(1, c));
  // Fixed fragments: brackets, text escapes, table and cell notation, colours, style definitions,
  // embedded images, fields, tabs, language and paragraph formats.
  for (const char* s : {"[",
                        "]",
                        "[ ",
                        "&",
                        "`",
                        "``",
                        "{{",
                        "}}",
                        "::",
                        "||",
                        "--",
                        "++",
                        "::^",
                        "::=",
                        ":: ",
                        "1:2",
                        "@(255.0.0)",
                        "$(0.0.255)",
                        "@3",
                        "$$",
                        "[s0;",
                        "[s1;",
                        "[$$0,0#00000000000000000000000000000000:Default]",
                        "#00000000000000000000000000000001",
                        "^H",
                        "^F",
                        "^^",
                        "@@PNG:",
                        "@@rawimage:600&400~-288;144;99999999;0",
                        "@$20AC;",
                        "{_}",
                        "{:VALUE:",
                        ":}",
                        "~500=.",
                        "~>",
                        "~=",
                        "[%EN-US ",
                        "[l200;",
                        "[i150;",
                        "[b100;",
                        "[a100;",
                        "[t4;",
                        "[N1;",
                        "<:",
                        "%%",
                        "{{10:10 ",
                        "f4;",
                        "l/25r/25t/15b/15",
                        "h1;",
                        "@7;",
                        "G",
                        "!Arial!"})
    d.push_back(s);
  return d;
}

std::string DictionaryFile(const std::vector<std::string>& entries) {
  std::string out;
  for (const std::string& e : entries) {
    out += '"';
    // Reading bytes as unsigned char makes bytes from 0x80 compare as 128 to 255 rather than as
    // negatives, so they reach the hex branch.
    for (unsigned char c : e) {
      if (c == '\\' || c == '"') {
        out += '\\';
        out += char(c);
      } else if (c < 0x20 || c >= 0x7F) {
        // Eight bytes hold the five that "\xHH" and its terminator need.
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        out += hex;
      } else
        out += char(c);
    }
    // Each entry's line ends with its closing quote. An empty list gives an empty string.
    out += "\"\n";
  }
  return out;
}

} // namespace quibo
