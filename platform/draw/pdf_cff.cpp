/*
 * Rewrites a CFF font program as a CID-keyed one in which each glyph takes the CID the caller
 * gives it, or returns an empty string when the bytes fail a check. ReadIndex, ReadDict and
 * ReadPrivate only slice the input, so glyph programs, subroutines and most DICT entries are
 * copied byte for byte. Every offset is written as a five-byte integer (PutInt5), so a DICT's
 * length is known before its offsets are. CidKeyedCff therefore builds the top DICT and FDArray
 * once with zero offsets to measure them, works out where each later part lands, and then builds
 * them again with the real offsets.
 */
#include "platform/draw/pdf_cff.h"

#include <algorithm>
#include <cstdint>

#include "platform/draw/pdf_font_bytes.h"
#include "platform/draw/pdf_font_numbers.h"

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
  // Each item is a view into the parsed bytes, valid only while those bytes live.
  std::vector<std::string_view> items;
  // begin is the INDEX's first byte and end is one past its last data byte, so the whole INDEX can
  // be copied verbatim as [begin, end).
  std::size_t begin = 0, end = 0;
};

// Fills out with the INDEX at `at`, or returns false when its offset size is outside 1..4, its
// first offset is not 1, its offsets go backwards, or an item runs past the bytes.
bool ReadIndex(std::string_view s, std::size_t at, Index& out) {
  FontBytes b{s};
  out = Index();
  out.begin = at;
  if (!b.Has(at, 2))
    return false;
  std::size_t count = b.U16(at);
  // An empty INDEX is just its two-byte count, with no offset size and no offsets.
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
  // Offsets are 1-based from the byte before the data. For example, with count 2, size 1 and at 0,
  // the offsets occupy bytes 3..5, base is 5, and offset 1 lands on byte 6.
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

// Always writes four-byte offsets, so an INDEX's length depends only on its items' sizes.
void PutIndex(String& out, const std::vector<std::string_view>& items) {
  out += char(items.size() >> 8);
  out += char(items.size());
  if (items.empty())
    return;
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
}

// A DICT entry: its operator, its integer operands (a real counts as 0) and its bytes.
struct Entry {
  // For an escaped operator, op holds 1200 plus the second byte, matching the constants above.
  int op = 0;
  std::vector<long> operands;
  // The operands and operator exactly as they appeared, so unchanged entries can be re-emitted
  // without re-encoding.
  std::string_view raw;
};

// Splits a DICT into entries. Returns false on a byte that is neither an operator nor a number, on
// a cut-off escape or real, and when operands are left with no operator after them.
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
      // A real is skipped nibble by nibble until a nibble of 15 in either half of a byte. Its
      // value is recorded as 0, because no offset or count in this file is a real.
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
  // Byte 29 introduces a 32-bit big-endian integer. Negative values go out in two's complement
  // through the unsigned cast.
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

// Reads the private DICT that a Private entry (size, offset) points to. The Subrs offset inside
// that DICT counts from the private DICT's own start, not from the font's.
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
    out.subrs = cff.substr(index.begin, index.end - index.begin);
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
    // The 6 is this five-byte integer plus the one-byte operator, so the subroutines start right
    // where the DICT ends; WritePrivate's caller must write them immediately after it.
    PutInt5(dict, long(dict.size()) + 6);
    PutOp(dict, kSubrs);
  }
  return dict;
}

} // namespace

String CidKeyedCff(std::string_view cff, const std::vector<unsigned>& cids) {
  FontBytes b{cff};
  // Only major version 1 is accepted. Byte 2 is the header's length, which is where the name INDEX
  // starts.
  if (cff.size() < 4 || b.U8(0) != 1)
    return {};
  Index names, tops, strings, gsubrs, charstrings;
  std::vector<Entry> top;
  if (!ReadIndex(cff, b.U8(2), names) || !ReadIndex(cff, names.end, tops) || tops.items.size() != 1 ||
      !ReadIndex(cff, tops.end, strings) || !ReadIndex(cff, strings.end, gsubrs) ||
      !ReadDict(tops.items[0], top))
    return {};
  const Entry* cs = Find(top, kCharStrings);
  if (!cs || cs->operands.size() != 1 ||
      !ReadIndex(cff, std::size_t(std::max(0l, cs->operands[0])), charstrings))
    return {};
  std::size_t glyphs = charstrings.items.size();
  // One CID per glyph, and glyph 0 must keep CID 0.
  if (glyphs == 0 || cids.size() != glyphs || cids[0] != 0)
    return {};

  // The font DICTs with their private parts, and which one each glyph takes.
  std::vector<std::vector<Entry>> fonts;
  std::vector<Private> privates;
  std::vector<std::uint8_t> fd_of(glyphs, 0);
  bool cid_keyed = Find(top, kRos) != nullptr;
  if (cid_keyed) {
    const Entry* fd_array = Find(top, kFdArray);
    const Entry* fd_select = Find(top, kFdSelect);
    Index fd_index;
    if (!fd_array || !fd_select || fd_array->operands.size() != 1 || fd_select->operands.size() != 1 ||
        !ReadIndex(cff, std::size_t(std::max(0l, fd_array->operands[0])), fd_index) ||
        fd_index.items.empty() || fd_index.items.size() > 255)
      return {};
    for (std::string_view item : fd_index.items) {
      fonts.emplace_back();
      privates.emplace_back();
      if (!ReadDict(item, fonts.back()) || !ReadPrivate(cff, Find(fonts.back(), kPrivate), privates.back()))
        return {};
    }
    std::size_t at = std::size_t(std::max(0l, fd_select->operands[0]));
    // FDSelect format 0 is one FD byte per glyph.
    if (b.U8(at) == 0) {
      if (!b.Has(at + 1, glyphs))
        return {};
      for (std::size_t g = 0; g < glyphs; g++)
        fd_of[g] = std::uint8_t(b.U8(at + 1 + g));
    } else if (b.U8(at) == 3) {
      // Format 3 is a list of ranges, each a 16-bit first glyph and an FD byte, followed by a
      // sentinel glyph. A range ends where the next range (or the sentinel) starts, so the check
      // includes those two sentinel bytes.
      std::size_t ranges = b.U16(at + 1);
      if (ranges == 0 || !b.Has(at + 3, ranges * 3 + 2))
        return {};
      for (std::size_t r = 0; r < ranges; r++) {
        std::size_t first = b.U16(at + 3 + r * 3), end = b.U16(at + 6 + r * 3);
        for (std::size_t g = first; g < end && g < glyphs; g++)
          fd_of[g] = std::uint8_t(b.U8(at + 5 + r * 3));
      }
    } else {
      return {};
    }
    // This also catches glyphs that format 3 left at FD 0 when the FDArray is that short, and FD
    // bytes past the FDArray.
    for (std::uint8_t fd : fd_of)
      if (fd >= fonts.size())
        return {};
  } else {
    // A name-keyed font becomes one whose only font DICT holds its private part.
    fonts.emplace_back();
    privates.emplace_back();
    if (!ReadPrivate(cff, Find(top, kPrivate), privates.back()))
      return {};
  }

  // Strings: a name-keyed font gains the registry and ordering of its CIDs.
  std::vector<std::string_view> string_items = strings.items;
  // String ids below kFirstOwnString are the standard strings, so the two appended strings get
  // this id and the next one.
  unsigned registry = kFirstOwnString + unsigned(string_items.size());
  if (!cid_keyed) {
    string_items.push_back("Adobe");
    string_items.push_back("Identity");
  }
  // For example, CIDs {0, 5, 3} give a CIDCount of 6.
  unsigned cid_count = *std::max_element(cids.begin(), cids.end()) + 1;

  // The parts after the top DICT, in order; their offsets are known once the top DICT's
  // length is, which does not depend on them.
  String charset(1, '\0');
  for (std::size_t g = 1; g < glyphs; g++) {
    charset += char(cids[g] >> 8);
    charset += char(cids[g]);
  }
  // FDSelect format 0, with one FD byte for each glyph.
  String fd_select(1, '\0');
  for (std::uint8_t fd : fd_of)
    fd_select += char(fd);
  std::vector<String> private_bytes;
  for (const Private& p : privates)
    private_bytes.push_back(WritePrivate(p));

  // Drops the entries it rewrites and appends them as five-byte integers. That makes the DICT's
  // length the same for any offsets, which the two-pass layout below relies on.
  auto write_top = [&](long charset_at, long fd_select_at, long charstrings_at, long fd_array_at) {
    String d;
    if (cid_keyed) {
      d += Find(top, kRos)->raw;
    } else {
      // The ROS of a name-keyed font: the "Adobe" and "Identity" strings and supplement 0.
      PutInt5(d, registry);
      PutInt5(d, registry + 1);
      PutInt5(d, 0);
      PutOp(d, kRos);
    }
    for (const Entry& e : top)
      if (e.op != kRos && e.op != kCharset && e.op != kEncoding && e.op != kCharStrings && e.op != kPrivate &&
          e.op != kFdArray && e.op != kFdSelect && e.op != kCidCount)
        d += e.raw;
    for (auto [op, v] : {std::pair<int, long>{kCidCount, long(cid_count)},
                         {kCharset, charset_at},
                         {kFdSelect, fd_select_at},
                         {kCharStrings, charstrings_at},
                         {kFdArray, fd_array_at}}) {
      PutInt5(d, v);
      PutOp(d, op);
    }
    return d;
  };
  auto write_fonts = [&](long first_private) {
    std::vector<String> dicts;
    long at = first_private;
    for (std::size_t i = 0; i < fonts.size(); i++) {
      String d;
      for (const Entry& e : fonts[i])
        if (e.op != kPrivate)
          d += e.raw;
      PutInt5(d, long(private_bytes[i].size()));
      PutInt5(d, at);
      PutOp(d, kPrivate);
      // The next private DICT follows this one's DICT and its subroutines, in the order the final
      // loop writes them.
      at += long(private_bytes[i].size() + privates[i].subrs.size());
      dicts.push_back(std::move(d));
    }
    String out;
    PutIndex(out, std::vector<std::string_view>(dicts.begin(), dicts.end()));
    return out;
  };

  String out(cff.substr(0, 4));
  // The header keeps the input's version bytes. Any extra header bytes are dropped, because the
  // name INDEX is copied right after the fourth byte.
  out[2] = 4; // the header's length
  out[3] = 4; // offsets in the whole program take four bytes
  out += cff.substr(names.begin, names.end - names.begin);
  String top_index;
  // A first pass with zero offsets, used only for its length.
  PutIndex(top_index, {write_top(0, 0, 0, 0)});
  String strings_index;
  PutIndex(strings_index, string_items);
  std::string_view gsubrs_bytes = cff.substr(gsubrs.begin, gsubrs.end - gsubrs.begin);
  std::string_view charstrings_bytes = cff.substr(charstrings.begin, charstrings.end - charstrings.begin);
  long charset_at = long(out.size() + top_index.size() + strings_index.size() + gsubrs_bytes.size());
  long fd_select_at = charset_at + long(charset.size());
  long charstrings_at = fd_select_at + long(fd_select.size());
  long fd_array_at = charstrings_at + long(charstrings_bytes.size());
  // write_fonts(0) has the same length as the final FDArray, because every offset in it is five
  // bytes.
  long first_private = fd_array_at + long(write_fonts(0).size());
  top_index.clear();
  PutIndex(top_index, {write_top(charset_at, fd_select_at, charstrings_at, fd_array_at)});
  out += top_index;
  out += strings_index;
  out += gsubrs_bytes;
  out += charset;
  out += fd_select;
  out += charstrings_bytes;
  out += write_fonts(first_private);
  // Each private DICT is immediately followed by its Subrs INDEX, as WritePrivate's offset of its
  // own length requires.
  for (std::size_t i = 0; i < privates.size(); i++) {
    out += private_bytes[i];
    out += privates[i].subrs;
  }
  return out;
}

} // namespace quibo::pdf
