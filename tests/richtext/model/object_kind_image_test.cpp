/*
 * Tests the "image" object kind, whose data is a compact image string, along with the order in
 * which object kinds are registered at start-up and the "iml" kind, which names an icon in a
 * registered image list. Checker gives images with a known pixel pattern and an optional dots
 * size. ImageString builds raw strings with a chosen header, so that tests can feed headers that
 * disagree with their data. Some tests set clipboard hooks and image lists through free functions,
 * and the clipboard test resets its hooks when it finishes.
 */
#include "richtext/model/object_kind_image.h"

#include <gtest/gtest.h>

#include "platform/draw/image_list.h"
#include "platform/draw/image_string.h"
#include "richtext/model/object_kind_iml.h"
#include "richtext/model/object_kinds.h"
#include "object_kind_test_util.h"

namespace quibo {
namespace {

// Neighbouring pixels alternate between red and blue, so any shift or resampling changes the
// result; dots, when given, are recorded as the image's physical size.
Image Checker(Size sz, Size dots = Size()) {
  ImageBuffer b(sz);
  for (int y = 0; y < sz.cy; y++)
    for (int x = 0; x < sz.cx; x++)
      b[y][x] = (x + y) % 2 ? RGBA{255, 0, 0, 255} : RGBA{0, 0, 255, 255};
  b.SetDots(dots);
  return Image(std::move(b));
}

// A compact image string whose header claims w x h and whose pixels are `packed`.
String ImageString(int w, int h, const String& packed) {
  // A leading byte of 1, then six 16-bit little-endian fields (w, h and four zeros), then the
  // packed bytes unchanged.
  String s(1, '\x01');
  for (int v : {w, h, 0, 0, 0, 0}) {
    s += char(v & 255);
    s += char((v >> 8) & 255);
  }
  return s + packed;
}

TEST(ImageKindTest, RegisteredInStartUpOrder) {
  // Each kind has to be found at a strictly larger index than the one before it, and has to report
  // its own name.
  const char* names[] = {"Drawing", "PING", "image", "PNG", "rawimage", "iml"};
  const RichObject::TypeMapType& map = RichObject::TypeMap();
  int last = -1;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    int i = map.Find(name);
    ASSERT_GT(i, last);
    EXPECT_EQ(map[i]->GetTypeName(Value()), name);
    last = i;
  }
  // Of the two kinds checked, only "iml" counts as text.
  EXPECT_TRUE(RichObject::FindType("iml")->IsText());
  EXPECT_FALSE(RichObject::FindType("image")->IsText());
}

// With dots recorded, the physical size is those dots. Without them, 96x48 pixels give 600x300,
// that is 6.25 per pixel. Dots with a zero side (100x0) count as none.
TEST(ImageKindTest, SizesFromTheHeader) {
  struct Case {
    Size pixels, dots, physical;
  } cases[] = {
      {Size(30, 20), Size(600, 400), Size(600, 400)},
      {Size(96, 48), Size(), Size(600, 300)},
      {Size(96, 48), Size(100, 0), Size(600, 300)},
  };
  for (const Case& c : cases) {
    RichObject o;
    ASSERT_TRUE(o.Read("image", StoreImageAsString(Checker(c.pixels, c.dots)), Size(10, 10)));
    EXPECT_EQ(o.GetTypeName(), "image");
    EXPECT_EQ(o.GetPixelSize(), c.pixels);
    EXPECT_EQ(o.GetPhysicalSize(), c.physical);
  }
}

TEST(ImageKindTest, PaintsAndRendersTheDecodedImage) {
  Image img = Checker(Size(8, 4));
  RichObject o;
  ASSERT_TRUE(o.Read("image", StoreImageAsString(img), Size(80, 40)));
  // Write gives back exactly the string that was read.
  EXPECT_EQ(o.Write(), StoreImageAsString(img));
  PaintLog w;
  // The 8x4 image is handed to the target once, stretched over the whole 80x40 area.
  o.Paint(w, Size(80, 40));
  ASSERT_EQ(w.images.size(), 1u);
  EXPECT_EQ(w.images[0].r, Rect(0, 0, 80, 40));
  EXPECT_EQ(w.images[0].img, Size(8, 4));
  // At its own size ToImage reproduces the pixels exactly; at other sizes it scales, and a zero
  // width gives an empty image.
  Image same = o.ToImage(Size(8, 4));
  ASSERT_EQ(same.GetSize(), Size(8, 4));
  EXPECT_TRUE(std::equal(same.begin(), same.end(), img.begin()));
  EXPECT_EQ(o.ToImage(Size(16, 8)).GetSize(), Size(16, 8));
  EXPECT_TRUE(o.ToImage(Size(0, 8)).IsEmpty());
}

TEST(ImageKindTest, HostileStringsPaintNothing) {
  // For 10x10 pixels of four bytes each the data should inflate to 400 bytes, and the two cases
  // with one byte more and one byte less bracket that number.
  const String cases[] = {
      ImageString(65535, 65535, ZlibZeros(100)),         // over every limit
      ImageString(8000, 8000, ZlibZeros(1000)),          // far more than the data can hold
      ImageString(100, 100, ZlibZeros(20000000)),        // a zlib bomb
      ImageString(10, 10, ZlibZeros(10 * 10 * 4 + 1)),   // inflates to more than the header says
      ImageString(10, 10, ZlibZeros(10 * 10 * 4 - 1)),   // and to less
      ImageString(10, 10, ZlibZeros(400)).substr(0, 20), // truncated
      String("\x01\x02", 2),
  };
  // Unlike damaged drawings, hostile strings are kept byte for byte by Write even though nothing
  // paints and ToImage is empty.
  for (const String& s : cases) {
    RichObject o;
    ASSERT_TRUE(o.Read("image", s, Size(100, 100)));
    PaintLog w;
    o.Paint(w, Size(100, 100));
    EXPECT_TRUE(w.images.empty());
    EXPECT_TRUE(o.ToImage(Size(100, 100)).IsEmpty());
    EXPECT_EQ(o.Write(), s);
  }
}

TEST(ImageKindTest, ClipboardThroughHooks) {
  RichObjectType& kind = *RichObject::FindType("image");
  alignas(16) char dummy[64] = {};
  PasteClip& clip = *reinterpret_cast<PasteClip*>(dummy); // only handed through

  // With every hook null the kind refuses the clip, reads null, offers no formats and produces an
  // empty clip.
  SetRichImageClipHooks(nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(kind.Accept(clip));
  EXPECT_TRUE(IsNull(kind.ReadClip(clip)));
  EXPECT_EQ(kind.GetClipFormats(), "");
  EXPECT_EQ(kind.GetClip(Value(StoreImageAsString(Checker(Size(2, 2)))), "image"), "");

  // The hooks accept any clip, read a 3x2 checker, offer "image", and write back the format
  // followed by the image size.
  SetRichImageClipHooks([](PasteClip&) { return true; }, [](PasteClip&) { return Checker(Size(3, 2)); },
                        [] { return String("image"); },
                        [](const Image& img, const String& format) {
                          return format + ":" + std::to_string(img.GetWidth()) + "x" +
                                 std::to_string(img.GetHeight());
                        });
  EXPECT_TRUE(kind.Accept(clip));
  Value v = kind.ReadClip(clip);
  // ReadClip stores the clip image as an image string whose header gives 3x2, and GetClip decodes
  // it again before passing it to the writer hook.
  EXPECT_EQ(GetImageStringSize(v.GetString()), Size(3, 2));
  EXPECT_EQ(kind.GetClipFormats(), "image");
  EXPECT_EQ(kind.GetClip(v, "image"), "image:3x2");
  // The hooks are set through a free function rather than an object, so they are cleared here to
  // leave none behind for other tests.
  SetRichImageClipHooks(nullptr, nullptr, nullptr, nullptr);
}

TEST(ImlKindTest, IconsOfRegisteredLists) {
  // The list is registered under a name together with a function that builds it; a reference is
  // the list name, a colon, and the image name.
  RegisterImageList("ObjectKindTestIcons", [] {
    ImageList list;
    list.Add("Wide", Checker(Size(16, 8)));
    return list;
  });
  struct Case {
    const char* ref;
    Size size;
  } cases[] = {
      {"ObjectKindTestIcons:Wide", Size(16, 8)},   {"ObjectKindTestIconsWide", Size(0, 0)}, // no colon
      {"ObjectKindTestIcons:Missing", Size(0, 0)}, {"NoSuchList:Wide", Size(0, 0)},         {"", Size(0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ref);
    RichObject o;
    ASSERT_TRUE(o.Read("iml", c.ref, Size(160, 80)));
    EXPECT_EQ(o.GetTypeName(), "iml");
    // Even a reference that resolves to nothing is written back unchanged.
    EXPECT_EQ(o.Write(), c.ref);
    EXPECT_EQ(o.GetPixelSize(), c.size);
    // Icon pixels count as dots.
    EXPECT_EQ(o.GetPhysicalSize(), c.size.cx ? c.size : Size(0, 0));
    PaintLog w;
    o.Paint(w, Size(160, 80));
    // Only a resolved icon paints one image, and only a resolved icon renders at 32x16; the others
    // give an empty image.
    EXPECT_EQ(w.images.size(), c.size.cx ? 1u : 0u);
    EXPECT_EQ(o.ToImage(Size(32, 16)).GetSize(), c.size.cx ? Size(32, 16) : Size());
  }
}

} // namespace
} // namespace quibo
