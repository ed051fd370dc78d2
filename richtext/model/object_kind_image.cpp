/*
 * Implements the "image" kind, whose data is a compact image string read for sizes by header only
 * and decoded for painting, ToImage and clipboard export through DecodeData. Clipboard work uses
 * four hooks in one shared struct that SetRichImageClipHooks replaces under its mutex; each caller
 * copies its hook under that mutex first, so an unset hook just gives false or an empty result.
 */
#include "richtext/model/object_kind_image.h"

#include <mutex>

#include "platform/draw/image_string.h"
#include "platform/codecs/image_codecs.h"
#include "richtext/model/object_kind_util.h"
#include "richtext/model/object_kinds.h"

namespace quibo {

namespace {

struct ClipHooks {
  std::mutex mutex;
  RichImageAcceptHook accept;
  RichImageReadHook read;
  RichImageFormatsHook formats;
  RichImageClipHook get_clip;
};

ClipHooks& Hooks() {
  static ClipHooks hooks;
  return hooks;
}

// A copy taken under the lock, so that a hook being replaced never runs half-assigned.
template <class F>
F GetHook(F ClipHooks::*member) {
  ClipHooks& h = Hooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  return h.*member;
}

// zlib cannot pack more than about 1032 bytes into one, so a string whose header asks
// for far more pixels than its data could hold is refused before anything is allocated.
constexpr int64 kMaxInflateRatio = 1100;
// Bytes of the image string's header; DecodeData counts only what follows as packed pixel data.
constexpr int kImageStringHeader = 13;

Image DecodeData(const Value& data) {
  String bytes;
  if (!GetObjectBytes(data, bytes) || bytes.size() <= size_t(kImageStringHeader))
    return Image();
  Size sz = GetImageStringSize(bytes);
  // With 100 bytes in all, 87 follow the header and may claim at most 87 * 1100 = 95700 bytes of
  // pixels, so a 200 x 200 header asking for 160000 bytes is refused.
  if (!IsObjectImageSizeAllowed(sz) ||
      int64(sz.cx) * sz.cy * 4 > int64(bytes.size() - kImageStringHeader) * kMaxInflateRatio)
    return Image();
  return LoadImageFromString(bytes);
}

} // namespace

void SetRichImageClipHooks(RichImageAcceptHook accept, RichImageReadHook read, RichImageFormatsHook formats,
                           RichImageClipHook get_clip) {
  ClipHooks& h = Hooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  h.accept = std::move(accept);
  h.read = std::move(read);
  h.formats = std::move(formats);
  h.get_clip = std::move(get_clip);
}

String RichImage::GetTypeName(const Value&) const { return "image"; }

bool RichImage::Accept(PasteClip& clip) {
  auto hook = GetHook(&ClipHooks::accept);
  return hook ? hook(clip) : false;
}

Value RichImage::ReadClip(PasteClip& clip) {
  auto hook = GetHook(&ClipHooks::read);
  if (!hook)
    return Value();
  String s = StoreImageAsString(hook(clip));
  // An empty stored string counts as nothing pasted and gives a Null value.
  return s.empty() ? Value() : Value(s);
}

String RichImage::GetClipFormats() const {
  auto hook = GetHook(&ClipHooks::formats);
  return hook ? hook() : String();
}

String RichImage::GetClip(const Value& data, const String& format) const {
  auto hook = GetHook(&ClipHooks::get_clip);
  // The image passes the same checks as for painting, so refused data reaches the hook as an empty
  // image.
  return hook ? hook(DecodeData(data), format) : String();
}

Size RichImage::GetPhysicalSizeNoContext(const Value& data) const {
  String bytes;
  if (!GetObjectBytes(data, bytes))
    return Size(0, 0);
  Size dots = GetImageStringDots(bytes);
  // A header that records no resolution falls back to its pixel size converted to dots.
  if (dots.cx == 0 || dots.cy == 0)
    return PixelsToDots(GetPixelSizeNoContext(data));
  return dots;
}

Size RichImage::GetPixelSizeNoContext(const Value& data) const {
  String bytes;
  return GetObjectBytes(data, bytes) ? GetImageStringSize(bytes) : Size(0, 0);
}

void RichImage::Paint(const Value& data, Draw& w, Size sz, void*) const {
  Image img = DecodeData(data);
  if (!img.IsEmpty())
    w.DrawImage(0, 0, sz.cx, sz.cy, img);
}

Image RichImage::ToImage(int64, const Value& data, Size sz, void*) const {
  Image img = DecodeData(data);
  // Refused data or a non-positive target size gives an empty image rather than a rescale.
  if (img.IsEmpty() || sz.cx <= 0 || sz.cy <= 0)
    return Image();
  return Rescale(img, sz);
}

RichImage& RichImage::Instance() {
  static RichImage kind;
  return kind;
}

} // namespace quibo
