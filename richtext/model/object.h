// Embedded objects of paragraphs. A RichObject holds an opaque payload in a Value,
// the kind that interprets it (a registered RichObjectType singleton) and the sizes
// at which it is placed and would naturally appear. Kinds are registered by name in
// one global registry; an object whose kind is not registered keeps its stored text
// and its name so that it can be written back unchanged, and paints as a placeholder.
#pragma once

#include "platform/core/containers.h"
#include "platform/core/text.h"
#include "platform/core/value.h"
#include "platform/draw/draw.h"
#include "platform/draw/geometry.h"
#include "platform/draw/image.h"

namespace quibo {

class Bar;       // the GUI's menu builder (editor hooks only)
class PasteClip; // the GUI's clipboard offer (editor paste only)
class RichObject;

// Base of the object kinds. Kinds hold no state. The operations with a context
// pointer forward to their counterparts without one, except ToImage and GetLink,
// whose counterparts forward the other way.
class RichObjectType {
 public:
  virtual String GetTypeName(const Value& data) const = 0;
  virtual String GetCreateName() const;
  virtual Value Read(const String& stored) const;
  virtual String Write(const Value& data) const;
  virtual bool IsText() const;
  virtual bool Accept(PasteClip& clip);
  virtual Value ReadClip(PasteClip& clip);
  virtual String GetClipFormats() const;
  virtual String GetClip(const Value& data, const String& format) const;
  virtual Size GetDefaultSize(const Value& data, Size maxsize, void* context) const;
  virtual Size GetPhysicalSize(const Value& data, void* context) const;
  virtual Size GetPixelSize(const Value& data, void* context) const;
  virtual void Paint(const Value& data, Draw& w, Size sz, void* context) const;
  virtual Image ToImage(int64 serial, const Value& data, Size sz, void* context) const;
  virtual void Menu(Bar& bar, RichObject& object, void* context) const;
  virtual void DefaultAction(RichObject& object, void* context) const;
  virtual String GetLink(const Value& data, Point pt, Size sz, void* context) const;
  virtual ~RichObjectType();

  virtual Size GetDefaultSizeNoContext(const Value& data, Size maxsize) const;
  virtual Size GetPhysicalSizeNoContext(const Value& data) const;
  virtual Size GetPixelSizeNoContext(const Value& data) const;
  virtual void PaintNoContext(const Value& data, Draw& w, Size sz) const;
  virtual Image ToImageNoContext(int64 serial, const Value& data, Size sz) const;
  virtual void MenuNoContext(Bar& bar, RichObject& object) const;
  virtual void DefaultActionNoContext(RichObject& object) const;
  virtual String GetLinkNoContext(const Value& data, Point pt, Size sz) const;
};

// The kind of objects whose kind name is not registered.
class UnknownRichObject : public RichObjectType {
 public:
  String GetTypeName(const Value& data) const override;
  static UnknownRichObject& Instance();
};

// Pixels at 96 per inch to dots at 600 per inch, per side (multiply, then divide).
Size PixelsToDots(Size pixels);

// A picture's crop (twips cut away at the left, top, right and bottom of the whole picture,
// at the object's placed size; a negative side adds space) on an object placed at size
// (dots), clamped so that the whole picture measures between 1/64 and 64 times what
// shows; without a size there is no crop.
Rect ClampObjectCrop(const Rect& crop, Size size);
// Where the whole picture lies when such an object is drawn at sz: a rectangle relative
// to (0, 0)-sz, larger where the crop cuts, smaller where it adds space.
Rect ObjectCropPlacement(const Rect& crop, Size size, Size sz);

class RichObject {
 public:
  using TypeMapType = VectorMap<String, RichObjectType*>;

  RichObject();
  RichObject(RichObjectType* type, const Value& data, Size maxsize);
  RichObject(const String& type, const Value& data, Size maxsize);
  RichObject(const RichObject&) = default;
  RichObject(RichObject&&) = default;
  RichObject& operator=(const RichObject&) = default;
  RichObject& operator=(RichObject&&) = default;

  // Field-wise copy, serial and type name included: copies share cached renderings.
  void CopyConstruct(const RichObject& src) { *this = src; }
  void Clear();

  void Set(RichObjectType* type, const Value& data, Size maxsize, void* context = nullptr);
  bool Set(const String& type_name, const Value& data, Size maxsize, void* context = nullptr);
  // Builds the object from its stored form; true when the kind name is registered.
  bool Read(const String& type_name, const String& stored, Size sz, void* context = nullptr);
  // Places the object from its pixel size, at most 2000 dots on its longer side.
  void InitSize(int cx, int cy);
  void NewSerial();

  const RichObjectType& GetType() const;
  String GetTypeName() const;
  String Write() const;
  bool IsText() const { return GetType().IsText(); }

  void Paint(Draw& w, Size sz, void* context = nullptr) const;
  Image ToImage(Size sz, void* context = nullptr) const;
  Size GetDefaultSize(Size maxsize, void* context = nullptr) const;
  String GetLink(Point pt, Size sz, void* context = nullptr) const;

  const Value& GetData() const { return data; }
  void SetData(const Value& v) { data = v; }
  int GetYDelta() const { return ydelta; }
  void SetYDelta(int d) { ydelta = d; }
  Size GetSize() const { return size; }
  // A crop scales with the size, so that a resized picture shows the same part.
  void SetSize(Size sz);
  void SetSize(int cx, int cy) { SetSize(Size(cx, cy)); }
  Size GetPhysicalSize() const { return physical_size; }
  void SetPhysicalSize(Size sz) { physical_size = sz; }
  Size GetPixelSize() const { return pixel_size; }
  void SetPixelSize(Size sz) { pixel_size = sz; }
  // The picture's crop in twips (ClampObjectCrop); painting shows only the part it leaves,
  // at the object's size.
  const Rect& GetCrop() const { return crop; }
  void SetCrop(const Rect& r) { crop = r; }
  bool IsCropped() const { return crop != Rect(0, 0, 0, 0); }
  // The physical size of the part that shows: of a cropped picture, its share of the whole.
  Size GetShownPhysicalSize() const;
  // The pixels of the part that shows, at the picture's own resolution.
  Size GetShownPixelSize() const;
  bool IsKeepRatio() const { return keepratio; }
  void KeepRatio(bool b) { keepratio = b; }
  int64 GetSerialId() const { return serial; }
  void SetSerialId(int64 id) { serial = id; }
  RichObjectType* GetTypePtr() const { return type; }

  // An object without data is no object (a paragraph part holding it is text).
  bool IsNullInstance() const;
  // Equal payload, kind, name and placement; the serial is not compared, since it only
  // tells caches apart.
  bool operator==(const RichObject& b) const;

  // The global registry of kinds, in registration order.
  static TypeMapType& TypeMap();
  // Adds name with kind; a name already registered keeps its first kind.
  static void Register(const char* name, RichObjectType* kind);
  // The registered kind of name, or null.
  static RichObjectType* FindType(const String& name);

 private:
  Value data;
  int ydelta = 0;
  Size size;
  Size physical_size;
  Size pixel_size;
  Rect crop = Rect(0, 0, 0, 0);
  bool keepratio = true;
  RichObjectType* type = nullptr;
  int64 serial = 0;
  String type_name;

  void PaintPlaceholder(Draw& w, Size sz) const;
};

} // namespace quibo
