#include "platform/metafile/metafile_convert.h"

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/draw/metafile_walk.h"
#include "platform/metafile/libwmf_bitmaps.h"
#include "platform/metafile/pattern_fills.h"
#include "platform/metafile/raster_operations.h"

namespace quibo {

namespace {

// The largest block libwmf is given (bytes).
constexpr size_t kLargestBlock = size_t(128) << 20;

// libwmf writes its root element without SVG's namespaces, which librsvg then does not
// take for SVG: they are added.
void AddSvgNamespaces(std::string& svg) {
  std::size_t root = svg.find("<svg");
  if (root == std::string::npos)
    return;
  std::size_t end = svg.find('>', root);
  std::string_view element = std::string_view(svg).substr(root, end - root);
  std::string add;
  if (element.find("xmlns=") == std::string_view::npos)
    add += " xmlns=\"http://www.w3.org/2000/svg\"";
  if (element.find("xmlns:xlink=") == std::string_view::npos)
    add += " xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
  svg.insert(root + 4, add);
}

// True when s is whole UTF-8 sequences.
bool IsUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (more < 0 || i + std::size_t(more) >= s.size() + (more == 0 ? 1 : 0))
      return false;
    for (int k = 1; k <= more; k++)
      if ((static_cast<unsigned char>(s[i + std::size_t(k)]) >> 6) != 2)
        return false;
    i += std::size_t(more) + 1;
  }
  return true;
}

// libwmf's SVG differs from what GDI draws (and other programs show) in ways mended here:
// a polyline, which GDI never fills, comes without "fill:none", so SVG fills it black; a
// transparent background mode, which in GDI leaves only the gaps of hatches, dashes and
// text unpainted, makes every brush half transparent; and text keeps the 8-bit bytes of
// the metafile's code page, which no XML reader takes: they are read as Latin-1.
void MendLibwmfSvg(std::string& svg) {
  if (!IsUtf8(svg)) {
    std::string utf8;
    utf8.reserve(svg.size() + svg.size() / 8);
    for (char ch : svg) {
      const unsigned char c = static_cast<unsigned char>(ch);
      if (c < 0x80) {
        utf8.push_back(ch);
      } else {
        utf8.push_back(char(0xC0 | (c >> 6)));
        utf8.push_back(char(0x80 | (c & 0x3F)));
      }
    }
    svg = std::move(utf8);
  }
  for (std::size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1)) {
    const std::size_t end = svg.find('>', at);
    const std::size_t style = svg.find("style=\"", at);
    if (style != std::string::npos && style < end)
      svg.insert(style + 7, "fill:none; ");
    else if (end != std::string::npos)
      svg.insert(at + 9, " style=\"fill:none\"");
  }
  const std::string_view half = "fill-opacity:0.5;";
  for (std::size_t at = svg.find(half); at != std::string::npos; at = svg.find(half, at))
    svg.replace(at, half.size(), "fill-opacity:1.0;");
}

std::string WmfToSvg(std::string_view d, const MetafileInfo& info) {
  wmfAPI* api = nullptr;
  wmfAPI_Options options{};
  options.function = wmf_svg_function;
  // libwmf takes a damaged bitmap's sizes as they stand and asks for gigabytes: one block
  // larger than half the jail's memory is refused here, as the jail would refuse it, so the
  // bitmap is left out the same way in and out of the jail.
  options.malloc = [](void*, size_t size) { return size > kLargestBlock ? nullptr : std::malloc(size); };
  options.realloc = [](void*, void* mem, size_t size) {
    return size > kLargestBlock ? nullptr : std::realloc(mem, size);
  };
  options.free = [](void*, void* mem) { std::free(mem); };
  unsigned long flags =
      WMF_OPT_ALLOC | WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
    if (api)
      wmf_api_destroy(api);
    return {};
  }
  LibwmfBitmapFunctions libwmf_bitmaps;
  MendLibwmfBitmaps(api, libwmf_bitmaps);
  MendLibwmfPatternFills(api);
  std::string bytes(d); // libwmf reads its input in place
  // The header's file size as walked: some producers count the placeable header in it,
  // and libwmf reads as far as it says.
  const std::size_t start = info.kind == MetafileKind::kPlaceableWmf ? 22 : 0;
  const std::uint32_t words = std::uint32_t((info.length - start) / 2);
  for (int i = 0; i < 4; i++)
    bytes[start + 6 + i] = char((words >> (8 * i)) & 0xFF);
  WmfPatternBlitsAsPatBlt(bytes, start + 18);
  std::string svg;
  wmfD_Rect box;
  if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(bytes.data()), long(bytes.size())) == wmf_E_None &&
      wmf_scan(api, 0, &box) == wmf_E_None) {
    wmf_svg_t* device = WMF_SVG_GetData(api);
    device->out = wmf_stream_create(api, nullptr); // into memory
    device->Description = const_cast<char*>("");
    device->bbox = box;
    // The drawing's own extent; a document shows it at the size it gives.
    device->width = unsigned(info.pixels.cx);
    device->height = unsigned(info.pixels.cy);
    device->flags |= WMF_SVG_INLINE_IMAGES;
    if (device->out && wmf_play(api, 0, &box) == wmf_E_None) {
      char* text = nullptr;
      unsigned long length = 0;
      wmf_stream_destroy(api, device->out, &text, &length);
      device->out = nullptr;
      if (text)
        svg.assign(text, length);
      wmf_free(api, text);
    }
    if (device->out) {
      char* text = nullptr;
      unsigned long length = 0;
      wmf_stream_destroy(api, device->out, &text, &length);
      wmf_free(api, text);
    }
  }
  wmf_api_destroy(api);
  AddSvgNamespaces(svg);
  MendLibwmfSvg(svg);
  return svg;
}

// libemf2svg fits a blit's bitmap into the rectangle it is drawn to, keeping its
// proportions; a blit stretches it over the whole rectangle.
void MendLibemf2svgSvg(std::string& svg) {
  const std::string_view image = "<image ", stretch = "preserveAspectRatio=\"none\" ";
  for (std::size_t at = svg.find(image); at != std::string::npos; at = svg.find(image, at + 1)) {
    const std::size_t end = svg.find('>', at);
    if (std::string_view(svg).substr(at, end - at).find("preserveAspectRatio") == std::string_view::npos)
      svg.insert(at + image.size(), stretch);
  }
}

std::string EmfToSvg(std::string_view d, const MetafileInfo& info) {
  // The converter takes its input writable. It reads the header's description up to a
  // NUL when the header gives it no length, so zeros follow the bytes it is given. It
  // ignores raster operations, which are made transparency first.
  std::string bytes = EmfWithRasterOperationsAsTransparency(std::string(d));
  const std::size_t length = bytes.size();
  bytes.append(4, '\0');
  generatorOptions options{};
  options.svgDelimiter = true;
  options.imgWidth = info.pixels.cx;
  options.imgHeight = info.pixels.cy;
  char* out = nullptr;
  std::string svg;
  size_t svg_length = 0;
  if (emf2svg(bytes.data(), length, &out, &svg_length, &options) && out)
    svg.assign(out, svg_length);
  std::free(out);
  MendLibemf2svgSvg(svg);
  return svg;
}

} // namespace

std::string MetafileToSvg(std::string_view bytes) {
  MetafileInfo info;
  if (!ReadMetafileInfo(bytes, info))
    return {};
  return info.kind == MetafileKind::kEmf ? EmfToSvg(bytes, info) : WmfToSvg(bytes, info);
}

} // namespace quibo
