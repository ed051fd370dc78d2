// Drawings are stored in documents in their serialised form: a damaged form must load
// as an empty drawing (or what can be read), and what loads must replay into an image.
#include "platform/codecs/image_codecs.h"
#include "platform/core/stream.h"
#include "platform/draw/drawing.h"
#include "platform/draw/image_draw.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quibo;
  // The decoders replay the JPEG files a drawing records.
  RegisterPNGRaster();
  MemReadStream in(data, size);
  Drawing d = LoadDrawing(in);
  if (!d.IsEmpty()) {
    ImageDraw w(64, 64);
    ReplayDrawing(w, Rect(0, 0, 64, 64), d);
  }
  return 0;
}
