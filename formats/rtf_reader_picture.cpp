/*
 * Turns embedded RTF picture data into what the reader places: header facts, a placed size, a crop
 * and an object. ReadPictureInfo reads only headers through the platform decoders.
 * KeepsPictureBytes and IsDecodablePicture then choose between keeping the bytes in a "rawimage"
 * object and decoding them into a PNG object. SetMetafileExtent may fill in a metafile's physical
 * size before RtfPictureSize uses it. DibToBmp gives bare bitmap bytes the file header the
 * decoders expect.
 */
#include "formats/rtf_reader_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/codecs/image_codecs.h"
#include "richtext/model/object_kind_util.h"
#include "richtext/model/object_kinds.h"

namespace quibo {

namespace {

// Little-endian reads; casting the top byte keeps the shift by 24 unsigned.
std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
}
std::uint32_t Le16(const unsigned char* p) { return std::uint32_t(p[1]) << 8 | p[0]; }

} // namespace

RtfPictureInfo ReadPictureInfo(std::string_view data) {
  RtfPictureInfo info;
  // Headers only: a picture over the image limits, or whose header claims more than its
  // bytes hold, is refused before anything decodes it.
  RasterInfo raster;
  // A zero or negative pixel size counts as unreadable, so valid stays false.
  if (!StreamRaster::ReadInfoWithAnyDecoder(data, raster) || raster.size.cx <= 0 || raster.size.cy <= 0)
    return info;
  info.valid = true;
  info.pixels = raster.size;
  info.dots = raster.dots;
  // A resolution missing on either side clears both, so callers test only for 0 x 0.
  if (info.dots.cx <= 0 || info.dots.cy <= 0)
    info.dots = Size(0, 0);
  info.format = raster.format;
  return info;
}

Image DecodePicture(std::string_view data) { return StreamRaster::LoadFromString(data); }

std::string DibToBmp(std::string_view dib) {
  const unsigned char* p = (const unsigned char*)dib.data();
  if (dib.size() < 12)
    return std::string();
  std::uint32_t hs = Le32(p);
  if (hs < 12 || hs > dib.size())
    return std::string();
  std::uint64_t palette = 0;
  // A 12-byte header keeps its bit count at byte 10 and 3-byte palette entries; up to 8 bits a
  // full palette follows, so 8 bits means 768 bytes.
  if (hs == 12) {
    unsigned bits = Le16(p + 10);
    if (bits <= 8)
      palette = (std::uint64_t(1) << bits) * 3;
  } else {
    // Longer headers use 4-byte entries: the count at byte 32, else 2^bits up to 8 bits, else
    // none. Compressions 3 and 6 add 12 or 16 bytes of masks, but only after a 40-byte header.
    if (hs < 40)
      return std::string();
    unsigned bits = Le16(p + 14);
    std::uint32_t compression = Le32(p + 16);
    std::uint32_t used = Le32(p + 32);
    std::uint64_t entries = used ? used : bits <= 8 ? (std::uint64_t(1) << bits) : 0;
    palette = entries * 4;
    if (hs == 40 && (compression == 3 || compression == 6))
      palette += compression == 3 ? 12 : 16;
  }
  // Pixels start after the 14-byte file header, the bitmap header and the palette: a 40-byte
  // header at 8 bits with no count gives 14 + 40 + 1024 = 1078.
  std::uint64_t offset = 14 + std::uint64_t(hs) + palette;
  std::uint64_t size = 14 + std::uint64_t(dib.size());
  // A palette claimed past the data, or a file too long for 32 bits, gives no file.
  if (offset > size || size > 0xFFFFFFFFu)
    return std::string();
  std::string bmp = "BM";
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; i++)
      bmp.push_back(char((v >> (8 * i)) & 0xFF));
  };
  // File size, four zero bytes, then the pixel offset, all little-endian.
  put32((std::uint32_t)size);
  put32(0);
  put32((std::uint32_t)offset);
  bmp.append(dib);
  return bmp;
}

Size RtfPictureSize(const RtfPictureInfo& info, int goal_cx, int goal_cy, int scale_x, int scale_y) {
  std::int64_t cx = info.dots.cx, cy = info.dots.cy;
  if (cx <= 0 || cy <= 0) {
    // Without a resolution, pixels count at 96 per inch, so 800 pixels give 5000 dots.
    cx = std::int64_t(info.pixels.cx) * 600 / 96;
    cy = std::int64_t(info.pixels.cy) * 600 / 96;
  }
  // The natural size, fitted as a default object size is.
  for (int d = 1; d <= 9999; d++)
    if ((cx / d <= 3967 && cy / d <= 3967) || d == 9999) {
      // d is the smallest divisor that brings both sides within 3967, or 9999 at most: 8000 x 3000
      // needs 3 and becomes 2666 x 1000.
      cx /= d;
      cy /= d;
      break;
    }
  if (goal_cx >= 0 && goal_cy >= 0) {
    cx = goal_cx;
    cy = goal_cy;
  } else if (goal_cx >= 0) {
    // The other side follows the aspect ratio of the pixels (or of the natural size
    // when the resolution differs between the sides).
    std::int64_t w = info.pixels.cx, h = info.pixels.cy;
    if (info.dots.cx > 0 && info.dots.cy > 0)
      w = info.dots.cx, h = info.dots.cy;
    // For example, goal_cx 1200 over 400 x 300 pixels gives 900; a zero width makes the height
    // equal the goal.
    cy = w > 0 ? std::int64_t(goal_cx) * h / w : goal_cx;
    cx = goal_cx;
  } else if (goal_cy >= 0) {
    std::int64_t w = info.pixels.cx, h = info.pixels.cy;
    if (info.dots.cx > 0 && info.dots.cy > 0)
      w = info.dots.cx, h = info.dots.cy;
    cx = h > 0 ? std::int64_t(goal_cy) * w / h : goal_cy;
    cy = goal_cy;
  }
  // Percentages clamped to 1..1000 scale each side, so 150 turns 2000 into 3000.
  cx = cx * std::clamp(scale_x, 1, 1000) / 100;
  cy = cy * std::clamp(scale_y, 1, 1000) / 100;
  return Size((int)std::clamp<std::int64_t>(cx, 1, 30000), (int)std::clamp<std::int64_t>(cy, 1, 30000));
}

namespace {

// One axis of RtfPictureCrop, before scaling: what shows (full - a - b) must lie within
// 1/64 and 64 times the whole picture.
void ClampPictureCropAxis(std::int64_t full, int& a, int& b) {
  // Each cut lies between -64 times the picture, which is added space, and the whole picture.
  std::int64_t lo = std::clamp<std::int64_t>(a, -64 * full, full);
  std::int64_t hi = std::clamp<std::int64_t>(b, -64 * full, full);
  std::int64_t shown = full - lo - hi;
  std::int64_t target = std::clamp<std::int64_t>(shown, (full + 63) / 64, 64 * full);
  if (shown != target) {
    // Both sides give up the same share, so a one-sided crop stays one-sided.
    lo = std::llround(double(lo) * double(full - target) / double(lo + hi));
    hi = full - target - lo;
  }
  a = int(lo);
  b = int(hi);
}

int ScaledTwips(std::int64_t twips, int scale) { return int(twips * std::clamp(scale, 1, 1000) / 100); }

} // namespace

Rect RtfPictureCrop(const Rect& crop, Size full, int scale_x, int scale_y, Size& shown) {
  // A picture of no size counts as one twip per side, so the clamps keep a range.
  std::int64_t cx = std::max(full.cx, 1), cy = std::max(full.cy, 1);
  Rect c = crop;
  ClampPictureCropAxis(cx, c.left, c.right);
  ClampPictureCropAxis(cy, c.top, c.bottom);
  // Shown comes from the clamped cuts before scaling; each figure is scaled on its own.
  shown = Size(ScaledTwips(cx - c.left - c.right, scale_x), ScaledTwips(cy - c.top - c.bottom, scale_y));
  return Rect(ScaledTwips(c.left, scale_x), ScaledTwips(c.top, scale_y), ScaledTwips(c.right, scale_x),
              ScaledTwips(c.bottom, scale_y));
}

RichObject CreateRtfPictureObject(const Image& image, Size size) { return CreatePNGObject(image, size); }

bool KeepsPictureBytes(const RtfPictureInfo& info) {
  return info.valid &&
         (info.format == "png" || info.format == "jpeg" || info.format == "wmf" || info.format == "emf");
}

bool IsDecodablePicture(const RtfPictureInfo& info) {
  return info.valid && IsObjectImageSizeAllowed(info.pixels);
}

void SetMetafileExtent(RtfPictureInfo& info, int picw, int pich) {
  if ((info.format != "wmf" && info.format != "emf") || (info.dots.cx > 0 && info.dots.cy > 0) || picw <= 0 ||
      pich <= 0)
    return;
  // Hundredths of a millimetre.
  info.dots = Size(int(std::min<std::int64_t>(std::int64_t(picw) * 600 / 2540, 1000000)),
                   int(std::min<std::int64_t>(std::int64_t(pich) * 600 / 2540, 1000000)));
  // 2540 hundredths make 600 dots. Extents under 5 round to 0, which leaves the size unknown.
  if (info.dots.cx <= 0 || info.dots.cy <= 0)
    info.dots = Size(0, 0);
}

RichObject CreateRtfRawPictureObject(const String& bytes, Size size) {
  // Reading the stored form fills the pixel and physical sizes from the header alone.
  RichObject object;
  // A stored header that yields no positive pixel size gives an empty object.
  if (!object.Read("rawimage", bytes, size) || object.GetPixelSize().cx <= 0 || object.GetPixelSize().cy <= 0)
    return RichObject();
  return object;
}

const char* PictureBlipOfBytes(std::string_view bytes) {
  const char* form = PictureFormOfMarks(bytes);
  if (!form)
    return nullptr;
  const std::string_view f(form);
  // Any form besides EMF, WMF and PNG is named as JPEG.
  return f == "EMF" ? "emfblip" : f == "WMF" ? "wmetafile8" : f == "PNG" ? "pngblip" : "jpegblip";
}

RichObject CreateRtfKeptPictureObject(const String& bytes, Size size) {
  RichObject object;
  if (!PictureFormOfMarks(bytes) || size.cx <= 0 || size.cy <= 0 || !object.Read("rawimage", bytes, size))
    return RichObject();
  object.SetPhysicalSize(size);
  // The pixel size follows the given size at 96 per 600 dots, at least 1: 600 x 300 gives 96 x 48.
  object.SetPixelSize(Size(std::max(1, size.cx * 96 / 600), std::max(1, size.cy * 96 / 600)));
  return object;
}

} // namespace quibo
