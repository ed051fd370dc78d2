/*
 * Geometry, default behaviour and lifetime of embedded objects: crop rectangles are clamped per
 * axis and turned into the rectangle where the whole picture is drawn, and RichObjectType's
 * default methods forward between the context and NoContext variants. Kinds live in a name-keyed
 * registry, and every Set or Read ends by drawing a fresh serial from one process-wide counter.
 * RichObject::Paint and ToImage use the crop placement so that only the uncropped part shows.
 * ToImage renders the whole picture within a bound and cuts the visible part out of it.
 */
#include "richtext/model/object.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/mutex.h"
#include "platform/draw/color.h"
#include "platform/draw/font.h"
#include "platform/codecs/image_codecs.h"
#include "richtext/model/object_image.h"
#include "richtext/model/para.h"

namespace quibo {

namespace {

// Sizes read from documents may be anything; scaled results stay ints.
int ToInt(int64 v) { return int(std::clamp<int64>(v, INT_MIN, INT_MAX)); }

// A cropped picture is rendered whole at most this many pixels a side before its visible
// part is taken.
constexpr int kMaxCroppedRender = 4096;
// Coordinates of a cropped picture's placement stay within this.
constexpr int64 kMaxPlacement = int64(1) << 29;

// One axis of ClampObjectCrop: the object shows shown twips; the whole picture measures
// shown + a + b and must lie within 1/64 and 64 times that.
void ClampCropAxis(int64 shown, int& a, int& b) {
  // Each side is first bounded to 64 times what shows. When the total is out of range, lo+hi
  // cannot be zero, since whole would then equal shown, which is in range. Example: shown 64, a
  // 10000, b 0 gives lo 4096, whole 4160 and target 4096, so lo becomes round(4096·4032/4096) =
  // 4032 and hi stays 0.
  int64 lo = std::clamp<int64>(a, -64 * shown, 64 * shown);
  int64 hi = std::clamp<int64>(b, -64 * shown, 64 * shown);
  int64 whole = shown + lo + hi;
  int64 target = std::clamp<int64>(whole, (shown + 63) / 64, 64 * shown);
  if (whole != target) {
    // Both sides give up the same share, so a one-sided crop stays one-sided.
    lo = std::llround(double(lo) * double(target - shown) / double(lo + hi));
    hi = target - shown - lo;
  }
  a = ToInt(lo);
  b = ToInt(hi);
}

// Document dots to twips, exactly as a fraction (twips = dots × 12 / 5).
int64 DotsAsTwips(int dots) { return int64(dots) * 12 / 5; }

} // namespace

Rect ClampObjectCrop(const Rect& crop, Size size) {
  // An object without a positive size has no crop, and the all-zero rect reads as uncropped in
  // IsCropped.
  if (size.cx <= 0 || size.cy <= 0 || DotsAsTwips(size.cx) <= 0 || DotsAsTwips(size.cy) <= 0)
    return Rect(0, 0, 0, 0);
  Rect r = crop;
  ClampCropAxis(DotsAsTwips(size.cx), r.left, r.right);
  ClampCropAxis(DotsAsTwips(size.cy), r.top, r.bottom);
  return r;
}

Rect ObjectCropPlacement(const Rect& crop, Size size, Size sz) {
  Rect c = ClampObjectCrop(crop, size);
  if (c == Rect(0, 0, 0, 0))
    return Rect(sz);
  // Crop sides are twips of the placed size, so each is scaled by sz/size-in-twips. Example:
  // size.cx 1000 dots is 2400 twips; a left crop of 240 drawn at sz.cx 500 places the picture from
  // -50.
  int64 sx = DotsAsTwips(size.cx), sy = DotsAsTwips(size.cy);
  // Bounded so that widths and heights stay ints.
  auto bound = [](int64 v) { return int(std::clamp<int64>(v, -kMaxPlacement, kMaxPlacement)); };
  return Rect(bound(-int64(sz.cx) * c.left / sx), bound(-int64(sz.cy) * c.top / sy),
              bound(sz.cx + int64(sz.cx) * c.right / sx), bound(sz.cy + int64(sz.cy) * c.bottom / sy));
}

// Kinds: base behaviour ------------------------------------------------------------------

String RichObjectType::GetCreateName() const { return String(); }
Value RichObjectType::Read(const String& stored) const { return stored; }
// A null payload writes as an empty string, not as the Value's text.
String RichObjectType::Write(const Value& data) const { return IsNull(data) ? String() : data.GetString(); }
bool RichObjectType::IsText() const { return false; }
bool RichObjectType::Accept(PasteClip&) { return false; }
Value RichObjectType::ReadClip(PasteClip&) { return Value(); }
String RichObjectType::GetClipFormats() const { return String(); }
String RichObjectType::GetClip(const Value&, const String&) const { return String(); }

// The context variants default to their NoContext counterparts, so a kind needing no context
// overrides only those.
Size RichObjectType::GetDefaultSize(const Value& data, Size maxsize, void*) const {
  return GetDefaultSizeNoContext(data, maxsize);
}

Size RichObjectType::GetPhysicalSize(const Value& data, void*) const {
  return GetPhysicalSizeNoContext(data);
}
Size RichObjectType::GetPixelSize(const Value& data, void*) const { return GetPixelSizeNoContext(data); }

void RichObjectType::Paint(const Value& data, Draw& w, Size sz, void*) const { PaintNoContext(data, w, sz); }

// The default renders the kind's own Paint onto a paper-coloured image of size sz.
Image RichObjectType::ToImage(int64, const Value& data, Size sz, void* context) const {
  return RenderObjectImage(sz, SPaperColor(), [&](Draw& w) { Paint(data, w, sz, context); });
}

void RichObjectType::Menu(Bar& bar, RichObject& object, void*) const { MenuNoContext(bar, object); }
void RichObjectType::DefaultAction(RichObject& object, void*) const { DefaultActionNoContext(object); }
String RichObjectType::GetLink(const Value&, Point, Size, void*) const { return String(); }
RichObjectType::~RichObjectType() = default;

// A null payload has no size.
Size RichObjectType::GetDefaultSizeNoContext(const Value& data, Size maxsize) const {
  if (IsNull(data))
    return Size(0, 0);
  Size s = GetPhysicalSize(data, nullptr);
  if (s.cx == 0 && s.cy == 0) {
    Size px = GetPixelSize(data, nullptr);
    // Without a physical size, pixels become dots at 625/100, the same 600/96 ratio as
    // PixelsToDots.
    s = Size(ToInt(int64(px.cx) * 625 / 100), ToInt(int64(px.cy) * 625 / 100));
  }
  // The smallest integer divisor that fits maxsize is used. Example: (5000, 3000) within (2000,
  // 2000) gives n = 3 and (1666, 1000).
  for (int n = 1; n <= 9999; n++)
    if (s.cx / n <= maxsize.cx && s.cy / n <= maxsize.cy)
      return Size(s.cx / n, s.cy / n);
  return Size(s.cx / 9999, s.cy / 9999);
}

Size RichObjectType::GetPhysicalSizeNoContext(const Value&) const { return Size(0, 0); }
Size RichObjectType::GetPixelSizeNoContext(const Value&) const { return Size(1, 1); }
void RichObjectType::PaintNoContext(const Value&, Draw&, Size) const {}

// Unlike the other NoContext methods, this one forwards to the context variant, passing null.
Image RichObjectType::ToImageNoContext(int64 serial, const Value& data, Size sz) const {
  return ToImage(serial, data, sz, nullptr);
}

void RichObjectType::MenuNoContext(Bar&, RichObject&) const {}
void RichObjectType::DefaultActionNoContext(RichObject&) const {}

String RichObjectType::GetLinkNoContext(const Value& data, Point pt, Size sz) const {
  return GetLink(data, pt, sz, nullptr);
}

String UnknownRichObject::GetTypeName(const Value&) const { return String(); }

UnknownRichObject& UnknownRichObject::Instance() {
  static UnknownRichObject kind;
  return kind;
}

// Geometry helpers -----------------------------------------------------------------------

Size PixelsToDots(Size pixels) {
  // Example: 96 pixels become 600 dots. Multiplying in int64 first keeps the small ratio exact,
  // and the result is clamped to int.
  return Size(ToInt(int64(pixels.cx) * 600 / 96), ToInt(int64(pixels.cy) * 600 / 96));
}

// Registry and serials -------------------------------------------------------------------

namespace {

// A function-local static, so the map exists before any kind registers during static
// initialisation.
RichObject::TypeMapType& RawTypeMap() {
  static RichObject::TypeMapType map;
  return map;
}

struct SerialCounter {
  RecursiveMutex mutex;
  int64 value = 0;
};

} // namespace

RichObject::TypeMapType& RichObject::TypeMap() {
  // The init hook runs before every lookup, so built-in kinds are registered before the map is
  // read.
  RichTextInitHook();
  return RawTypeMap();
}

void RichObject::Register(const char* name, RichObjectType* kind) {
  RichTextInitHook();
  RawTypeMap().GetAdd(name, kind);
}

RichObjectType* RichObject::FindType(const String& name) {
  const TypeMapType& map = TypeMap();
  int i = map.Find(name);
  return i >= 0 ? map[i] : nullptr;
}

void RichObject::NewSerial() {
  // The counter is shared by all objects and locked per increment, so serials are distinct across
  // threads. The pre-increment means the first serial is 1, while Clear's 0 stays the cleared
  // value.
  SerialCounter& c = Single<SerialCounter>();
  RecursiveMutex::Lock lock(c.mutex);
  serial = ++c.value;
}

// Objects --------------------------------------------------------------------------------

RichObject::RichObject() = default;

RichObject::RichObject(RichObjectType* type, const Value& data, Size maxsize) {
  Set(type, data, maxsize, nullptr);
}

RichObject::RichObject(const String& type, const Value& data, Size maxsize) {
  Set(type, data, maxsize, nullptr);
}

void RichObject::Clear() {
  keepratio = true;
  type = nullptr;
  serial = 0;
  data = Value();
  ydelta = 0;
  size = physical_size = pixel_size = Size(0, 0);
  crop = Rect(0, 0, 0, 0);
  type_name.clear();
}

void RichObject::Set(RichObjectType* kind, const Value& d, Size maxsize, void* context) {
  // Clear runs first so no size or crop of a previous payload survives. A null kind leaves an
  // empty object that still gets a new serial.
  Clear();
  type = kind;
  if (type) {
    data = d;
    physical_size = type->GetPhysicalSize(data, context);
    pixel_size = type->GetPixelSize(data, context);
    size = type->GetDefaultSize(data, maxsize, context);
    // A kind reporting a zero physical side falls back to its pixel size in dots.
    if (physical_size.cx == 0 || physical_size.cy == 0)
      physical_size = PixelsToDots(pixel_size);
  }
  NewSerial();
}

bool RichObject::Set(const String& name, const Value& d, Size maxsize, void* context) {
  NewSerial();
  type_name = name;
  if (RichObjectType* kind = FindType(name)) {
    Set(kind, d, maxsize, context);
    return true;
  }
  Clear();
  data = d;
  // An unregistered name gets a 64 by 64 placeholder size.
  size = physical_size = pixel_size = Size(64, 64);
  return false;
}

bool RichObject::Read(const String& name, const String& stored, Size sz, void* context) {
  type_name = name;
  bool known = false;
  if (RichObjectType* kind = FindType(name)) {
    // A registered kind parses the stored text. The placed size is the one stored with the object,
    // not the kind's default.
    Clear();
    type = kind;
    data = type->Read(stored);
    physical_size = type->GetPhysicalSize(data, context);
    pixel_size = type->GetPixelSize(data, context);
    if (physical_size.cx == 0 || physical_size.cy == 0)
      physical_size = PixelsToDots(pixel_size);
    size = sz;
    known = true;
  } else {
    // An unregistered kind keeps the stored text as is, so Write returns it unchanged, and uses sz
    // for all three sizes.
    data = stored;
    size = physical_size = pixel_size = sz;
  }
  NewSerial();
  return known;
}

void RichObject::InitSize(int cx, int cy) {
  Size s = PixelsToDots(pixel_size);
  // Longer than 2000 dots on either side: the longer side is pinned to 2000, with the width chosen
  // when it is the greater.
  Size r = GetRatioSize(s, cx, cy); // nothing asked: the natural size
  if (r.cx <= 2000 && r.cy <= 2000)
    size = r;
  else if (r.cy < r.cx)
    size = GetRatioSize(s, 2000, 0);
  else
    size = GetRatioSize(s, 0, 2000);
}

// Callers always get a reference: the unknown kind stands in for a null type.
const RichObjectType& RichObject::GetType() const { return type ? *type : UnknownRichObject::Instance(); }

String RichObject::GetTypeName() const { return type ? type->GetTypeName(data) : type_name; }

String RichObject::Write() const {
  if (type)
    return type->Write(data);
  // Without a kind, the stored text read by Read is written back as it is.
  return IsNull(data) ? String() : data.GetString();
}

bool RichObject::IsNullInstance() const { return IsNull(data); }

void RichObject::SetSize(Size sz) {
  // Example: a left crop of 240 at width 1000 resized to 500 becomes 120. Zero or negative sizes
  // leave the crop unchanged.
  if (IsCropped() && size.cx > 0 && size.cy > 0 && sz.cx > 0 && sz.cy > 0)
    crop = Rect(ToInt(int64(crop.left) * sz.cx / size.cx), ToInt(int64(crop.top) * sz.cy / size.cy),
                ToInt(int64(crop.right) * sz.cx / size.cx), ToInt(int64(crop.bottom) * sz.cy / size.cy));
  size = sz;
}

Size RichObject::GetShownPhysicalSize() const {
  // Placed at its own size, the whole picture spans size plus what the crop cuts. Example: width
  // 1000 with a crop of 240 twips at the left spans 1100, so a physical 2200 shows as 2000.
  Rect whole = ObjectCropPlacement(crop, size, size);
  if (!IsCropped() || whole.IsEmpty())
    return physical_size;
  return Size(ToInt(int64(physical_size.cx) * size.cx / whole.Width()),
              ToInt(int64(physical_size.cy) * size.cy / whole.Height()));
}

Size RichObject::GetShownPixelSize() const {
  const Size pixels = GetType().GetPixelSize(data, nullptr);
  Rect whole = ObjectCropPlacement(crop, size, size);
  if (!IsCropped() || whole.IsEmpty())
    return pixels;
  // Each side is at least one pixel, so a thin visible strip still has a pixel size.
  return Size(std::max(1, ToInt(int64(pixels.cx) * size.cx / whole.Width())),
              std::max(1, ToInt(int64(pixels.cy) * size.cy / whole.Height())));
}

bool RichObject::operator==(const RichObject& b) const {
  return data == b.data && ydelta == b.ydelta && size == b.size && physical_size == b.physical_size &&
         pixel_size == b.pixel_size && crop == b.crop && keepratio == b.keepratio && type == b.type &&
         type_name == b.type_name;
}

Size RichObject::GetDefaultSize(Size maxsize, void* context) const {
  return GetType().GetDefaultSize(data, maxsize, context);
}

String RichObject::GetLink(Point pt, Size sz, void* context) const {
  return type ? type->GetLink(data, pt, sz, context) : String();
}

void RichObject::PaintPlaceholder(Draw& w, Size sz) const {
  // A face-coloured box with a frame and the type name, so an unknown object stays visible and
  // identifiable.
  w.DrawRect(0, 0, sz.cx, sz.cy, SFaceColor());
  DrawFrame(w, Rect(sz), STextColor());
  w.DrawText(2, 2, GetTypeName(), StandardFont(), DefaultInk());
}

void RichObject::Paint(Draw& w, Size sz, void* context) const {
  if (!type) {
    PaintPlaceholder(w, sz);
    return;
  }
  if (!IsCropped()) {
    type->Paint(data, w, sz, context);
    return;
  }
  // The whole picture, placed so that the crop's part falls outside the clip.
  Rect whole = ObjectCropPlacement(crop, size, sz);
  if (whole.IsEmpty())
    return;
  // The clip comes before the offset, so the two End calls pop the offset first, then the clip.
  w.Clip(Rect(sz));
  w.Offset(whole.TopLeft());
  type->Paint(data, w, whole.GetSize(), context);
  w.End();
  w.End();
}

Image RichObject::ToImage(Size sz, void* context) const {
  if (!type)
    return RenderObjectImage(sz, Null, [&](Draw& w) { PaintPlaceholder(w, sz); });
  if (!IsCropped() || sz.cx <= 0 || sz.cy <= 0)
    return type->ToImage(serial, data, sz, context);
  Rect whole = ObjectCropPlacement(crop, size, sz);
  Rect shown = whole & Rect(sz);
  if (whole.IsEmpty() || shown.IsEmpty())
    return Image();
  // The whole picture rendered (within a bound), and the part that shows taken from it.
  double f =
      std::min({1.0, double(kMaxCroppedRender) / whole.Width(), double(kMaxCroppedRender) / whole.Height()});
  Size rendered(std::max(1, int(whole.Width() * f)), std::max(1, int(whole.Height() * f)));
  Image img = type->ToImage(serial, data, rendered, context);
  if (img.IsEmpty())
    return img;
  Size isz = img.GetSize();
  auto from = [](int v, int whole_from, int whole_side, int image_side) {
    // Maps a coordinate in draw space onto the rendered image. Example: shown.left 0, whole.left
    // -100, width 1100, image 1100 gives 100.
    return int(int64(v - whole_from) * image_side / whole_side);
  };
  Rect src(from(shown.left, whole.left, whole.Width(), isz.cx),
           from(shown.top, whole.top, whole.Height(), isz.cy),
           from(shown.right, whole.left, whole.Width(), isz.cx),
           from(shown.bottom, whole.top, whole.Height(), isz.cy));
  // A sliver of a pixel is still a pixel.
  src.right = std::max(src.right, src.left + 1);
  src.bottom = std::max(src.bottom, src.top + 1);
  Image part = Rescale(img, shown.GetSize(), src);
  // A visible part covering all of sz is returned directly. Otherwise it is placed at its offset
  // on a null background.
  if (shown == Rect(sz))
    return part;
  return RenderObjectImage(sz, Null, [&](Draw& w) { w.DrawImage(shown.left, shown.top, part); });
}

} // namespace quibo
