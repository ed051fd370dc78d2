// Small helpers shared by the object kinds.
#pragma once

#include <memory>

#include "platform/core/text.h"
#include "platform/core/value.h"
#include "platform/draw/draw.h"
#include "platform/draw/geometry.h"
#include "platform/codecs/image_codecs.h"

namespace quibo {

// The data as bytes: a String unchanged, a wide text as its UTF-8; false for any other kind.
bool GetObjectBytes(const Value& data, String& bytes);
// Largest picture an object decodes (256 MB of pixels): a document is outside data, and a
// small file must not make us allocate gigabytes. Bigger pictures count as undecodable.
constexpr int64 kMaxObjectImagePixels = int64(1) << 26;
bool IsObjectImageSizeAllowed(Size sz);
// The first decoder that accepts the bytes, headers read only; null when none does or
// the picture is over the object limit.
std::unique_ptr<StreamRaster> OpenObjectRaster(std::string_view bytes);
// The same for picture bytes that an object keeps as they are, over the object limit too
// (within the image limits): such a picture is shown reduced (DecodeObjectPicture), or
// as a frame.
std::unique_ptr<StreamRaster> OpenKeptPictureRaster(std::string_view bytes);
// The picture at about sz, within the object limit: a drawing rendered at sz (reduced
// to the limit), a picture over the limit decoded at a fraction of its pixels where its
// decoder can, the others whole as the image cache holds them. Empty when it cannot be
// shown within the limit or does not decode.
Image DecodeObjectPicture(const StreamRaster& raster, Size sz);

// The form picture bytes are in by their own marks, read loosely so that bytes cut short
// still tell it: "EMF", "WMF" (with or without its placeable header), "PNG" or "JPEG";
// null for bytes that show none of them.
const char* PictureFormOfMarks(std::string_view bytes);

// A size read from outside data, each side within 0..INT_MAX.
Size NonNegative(Size sz);
// min(side, 4 * pixels) per side, in 64 bits.
Size AtMostFourTimes(Size sz, Size pixels);
// The placeholder of a kind that cannot show its data: a face-coloured, framed box with
// the text at (2, 2).
void PaintObjectPlaceholder(Draw& w, Size sz, const String& text);

} // namespace quibo
