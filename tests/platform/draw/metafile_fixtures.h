// Small Windows metafiles built from the formats' record layouts: each fills its whole
// picture with one red rectangle (no outline), 200 x 100 logical units, or with a red left
// half and a blue right half.
#pragma once

#include <cstdint>
#include <string>

namespace quibo::test {

inline void PutLe(std::string& s, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++)
    s.push_back(char((v >> (8 * i)) & 0xFF));
}

// A WMF of red rectangle records; with a placeable header (bounding box 200 x 100 at
// 1440 units per inch, so 3.33 x 1.67 cm) or without one, as RTF holds a metafile.
inline std::string RedWmf(bool placeable, bool blue_right = false) {
  std::string records;
  auto record = [&](std::uint16_t function, std::initializer_list<std::uint16_t> params) {
    PutLe(records, std::uint32_t(3 + params.size()), 4);
    PutLe(records, function, 2);
    for (std::uint16_t p : params)
      PutLe(records, p, 2);
  };
  record(0x020B, {0, 0});          // window origin
  record(0x020C, {100, 200});      // window extent: height, width
  record(0x02FC, {0, 255, 0, 0});  // solid brush: style, red and green, blue, hatch
  record(0x012D, {0});             // select the brush
  record(0x02FA, {5, 0, 0, 0, 0}); // pen of no line
  record(0x012D, {1});             // select the pen
  if (blue_right) {
    record(0x041B, {101, 101, 0, 0});   // the left half
    record(0x02FC, {0, 0, 255, 0});     // blue brush, object 2
    record(0x012D, {2});                // select it
    record(0x041B, {101, 201, 0, 100}); // the right half
  } else
    record(0x041B, {101, 201, 0, 0}); // rectangle: bottom, right, top, left
  record(0, {});                      // end
  std::string header;
  PutLe(header, 1, 2);     // in memory
  PutLe(header, 9, 2);     // header words
  PutLe(header, 0x300, 2); // version
  PutLe(header, std::uint32_t((18 + records.size()) / 2), 4);
  PutLe(header, blue_right ? 3 : 2, 2); // objects
  PutLe(header, 8, 4);                  // longest record in words
  PutLe(header, 0, 2);
  std::string wmf = header + records;
  if (!placeable)
    return wmf;
  std::string p;
  PutLe(p, 0x9AC6CDD7, 4);
  PutLe(p, 0, 2);
  for (std::uint16_t v : {0, 0, 200, 100})
    PutLe(p, v, 2);
  PutLe(p, 1440, 2); // units per inch
  PutLe(p, 0, 4);
  std::uint16_t checksum = 0;
  for (int i = 0; i < 10; i++)
    checksum ^= std::uint16_t(std::uint8_t(p[2 * i]) | (std::uint8_t(p[2 * i + 1]) << 8));
  PutLe(p, checksum, 2);
  return p + wmf;
}

// An EMF of a red rectangle: bounds 200 x 100 pixels, frame 5.29 x 2.65 cm.
inline std::string RedEmf(bool blue_right = false) {
  std::string records;
  auto record = [&](std::uint32_t type, std::initializer_list<std::uint32_t> params) {
    PutLe(records, type, 4);
    PutLe(records, std::uint32_t(8 + 4 * params.size()), 4);
    for (std::uint32_t p : params)
      PutLe(records, p, 4);
  };
  record(39, {1, 0, 0x0000FF, 0}); // brush 1: solid, red
  record(37, {1});                 // select it
  record(37, {0x80000008});        // select the stock pen of no line
  if (blue_right) {
    record(43, {0, 0, 100, 100});    // the left half
    record(39, {2, 0, 0xFF0000, 0}); // brush 2: solid, blue
    record(37, {2});                 // select it
    record(43, {100, 0, 200, 100});  // the right half
  } else
    record(43, {0, 0, 200, 100}); // rectangle
  record(14, {0, 16, 20});        // end
  std::string h;
  const std::uint32_t header_bytes = 108;
  PutLe(h, 1, 4);
  PutLe(h, header_bytes, 4);
  for (std::uint32_t v : {0u, 0u, 199u, 99u}) // bounds
    PutLe(h, v, 4);
  for (std::uint32_t v : {0u, 0u, 5291u, 2645u}) // frame, hundredths of a millimetre
    PutLe(h, v, 4);
  PutLe(h, 0x464D4520, 4); // " EMF"
  PutLe(h, 0x10000, 4);
  PutLe(h, std::uint32_t(header_bytes + records.size()), 4);
  PutLe(h, blue_right ? 9 : 6, 4); // records
  PutLe(h, blue_right ? 3 : 2, 2); // handles
  PutLe(h, 0, 2);
  for (std::uint32_t v : {0u, 0u, 0u, 1920u, 1080u, 508u, 285u, 0u, 0u, 0u, 508000u, 285000u})
    PutLe(h, v, 4);
  return h + records;
}

} // namespace quibo::test
