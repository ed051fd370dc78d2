// Small Windows metafiles built from the formats' record layouts: each fills its whole
// picture with one red rectangle (no outline), 200 x 100 logical units, or with a red left
// half and a blue right half, with bitmaps drawn over it where asked; and builders for
// hostile ones.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace quibo::test {

inline void PutLe(std::string& s, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++)
    s.push_back(char((v >> (8 * i)) & 0xFF));
}

// WMF records, then the file with its header (and a placeable header when asked for).
struct WmfRecords {
  std::string bytes;
  std::uint32_t longest = 3; // words

  void Add(std::uint16_t function, std::initializer_list<std::uint16_t> params) {
    std::string p;
    for (std::uint16_t v : params)
      PutLe(p, v, 2);
    AddRaw(function, p);
  }
  // A record whose parameters are the bytes given (padded to whole words).
  void AddRaw(std::uint16_t function, std::string params) {
    if (params.size() % 2)
      params.push_back('\0');
    std::uint32_t words = std::uint32_t(3 + params.size() / 2);
    longest = std::max(longest, words);
    PutLe(bytes, words, 4);
    PutLe(bytes, function, 2);
    bytes += params;
  }
  std::string File(bool placeable, std::uint16_t objects, std::uint16_t width = 200,
                   std::uint16_t height = 100) const {
    std::string records = bytes;
    PutLe(records, 3, 4); // the end record
    PutLe(records, 0, 2);
    std::string header;
    PutLe(header, 1, 2);     // in memory
    PutLe(header, 9, 2);     // header words
    PutLe(header, 0x300, 2); // version
    PutLe(header, std::uint32_t((18 + records.size()) / 2), 4);
    PutLe(header, objects, 2);
    PutLe(header, longest, 4);
    PutLe(header, 0, 2);
    std::string wmf = header + records;
    if (!placeable)
      return wmf;
    std::string p;
    PutLe(p, 0x9AC6CDD7, 4);
    PutLe(p, 0, 2);
    for (std::uint16_t v : {std::uint16_t(0), std::uint16_t(0), width, height})
      PutLe(p, v, 2);
    PutLe(p, 1440, 2); // units per inch
    PutLe(p, 0, 4);
    std::uint16_t checksum = 0;
    for (int i = 0; i < 10; i++)
      checksum ^= std::uint16_t(std::uint8_t(p[2 * i]) | (std::uint8_t(p[2 * i + 1]) << 8));
    PutLe(p, checksum, 2);
    return p + wmf;
  }
};

// A WMF of red rectangle records; with a placeable header (bounding box 200 x 100 at
// 1440 units per inch, so 3.33 x 1.67 cm) or without one, as RTF holds a metafile.
inline std::string RedWmf(bool placeable, bool blue_right = false) {
  WmfRecords r;
  r.Add(0x020B, {0, 0});          // window origin
  r.Add(0x020C, {100, 200});      // window extent: height, width
  r.Add(0x02FC, {0, 255, 0, 0});  // solid brush: style, red and green, blue, hatch
  r.Add(0x012D, {0});             // select the brush
  r.Add(0x02FA, {5, 0, 0, 0, 0}); // pen of no line
  r.Add(0x012D, {1});             // select the pen
  if (blue_right) {
    r.Add(0x041B, {101, 101, 0, 0});   // the left half
    r.Add(0x02FC, {0, 0, 255, 0});     // blue brush, object 2
    r.Add(0x012D, {2});                // select it
    r.Add(0x041B, {101, 201, 0, 100}); // the right half
  } else {
    r.Add(0x041B, {101, 201, 0, 0}); // rectangle: bottom, right, top, left
  }
  return r.File(placeable, blue_right ? 3 : 2);
}

// A bitmap info header (40 bytes) of w x h at bpp with the compression and image size
// given, then its palette (grey for bpp <= 8).
inline std::string DibHeader(std::int32_t w, std::int32_t h, std::uint16_t bpp, std::uint32_t compression = 0,
                             std::uint32_t image_bytes = 0) {
  std::string d;
  PutLe(d, 40, 4);
  PutLe(d, std::uint32_t(w), 4);
  PutLe(d, std::uint32_t(h), 4);
  PutLe(d, 1, 2);
  PutLe(d, bpp, 2);
  PutLe(d, compression, 4);
  PutLe(d, image_bytes, 4);
  for (int i = 0; i < 4; i++)
    PutLe(d, 0, 4);
  if (bpp <= 8)
    for (std::uint32_t i = 0; i < (1u << bpp); i++)
      PutLe(d, 0x010101 * (i * 255 / ((1u << bpp) - 1)), 4);
  return d;
}

// A WMF that draws the bitmap (info header, palette and pixels) with STRETCHDIB over its
// whole window.
inline std::string WmfWithDib(const std::string& dib) {
  WmfRecords r;
  r.Add(0x020B, {0, 0});
  r.Add(0x020C, {100, 200});
  std::string p;
  PutLe(p, 0x00CC0020, 4);                             // SRCCOPY
  PutLe(p, 0, 2);                                      // colours are RGB
  for (std::uint16_t v : {1, 1, 0, 0, 100, 200, 0, 0}) // source h, w, y, x; destination h, w, y, x
    PutLe(p, v, 2);
  r.AddRaw(0x0F43, p + dib);
  return r.File(false, 0);
}

// A bitmap of one row of 24-bit pixels, each 0xRRGGBB.
inline std::string DibRow(std::initializer_list<std::uint32_t> pixels) {
  std::string row;
  for (std::uint32_t p : pixels)
    PutLe(row, p, 3); // blue, green, red
  while (row.size() % 4)
    row.push_back('\0');
  return DibHeader(std::int32_t(pixels.size()), 1, 24) + row;
}

// A bitmap of one row of up to 8 pixels at one bit each, of the two colours given
// (0xRRGGBB), whose header counts no colours, which means all of them, as most do.
inline std::string TwoColourDibRow(std::uint32_t colour0, std::uint32_t colour1,
                                   std::initializer_list<int> bits) {
  std::string d = DibHeader(std::int32_t(bits.size()), 1, 1).substr(0, 40);
  PutLe(d, colour0, 4);
  PutLe(d, colour1, 4);
  std::uint32_t row = 0, bit = 0x80;
  for (int b : bits) {
    row |= b ? bit : 0;
    bit >>= 1;
  }
  PutLe(d, row, 4);
  return d;
}

// A bitmap stretched over a rectangle of the window (DIBSTRETCHBLT) with a raster
// operation; with no bitmap, the rectangle filled by the operation with a solid brush of
// the colour given (PATBLT in a WMF, a BITBLT of no bitmap in an EMF).
struct Blit {
  std::uint32_t rop;
  std::string dib;
  std::uint16_t x = 0, y = 0, w = 200, h = 100;
  std::uint32_t brush = 0; // 0xRRGGBB
};

// The records of a red rectangle over a 200 x 100 window, red brush and null pen left
// selected as objects 0 and 1.
inline WmfRecords RedWmfRecords() {
  WmfRecords r;
  r.Add(0x020B, {0, 0});
  r.Add(0x020C, {100, 200});
  r.Add(0x02FC, {0, 255, 0, 0});
  r.Add(0x012D, {0});
  r.Add(0x02FA, {5, 0, 0, 0, 0});
  r.Add(0x012D, {1});
  r.Add(0x041B, {101, 201, 0, 0});
  return r;
}

// A WMF of a red rectangle over its 200 x 100 window, then the blits.
inline std::string RedWmfUnder(const std::vector<Blit>& blits) {
  WmfRecords r = RedWmfRecords();
  for (const Blit& b : blits) {
    if (b.dib.empty()) {
      r.Add(0x02FC, {0, std::uint16_t(b.brush >> 16 | (b.brush & 0xFF00)), std::uint16_t(b.brush & 0xFF), 0});
      r.Add(0x012D, {2}); // select the brush, object 2
      r.Add(0x061D, {std::uint16_t(b.rop & 0xFFFF), std::uint16_t(b.rop >> 16), b.h, b.w, b.y, b.x});
      r.Add(0x012D, {0});
      r.Add(0x01F0, {2}); // delete it
      continue;
    }
    const auto dib_w = std::uint16_t(std::uint8_t(b.dib[4]) | std::uint8_t(b.dib[5]) << 8);
    const auto dib_h = std::uint16_t(std::uint8_t(b.dib[8]) | std::uint8_t(b.dib[9]) << 8);
    std::string p;
    PutLe(p, b.rop, 4);
    for (std::uint16_t v : {dib_h, dib_w, std::uint16_t(0), std::uint16_t(0), b.h, b.w, b.y, b.x})
      PutLe(p, v, 2); // source h, w, y, x; destination h, w, y, x
    r.AddRaw(0x0B41, p + b.dib);
  }
  return r.File(false, 3);
}

// EMF records, then the file with its header (bounds 200 x 100 pixels, frame 5.29 x
// 2.65 cm) and a description of `description` UTF-16 units at the header's end.
struct EmfRecords {
  std::string bytes;
  std::uint32_t count = 0;

  void Add(std::uint32_t type, std::initializer_list<std::uint32_t> params) {
    PutLe(bytes, type, 4);
    PutLe(bytes, std::uint32_t(8 + 4 * params.size()), 4);
    for (std::uint32_t p : params)
      PutLe(bytes, p, 4);
    count++;
  }
  // A record whose parameters are the bytes given (padded to whole words).
  void AddRaw(std::uint32_t type, std::string params) {
    while (params.size() % 4)
      params.push_back('\0');
    PutLe(bytes, type, 4);
    PutLe(bytes, std::uint32_t(8 + params.size()), 4);
    bytes += params;
    count++;
  }
  std::string File(std::uint16_t handles, std::uint32_t description = 0,
                   std::uint32_t description_units = 0) const {
    std::string records = bytes;
    PutLe(records, 14, 4); // the end record
    PutLe(records, 20, 4);
    for (std::uint32_t v : {0u, 16u, 20u})
      PutLe(records, v, 4);
    std::string text;
    for (std::uint32_t i = 0; i < description_units; i++)
      PutLe(text, 'a', 2);
    while (text.size() % 4)
      text.push_back('\0');
    const std::uint32_t header_bytes = std::uint32_t(108 + text.size());
    std::string h;
    PutLe(h, 1, 4);
    PutLe(h, header_bytes, 4);
    for (std::uint32_t v : {0u, 0u, 199u, 99u}) // bounds
      PutLe(h, v, 4);
    for (std::uint32_t v : {0u, 0u, 5291u, 2645u}) // frame, hundredths of a millimetre
      PutLe(h, v, 4);
    PutLe(h, 0x464D4520, 4); // " EMF"
    PutLe(h, 0x10000, 4);
    PutLe(h, std::uint32_t(header_bytes + records.size()), 4);
    PutLe(h, count + 2, 4); // records
    PutLe(h, handles, 2);
    PutLe(h, 0, 2);
    PutLe(h, description, 4);           // description's length in units
    PutLe(h, description ? 108 : 0, 4); // and where it is
    for (std::uint32_t v : {0u, 1920u, 1080u, 508u, 285u, 0u, 0u, 0u, 508000u, 285000u})
      PutLe(h, v, 4);
    return h + text + records;
  }
};

// An EMF of a red rectangle.
inline std::string RedEmf(bool blue_right = false) {
  EmfRecords r;
  r.Add(39, {1, 0, 0x0000FF, 0}); // brush 1: solid, red
  r.Add(37, {1});                 // select it
  r.Add(37, {0x80000008});        // select the stock pen of no line
  if (blue_right) {
    r.Add(43, {0, 0, 100, 100});    // the left half
    r.Add(39, {2, 0, 0xFF0000, 0}); // brush 2: solid, blue
    r.Add(37, {2});                 // select it
    r.Add(43, {100, 0, 200, 100});  // the right half
  } else {
    r.Add(43, {0, 0, 200, 100}); // rectangle
  }
  return r.File(blue_right ? 3 : 2);
}

// An EMF of a red rectangle over 200 x 100, then the blits (STRETCHDIBITS).
inline std::string RedEmfUnder(const std::vector<Blit>& blits) {
  EmfRecords r;
  r.Add(39, {1, 0, 0x0000FF, 0});
  r.Add(37, {1});
  r.Add(37, {0x80000008});
  r.Add(43, {0, 0, 200, 100});
  for (const Blit& b : blits) {
    if (b.dib.empty()) {
      const std::uint32_t colour = (b.brush >> 16) | (b.brush & 0xFF00) | (b.brush & 0xFF) << 16;
      r.Add(39, {2, 0, colour, 0}); // brush 2: solid
      r.Add(37, {2});
      const std::uint32_t x = b.x, y = b.y, w = b.w, h = b.h, one = 0x3F800000; // 1.0f
      // bounds, destination, operation, source origin and transform, no bitmap
      r.Add(76,
            {x, y, x + w - 1, y + h - 1, x, y, w, h, b.rop, 0, 0, one, 0, 0, one, 0, 0, 0, 0, 0, 0, 0, 0});
      r.Add(37, {1});
      r.Add(40, {2}); // delete it
      continue;
    }
    const std::uint32_t w = std::uint8_t(b.dib[4]) | std::uint8_t(b.dib[5]) << 8;
    const std::uint32_t bpp = std::uint8_t(b.dib[14]);
    const std::uint32_t info = 40 + (bpp <= 8 ? 4u << bpp : 0u); // one row, a full palette
    const std::uint32_t bits = std::uint32_t(b.dib.size()) - info;
    std::string p;
    for (std::uint32_t v :
         {std::uint32_t(b.x), std::uint32_t(b.y), std::uint32_t(b.x + b.w), std::uint32_t(b.y + b.h)})
      PutLe(p, v, 4);                                                               // bounds
    for (std::uint32_t v : {std::uint32_t(b.x), std::uint32_t(b.y), 0u, 0u, w, 1u}) // destination, source
      PutLe(p, v, 4);
    for (std::uint32_t v : {80u, info, 80u + info, bits, 0u, b.rop, std::uint32_t(b.w), std::uint32_t(b.h)})
      PutLe(p, v, 4);
    r.AddRaw(81, p + b.dib);
  }
  return r.File(3);
}

// Bitmaps and fills over a red picture as other programs show them, each case with the
// colour at the middle of its left half and at three quarters of its right half (a fifth
// of the way down): the palette of a header that counts no colours is read; a bitmap
// fills the rectangle it is stretched to; the pairs of a mask and an image, in either
// order, by which programs keep a picture's transparent ground leave the red showing
// around the picture (no black or white block); an operation that keeps what is there
// draws nothing; a fill by an operation that gives a plain colour paints it (the brush,
// black or white), and one that depends on what is there is left out.
struct BitmapCase {
  const char* name;
  std::vector<Blit> blits;
  std::uint32_t left, right; // 0xRRGGBB
  // LibreOffice 7.4 shows the case otherwise than GDI in both kinds, or in WMF alone (see
  // the cases).
  bool libreoffice_differs = false;
  bool libreoffice_differs_in_wmf = false;
};

inline std::vector<BitmapCase> BitmapCases() {
  constexpr std::uint32_t kCopy = 0xCC0020, kAnd = 0x8800C6, kOr = 0xEE0086, kKeep = 0xAA0029;
  constexpr std::uint32_t kPatCopy = 0xF00021, kBlackness = 0x000042, kWhiteness = 0xFF0062;
  constexpr std::uint32_t kDstInvert = 0x550009, kPatInvert = 0x5A0049;
  constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kBlack = 0, kWhite = 0xFFFFFF;
  return {
      {"two colours, all of them in the palette",
       {{kCopy, TwoColourDibRow(kBlue, kGreen, {0, 1})}},
       kBlue,
       kGreen},
      {"a bitmap in the right half", {{kCopy, DibRow({kBlue, kGreen}), 100, 0, 100, 100}}, kRed, kGreen},
      {"a mask, then its image",
       {{kAnd, DibRow({kBlack, kWhite})}, {kOr, DibRow({kBlue, kBlack})}},
       kBlue,
       kRed},
      // LibreOffice takes this for a mask pair with the mask inverted, and shows the
      // outline's ground where GDI (and the program that made such a file, in the picture
      // it keeps beside it) shows the outline.
      {"an image, then its outline",
       {{kOr, TwoColourDibRow(kBlack, kWhite, {1, 0})}, {kAnd, TwoColourDibRow(kBlack, kWhite, {0, 1})}},
       kBlack,
       kRed,
       true},
      {"what is there kept", {{kKeep, DibRow({kBlack, kBlack})}}, kRed, kRed},
      {"the brush's fill in the right half", {{kPatCopy, "", 100, 0, 100, 100, kBlue}}, kRed, kBlue},
      // LibreOffice fills a WMF's pattern blit with the brush whatever its operation.
      {"black and white fills",
       {{kBlackness, "", 100, 0, 100, 100, kGreen}, {kWhiteness, "", 25, 0, 50, 100, kGreen}},
       kWhite,
       kBlack,
       false,
       true},
      // What GDI shows of these depends on the ground, which is the page where nothing of
      // the picture lies under them: they are left out. LibreOffice paints some of them
      // with the brush.
      {"fills that combine with what is there",
       {{kDstInvert, "", 0, 0, 100, 100, kBlue},
        {kPatInvert, "", 100, 0, 100, 100, kBlue},
        {kKeep, "", 0, 0, 200, 100, kBlue}},
       kRed,
       kRed,
       true},
  };
}

} // namespace quibo::test
