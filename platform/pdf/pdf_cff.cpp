#include "platform/pdf/pdf_cff.h"

#include <algorithm>
#include <cstdint>

#include "platform/pdf/pdf_font_bytes.h"
#include "platform/pdf/pdf_font_numbers.h"

namespace quibo::pdf {

namespace {

// Operators: one byte, or 12 and a second byte (kept here as 1200 + that byte).
constexpr int kCharset = 15;
constexpr int kEncoding = 16;
constexpr int kCharStrings = 17;
constexpr int kPrivate = 18;
constexpr int kSubrs = 19;
constexpr int kRos = 1230;
constexpr int kCidCount = 1234;
constexpr int kFdArray = 1236;
constexpr int kFdSelect = 1237;
// The first string id of the font's own strings (below are the standard strings).
constexpr unsigned kFirstOwnString = 391;

// An INDEX: its items and where it ends.
struct Index {
  std::vector<std::string_view> items;
  std::size_t begin = 0, end = 0;
};

bool ReadIndex(std::string_view s, std::size_t at, Index& out) {
  FontBytes b{s};
  out = Index();
  out.begin = at;
  if (!b.Has(at, 2))
    return false;
  std::size_t count = b.U16(at);
  if (count == 0) {
    out.end = at + 2;
    return true;
  }
  std::size_t size = b.U8(at + 2);
  if (size < 1 || size > 4 || !b.Has(at + 3, (count + 1) * size))
    return false;
  auto offset = [&](std::size_t i) {
    std::size_t v = 0;
    for (std::size_t k = 0; k < size; k++)
      v = (v << 8) | b.U8(at + 3 + i * size + k);
    return v;
  };
  std::size_t base = at + 3 + (count + 1) * size - 1; // offsets count from 1
  std::size_t last = offset(0);
  if (last != 1)
    return false;
  for (std::size_t i = 1; i <= count; i++) {
    std::size_t next = offset(i);
    if (next < last || !b.Has(base + last, next - last))
      return false;
    out.items.push_back(s.substr(base + last, next - last));
    last = next;
  }
  out.end = base + last;
  return true;
}

// An INDEX whole, as the program holds it.
std::string_view IndexBytes(std::string_view cff, const Index& index) {
  return cff.substr(index.begin, index.end - index.begin);
}

String WriteIndex(const std::vector<std::string_view>& items) {
  String out;
  out += char(items.size() >> 8);
  out += char(items.size());
  if (items.empty())
    return out;
  out += char(4);
  std::uint32_t offset = 1;
  auto put = [&](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
      out += char(v >> shift);
  };
  put(offset);
  for (std::string_view item : items)
    put(offset += std::uint32_t(item.size()));
  for (std::string_view item : items)
    out += item;
  return out;
}

// A DICT entry: its operator, its integer operands (a real counts as 0) and its bytes.
struct Entry {
  int op = 0;
  std::vector<long> operands;
  std::string_view raw;
};

bool ReadDict(std::string_view s, std::vector<Entry>& out) {
  FontBytes b{s};
  out.clear();
  std::size_t at = 0, start = 0;
  std::vector<long> operands;
  while (at < s.size()) {
    std::uint32_t v = b.U8(at);
    if (v <= 21) {
      int op = int(v);
      if (v == 12) {
        if (!b.Has(at, 2))
          return false;
        op = 1200 + int(b.U8(at + 1));
        at++;
      }
      at++;
      out.push_back({op, std::move(operands), s.substr(start, at - start)});
      operands.clear();
      start = at;
    } else if (v == 30) {
      at++;
      while (at < s.size() && (b.U8(at) & 15) != 15 && (b.U8(at) >> 4) != 15)
        at++;
      if (at++ >= s.size())
        return false;
      operands.push_back(0);
    } else if (const FontNumber n = ReadFontNumber(s, at, FontNumbers::kCffDict); n.length > 0) {
      operands.push_back(n.value);
      at += n.length;
    } else {
      return false;
    }
  }
  return operands.empty();
}

const Entry* Find(const std::vector<Entry>& dict, int op) {
  for (const Entry& e : dict)
    if (e.op == op)
      return &e;
  return nullptr;
}

// An integer operand in its five-byte form, so that a DICT's length does not depend on
// the offsets it holds.
void PutInt5(String& out, long v) {
  out += char(29);
  for (int shift = 24; shift >= 0; shift -= 8)
    out += char(std::uint32_t(v) >> shift);
}

void PutOp(String& out, int op) {
  if (op >= 1200)
    out += char(12);
  out += char(op >= 1200 ? op - 1200 : op);
}

// A font's private part: its DICT and the local subroutines it points to.
struct Private {
  std::vector<Entry> dict;
  std::string_view subrs; // the whole INDEX; empty when there are none
};

bool ReadPrivate(std::string_view cff, const Entry* entry, Private& out) {
  if (!entry || entry->operands.size() != 2)
    return false;
  long size = entry->operands[0], offset = entry->operands[1];
  FontBytes b{cff};
  if (size < 0 || offset < 0 || !b.Has(std::size_t(offset), std::size_t(size)))
    return false;
  if (!ReadDict(cff.substr(std::size_t(offset), std::size_t(size)), out.dict))
    return false;
  out.subrs = {};
  if (const Entry* subrs = Find(out.dict, kSubrs)) {
    Index index;
    if (subrs->operands.size() != 1 || subrs->operands[0] < 0 ||
        !ReadIndex(cff, std::size_t(offset + subrs->operands[0]), index))
      return false;
    out.subrs = IndexBytes(cff, index);
  }
  return true;
}

// The private DICT with its subroutines right after it.
String WritePrivate(const Private& p) {
  String dict;
  for (const Entry& e : p.dict)
    if (e.op != kSubrs)
      dict += e.raw;
  if (!p.subrs.empty()) {
    PutInt5(dict, long(dict.size()) + 6);
    PutOp(dict, kSubrs);
  }
  return dict;
}

// The parts of a CFF program that its rewrite reads.
struct Program {
  Index names, strings, gsubrs, charstrings;
  std::vector<Entry> top;
  bool cid_keyed = false;
  // The font DICTs with their private parts, and which one each glyph takes.
  std::vector<std::vector<Entry>> fonts;
  std::vector<Private> privates;
  std::vector<std::uint8_t> fd_of;
};

// The header, the INDEXes up to the global subroutines, the top DICT and the charstrings.
bool ReadTables(std::string_view cff, Program& p) {
  FontBytes b{cff};
  if (cff.size() < 4 || b.U8(0) != 1)
    return false;
  Index tops;
  if (!ReadIndex(cff, b.U8(2), p.names) || !ReadIndex(cff, p.names.end, tops) || tops.items.size() != 1 ||
      !ReadIndex(cff, tops.end, p.strings) || !ReadIndex(cff, p.strings.end, p.gsubrs) ||
      !ReadDict(tops.items[0], p.top))
    return false;
  const Entry* cs = Find(p.top, kCharStrings);
  return cs && cs->operands.size() == 1 &&
         ReadIndex(cff, std::size_t(std::max(0l, cs->operands[0])), p.charstrings);
}

// An FDSelect of format 0 (a font DICT a glyph) or 3 (ranges of glyphs) into fd_of, which
// holds a 0 for each glyph.
bool ReadFdSelect(std::string_view cff, std::size_t at, std::vector<std::uint8_t>& fd_of) {
  FontBytes b{cff};
  const std::size_t glyphs = fd_of.size();
  if (b.U8(at) == 0) {
    if (!b.Has(at + 1, glyphs))
      return false;
    for (std::size_t g = 0; g < glyphs; g++)
      fd_of[g] = std::uint8_t(b.U8(at + 1 + g));
    return true;
  }
  if (b.U8(at) != 3)
    return false;
  std::size_t ranges = b.U16(at + 1);
  if (ranges == 0 || !b.Has(at + 3, ranges * 3 + 2))
    return false;
  for (std::size_t r = 0; r < ranges; r++) {
    std::size_t first = b.U16(at + 3 + r * 3), end = b.U16(at + 6 + r * 3);
    for (std::size_t g = first; g < end && g < glyphs; g++)
      fd_of[g] = std::uint8_t(b.U8(at + 5 + r * 3));
  }
  return true;
}

// A CID-keyed program's font DICTs (its FDArray) with their private parts, and its FDSelect.
bool ReadFdArray(std::string_view cff, Program& p) {
  const Entry* fd_array = Find(p.top, kFdArray);
  const Entry* fd_select = Find(p.top, kFdSelect);
  Index fd_index;
  if (!fd_array || !fd_select || fd_array->operands.size() != 1 || fd_select->operands.size() != 1 ||
      !ReadIndex(cff, std::size_t(std::max(0l, fd_array->operands[0])), fd_index) || fd_index.items.empty() ||
      fd_index.items.size() > 255)
    return false;
  for (std::string_view item : fd_index.items) {
    p.fonts.emplace_back();
    p.privates.emplace_back();
    if (!ReadDict(item, p.fonts.back()) ||
        !ReadPrivate(cff, Find(p.fonts.back(), kPrivate), p.privates.back()))
      return false;
  }
  if (!ReadFdSelect(cff, std::size_t(std::max(0l, fd_select->operands[0])), p.fd_of))
    return false;
  return std::all_of(p.fd_of.begin(), p.fd_of.end(), [&](std::uint8_t fd) { return fd < p.fonts.size(); });
}

// The font DICTs, their private parts and which one each glyph takes.
bool ReadFonts(std::string_view cff, Program& p) {
  p.fd_of.assign(p.charstrings.items.size(), 0);
  p.cid_keyed = Find(p.top, kRos) != nullptr;
  if (p.cid_keyed)
    return ReadFdArray(cff, p);
  // A name-keyed font becomes one whose only font DICT holds its private part.
  p.fonts.emplace_back();
  p.privates.emplace_back();
  return ReadPrivate(cff, Find(p.top, kPrivate), p.privates.back());
}

// The header, whose offsets take four bytes, and the Name INDEX as it was.
String WriteHeader(std::string_view cff, const Program& p) {
  String out(cff.substr(0, 4));
  out[2] = 4; // the header's length
  out[3] = 4; // offsets in the whole program take four bytes
  return out += IndexBytes(cff, p.names);
}

// The String INDEX: a name-keyed font's gains the registry and ordering of its CIDs.
String WriteStrings(const Program& p) {
  std::vector<std::string_view> strings = p.strings.items;
  if (!p.cid_keyed) {
    strings.push_back("Adobe");
    strings.push_back("Identity");
  }
  return WriteIndex(strings);
}

// The charset of format 0: the CID of each glyph after glyph 0.
String WriteCharset(const std::vector<unsigned>& cids) {
  String charset(1, '\0');
  for (std::size_t g = 1; g < cids.size(); g++) {
    charset += char(cids[g] >> 8);
    charset += char(cids[g]);
  }
  return charset;
}

// The FDSelect of format 0.
String WriteFdSelect(const std::vector<std::uint8_t>& fd_of) {
  String fd_select(1, '\0');
  for (std::uint8_t fd : fd_of)
    fd_select += char(fd);
  return fd_select;
}

// Where the parts after the top DICT start.
struct Offsets {
  long charset = 0, fd_select = 0, charstrings = 0, fd_array = 0;
};

// The top DICT; a name-keyed font's gains the registry and ordering that WriteStrings
// adds. The offsets take five bytes each, so that its length does not depend on them.
String WriteTop(const Program& p, unsigned cid_count, const Offsets& at) {
  String d;
  if (p.cid_keyed) {
    d += Find(p.top, kRos)->raw;
  } else {
    const unsigned registry = kFirstOwnString + unsigned(p.strings.items.size());
    PutInt5(d, registry);
    PutInt5(d, registry + 1);
    PutInt5(d, 0);
    PutOp(d, kRos);
  }
  for (const Entry& e : p.top)
    if (e.op != kRos && e.op != kCharset && e.op != kEncoding && e.op != kCharStrings && e.op != kPrivate &&
        e.op != kFdArray && e.op != kFdSelect && e.op != kCidCount)
      d += e.raw;
  for (auto [op, v] : {std::pair<int, long>{kCidCount, long(cid_count)},
                       {kCharset, at.charset},
                       {kFdSelect, at.fd_select},
                       {kCharStrings, at.charstrings},
                       {kFdArray, at.fd_array}}) {
    PutInt5(d, v);
    PutOp(d, op);
  }
  return d;
}

// The FDArray INDEX: each font DICT points to its private DICT (privates[i]), the first
// at first_private and each after the one before and its subroutines.
String WriteFdArray(const Program& p, const std::vector<String>& privates, long first_private) {
  std::vector<String> dicts;
  long at = first_private;
  for (std::size_t i = 0; i < p.fonts.size(); i++) {
    String d;
    for (const Entry& e : p.fonts[i])
      if (e.op != kPrivate)
        d += e.raw;
    PutInt5(d, long(privates[i].size()));
    PutInt5(d, at);
    PutOp(d, kPrivate);
    at += long(privates[i].size() + p.privates[i].subrs.size());
    dicts.push_back(std::move(d));
  }
  return WriteIndex(std::vector<std::string_view>(dicts.begin(), dicts.end()));
}

} // namespace

String CidKeyedCff(std::string_view cff, const std::vector<unsigned>& cids) {
  Program p;
  if (!ReadTables(cff, p))
    return {};
  std::size_t glyphs = p.charstrings.items.size();
  if (glyphs == 0 || cids.size() != glyphs || cids[0] != 0 || !ReadFonts(cff, p))
    return {};

  const unsigned cid_count = *std::max_element(cids.begin(), cids.end()) + 1;

  // The parts after the top DICT, in order; their offsets are known once the top DICT's
  // length is, which does not depend on them.
  String out = WriteHeader(cff, p);
  const String strings = WriteStrings(p);
  const std::string_view gsubrs = IndexBytes(cff, p.gsubrs);
  const String charset = WriteCharset(cids);
  const String fd_select = WriteFdSelect(p.fd_of);
  const std::string_view charstrings = IndexBytes(cff, p.charstrings);
  std::vector<String> privates;
  for (const Private& priv : p.privates)
    privates.push_back(WritePrivate(priv));
  Offsets at;
  at.charset =
      long(out.size() + WriteIndex({WriteTop(p, cid_count, {})}).size() + strings.size() + gsubrs.size());
  at.fd_select = at.charset + long(charset.size());
  at.charstrings = at.fd_select + long(fd_select.size());
  at.fd_array = at.charstrings + long(charstrings.size());
  const long first_private = at.fd_array + long(WriteFdArray(p, privates, 0).size());

  out += WriteIndex({WriteTop(p, cid_count, at)});
  out += strings;
  out += gsubrs;
  out += charset;
  out += fd_select;
  out += charstrings;
  out += WriteFdArray(p, privates, first_private);
  for (std::size_t i = 0; i < privates.size(); i++) {
    out += privates[i];
    out += p.privates[i].subrs;
  }
  return out;
}

} // namespace quibo::pdf
