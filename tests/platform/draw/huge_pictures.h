// Small picture files whose headers claim far more pixels than their bytes hold, and the
// growth of this process's peak memory over a call, for the tests that every road a
// picture comes in by refuses them without decoding them first.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <zlib.h>

namespace quibo::test {

struct HugePicture {
  const char* name;
  std::string bytes;
  bool decoder_refuses; // its format bounds the pixels per byte: the decoder itself refuses it
};

inline std::string ReadTestImage(const char* name) {
  std::ifstream in(std::string(QUIBO_TEST_DATA) + "/images/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void PutLe16(std::string& s, std::size_t at, unsigned v) {
  s[at] = char(v & 0xFF);
  s[at + 1] = char(v >> 8);
}

inline void PutBe32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; i++)
    s[at + i] = char(v >> (24 - 8 * i));
}

// The picture files of the tests with their headers rewritten.
inline std::vector<HugePicture> HugePictures() {
  std::vector<HugePicture> out;
  // PNG: IHDR says 16384 x 16384 (its CRC made right, so only the size can refuse it).
  std::string png = ReadTestImage("palette.png");
  PutBe32(png, 16, 16384);
  PutBe32(png, 20, 16384);
  PutBe32(png, 29, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));
  out.push_back({"png 16384 x 16384", png, true});
  // JPEG: the frame header says 16384 x 16384 (its Huffman coding spends a bit on each
  // 8 x 8 block at least).
  std::string jpg = ReadTestImage("gray.jpg");
  const std::size_t sof = jpg.find("\xFF\xC0");
  if (sof != std::string::npos)
    for (std::size_t at : {sof + 5, sof + 7}) {
      jpg[at] = char(16384 >> 8);
      jpg[at + 1] = char(16384 & 0xFF);
    }
  out.push_back({"jpeg 16384 x 16384", jpg, true});
  // GIF of 48 bytes with a 1030 x 16384 screen and frame, under the object limit.
  std::string gif = std::string("GIF89a") + std::string(7, '\0') + std::string("\0\0\0\xFF\xFF\xFF", 6) +
                    "," + std::string(9, '\0') + "\x02\x0F" +
                    "\x84\x8F\xA9\xCB\xED\x0F\xA3\x9C\xB4\xDA\x8B\xB3\xDE\xBC\xFB" + std::string("\0;", 2);
  for (std::size_t at : {std::size_t(6), std::size_t(24)}) {
    PutLe16(gif, at, 1030);
    PutLe16(gif, at + 2, 16384);
  }
  gif[10] = char(0x80); // a global table of two colours
  out.push_back({"gif 1030 x 16384 of 48 bytes", gif, true});
  // Run-length BMP of 8000 x 8000 whose only code ends the picture.
  std::string bmp = "BM" + std::string(52, '\0') + std::string(8, '\0') + std::string("\0\1", 2);
  auto le32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; i++)
      bmp[at + i] = char(v >> (8 * i));
  };
  le32(2, std::uint32_t(bmp.size()));
  le32(10, 62); // the codes start after the palette
  le32(14, 40); // info header
  le32(18, 8000);
  le32(22, 8000);
  PutLe16(bmp, 26, 1);
  PutLe16(bmp, 28, 8);
  le32(30, 1); // RLE8
  le32(34, 2);
  le32(46, 2); // colours used
  out.push_back({"run-length bmp 8000 x 8000", bmp, true});
  return out;
}

inline std::int64_t StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0)
      return std::stoll(line.substr(std::string(field).size()));
  return -1;
}

// How far the peak resident memory rose above what was resident before run, in bytes;
// -1 when the kernel cannot reset the peak (/proc/self/clear_refs).
inline std::int64_t PeakMemoryGrowth(const std::function<void()>& run) {
  {
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";
    reset.flush();
    if (!reset)
      return -1;
  }
  const std::int64_t before = StatusKb("VmRSS:");
  run();
  const std::int64_t peak = StatusKb("VmHWM:");
  if (before < 0 || peak < 0)
    return -1;
  return (peak - before) * 1024;
}

// A call may grow the peak by this much: far below any of the pictures' pixels (64 MB
// and more), well above what refusing them costs.
constexpr std::int64_t kRefusalMemory = std::int64_t(24) << 20;

} // namespace quibo::test
