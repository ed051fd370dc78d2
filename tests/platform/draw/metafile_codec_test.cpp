// Windows metafiles as decoder kinds: their kind and size from our own reading of the
// headers, their pixels from the libraries, and damaged bytes refused or shown without
// a fault.
#include <gtest/gtest.h>

#include "platform/draw/image_codecs.h"
#include "tests/platform/draw/metafile_fixtures.h"

namespace quibo {
namespace {

struct MetafileCase {
  const char* name;
  std::string bytes;
  const char* format;
  Size pixels; // at 96 per inch, or the window's extent without a physical size
  Size dots;
};

std::vector<MetafileCase> Metafiles() {
  return {
      {"placeable wmf", test::RedWmf(true), "wmf", Size(13, 6), Size(83, 41)},
      {"wmf", test::RedWmf(false), "wmf", Size(200, 100), Size(0, 0)},
      {"emf", test::RedEmf(), "emf", Size(199, 99), Size(1249, 624)},
  };
}

TEST(Metafiles, HeadersTellKindAndSizeAndTheLibrariesRenderAtAnySize) {
  for (const MetafileCase& c : Metafiles()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<StreamRaster> raster = StreamRaster::OpenWithAnyDecoder(c.bytes);
    ASSERT_TRUE(raster);
    EXPECT_EQ(raster->GetFormat(), c.format);
    EXPECT_EQ(raster->GetSize(), c.pixels);
    EXPECT_EQ(raster->GetDots(), c.dots);
    EXPECT_TRUE(raster->IsVector());
    for (Size sz : {Size(40, 20), Size(300, 30)}) {
      Image img = raster->GetImage(sz);
      ASSERT_EQ(img.GetSize(), sz);
      RGBA centre = img[sz.cy / 2][sz.cx / 2];
      EXPECT_GT(centre.r, 200);
      EXPECT_LT(centre.g, 60);
      EXPECT_EQ(centre.a, 255);
    }
  }
}

// Cut short, or with any one byte changed: refused by the header or the record walk, or
// handed to the library, which gives a picture or nothing, never a fault.
TEST(Metafiles, DamagedBytesAreRefusedOrRenderedWithoutAFault) {
  for (const MetafileCase& c : Metafiles()) {
    SCOPED_TRACE(c.name);
    for (std::size_t n = 0; n < c.bytes.size(); n++)
      EXPECT_FALSE(StreamRaster::OpenWithAnyDecoder(std::string_view(c.bytes).substr(0, n))) << n;
    for (std::size_t at = 0; at < c.bytes.size(); at++)
      for (char v : {'\0', '\x7F', '\xFF'}) {
        std::string damaged = c.bytes;
        damaged[at] = v;
        if (std::unique_ptr<StreamRaster> raster = StreamRaster::OpenWithAnyDecoder(damaged))
          raster->GetImage(Size(16, 8));
      }
  }
}

// libwmf allocates the longest record the header records, and reads what its file size
// says: a header that claims more than the bytes hold is refused before libwmf sees it.
TEST(Metafiles, WmfHeadersThatClaimMoreThanTheBytesAreRefused) {
  for (bool placeable : {false, true}) {
    const std::size_t header = placeable ? 22 : 0;
    for (std::size_t field : {std::size_t(6), std::size_t(12)}) {
      std::string wmf = test::RedWmf(placeable);
      for (int i = 0; i < 4; i++)
        wmf[header + field + i] = i == 3 ? '\x6C' : '\x4F'; // about 1.8 G words
      EXPECT_FALSE(StreamRaster::OpenWithAnyDecoder(wmf)) << placeable << " " << field;
    }
  }
}

} // namespace
} // namespace quibo
