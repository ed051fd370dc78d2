#include "platform/metafile/raster_operations.h"

#include <cstdlib>
#include <string_view>

#include "platform/core/little_endian.h"
#include "platform/draw/metafile_walk.h"
#include "platform/metafile/pattern_fills.h"

namespace quibo {

int RasterOperationIdentity(std::uint32_t rop) {
  switch (rop) {
    case 0x8800C6: return 0xFF; // SRCAND
    case 0xEE0086:              // SRCPAINT
    case 0x660046: return 0;    // SRCINVERT
    default: return -1;
  }
}

namespace {

void SetLe32(std::string& d, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; i++)
    d[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

constexpr std::uint32_t kEmrComment = 70, kEmrEof = 14;
constexpr std::uint32_t kSrcCopy = 0xCC0020;

// Where a blit keeps its operation, how its bitmap's colours are given, and its bitmap's
// four fields (offset and size of the info header and palette, then of the pixels), how
// long its fixed part is, and whether it may have no bitmap (a pattern fill); none for
// other records.
struct BlitLayout {
  std::size_t rop = 0, usage = 0, bitmap = 0, fixed = 0;
  bool may_fill = false;
};
BlitLayout LayoutOf(std::uint32_t type) {
  switch (type) {
    case 76: return {40, 80, 84, 100, true}; // BITBLT
    case 77: return {40, 80, 84, 108, true}; // STRETCHBLT
    case 81: return {68, 64, 48, 80, false}; // STRETCHDIBITS
    default: return {};
  }
}

// The pixels of an uncompressed bitmap with its own colours (info header, palette and
// rows as the record holds them) as 32-bit rows in the same order, transparent where a
// pixel is `identity` in all three channels; empty for a bitmap of another kind. `any`
// tells whether a pixel is left opaque.
std::string TransparentRows(std::string_view info, std::string_view bits, unsigned char identity, bool& any) {
  any = false;
  if (info.size() < 40 || Le32(info, 0) < 40 || Le32(info, 16) != 0)
    return {};
  const std::int64_t w = std::int32_t(Le32(info, 4)), h = std::abs(std::int64_t(std::int32_t(Le32(info, 8))));
  const unsigned bpp = Le16(info, 14);
  if (w <= 0 || h <= 0 || w * h > kMaxMetafileBitmapPixels ||
      (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32))
    return {};
  const std::size_t header = Le32(info, 0);
  std::size_t colours = bpp <= 8 ? (Le32(info, 32) ? Le32(info, 32) : 1u << bpp) : 0;
  if (colours > 256 || header + colours * 4 > info.size())
    return {};
  const std::size_t stride = std::size_t((w * bpp + 31) / 32 * 4);
  if (stride * std::size_t(h) > bits.size())
    return {};
  std::string out;
  out.reserve(std::size_t(w * h * 4));
  for (std::int64_t y = 0; y < h; y++) {
    const std::string_view row = bits.substr(std::size_t(y) * stride, stride);
    for (std::int64_t x = 0; x < w; x++) {
      unsigned char b, g, r;
      if (bpp <= 8) {
        const std::size_t bit = std::size_t(x) * bpp;
        const unsigned index = (std::uint8_t(row[bit / 8]) >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        const std::size_t entry = header + std::size_t(index) * 4;
        if (index >= colours)
          b = g = r = 0;
        else
          b = std::uint8_t(info[entry]), g = std::uint8_t(info[entry + 1]), r = std::uint8_t(info[entry + 2]);
      } else {
        const std::size_t at = std::size_t(x) * (bpp / 8);
        b = std::uint8_t(row[at]), g = std::uint8_t(row[at + 1]), r = std::uint8_t(row[at + 2]);
      }
      const bool clear = r == identity && g == identity && b == identity;
      any = any || !clear;
      out.push_back(char(b));
      out.push_back(char(g));
      out.push_back(char(r));
      out.push_back(char(clear ? 0 : 0xFF));
    }
  }
  return out;
}

// Appends the blit record to `out` with its bitmap made transparent at the operation's
// identity and its operation a copy, or as a comment where nothing of it would show;
// false (nothing appended) where it is left as it is.
bool AppendMended(std::string_view record, const BlitLayout& at, std::string& out) {
  auto append_comment = [&] {
    const std::size_t start = out.size();
    out += record;
    SetLe32(out, start, kEmrComment);
    SetLe32(out, start + 8, std::uint32_t(record.size() - 12)); // the comment's data
    return true;
  };
  const std::uint32_t rop = Le32(record, at.rop);
  if (rop == kRasterKeepDestination)
    return append_comment();
  const int identity = RasterOperationIdentity(rop);
  const std::uint64_t off_info = Le32(record, at.bitmap), info_bytes = Le32(record, at.bitmap + 4);
  const std::uint64_t off_bits = Le32(record, at.bitmap + 8), bits_bytes = Le32(record, at.bitmap + 12);
  constexpr std::uint32_t kColoursAsRgb = 0;
  if (identity < 0 || Le32(record, at.usage) != kColoursAsRgb || !info_bytes ||
      off_info + info_bytes > record.size() || off_bits + bits_bytes > record.size())
    return false;
  bool any = false;
  const std::string rows =
      TransparentRows(record.substr(off_info, info_bytes), record.substr(off_bits, bits_bytes),
                      static_cast<unsigned char>(identity), any);
  if (rows.empty())
    return false;
  if (!any)
    return append_comment();
  std::string info(record.substr(off_info, 40));
  info[14] = 32; // bits a pixel
  info[15] = 0;
  SetLe32(info, 0, 40);
  SetLe32(info, 20, std::uint32_t(rows.size()));
  SetLe32(info, 32, 0); // no palette
  SetLe32(info, 36, 0);
  const std::size_t start = out.size();
  out += record.substr(0, at.fixed);
  SetLe32(out, start + 4, std::uint32_t(at.fixed + info.size() + rows.size()));
  SetLe32(out, start + at.rop, kSrcCopy);
  SetLe32(out, start + at.bitmap, std::uint32_t(at.fixed));
  SetLe32(out, start + at.bitmap + 4, std::uint32_t(info.size()));
  SetLe32(out, start + at.bitmap + 8, std::uint32_t(at.fixed + info.size()));
  SetLe32(out, start + at.bitmap + 12, std::uint32_t(rows.size()));
  out += info;
  out += rows;
  return true;
}

} // namespace

std::string EmfWithRasterOperationsAsTransparency(const std::string& emf) {
  constexpr std::size_t kHeaderBytesAt = 4, kFileBytesAt = 48, kRecordsAt = 52;
  const std::string_view d = emf;
  if (d.size() < 88)
    return emf;
  std::size_t at = Le32(d, kHeaderBytesAt);
  if (at > d.size())
    return emf;
  std::string out(d.substr(0, at));
  bool changed = false;
  std::uint32_t records_added = 0;
  while (at + 8 <= d.size()) {
    const std::uint32_t type = Le32(d, at), bytes = Le32(d, at + 4);
    if (bytes < 8 || bytes > d.size() - at)
      return emf;
    const std::string_view record = d.substr(at, bytes);
    const BlitLayout layout = LayoutOf(type);
    if (layout.may_fill && bytes >= layout.fixed && Le32(record, layout.bitmap + 4) == 0) {
      records_added += AppendEmfPatternFill(record, out) - 1;
      changed = true;
    } else if (layout.rop && bytes >= layout.fixed && AppendMended(record, layout, out)) {
      changed = true;
    } else {
      out += record;
    }
    at += bytes;
    if (type == kEmrEof)
      break;
  }
  if (!changed)
    return emf;
  out += d.substr(at);
  SetLe32(out, kFileBytesAt, std::uint32_t(out.size()));
  SetLe32(out, kRecordsAt, Le32(d, kRecordsAt) + records_added);
  return out;
}

} // namespace quibo
