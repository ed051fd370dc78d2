// Embedded objects arrive inside documents in their stored form: every registered
// kind must read any bytes, and what it reads must measure, paint, render into an
// image and write back without a fault. The first byte picks the kind (in the
// registry's order), the rest is the stored form.
#include "platform/draw/image_draw.h"
#include "richtext/model/object.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  using namespace quibo;
  const RichObject::TypeMapType& kinds = RichObject::TypeMap();
  if (size == 0 || kinds.GetCount() == 0)
    return 0;
  const String& name = kinds.GetKey(data[0] % kinds.GetCount());
  String stored(reinterpret_cast<const char*>(data) + 1, size - 1);

  RichObject object;
  object.Read(name, stored, Size(600, 400));
  object.GetDefaultSize(Size(3967, 3967));
  object.GetLink(Point(10, 10), Size(48, 32));
  // Small targets: a picture painted big is slow, not faulty, and the fuzzer looks
  // for faults.
  ImageDraw w(48, 32);
  object.Paint(w, Size(48, 32));
  object.ToImage(Size(24, 16));

  RichObject again;
  again.Read(object.GetTypeName(), object.Write(), object.GetSize());
  ImageDraw w2(16, 16);
  again.Paint(w2, Size(16, 16));
  return 0;
}
