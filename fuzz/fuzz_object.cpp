// Embedded objects arrive inside documents in their stored form: every registered
// kind must read any bytes, and what it reads must measure, paint, render into an
// image and write back without a fault, cropped too. The first byte picks the kind (in the
// registry's order), the rest is the stored form.
#include "platform/draw/image_draw.h"
#include "richtext/model/object.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quibo;
  const RichObject::TypeMapType& kinds = RichObject::TypeMap();
  if (size == 0 || kinds.GetCount() == 0)
    return 0;
  const String& name = kinds.GetKey(data[0] % kinds.GetCount());
  String stored(reinterpret_cast<const char*>(data) + 1, size - 1);

  RichObject object;
  object.Read(name, stored, Size(600, 400));
  // The rest of the first byte picks a crop, sound or damaged, so every kind is also
  // painted cropped.
  if (int k = data[0] / kinds.GetCount())
    object.SetCrop(Rect(k % 2 ? 1440 : -720, k % 3 ? -2147483647 - 1 : 300, k * 97, k % 5 ? 0 : 2147483647));
  object.GetDefaultSize(Size(3967, 3967));
  object.GetLink(Point(10, 10), Size(48, 32));
  // A few bytes can announce a picture of many megapixels that decodes correctly but
  // slowly, and a picture painted big is slow too: the fuzzer looks for faults, so it
  // paints only smaller pictures, on small targets.
  Size px = object.GetPixelSize();
  if (std::int64_t(px.cx) * px.cy > (1 << 22))
    return 0;
  ImageDraw w(48, 32);
  object.Paint(w, Size(48, 32));
  object.ToImage(Size(24, 16));

  RichObject again;
  again.Read(object.GetTypeName(), object.Write(), object.GetSize());
  ImageDraw w2(16, 16);
  again.Paint(w2, Size(16, 16));
  return 0;
}
