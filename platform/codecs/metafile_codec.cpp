// Windows metafiles as decoder kinds. Kind and size come from our own reading of the
// headers and records (metafile_walk.h), so a metafile is known (and kept) where nothing
// renders it; its pixels come from the SVG that the metafile helper makes of it
// (metafile_svg.h), drawn by librsvg onto the whole size asked for: the metafile's frame
// fills the picture's box. A picture still being converted on the no-wait thread is an
// empty stand-in that the image cache does not keep.
#include <algorithm>

#include "platform/codecs/built_in_codecs.h"
#include "platform/draw/image_cache.h"
#include "platform/draw/metafile_svg.h"
#include "platform/draw/metafile_walk.h"
#include "platform/draw/svg.h"

namespace quibo {

namespace {

class MetafileDecoder : public RasterDecoder {
 public:
  MetafileDecoder(const char* name, bool emf) : name_(name), emf_(emf) {}

  const char* GetName() const override { return name_; }
  bool IsVector() const override { return true; }

  bool Accepts(std::string_view d) const override {
    MetafileKind kind = MetafileKindOf(d);
    return emf_ ? kind == MetafileKind::kEmf
                : kind == MetafileKind::kWmf || kind == MetafileKind::kPlaceableWmf;
  }

  bool ReadInfo(std::string_view d, RasterInfo& info) const override {
    MetafileInfo read;
    if (!Accepts(d) || !ReadMetafileInfo(d, read))
      return false;
    info.format = name_;
    info.size = read.pixels;
    info.dots = read.dots;
    return true;
  }

  // Decoding without a size renders it at the size its header gives.
  Image Decode(std::string_view d) const override {
    RasterInfo info;
    return ReadInfo(d, info) ? DecodeAt(d, info.size) : Image();
  }

  Image DecodeAt(std::string_view d, Size sz) const override {
    RasterInfo info;
    if (!ReadInfo(d, info) || !IsImageSizeAllowed(sz.cx, sz.cy))
      return Image();
    MetafileSvg svg = GetMetafileSvg(d);
    if (svg.state == MetafileSvg::kPending) {
      MarkImageProvisional();
      return Image();
    }
    if (svg.state != MetafileSvg::kReady)
      return Image();
    Image img = RenderSvgImage(*svg.svg, sz, SvgFit::kFill);
    if (!img.IsEmpty())
      img.SetDots(info.dots);
    return img;
  }

 private:
  const char* name_;
  bool emf_;
};

} // namespace

namespace raster_codecs {

std::vector<std::unique_ptr<RasterDecoder>> MakeMetafileDecoders() {
  std::vector<std::unique_ptr<RasterDecoder>> out;
  out.push_back(std::make_unique<MetafileDecoder>("wmf", false));
  out.push_back(std::make_unique<MetafileDecoder>("emf", true));
  return out;
}

} // namespace raster_codecs

} // namespace quibo
