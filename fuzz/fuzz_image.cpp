// Image files arrive inside documents and from the clipboard: every decoder must turn
// any bytes into a picture or an empty image, and the picture must scale and paint.
#include "platform/draw/image_draw.h"
#include "platform/codecs/image_codecs.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quibo;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<StreamRaster> raster = StreamRaster::OpenWithAnyDecoder(bytes);
  // A few bytes can describe a picture of hundreds of megapixels that decodes
  // correctly but slowly; the fuzzer looks for faults, so it decodes smaller ones only.
  if (!raster || std::int64_t(raster->GetSize().cx) * raster->GetSize().cy > (1 << 22))
    return 0;
  Image img = raster->GetImage();
  // A reduced decode takes another path in the decoders that can decode small.
  raster->GetImage(Size(16, 16));
  if (!img.IsEmpty()) {
    ImageDraw w(32, 32);
    w.DrawImage(0, 0, 32, 32, img);
  }
  return 0;
}
