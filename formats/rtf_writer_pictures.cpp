// The RTF writer's pictures: PNG, JPEG, WMF and EMF bytes an object holds go out as they
// are, with their crop, every other object as a PNG of its rendering.
#include "formats/rtf_writer_state.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "formats/rtf_reader_picture.h"
#include "platform/draw/image.h"
#include "platform/codecs/image_codecs.h"
#include "richtext/model/object_kind_util.h"

namespace quibo {

namespace {

// Picture sides are capped so that a huge object cannot make a huge bitmap.
constexpr int kMaxPictureSide = 8192;
constexpr std::size_t kPlaceableHeaderBytes = 22;

// The picture word of an object that holds encoded picture bytes ("rawimage", and "PING",
// which the system fills with PNG) when they are PNG, JPEG, WMF or EMF by their marks
// (over the object limit, or damaged, too), with the bytes in bytes; null for every other
// object, which is rendered instead.
const char* EncodedPictureBlip(const RichObject& object, String& bytes) {
  String kind = object.GetTypeName();
  if ((kind != "rawimage" && kind != "PING") || !GetObjectBytes(object.GetData(), bytes))
    return nullptr;
  // The bytes' own marks name their form: a picture that no decoder shows (damaged) goes
  // out as it came in too.
  const char* blip = PictureBlipOfBytes(bytes);
  if (!blip)
    return nullptr;
  if (std::string_view(blip) == "wmetafile8") {
    // RTF holds a metafile without the placeable header of a .wmf file: the picture
    // words give its size. Drawn in the anisotropic mapping mode, as producers write it.
    if (bytes.size() > kPlaceableHeaderBytes && bytes.compare(0, 4, "\xD7\xCD\xC6\x9A") == 0) {
      bytes.erase(0, kPlaceableHeaderBytes);
      // A size (in words) that counted the placeable header counts what is left.
      const std::uint32_t words = std::uint32_t(bytes.size() / 2);
      std::uint32_t said = 0;
      for (int i = 3; i >= 0 && bytes.size() >= 10; i--)
        said = said << 8 | std::uint8_t(bytes[6 + i]);
      if (said == words + kPlaceableHeaderBytes / 2)
        for (int i = 0; i < 4; i++)
          bytes[6 + i] = char((words >> (8 * i)) & 0xFF);
    }
  }
  return blip;
}

} // namespace

void RtfWriter::WritePicture(const RichObject& object) {
  Size s = object.GetSize();
  if (s.cx <= 0 || s.cy <= 0)
    return;
  // A picture that already holds PNG, JPEG or metafile bytes is written with exactly
  // those (a metafile as RTF holds one): no rendering, no encoding, and nothing lost to
  // either.
  String bytes;
  if (const char* blip = EncodedPictureBlip(object, bytes)) {
    PutPictureHeader(s, blip, ClampObjectCrop(object.GetCrop(), s));
    PutHex(bytes);
    Put('}');
    return;
  }
  // Render at the object's size (its crop applied), but never larger than the cap or than
  // 4 times the source's pixels; the goal sizes keep the size on the page.
  double scale = 1;
  scale = std::min(scale, double(kMaxPictureSide) / s.cx);
  scale = std::min(scale, double(kMaxPictureSide) / s.cy);
  Size px = object.GetPixelSize();
  if (px.cx > 0 && px.cy > 0) {
    scale = std::min(scale, 4.0 * px.cx / s.cx);
    scale = std::min(scale, 4.0 * px.cy / s.cy);
  }
  Size isz(std::max(1, int(s.cx * scale)), std::max(1, int(s.cy * scale)));
  Image img = object.ToImage(isz);
  if (img.GetWidth() <= 0 || img.GetHeight() <= 0)
    return;
  String png = PNGEncoder(32).SaveString(img);
  if (png.empty())
    return;
  PutPictureHeader(s, "pngblip");
  PutHex(png);
  Put('}');
}

void RtfWriter::PutPictureHeader(Size s, const char* blip, const Rect& crop) {
  std::int64_t crop_cx = std::int64_t(crop.left) + crop.right, crop_cy = std::int64_t(crop.top) + crop.bottom;
  auto whole = [](std::int64_t v) { return int(std::clamp<std::int64_t>(v, 0, INT32_MAX)); };
  Put("{\\pict");
  PutCtrl("picw", whole((s.cx + crop_cx * 5 / 12) * 254 / 60));
  PutCtrl("pich", whole((s.cy + crop_cy * 5 / 12) * 254 / 60));
  PutCtrl("picwgoal", whole(DotsToTwips(s.cx) + crop_cx));
  PutCtrl("pichgoal", whole(DotsToTwips(s.cy) + crop_cy));
  const char* words[] = {"piccropl", "piccropt", "piccropr", "piccropb"};
  int sides[] = {crop.left, crop.top, crop.right, crop.bottom};
  for (int i = 0; i < 4; i++)
    if (sides[i])
      PutCtrl(words[i], sides[i]);
  PutCtrl(blip);
}

} // namespace quibo
