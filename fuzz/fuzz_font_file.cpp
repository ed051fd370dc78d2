// Font files are outside bytes: a PDF embeds whatever font the document names. Reading
// any bytes as a font, and cutting a subset of what opens, stays within the bytes: an
// sfnt font, its CFF program made CID-keyed, a Type 1 file.
#include "platform/pdf/pdf_cff.h"
#include "platform/pdf/pdf_font_file.h"
#include "platform/pdf/pdf_type1.h"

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
    std::vector<unsigned> cids(std::size_t(font.GetGlyphCount()));
    for (std::size_t g = 0; g < cids.size(); g++)
      cids[g] = unsigned(g) * 2;
    pdf::CidKeyedCff(font.GetTable("CFF "), cids);
  }
  pdf::Type1Program type1, subset;
  if (pdf::ReadType1(bytes, type1))
    pdf::SubsetType1(type1, {"A", "a"}, subset);
  return 0;
}
