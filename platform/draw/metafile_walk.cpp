#include "platform/draw/metafile_walk.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/little_endian.h"

namespace quibo {

namespace {

std::int64_t Signed16(std::string_view d, std::size_t at) { return std::int16_t(Le16(d, at)); }
std::int64_t Signed32(std::string_view d, std::size_t at) { return std::int32_t(Le32(d, at)); }

// The pixel size a metafile reports is its size at 96 per inch, kept within this side.
constexpr std::int64_t kMaxReportedSide = 4096;

// Pixels of w x h (at least 1 each), fitted within kMaxReportedSide with their aspect
// ratio.
Size FittedPixels(std::int64_t w, std::int64_t h) {
  w = std::max<std::int64_t>(w, 1);
  h = std::max<std::int64_t>(h, 1);
  std::int64_t longer = std::max(w, h);
  if (longer > kMaxReportedSide) {
    w = std::max<std::int64_t>(1, w * kMaxReportedSide / longer);
    h = std::max<std::int64_t>(1, h * kMaxReportedSide / longer);
  }
  return Size(int(w), int(h));
}

// A length in units of which per_inch make an inch, in dots; 0 when out of range.
int Dots(std::int64_t length, std::int64_t per_inch) {
  std::int64_t d = length * 600 / per_inch;
  return d >= 1 && d <= 1000000 ? int(d) : 0;
}

// --- Bitmaps ----------------------------------------------------------------------------

// A bitmap's info header and palette at the start of `info` (at most its bytes), and the
// bytes its pixels need: false where the header is damaged or declares more pixels than
// a picture may hold. Compressed pixels need the size the header gives them.
bool DibNeeds(std::string_view info, std::uint64_t& header_and_palette, std::uint64_t& bits) {
  const std::uint32_t header = Le32(info, 0);
  if (header < 12 || header > info.size())
    return false;
  std::int64_t w, h;
  std::uint32_t bpp, compression = 0, size_image = 0, colours = 0;
  std::uint64_t entry = 4;
  if (header == 12) { // the old core header
    w = Le16(info, 4);
    h = Le16(info, 6);
    bpp = Le16(info, 10);
    entry = 3;
  } else {
    if (header < 40)
      return false;
    w = Signed32(info, 4);
    h = std::abs(Signed32(info, 8));
    bpp = Le16(info, 14);
    compression = Le32(info, 16);
    size_image = Le32(info, 20);
    colours = Le32(info, 32);
  }
  if (w <= 0 || h <= 0 || w * h > kMaxMetafileBitmapPixels)
    return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    return false;
  std::uint64_t palette = bpp <= 8 ? (colours && colours < (1u << bpp) ? colours : 1u << bpp) : colours;
  if (palette > 256)
    return false;
  header_and_palette = header + palette * entry;
  if (compression == 3 && header == 40) // the three colour masks follow the header
    header_and_palette += 12;
  switch (compression) {
    case 0: // plain rows, each padded to four bytes
    case 3: bits = std::uint64_t((w * bpp + 31) / 32 * 4) * std::uint64_t(h); return true;
    case 1: // run lengths, and JPEG or PNG bytes: the size the header gives, which must be there
    case 2:
    case 4:
    case 5: bits = size_image; return size_image > 0;
    default: return false;
  }
}

// A bitmap whose pixels follow its info header and palette within `dib`.
bool PackedDibFits(std::string_view dib) {
  std::uint64_t head, bits;
  return DibNeeds(dib, head, bits) && head <= dib.size() && bits <= dib.size() - head;
}

// --- WMF --------------------------------------------------------------------------------

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;

// The standard header at at: a memory or disk metafile of version 1 or 3.
bool IsWmfHeader(std::string_view d, std::size_t at) {
  std::uint16_t type = Le16(d, at), header = Le16(d, at + 2), version = Le16(d, at + 4);
  return at + 18 <= d.size() && (type == 1 || type == 2) && header == 9 &&
         (version == 0x100 || version == 0x300);
}

// Where the bitmap of a record with one starts, counted from the record's start; 0 for a
// record that carries none.
std::size_t WmfBitmapAt(std::uint16_t function, std::uint64_t record_bytes) {
  // A blit without a bitmap is as long as its function's high byte says, plus 3 words.
  const bool has_bitmap = record_bytes != (std::uint64_t(function >> 8) + 3) * 2;
  switch (function) {
    case 0x0940: // DIBBITBLT
      return has_bitmap ? 22 : 0;
    case 0x0B41: // DIBSTRETCHBLT
      return has_bitmap ? 26 : 0;
    case 0x0F43: // STRETCHDIB
      return 28;
    case 0x0D33: // SETDIBTODEV
      return 24;
    case 0x0142: // DIBCREATEPATTERNBRUSH
      return 10;
    default: return 0;
  }
}

// The records after the header: each of at least its own 6 bytes, within the bytes and
// the file size the header records, none longer than the longest record it records (a
// converter allocates that much), each bitmap within its record, up to the record that
// ends the file. window_ext is where the first window extent's parameters are (0: none).
bool WalkWmf(std::string_view d, std::size_t& window_ext, MetafileInfo& info) {
  const std::size_t start = Le32(d, 0) == kPlaceableKey ? 22 : 0;
  std::uint64_t file = std::uint64_t(Le32(d, start + 6)) * 2;
  const std::uint64_t longest = std::uint64_t(Le32(d, start + 12)) * 2;
  // Some producers count the placeable header in the file size.
  if (start && file > d.size() - start && file <= d.size())
    file = d.size() - start;
  if (file < 18 + 6 || file > d.size() - start || longest < 6 || longest > file)
    return false;
  std::size_t at = start + 18;
  for (std::int64_t n = 0; n < kMaxMetafileRecords; n++) {
    if (at + 6 > start + file)
      return false;
    std::uint64_t bytes = std::uint64_t(Le32(d, at)) * 2;
    std::uint16_t function = Le16(d, at + 4);
    if (bytes < 6 || bytes > start + file - at || bytes > longest)
      return false;
    if (function == 0) {
      info.records = n + 1;
      info.length = at + bytes;
      return true;
    }
    if (function == 0x020C && bytes >= 10 && !window_ext)
      window_ext = at + 6;
    if (std::size_t bitmap = WmfBitmapAt(function, bytes)) {
      if (bitmap >= bytes || !PackedDibFits(d.substr(at + bitmap, std::size_t(bytes) - bitmap)))
        return false;
    }
    at += std::size_t(bytes);
  }
  return false;
}

bool ReadWmf(std::string_view d, MetafileInfo& info) {
  const bool placeable = Le32(d, 0) == kPlaceableKey;
  std::size_t window_ext = 0;
  if (!IsWmfHeader(d, placeable ? 22 : 0) || !WalkWmf(d, window_ext, info))
    return false;
  info.kind = placeable ? MetafileKind::kPlaceableWmf : MetafileKind::kWmf;
  info.dots = Size();
  if (placeable) {
    // The bounding box in units of which "inch" make an inch.
    std::int64_t w = std::abs(Signed16(d, 10) - Signed16(d, 6));
    std::int64_t h = std::abs(Signed16(d, 12) - Signed16(d, 8));
    std::int64_t inch = Le16(d, 14);
    if (inch > 0 && w > 0 && h > 0) {
      info.pixels = FittedPixels(w * 96 / inch, h * 96 / inch);
      info.dots = Size(Dots(w, inch), Dots(h, inch));
      if (info.dots.cx <= 0 || info.dots.cy <= 0)
        info.dots = Size();
      return true;
    }
  }
  // Without a placeable header the size is its window's extent in its logical units (the
  // document that holds the metafile gives the size it is shown at).
  if (window_ext)
    info.pixels = FittedPixels(std::abs(Signed16(d, window_ext + 2)), std::abs(Signed16(d, window_ext)));
  else
    info.pixels = Size(96, 96);
  return true;
}

// --- EMF --------------------------------------------------------------------------------

constexpr std::uint32_t kEmfSignature = 0x464D4520; // " EMF"
constexpr std::uint32_t kEmrHeader = 1, kEmrEof = 14;
constexpr std::size_t kEmfHeaderBytes = 88;

// Where a record that may carry bitmaps keeps their offsets and sizes (the info header
// and palette, then the pixels: four numbers from `at`); two such groups for a masked
// blit. 0: none.
std::size_t EmfBitmapFields(std::uint32_t type, int which) {
  switch (type) {
    case 76:  // BITBLT
    case 77:  // STRETCHBLT
    case 114: // ALPHABLEND
    case 116: // TRANSPARENTBLT
      return which == 0 ? 84 : 0;
    case 78: // MASKBLT: the source, then the mask after its own position and usage
      return which == 0 ? 84 : 112;
    case 80: // SETDIBITSTODEVICE
    case 81: // STRETCHDIBITS
      return which == 0 ? 48 : 0;
    case 93: // CREATEMONOBRUSH
    case 94: // CREATEDIBPATTERNBRUSHPT
      return which == 0 ? 16 : 0;
    default: return 0;
  }
}

// The bitmaps of a record each within the record and holding what their headers declare.
bool EmfBitmapsFit(std::string_view record, std::uint32_t type) {
  for (int which = 0; which < 2; which++) {
    std::size_t fields = EmfBitmapFields(type, which);
    if (!fields)
      continue;
    if (fields + 16 > record.size())
      return false;
    std::uint64_t off_info = Le32(record, fields), info_bytes = Le32(record, fields + 4);
    std::uint64_t off_bits = Le32(record, fields + 8), bits_bytes = Le32(record, fields + 12);
    if (!info_bytes)
      continue; // a blit that paints with the brush alone
    if (off_info + info_bytes > record.size() || off_bits + bits_bytes > record.size())
      return false;
    std::uint64_t head, bits;
    if (!DibNeeds(record.substr(std::size_t(off_info), std::size_t(info_bytes)), head, bits) ||
        head > info_bytes || bits > bits_bytes)
      return false;
  }
  return true;
}

// The header within the bytes, its description within the header record, then records of
// at least 8 bytes in steps of 4, within the bytes, each bitmap within its record, up to
// the record that ends the file.
bool WalkEmf(std::string_view d, MetafileInfo& info) {
  std::uint64_t at = Le32(d, 4);
  if (at < kEmfHeaderBytes || at > d.size() || at % 4)
    return false;
  // The description (UTF-16 text) lies within the header record.
  std::uint64_t description = Le32(d, 60), offset = Le32(d, 64);
  if (description && (offset < kEmfHeaderBytes || offset + description * 2 > at))
    return false;
  for (std::int64_t n = 1; n < kMaxMetafileRecords; n++) {
    if (at + 8 > d.size())
      return false;
    std::uint32_t type = Le32(d, std::size_t(at)), bytes = Le32(d, std::size_t(at + 4));
    if (bytes < 8 || bytes % 4 || bytes > d.size() - at)
      return false;
    if (type == kEmrEof) {
      info.records = n + 1;
      info.length = at + bytes;
      return true;
    }
    if (!EmfBitmapsFit(d.substr(std::size_t(at), bytes), type))
      return false;
    at += bytes;
  }
  return false;
}

bool ReadEmf(std::string_view d, MetafileInfo& info) {
  if (!WalkEmf(d, info))
    return false;
  info.kind = MetafileKind::kEmf;
  // The frame in hundredths of a millimetre; else the bounds in device pixels.
  std::int64_t fw = Signed32(d, 32) - Signed32(d, 24), fh = Signed32(d, 36) - Signed32(d, 28);
  std::int64_t bw = Signed32(d, 16) - Signed32(d, 8) + 1, bh = Signed32(d, 20) - Signed32(d, 12) + 1;
  if (fw > 0 && fh > 0) {
    info.pixels = FittedPixels(fw * 96 / 2540, fh * 96 / 2540);
    info.dots = Size(Dots(fw, 2540), Dots(fh, 2540));
    if (info.dots.cx <= 0 || info.dots.cy <= 0)
      info.dots = Size();
  } else {
    info.pixels = bw > 0 && bh > 0 ? FittedPixels(bw, bh) : Size(96, 96);
    info.dots = Size();
  }
  return true;
}

} // namespace

MetafileKind MetafileKindOf(std::string_view d) {
  if (d.size() >= kEmfHeaderBytes && Le32(d, 0) == kEmrHeader && Le32(d, 40) == kEmfSignature)
    return MetafileKind::kEmf;
  if (Le32(d, 0) == kPlaceableKey)
    return IsWmfHeader(d, 22) ? MetafileKind::kPlaceableWmf : MetafileKind::kNone;
  return IsWmfHeader(d, 0) ? MetafileKind::kWmf : MetafileKind::kNone;
}

bool ReadMetafileInfo(std::string_view d, MetafileInfo& info) {
  MetafileInfo read;
  bool ok = false;
  switch (MetafileKindOf(d)) {
    case MetafileKind::kEmf: ok = ReadEmf(d, read); break;
    case MetafileKind::kWmf:
    case MetafileKind::kPlaceableWmf: ok = ReadWmf(d, read); break;
    case MetafileKind::kNone: break;
  }
  if (ok)
    info = read;
  return ok;
}

} // namespace quibo
