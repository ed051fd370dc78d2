/*
 * Reads a Type 1 font program in either stored form (binary segments or hexadecimal after eexec)
 * into a Type1Program's clear part and eexec-encrypted part, and can subset that encrypted part to
 * a set of glyph names. SubsetType1 decrypts the private part, cuts its CharStrings dictionary
 * into whole entries, keeps the requested glyphs, .notdef and the letters and accents their seac
 * operators use, then re-encrypts. Type1Decrypt and Type1Encrypt are one cipher run both ways, so
 * ReadType1 must fill the program before SubsetType1 works on it.
 */
#include "platform/pdf/pdf_type1.h"

#include "platform/core/text_scan.h"
#include "platform/pdf/pdf_font_numbers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>

namespace quibo::pdf {

namespace {

// A binary segment header is this mark, a type byte and a four-byte little-endian length: bytes 10
// 00 00 00 give a length of 16.
constexpr unsigned char kSegmentMark = 0x80;
constexpr std::uint16_t kC1 = 52845, kC2 = 22719;
enum SegmentType { TEXT = 1, BINARY = 2, END = 3 };

// Text segments before the first binary one form the clear part; text after it (the closing zeros
// and cleartomark) is dropped. A byte other than the mark ends the reading without failing, but an
// unknown segment type fails.
bool ReadBinaryForm(std::string_view data, Type1Program& out) {
  std::size_t at = 0;
  while (at + 2 <= data.size() && std::uint8_t(data[at]) == kSegmentMark) {
    int type = std::uint8_t(data[at + 1]);
    if (type == END)
      break;
    if (at + 6 > data.size())
      return false;
    std::size_t length = 0;
    for (int k = 3; k >= 0; k--)
      length = (length << 8) | std::uint8_t(data[at + 2 + std::size_t(k)]);
    at += 6;
    // Compared as a remainder so that a huge length cannot wrap at + length.
    if (length > data.size() - at)
      return false;
    std::string_view segment = data.substr(at, length);
    at += length;
    if (type == BINARY)
      out.encrypted += segment;
    else if (type == TEXT && out.encrypted.empty())
      out.clear += segment;
    else if (type != TEXT)
      return false;
  }
  return true;
}

// The clear part runs through "eexec" and the whitespace after it. Hex digit pairs up to the last
// "cleartomark" become encrypted bytes, any other character is skipped, and an unpaired final
// digit is lost.
bool ReadHexForm(std::string_view data, Type1Program& out) {
  std::size_t eexec = data.find("eexec");
  if (eexec == std::string_view::npos)
    return false;
  std::size_t at = eexec + 5;
  while (at < data.size() && (data[at] == '\r' || data[at] == '\n' || data[at] == ' ' || data[at] == '\t'))
    at++;
  out.clear = data.substr(0, at);
  std::size_t end = data.rfind("cleartomark");
  // A cleartomark found before the hex starts is not taken as its end; the whole rest is read.
  if (end == std::string_view::npos || end < at)
    end = data.size();
  int high = -1;
  for (; at < end; at++) {
    int v = HexDigitValue(static_cast<unsigned char>(data[at]));
    if (v < 0)
      continue;
    if (high < 0) {
      high = v;
    } else {
      out.encrypted += char(high * 16 + v);
      high = -1;
    }
  }
  // The zeros before cleartomark close the file; they are no part of the program.
  while (!out.encrypted.empty() && out.encrypted.back() == '\0')
    out.encrypted.pop_back();
  return true;
}

// The names of the standard encoding's codes that accented glyphs are built from
// (seac): letters and accents. A part outside these keeps the font whole.
const char* StandardName(int code) {
  // Indexed by code - 193 for codes 193 to 207; the two nullptr slots are codes 201 and 204, which
  // name no accent, so code 194 gives "acute".
  static const char* const kAccents[] = {"grave",   "acute",     "circumflex",   "tilde",  "macron",
                                         "breve",   "dotaccent", "dieresis",     nullptr,  "ring",
                                         "cedilla", nullptr,     "hungarumlaut", "ogonek", "caron"};
  static const char* const kDigits[] = {"zero", "one", "two",   "three", "four",
                                        "five", "six", "seven", "eight", "nine"};
  static const char* const kSingle[26 * 2] = {
      "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
      "S", "T", "U", "V", "W", "X", "Y", "Z", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j",
      "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
  if (code >= 'A' && code <= 'Z')
    return kSingle[code - 'A'];
  if (code >= 'a' && code <= 'z')
    return kSingle[26 + code - 'a'];
  if (code >= '0' && code <= '9')
    return kDigits[code - '0'];
  if (code >= 193 && code <= 207)
    return kAccents[code - 193];
  if (code == 245)
    return "dotlessi";
  if (code == 32)
    return "space";
  return nullptr;
}

// The parts of an accented glyph (its charstring decrypted): the base and accent codes
// of its seac; none for another glyph.
std::vector<int> SeacParts(std::string_view cs) {
  // Operands pile up until an operator, which clears them. Escape 12 is two bytes long, and 12 6
  // is seac, whose last two operands are the base and accent codes: "… 65 194 12 6" gives {65,
  // 194}.
  std::vector<long> stack;
  for (std::size_t at = 0; at < cs.size();) {
    auto v = std::uint8_t(cs[at]);
    if (v >= 32) {
      const FontNumber n = ReadFontNumber(cs, at, FontNumbers::kType1CharString);
      // A number that cannot be read ends the scan, and the glyph counts as having no parts.
      if (n.length == 0)
        break;
      stack.push_back(n.value);
      at += n.length;
      continue;
    }
    bool seac = v == 12 && at + 1 < cs.size() && std::uint8_t(cs[at + 1]) == 6;
    if (seac && stack.size() >= 2)
      return {int(stack[stack.size() - 2]), int(stack.back())};
    at += v == 12 ? 2 : 1;
    stack.clear();
  }
  return {};
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A charstring entry of the CharStrings dictionary: "/name length RD bytes ND".
struct Glyph {
  std::string_view name, entry, charstring;
};

} // namespace

bool SubsetType1(const Type1Program& font, const std::vector<String>& glyphs, Type1Program& result) {
  String text = Type1Decrypt(font.encrypted, kEexecKey);
  std::size_t at = text.find("/CharStrings");
  if (at == String::npos)
    return false;
  at = text.find("begin", at);
  if (at == String::npos)
    return false;
  at += 5;
  // lenIV defaults to 4, and only a /lenIV set before the CharStrings' "begin" is read.
  int len_iv = 4;
  std::size_t iv = text.find("/lenIV");
  if (iv != String::npos && iv < at)
    len_iv = std::atoi(text.c_str() + iv + 6);
  // Everything before the first entry (Private dictionary, Subrs) is copied unchanged into the
  // result.
  std::size_t first = at;
  std::vector<Glyph> all;
  std::string_view t = text;
  for (;;) {
    while (at < t.size() && IsSpace(t[at]))
      at++;
    if (at >= t.size() || t[at] != '/')
      break;
    std::size_t start = at++;
    while (at < t.size() && !IsSpace(t[at]))
      at++;
    std::string_view name = t.substr(start + 1, at - start - 1);
    char* end = nullptr;
    long length = std::strtol(text.c_str() + at, &end, 10);
    at = std::size_t(end - text.c_str());
    while (at < t.size() && IsSpace(t[at]))
      at++;
    while (at < t.size() && !IsSpace(t[at])) // RD or -|
      at++;
    // Exactly one byte is skipped, since the charstring itself may start with a byte that looks
    // like whitespace.
    at++; // the one space before the bytes
    if (length < 0 || at > t.size() || std::size_t(length) > t.size() - at)
      return false;
    std::string_view cs = t.substr(at, std::size_t(length));
    at += std::size_t(length);
    while (at < t.size() && IsSpace(t[at]))
      at++;
    while (at < t.size() && !IsSpace(t[at])) // ND or |-
      at++;
    all.push_back({name, t.substr(start, at - start), cs});
  }
  // The entries must end at the dictionary's "end"; anything else there means an entry was not
  // parsed as expected.
  if (all.empty() || t.substr(at, 3) != "end")
    return false;

  // Duplicate names collapse. Parts added while looping still reach glyphs earlier in `all`,
  // because the output pass below consults keep again.
  std::set<std::string_view> keep(glyphs.begin(), glyphs.end());
  keep.insert(".notdef");
  for (const Glyph& g : all) {
    if (!keep.count(g.name))
      continue;
    // lenIV -1: the glyph programs are stored as they are, not encrypted.
    if (len_iv >= 0 && std::size_t(len_iv) > g.charstring.size())
      return false;
    String plain = len_iv < 0 ? String(g.charstring)
                              : Type1Decrypt(g.charstring, kCharStringKey).substr(std::size_t(len_iv));
    for (int code : SeacParts(plain)) {
      const char* part = StandardName(code);
      if (!part)
        return false;
      keep.insert(part); // the parts' own parts: none, a seac's parts are plain glyphs
    }
  }
  // Kept entries are copied as their original text, still charstring-encrypted and in file order,
  // and the tail from "end" onward follows them.
  String out = text.substr(0, first);
  for (const Glyph& g : all)
    if (keep.count(g.name)) {
      out += '\n';
      out += g.entry;
    }
  out += '\n';
  out += t.substr(at);
  result.clear = font.clear;
  result.encrypted = Type1Encrypt(out, kEexecKey);
  return true;
}

// Each step feeds the ciphertext byte c back into r, as Type1Encrypt does, so decrypting what it
// encrypted with the same key gives the input back.
String Type1Decrypt(std::string_view in, std::uint16_t r) {
  String out(in.size(), '\0');
  for (std::size_t i = 0; i < in.size(); i++) {
    auto c = std::uint8_t(in[i]);
    out[i] = char(c ^ (r >> 8));
    r = std::uint16_t((unsigned(c) + r) * kC1 + kC2); // unsigned: the product wraps, as the cipher means
  }
  return out;
}

String Type1Encrypt(std::string_view in, std::uint16_t r) {
  String out(in.size(), '\0');
  for (std::size_t i = 0; i < in.size(); i++) {
    auto c = std::uint8_t(std::uint8_t(in[i]) ^ (r >> 8));
    out[i] = char(c);
    r = std::uint16_t((unsigned(c) + r) * kC1 + kC2); // unsigned: the product wraps, as the cipher means
  }
  return out;
}

// A first byte of 0x80 selects the binary form. Either way the clear part must begin with "%!" and
// name eexec, and at least four encrypted bytes must follow, the lead-in the eexec cipher
// requires.
bool ReadType1(std::string_view data, Type1Program& out) {
  out = Type1Program();
  bool binary = !data.empty() && std::uint8_t(data[0]) == kSegmentMark;
  if (!(binary ? ReadBinaryForm(data, out) : ReadHexForm(data, out)))
    return false;
  std::string_view clear = out.clear;
  if (clear.substr(0, 2) != "%!" || clear.find("eexec") == std::string_view::npos || out.encrypted.size() < 4)
    return false;
  return true;
}

} // namespace quibo::pdf
