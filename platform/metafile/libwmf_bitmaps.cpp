#include "platform/metafile/libwmf_bitmaps.h"

#include <libwmf/svg.h>
#include <png.h>

#include <cstdint>
#include <new>
#include <string>

#include "platform/core/base64.h"
#include "platform/core/little_endian.h"
#include "platform/metafile/raster_operations.h"

namespace quibo {

namespace {

LibwmfBitmapFunctions& KeptOf(wmfAPI* api) { return *static_cast<LibwmfBitmapFunctions*>(api->user_data); }

// libwmf reads no palette for a bitmap of up to 8 bits a pixel whose header leaves the
// number of colours at 0, which means all of them: it takes the palette for pixels and
// shows the picture shifted, in the wrong colours. A number above all of them (a damaged
// header) it takes as it stands, allocating gigabytes. Both are given the number of all
// colours, as the record walk reads them. A header of no size libwmf knows, or one whose
// palette runs past the bitmap's record, is damaged: libwmf would read colours for
// minutes or ask for gigabytes, and the bitmap is left out of the picture.
void ReadWithWholePalette(wmfAPI* api, wmfBMP_Read_t* read) {
  constexpr long kCoreHeader = 12, kInfoHeader = 40;
  constexpr int kBitsAt = 14, kColoursAt = 32;
  const unsigned char* b = read->buffer;
  if (!b || read->length < kCoreHeader)
    return KeptOf(api).read(api, read);
  const std::string_view record(reinterpret_cast<const char*>(b), std::size_t(read->length));
  const std::uint32_t header = Le32(record, 0);
  if (header == kCoreHeader)
    return KeptOf(api).read(api, read);
  if (header < kInfoHeader || read->length < kInfoHeader)
    return;
  const unsigned bpp = Le16(record, kBitsAt);
  const std::uint32_t colours = Le32(record, kColoursAt);
  const std::uint64_t all = bpp >= 1 && bpp <= 8 ? std::uint64_t(1) << bpp : 0;
  const std::uint64_t listed = all && (colours == 0 || colours > all) ? all : colours;
  if (header + 4 * listed > std::uint64_t(read->length))
    return;
  if (listed == colours)
    return KeptOf(api).read(api, read);
  std::string dib(record);
  for (int i = 0; i < 4; i++)
    dib[std::size_t(kColoursAt + i)] = char((listed >> (8 * i)) & 0xFF);
  unsigned char* given = read->buffer;
  read->buffer = reinterpret_cast<unsigned char*>(dib.data());
  KeptOf(api).read(api, read);
  read->buffer = given;
}

// The PNG within the SVG text of one image, with every pixel of `value` in all three
// channels made transparent; false (the text unchanged) where it holds no PNG we read.
bool ClearPixelsOf(std::string& image, unsigned char value) {
  const std::string_view key = "base64,";
  const std::size_t start = image.find(key);
  const std::size_t end = start == std::string::npos ? start : image.find('"', start);
  if (end == std::string::npos)
    return false;
  const std::string png =
      Base64Decode(std::string_view(image).substr(start + key.size(), end - start - key.size()));
  png_image picture{};
  picture.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&picture, png.data(), png.size()))
    return false;
  picture.format = PNG_FORMAT_RGBA;
  std::string pixels(PNG_IMAGE_SIZE(picture), '\0');
  if (!png_image_finish_read(&picture, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&picture);
    return false;
  }
  for (std::size_t at = 0; at + 4 <= pixels.size(); at += 4) {
    auto* p = reinterpret_cast<unsigned char*>(&pixels[at]);
    if (p[0] == value && p[1] == value && p[2] == value)
      p[3] = 0;
  }
  png_alloc_size_t bytes = 0;
  if (!png_image_write_to_memory(&picture, nullptr, &bytes, 0, pixels.data(), 0, nullptr))
    return false;
  std::string cleared(bytes, '\0');
  if (!png_image_write_to_memory(&picture, cleared.data(), &bytes, 0, pixels.data(), 0, nullptr))
    return false;
  cleared.resize(bytes);
  image.replace(start + key.size(), end - start - key.size(), Base64Encode(cleared));
  return true;
}

// libwmf's SVG device places a bitmap at the rectangle it is stretched to, then scales it
// again by a transform from its pixels to that rectangle: a bitmap drawn anywhere but at
// the origin at its own size lands outside the picture or at another size. The rectangle
// alone is kept, and the bitmap fills it, as a blit stretches it.
void PlaceInItsRectangle(std::string& image) {
  const std::string_view transform = "transform=\"";
  const std::size_t at = image.find(transform);
  const std::size_t end = at == std::string::npos ? at : image.find('"', at + transform.size());
  if (end != std::string::npos)
    image.replace(at, end + 1 - at, "preserveAspectRatio=\"none\"");
}

// Raster operations, which libwmf's SVG device ignores: see raster_operations.h.
void DrawBitmap(wmfAPI* api, wmfBMP_Draw_t* draw) {
  if (draw->type == kRasterKeepDestination)
    return;
  wmf_svg_t* device = WMF_SVG_GetData(api);
  wmfStream* out = device->out;
  wmfStream* element = out ? wmf_stream_create(api, nullptr) : nullptr;
  if (!element)
    return KeptOf(api).draw(api, draw);
  device->out = element;
  KeptOf(api).draw(api, draw);
  device->out = out;
  char* text = nullptr;
  unsigned long length = 0;
  wmf_stream_destroy(api, element, &text, &length);
  if (!text)
    return;
  std::string image(text, length);
  wmf_free(api, text);
  PlaceInItsRectangle(image);
  if (const int value = RasterOperationIdentity(draw->type); value >= 0) {
    try {
      ClearPixelsOf(image, static_cast<unsigned char>(value));
    } catch (const std::bad_alloc&) {
      // beyond the jail's memory: the bitmap is drawn opaque, as libwmf drew it
    }
  }
  out->sputs(image.data(), out->context);
}

} // namespace

void MendLibwmfBitmaps(wmfAPI* api, LibwmfBitmapFunctions& kept) {
  auto* functions = static_cast<wmfFunctionReference*>(api->function_reference);
  kept.read = functions->bmp_read;
  kept.draw = functions->bmp_draw;
  api->user_data = &kept;
  functions->bmp_read = ReadWithWholePalette;
  functions->bmp_draw = DrawBitmap;
}

} // namespace quibo
