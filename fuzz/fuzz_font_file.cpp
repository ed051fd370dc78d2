// Font files are outside bytes: a PDF embeds whatever font the document names. Reading
// any bytes as a font, and cutting a subset of what opens, stays within the bytes.
#include "platform/draw/pdf_font_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quibo;
  pdf::SfntFont font;
  String bytes(reinterpret_cast<const char*>(data), size);
  for (int index : {0, 1}) {
    if (!font.Open(bytes, index))
      continue;
    std::vector<bool> used(std::size_t(font.GetGlyphCount()));
    for (std::size_t g = 0; g < used.size(); g += 3)
      used[g] = true;
    font.SubsetTrueType(used);
    for (unsigned g : {0u, 1u, unsigned(font.GetGlyphCount()) - 1, unsigned(font.GetGlyphCount())})
      font.GetAdvance(g);
  }
  return 0;
}
