#include "richtext/model/object.h"

#include <algorithm>
#include <climits>

#include "platform/core/mutex.h"
#include "platform/draw/color.h"
#include "platform/draw/font.h"
#include "richtext/model/object_image.h"
#include "richtext/model/para.h"

namespace quibo {

namespace {

// Sizes read from documents may be anything; scaled results stay ints.
int ToInt(int64 v) { return int(std::clamp<int64>(v, INT_MIN, INT_MAX)); }

} // namespace

// Kinds: base behaviour ------------------------------------------------------------------

String RichObjectType::GetCreateName() const { return String(); }
Value RichObjectType::Read(const String& stored) const { return stored; }
String RichObjectType::Write(const Value& data) const { return IsNull(data) ? String() : data.GetString(); }
bool RichObjectType::IsText() const { return false; }
bool RichObjectType::Accept(PasteClip&) { return false; }
Value RichObjectType::ReadClip(PasteClip&) { return Value(); }
String RichObjectType::GetClipFormats() const { return String(); }
String RichObjectType::GetClip(const Value&, const String&) const { return String(); }

Size RichObjectType::GetDefaultSize(const Value& data, Size maxsize, void*) const {
  return GetDefaultSizeNoContext(data, maxsize);
}

Size RichObjectType::GetPhysicalSize(const Value& data, void*) const {
  return GetPhysicalSizeNoContext(data);
}
Size RichObjectType::GetPixelSize(const Value& data, void*) const { return GetPixelSizeNoContext(data); }

void RichObjectType::Paint(const Value& data, Draw& w, Size sz, void*) const { PaintNoContext(data, w, sz); }

Image RichObjectType::ToImage(int64, const Value& data, Size sz, void* context) const {
  return RenderObjectImage(sz, SPaperColor(), [&](Draw& w) { Paint(data, w, sz, context); });
}

void RichObjectType::Menu(Bar& bar, RichObject& object, void*) const { MenuNoContext(bar, object); }
void RichObjectType::DefaultAction(RichObject& object, void*) const { DefaultActionNoContext(object); }
String RichObjectType::GetLink(const Value&, Point, Size, void*) const { return String(); }
RichObjectType::~RichObjectType() = default;

Size RichObjectType::GetDefaultSizeNoContext(const Value& data, Size maxsize) const {
  if (IsNull(data))
    return Size(0, 0);
  Size s = GetPhysicalSize(data, nullptr);
  if (s.cx == 0 && s.cy == 0) {
    Size px = GetPixelSize(data, nullptr);
    s = Size(ToInt(int64(px.cx) * 625 / 100), ToInt(int64(px.cy) * 625 / 100));
  }
  for (int n = 1; n <= 9999; n++)
    if (s.cx / n <= maxsize.cx && s.cy / n <= maxsize.cy)
      return Size(s.cx / n, s.cy / n);
  return Size(s.cx / 9999, s.cy / 9999);
}

Size RichObjectType::GetPhysicalSizeNoContext(const Value&) const { return Size(0, 0); }
Size RichObjectType::GetPixelSizeNoContext(const Value&) const { return Size(1, 1); }
void RichObjectType::PaintNoContext(const Value&, Draw&, Size) const {}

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
  return Size(ToInt(int64(pixels.cx) * 600 / 96), ToInt(int64(pixels.cy) * 600 / 96));
}

// Registry and serials -------------------------------------------------------------------

namespace {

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
  type_name.clear();
}

void RichObject::Set(RichObjectType* kind, const Value& d, Size maxsize, void* context) {
  Clear();
  type = kind;
  if (type) {
    data = d;
    physical_size = type->GetPhysicalSize(data, context);
    pixel_size = type->GetPixelSize(data, context);
    size = type->GetDefaultSize(data, maxsize, context);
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
  size = physical_size = pixel_size = Size(64, 64);
  return false;
}

bool RichObject::Read(const String& name, const String& stored, Size sz, void* context) {
  type_name = name;
  bool known = false;
  if (RichObjectType* kind = FindType(name)) {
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
    data = stored;
    size = physical_size = pixel_size = sz;
  }
  NewSerial();
  return known;
}

void RichObject::InitSize(int cx, int cy) {
  Size s = PixelsToDots(pixel_size);
  Size r = GetRatioSize(s, cx, cy); // nothing asked: the natural size
  if (r.cx <= 2000 && r.cy <= 2000)
    size = r;
  else if (r.cy < r.cx)
    size = GetRatioSize(s, 2000, 0);
  else
    size = GetRatioSize(s, 0, 2000);
}

const RichObjectType& RichObject::GetType() const { return type ? *type : UnknownRichObject::Instance(); }

String RichObject::GetTypeName() const { return type ? type->GetTypeName(data) : type_name; }

String RichObject::Write() const {
  if (type)
    return type->Write(data);
  return IsNull(data) ? String() : data.GetString();
}

bool RichObject::IsNullInstance() const { return IsNull(data); }

bool RichObject::operator==(const RichObject& b) const {
  return data == b.data && ydelta == b.ydelta && size == b.size && physical_size == b.physical_size &&
         pixel_size == b.pixel_size && keepratio == b.keepratio && type == b.type && type_name == b.type_name;
}

Size RichObject::GetDefaultSize(Size maxsize, void* context) const {
  return GetType().GetDefaultSize(data, maxsize, context);
}

String RichObject::GetLink(Point pt, Size sz, void* context) const {
  return type ? type->GetLink(data, pt, sz, context) : String();
}

void RichObject::PaintPlaceholder(Draw& w, Size sz) const {
  w.DrawRect(0, 0, sz.cx, sz.cy, SFaceColor());
  DrawFrame(w, Rect(sz), STextColor());
  w.DrawText(2, 2, GetTypeName(), StandardFont(), DefaultInk());
}

void RichObject::Paint(Draw& w, Size sz, void* context) const {
  if (type)
    type->Paint(data, w, sz, context);
  else
    PaintPlaceholder(w, sz);
}

Image RichObject::ToImage(Size sz, void* context) const {
  if (type)
    return type->ToImage(serial, data, sz, context);
  return RenderObjectImage(sz, Null, [&](Draw& w) { PaintPlaceholder(w, sz); });
}

} // namespace quibo
