// Windows metafiles as decoder kinds: their kind and size from our own reading of the
// headers and records, their pixels from the helper's SVG, and damaged bytes refused or
// shown without a fault.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/codecs/image_codecs.h"
#include "platform/draw/metafile_walk.h"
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

TEST(Metafiles, HeadersTellKindAndSizeAndTheHelperRendersAtAnySize) {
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

// A WMF drawn as other programs draw it: a polyline is a line, never filled; a transparent
// background leaves a solid brush solid; text in the code page's 8-bit characters shows
// (and does not stop the picture). Each picture is a red rectangle over its window.
TEST(Metafiles, AWmfIsDrawnAsOthersDrawIt) {
  auto red_window = [](bool line, bool transparent, const std::string& text = "") {
    test::WmfRecords r;
    r.Add(0x020B, {0, 0});     // window origin
    r.Add(0x020C, {100, 200}); // window extent: height, width
    if (transparent)
      r.Add(0x0102, {1}); // background mode: transparent
    r.Add(0x02FC, {0, 255, 0, 0});
    r.Add(0x012D, {0});
    r.Add(0x02FA, {5, 0, 0, 0, 0}); // no outline
    r.Add(0x012D, {1});
    r.Add(0x041B, {101, 201, 0, 0}); // bottom, right, top, left
    if (line) {
      r.Add(0x02FA, {0, 1, 0, 0, 0}); // a black pen
      r.Add(0x012D, {2});
      r.Add(0x0325, {3, 10, 10, 190, 10, 190, 90}); // a polyline of three points
    }
    if (!text.empty()) {
      std::string params;
      test::PutLe(params, std::uint32_t(text.size()), 2);
      params += text;
      if (params.size() % 2)
        params.push_back('\0');
      for (std::uint16_t v : {2, 2}) // y, x
        test::PutLe(params, v, 2);
      r.AddRaw(0x0521, params); // TEXTOUT
    }
    return r.File(false, line ? 3 : 2);
  };
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a polyline", red_window(true, false)},
      {"a transparent background", red_window(false, true)},
      {"text of 8-bit characters", red_window(false, false, "caf\xE9 \xB1")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<StreamRaster> raster = StreamRaster::OpenWithAnyDecoder(c.bytes);
    ASSERT_TRUE(raster);
    Image img = raster->GetImage(Size(200, 100));
    ASSERT_EQ(img.GetSize(), Size(200, 100));
    for (Point p : {Point(150, 40), Point(100, 50), Point(30, 80)}) {
      RGBA px = img[p.y][p.x];
      EXPECT_TRUE(px.r > 200 && px.g < 60 && px.b < 60 && px.a == 255) << p.x << "," << p.y;
    }
  }
}

// Bitmaps and pattern fills in a WMF or an EMF as other programs show them (the cases of
// BitmapCases).
TEST(Metafiles, BitmapsShowAsOthersShowThem) {
  for (const test::BitmapCase& c : test::BitmapCases())
    for (bool emf : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (emf ? " (emf)" : " (wmf)"));
      std::unique_ptr<StreamRaster> raster =
          StreamRaster::OpenWithAnyDecoder(emf ? test::RedEmfUnder(c.blits) : test::RedWmfUnder(c.blits));
      ASSERT_TRUE(raster);
      Image img = raster->GetImage(Size(200, 100));
      ASSERT_EQ(img.GetSize(), Size(200, 100));
      for (auto [x, want] : {std::pair{50, c.left}, std::pair{175, c.right}}) {
        RGBA px = img[20][x];
        EXPECT_NEAR(px.r, int(want >> 16), 40) << x;
        EXPECT_NEAR(px.g, int((want >> 8) & 0xFF), 40) << x;
        EXPECT_NEAR(px.b, int(want & 0xFF), 40) << x;
        EXPECT_EQ(px.a, 255) << x;
      }
    }
}

// A blit of no bitmap fills its rectangle by its operation, in each record that carries
// one: here black over the right half of a red picture.
TEST(Metafiles, PatternFillsShowInEachRecordThatCarriesThem) {
  constexpr std::uint32_t kBlackness = 0x000042, one = 0x3F800000; // 1.0f
  auto wmf = [](std::uint16_t function) {
    test::WmfRecords r = test::RedWmfRecords();
    const std::uint16_t rop[] = {kBlackness & 0xFFFF, kBlackness >> 16};
    // Before the destination: none, or the source's origin and a reserved word, after
    // its size where the blit stretches.
    if (function == 0x061D)
      r.Add(function, {rop[0], rop[1], 100, 100, 0, 100});
    else if (function >> 8 == 0x09)
      r.Add(function, {rop[0], rop[1], 0, 0, 0, 100, 100, 0, 100});
    else
      r.Add(function, {rop[0], rop[1], 1, 1, 0, 0, 0, 100, 100, 0, 100});
    return r.File(false, 2);
  };
  auto emf = [](std::uint32_t type) {
    test::EmfRecords r;
    r.Add(39, {1, 0, 0x0000FF, 0});
    r.Add(37, {1});
    r.Add(37, {0x80000008});
    r.Add(43, {0, 0, 200, 100});
    if (type == 76)
      r.Add(type,
            {100, 0, 199, 99, 100, 0, 100, 100, kBlackness, 0, 0, one, 0, 0, one, 0, 0, 0, 0, 0, 0, 0, 0});
    else // the source's size follows
      r.Add(type, {100, 0,   199, 99, 100, 0, 100, 100, kBlackness, 0, 0, one, 0,
                   0,   one, 0,   0,  0,   0, 0,   0,   0,          0, 1, 1});
    return r.File(2);
  };
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"wmf PATBLT", wmf(0x061D)},    {"wmf BITBLT", wmf(0x0922)},        {"wmf STRETCHBLT", wmf(0x0B23)},
      {"wmf DIBBITBLT", wmf(0x0940)}, {"wmf DIBSTRETCHBLT", wmf(0x0B41)}, {"emf BITBLT", emf(76)},
      {"emf STRETCHBLT", emf(77)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<StreamRaster> raster = StreamRaster::OpenWithAnyDecoder(c.bytes);
    ASSERT_TRUE(raster);
    Image img = raster->GetImage(Size(200, 100));
    ASSERT_EQ(img.GetSize(), Size(200, 100));
    for (auto [x, red] : {std::pair{50, 255}, std::pair{175, 0}}) {
      RGBA px = img[50][x];
      EXPECT_NEAR(px.r, red, 40) << x;
      EXPECT_LT(px.g + px.b, 80) << x;
      EXPECT_EQ(px.a, 255) << x;
    }
  }
}

// Cut short, or with any one byte changed: refused by the header or the record walk, or
// handed to the helper, which gives a picture or nothing, never a fault (every eighth
// change is drawn: each drawing is a helper run).
TEST(Metafiles, DamagedBytesAreRefusedOrRenderedWithoutAFault) {
  for (const MetafileCase& c : Metafiles()) {
    SCOPED_TRACE(c.name);
    for (std::size_t n = 0; n < c.bytes.size(); n++)
      EXPECT_FALSE(StreamRaster::OpenWithAnyDecoder(std::string_view(c.bytes).substr(0, n))) << n;
    for (std::size_t at = 0; at < c.bytes.size(); at++)
      for (char v : {'\0', '\x7F', '\xFF'}) {
        std::string damaged = c.bytes;
        damaged[at] = v;
        std::unique_ptr<StreamRaster> raster = StreamRaster::OpenWithAnyDecoder(damaged);
        if (raster && at % 8 == 0 && v == '\xFF')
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

// The kind is told by the bytes, whatever a document called them.
TEST(MetafileWalk, TheKindComesFromTheBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    MetafileKind kind;
  } cases[] = {
      {"emf", test::RedEmf(), MetafileKind::kEmf},
      {"placeable wmf", test::RedWmf(true), MetafileKind::kPlaceableWmf},
      {"wmf", test::RedWmf(false), MetafileKind::kWmf},
      {"png", "\x89PNG\r\n\x1a\n0000000000000000000000", MetafileKind::kNone},
      {"placeable key over no wmf", std::string("\xD7\xCD\xC6\x9A", 4) + std::string(40, 'x'),
       MetafileKind::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MetafileKindOf(c.bytes), c.kind);
    MetafileInfo info;
    EXPECT_EQ(ReadMetafileInfo(c.bytes, info), c.kind != MetafileKind::kNone);
    EXPECT_EQ(info.kind, c.kind);
  }
}

// Long drawings open: every record is walked, up to the end record.
TEST(MetafileWalk, DrawingsOfManyRecordsOpen) {
  for (int n : {5000, 100000}) {
    SCOPED_TRACE(n);
    test::WmfRecords wmf;
    test::EmfRecords emf;
    for (int i = 0; i < n; i++) {
      wmf.Add(0x0214, {std::uint16_t(i % 100), std::uint16_t(i % 200)}); // MOVETO
      emf.Add(54, {std::uint32_t(i % 200), std::uint32_t(i % 100)});     // LINETO
    }
    for (const std::string& bytes : {wmf.File(false, 0), emf.File(0)}) {
      MetafileInfo info;
      ASSERT_TRUE(ReadMetafileInfo(bytes, info));
      EXPECT_EQ(info.records, n + (info.kind == MetafileKind::kEmf ? 2 : 1));
      EXPECT_TRUE(StreamRaster::OpenWithAnyDecoder(bytes));
    }
  }
}

// The description lies within the header record: one unit more than its room is refused.
TEST(MetafileWalk, AnEmfDescriptionPastItsHeaderIsRefusedAtTheFirstUnitTooMany) {
  for (std::uint32_t units : {2u, 6u, 50u}) {
    SCOPED_TRACE(units);
    test::EmfRecords r;
    r.Add(43, {0, 0, 200, 100});
    MetafileInfo info;
    EXPECT_TRUE(ReadMetafileInfo(r.File(0, units, units), info));
    // The room is rounded up to whole words: an odd count has one unit of padding more.
    std::uint32_t room = (units * 2 + 3) / 4 * 2;
    EXPECT_TRUE(ReadMetafileInfo(r.File(0, room, units), info));
    EXPECT_FALSE(ReadMetafileInfo(r.File(0, room + 1, units), info));
  }
}

// A bitmap inside a metafile holds the bytes its header declares, or the picture is
// refused before a converter allocates for it.
TEST(MetafileWalk, BitmapsThatDeclareMoreThanTheirBytesAreRefused) {
  struct Case {
    const char* name;
    std::string dib;
    bool accepted;
  } cases[] = {
      {"2x2 at 24 bits", test::DibHeader(2, 2, 24) + std::string(16, '\x40'), true},
      {"2x2 at 24 bits, a row short", test::DibHeader(2, 2, 24) + std::string(8, '\x40'), false},
      {"65535x65535 at 24 bits", test::DibHeader(65535, 65535, 24) + std::string(64, '\x40'), false},
      {"8x1 at 8 bits with its palette", test::DibHeader(8, 1, 8) + std::string(8, '\x01'), true},
      {"8x1 at 8 bits, the palette cut", test::DibHeader(8, 1, 8).substr(0, 100), false},
      {"run lengths holding their size", test::DibHeader(4, 4, 8, 1, 4) + std::string("\0\0\0\1", 4), true},
      {"run lengths declaring more", test::DibHeader(4, 4, 8, 1, 400) + std::string("\0\0\0\1", 4), false},
      {"run lengths over the pixel limit",
       test::DibHeader(65535, 65535, 8, 1, 4) + std::string("\0\0\0\1", 4), false},
      {"a depth of 7 bits", test::DibHeader(2, 2, 7) + std::string(64, '\0'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MetafileInfo info;
    EXPECT_EQ(ReadMetafileInfo(test::WmfWithDib(c.dib), info), c.accepted);
  }
}

} // namespace
} // namespace quibo
