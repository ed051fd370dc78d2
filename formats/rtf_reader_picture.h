// Pictures of RTF documents: what the header of PNG, JPEG, bitmap or metafile data tells
// (through the platform's decoders, which refuse pictures over the image limits or whose
// header claims more than their bytes hold), the file header that a bare
// device-independent bitmap lacks, the size a picture is placed at, and the object that
// carries it into the document. PNG, JPEG, WMF and EMF data is kept as it came (over the
// object limit too), so a picture is neither decoded nor encoded again to be read; other
// forms are decoded and held as PNG.
#pragma once

#include <string>
#include <string_view>

#include "platform/draw/geometry.h"
#include "platform/draw/image.h"
#include "richtext/model/object.h"

namespace quibo {

struct RtfPictureInfo {
  bool valid = false;
  Size pixels;   // size in pixels
  Size dots;     // physical size in dots; 0 x 0 when the data records no resolution
  String format; // the decoder's name of the form: "png", "jpeg", "bmp", ...
};

// What the header of image data tells. Data that no decoder accepts, damaged headers and
// pictures over the image limits answer valid = false; pictures over the object limit
// are valid.
RtfPictureInfo ReadPictureInfo(std::string_view data);
// The decoded picture; empty when the data does not decode.
Image DecodePicture(std::string_view data);

// A BMP file of the bytes of a device-independent bitmap (a header, a palette, pixels),
// which RTF holds without the file header; empty when the header is damaged.
std::string DibToBmp(std::string_view dib);

// The size in dots a picture is placed at. goal_cx and goal_cy are the goal sizes in
// dots, negative when the document gave none; scales are percentages. Without goal sizes
// the picture takes its natural size (its resolution, else 96 pixels per inch, fitted into
// 3967 dots), with one of them the other follows the picture's aspect ratio. The result
// lies within 1..30000 dots on each side.
Size RtfPictureSize(const RtfPictureInfo& info, int goal_cx, int goal_cy, int scale_x, int scale_y);

// A picture's crop (\piccropl, \piccropt, \piccropr, \piccropb: twips cut from each side,
// negative for added space) on a whole picture of full twips, scaled by the percentages
// as the picture is: the sides are clamped so that what shows is at least 1/64 of the whole
// picture and at most 64 times it. shown gets the twips that show.
Rect RtfPictureCrop(const Rect& crop, Size full, int scale_x, int scale_y, Size& shown);

// The image encoded as PNG in a "PING" object placed at size (CreatePNGObject). Null data
// when the image is empty.
RichObject CreateRtfPictureObject(const Image& image, Size size);

// True when data of this header is kept as it is: PNG, JPEG, WMF or EMF, whatever its
// size (what is over the object limit shows reduced or as a frame).
bool KeepsPictureBytes(const RtfPictureInfo& info);
// True when data of this header may be decoded whole (within the object pixel limit).
bool IsDecodablePicture(const RtfPictureInfo& info);
// A metafile whose header records no physical size takes the document's \picw and
// \pich (hundredths of a millimetre, RTF's extent of a metafile).
void SetMetafileExtent(RtfPictureInfo& info, int picw, int pich);
// A "rawimage" object holding the bytes unchanged, placed at size; only headers are read.
// Null data when the bytes are not a picture that object shows.
RichObject CreateRtfRawPictureObject(const String& bytes, Size size);

// The picture word that names the form of picture bytes by their own marks (EMF, a WMF
// with or without its placeable header, PNG, JPEG), whatever word a document gave them;
// null for bytes of no form a document's picture words name.
const char* PictureBlipOfBytes(std::string_view bytes);
// Picture bytes that no decoder shows (damaged, or drawn by nothing here) but whose form
// their marks tell (PictureFormOfMarks) kept as they are in a "rawimage" object of the
// size given, which shows as a frame; null data for bytes of no form (the note names
// them) or an empty size.
RichObject CreateRtfKeptPictureObject(const String& bytes, Size size);

} // namespace quibo
