#include "formats/rtf_reader_picture.h"

#include <algorithm>
#include <cstdint>

namespace quibo {

namespace {

std::uint32_t Be32(const unsigned char* p) { return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
std::uint32_t Be16(const unsigned char* p) { return std::uint32_t(p[0]) << 8 | p[1]; }
std::uint32_t Le32(const unsigned char* p) { return std::uint32_t(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0]; }
std::uint32_t Le16(const unsigned char* p) { return std::uint32_t(p[1]) << 8 | p[0]; }

// Pixels at a resolution in pixels per metre to dots.
int MetreDots(int pixels, std::uint32_t ppm) {
  if(ppm == 0)
    return 0;
  return (int)std::min<std::int64_t>(std::int64_t(pixels) * 600 * 10000 / (std::int64_t(ppm) * 254), 1 << 30);
}

bool Fits(Size px) {
  return px.cx > 0 && px.cy > 0 && std::int64_t(px.cx) * px.cy <= kMaxPicturePixels;
}

RtfPictureInfo PngInfo(const unsigned char* p, size_t n) {
  RtfPictureInfo info;
  if(n < 33 || std::string_view((const char*)p + 12, 4) != "IHDR")
    return info;
  std::uint32_t w = Be32(p + 16), h = Be32(p + 20);
  if(w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF)
    return info;
  info.pixels = Size((int)w, (int)h);
  size_t pos = 8;
  while(pos + 12 <= n) {
    std::uint32_t len = Be32(p + pos);
    std::string_view type((const char*)p + pos + 4, 4);
    if(type == "IDAT" || type == "IEND" || len > n)
      break;
    if(type == "pHYs" && len >= 9 && pos + 8 + 9 <= n && p[pos + 16] == 1)
      info.dots = Size(MetreDots(info.pixels.cx, Be32(p + pos + 8)), MetreDots(info.pixels.cy, Be32(p + pos + 12)));
    pos += 12 + size_t(len);
  }
  info.valid = Fits(info.pixels);
  return info;
}

RtfPictureInfo JpegInfo(const unsigned char* p, size_t n) {
  RtfPictureInfo info;
  int units = 0, xd = 0, yd = 0;
  size_t pos = 2;
  while(pos + 4 <= n) {
    if(p[pos] != 0xFF) {
      pos++;
      continue;
    }
    unsigned m = p[pos + 1];
    if(m == 0xFF) {
      pos++;
      continue;
    }
    if(m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
      pos += 2;
      continue;
    }
    if(m == 0xD9 || m == 0xDA)
      break;
    size_t len = Be16(p + pos + 2);
    if(len < 2)
      break;
    const unsigned char* seg = p + pos + 4;
    size_t seglen = std::min(len - 2, n - (pos + 4));
    if(m == 0xE0 && seglen >= 12 && std::string_view((const char*)seg, 5) == std::string_view("JFIF\0", 5)) {
      units = seg[7];
      xd = (int)Be16(seg + 8);
      yd = (int)Be16(seg + 10);
    }
    if(m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC && seglen >= 5) {
      info.pixels = Size((int)Be16(seg + 3), (int)Be16(seg + 1));
      break;
    }
    pos += 2 + len;
  }
  if(!Fits(info.pixels))
    return info;
  if(xd > 0 && yd > 0 && (units == 1 || units == 2)) {
    // Dots per inch, or per centimetre.
    auto dots = [&](int px, int d) {
      std::int64_t per_inch = units == 1 ? std::int64_t(d) * 100 : std::int64_t(d) * 254;
      return (int)std::min<std::int64_t>(std::int64_t(px) * 600 * 100 / per_inch, 1 << 30);
    };
    info.dots = Size(dots(info.pixels.cx, xd), dots(info.pixels.cy, yd));
  }
  info.valid = true;
  return info;
}

RtfPictureInfo BmpInfo(const unsigned char* p, size_t n) {
  RtfPictureInfo info;
  if(n < 14 + 12)
    return info;
  const unsigned char* h = p + 14;
  std::uint32_t hs = Le32(h);
  if(hs == 12) {
    info.pixels = Size((int)Le16(h + 4), (int)Le16(h + 6));
  }
  else if(hs >= 40 && n >= 14 + 40) {
    std::int32_t w = (std::int32_t)Le32(h + 4), hh = (std::int32_t)Le32(h + 8);
    if(w <= 0 || hh == 0 || hh == INT32_MIN)
      return info;
    info.pixels = Size(w, hh < 0 ? -hh : hh);
    info.dots = Size(MetreDots(info.pixels.cx, Le32(h + 24)), MetreDots(info.pixels.cy, Le32(h + 28)));
    if(info.dots.cx == 0 || info.dots.cy == 0)
      info.dots = Size(0, 0);
  }
  info.valid = Fits(info.pixels);
  return info;
}

} // namespace

RtfPictureInfo ReadPictureInfo(std::string_view data) {
  const unsigned char* p = (const unsigned char*)data.data();
  size_t n = data.size();
  if(n >= 8 && data.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8))
    return PngInfo(p, n);
  if(n >= 4 && p[0] == 0xFF && p[1] == 0xD8)
    return JpegInfo(p, n);
  if(n >= 2 && p[0] == 'B' && p[1] == 'M')
    return BmpInfo(p, n);
  return RtfPictureInfo();
}

std::string DibToBmp(std::string_view dib) {
  const unsigned char* p = (const unsigned char*)dib.data();
  if(dib.size() < 12)
    return std::string();
  std::uint32_t hs = Le32(p);
  if(hs < 12 || hs > dib.size())
    return std::string();
  std::uint64_t palette = 0;
  if(hs == 12) {
    unsigned bits = Le16(p + 10);
    if(bits <= 8)
      palette = (std::uint64_t(1) << bits) * 3;
  }
  else {
    if(hs < 40)
      return std::string();
    unsigned bits = Le16(p + 14);
    std::uint32_t compression = Le32(p + 16);
    std::uint32_t used = Le32(p + 32);
    std::uint64_t entries = used ? used : bits <= 8 ? (std::uint64_t(1) << bits) : 0;
    palette = entries * 4;
    if(hs == 40 && (compression == 3 || compression == 6))
      palette += compression == 3 ? 12 : 16;
  }
  std::uint64_t offset = 14 + std::uint64_t(hs) + palette;
  std::uint64_t size = 14 + std::uint64_t(dib.size());
  if(offset > size || size > 0xFFFFFFFFu)
    return std::string();
  std::string bmp = "BM";
  auto put32 = [&](std::uint32_t v) {
    for(int i = 0; i < 4; i++)
      bmp.push_back(char((v >> (8 * i)) & 0xFF));
  };
  put32((std::uint32_t)size);
  put32(0);
  put32((std::uint32_t)offset);
  bmp.append(dib);
  return bmp;
}

Size RtfPictureSize(const RtfPictureInfo& info, int goal_cx, int goal_cy, int scale_x, int scale_y) {
  std::int64_t cx = info.dots.cx, cy = info.dots.cy;
  if(cx <= 0 || cy <= 0) {
    cx = std::int64_t(info.pixels.cx) * 600 / 96;
    cy = std::int64_t(info.pixels.cy) * 600 / 96;
  }
  // The natural size, fitted as a default object size is.
  for(int d = 1; d <= 9999; d++)
    if((cx / d <= 3967 && cy / d <= 3967) || d == 9999) {
      cx /= d;
      cy /= d;
      break;
    }
  if(goal_cx >= 0 && goal_cy >= 0) {
    cx = goal_cx;
    cy = goal_cy;
  }
  else if(goal_cx >= 0) {
    // The other side follows the aspect ratio of the pixels (or of the natural size
    // when the resolution differs between the sides).
    std::int64_t w = info.pixels.cx, h = info.pixels.cy;
    if(info.dots.cx > 0 && info.dots.cy > 0)
      w = info.dots.cx, h = info.dots.cy;
    cy = w > 0 ? std::int64_t(goal_cx) * h / w : goal_cx;
    cx = goal_cx;
  }
  else if(goal_cy >= 0) {
    std::int64_t w = info.pixels.cx, h = info.pixels.cy;
    if(info.dots.cx > 0 && info.dots.cy > 0)
      w = info.dots.cx, h = info.dots.cy;
    cx = h > 0 ? std::int64_t(goal_cy) * w / h : goal_cy;
    cy = goal_cy;
  }
  cx = cx * std::clamp(scale_x, 1, 1000) / 100;
  cy = cy * std::clamp(scale_y, 1, 1000) / 100;
  return Size((int)std::clamp<std::int64_t>(cx, 1, 30000), (int)std::clamp<std::int64_t>(cy, 1, 30000));
}

RichObject CreateRtfPictureObject(const std::string& data, Size size) {
  RichObject object;
  object.Read("PING", data, size);
  object.SetSize(size);
  return object;
}

} // namespace quibo
