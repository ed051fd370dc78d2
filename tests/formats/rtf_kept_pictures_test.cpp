// Pictures that the RTF reader keeps as their bytes and the writer writes back as they
// came: Windows metafiles, alone and beside the PNG a producer gives for other readers,
// and a photograph over the object pixel limit, which is shown reduced.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "formats/document_io.h"
#include "formats/qtf_parser.h"
#include "formats/qtf_writer.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"
#include "platform/draw/color.h"
#include "platform/draw/image_draw.h"
#include "richtext/model/object_kind_util.h"
#include "tests/formats/rtf_picture_fixtures.h"
#include "tests/formats/rtf_reader_test_util.h"
#include "tests/platform/draw/huge_pictures.h"
#include "tests/platform/draw/metafile_fixtures.h"

namespace quibo {
namespace {

using rtftest::Bytes;
using rtftest::Hex;
using rtftest::Objects;

RGBA Centre(const Image& img) { return img[img.GetHeight() / 2][img.GetWidth() / 2]; }

bool IsRed(RGBA c) { return c.r > 200 && c.g < 60 && c.b < 60 && c.a == 255; }

struct KeptCase {
  const char* name;
  std::string rtf;  // the picture's RTF
  std::string kept; // the bytes the object holds
  const char* word; // the picture word it is written back with
  Size size;
  std::string written{}; // the bytes read back from what the writer wrote; empty: kept
};

TEST(RtfKeptPictures, MetafilesReadWriteAndReadBackAsTheyCame) {
  const std::string wmf = test::RedWmf(false), placeable = test::RedWmf(true), emf = test::RedEmf();
  const std::string png = Bytes(rtftest::kPng);
  // Some producers count the placeable header in the metafile's size (in words).
  std::string counted = placeable;
  counted[22 + 6] = char(counted[22 + 6] + 11);
  const KeptCase cases[] = {
      // The bytes tell the form, whatever the word.
      {"placeable wmf under the emf word", "{\\pict\\emfblip " + Hex(placeable) + "}", placeable,
       "wmetafile8", Size(83, 41), wmf},
      {"emf under the wmf word", "{\\pict\\wmetafile8 " + Hex(emf) + "}", emf, "emfblip", Size(1249, 624)},
      {"wmf whose size counts the placeable header", "{\\pict\\wmetafile8 " + Hex(counted) + "}", counted,
       "wmetafile8", Size(83, 41), wmf},
      // Goal sizes place it; \picw and \pich (hundredths of a millimetre) give its own size.
      {"wmf with goal sizes",
       "{\\pict\\wmetafile8\\picw5291\\pich2645\\picwgoal3000\\pichgoal1500 " + Hex(wmf) + "}", wmf,
       "wmetafile8", Size(1250, 625)},
      {"wmf by its extent", "{\\pict\\wmetafile8\\picw5291\\pich2645 " + Hex(wmf) + "}", wmf, "wmetafile8",
       Size(1249, 624)},
      {"wmf scaled", "{\\pict\\wmetafile8\\picwgoal3000\\pichgoal1500\\picscalex50 " + Hex(wmf) + "}", wmf,
       "wmetafile8", Size(625, 625)},
      // A .wmf file's placeable header gives the size; RTF holds the metafile without it.
      {"placeable wmf", "{\\pict\\wmetafile8 " + Hex(placeable) + "}", placeable, "wmetafile8", Size(83, 41),
       wmf},
      {"emf by its frame", "{\\pict\\emfblip " + Hex(emf) + "}", emf, "emfblip", Size(1249, 624)},
      {"emf with goal sizes", "{\\pict\\emfblip\\picwgoal1440\\pichgoal720 " + Hex(emf) + "}", emf, "emfblip",
       Size(600, 300)},
      // A shape's picture with the older readers' metafile beside it: one picture, the
      // shape's.
      {"png beside a wmf",
       "{\\*\\shppict{\\pict\\pngblip\\picwgoal1440\\pichgoal720 " + Hex(png) +
           "}}{\\nonshppict{\\pict\\wmetafile8 " + Hex(wmf) + "}}",
       png, "pngblip", Size(600, 300)},
      {"emf beside a wmf",
       "{\\*\\shppict{\\pict\\emfblip\\picwgoal1440\\pichgoal720 " + Hex(emf) +
           "}}{\\nonshppict{\\pict\\wmetafile8 " + Hex(wmf) + "}}",
       emf, "emfblip", Size(600, 300)},
  };
  for (const KeptCase& c : cases) {
    SCOPED_TRACE(c.name);
    RichText doc = ParseRTF("{\\rtf1\\ansi " + c.rtf + "\\par}");
    std::vector<RichObject> objects = Objects(doc);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].GetTypeName(), "rawimage");
    EXPECT_EQ(objects[0].GetData().GetString(), c.kept);
    EXPECT_EQ(objects[0].GetSize(), c.size);

    const String rtf = EncodeRTF(doc);
    EXPECT_NE(rtf.find(String("\\") + c.word), String::npos);
    std::vector<RichObject> again = Objects(ParseRTF(rtf));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].GetData().GetString(), c.written.empty() ? c.kept : c.written);
    EXPECT_EQ(again[0].GetSize(), c.size);

    // The editor's clipboard and .mtf files carry it as QTF.
    std::vector<RichObject> qtf = Objects(ParseQTF(RichTextToQtf(doc)));
    ASSERT_EQ(qtf.size(), 1u);
    EXPECT_EQ(qtf[0].GetTypeName(), "rawimage");
    EXPECT_EQ(qtf[0].GetData().GetString(), c.kept);
    EXPECT_EQ(qtf[0].GetSize(), c.size);

    ImageDraw w(40, 20);
    w.DrawRect(0, 0, 40, 20, White());
    objects[0].Paint(w, Size(40, 20));
    EXPECT_TRUE(IsRed(Centre(w.GetImage())));
    EXPECT_TRUE(IsRed(Centre(objects[0].ToImage(Size(30, 10)))));
  }
}

// Picture bytes that nothing draws (cut short, damaged) are kept as they came: a frame of
// the document's size, written back unchanged under the word their own marks name. Only
// bytes that tell no form cannot be kept, and the note names them.
TEST(RtfKeptPictures, DamagedPicturesAreKeptAsFramesOrNamed) {
  const std::string wmf = test::RedWmf(false), emf = test::RedEmf(), png = Bytes(rtftest::kPng);
  const std::string jpeg = rtftest::JpegOfRows(64, 64, 1, 80, std::vector<JSAMPLE>(64, 40));
  struct Case {
    const char* name;
    std::string data;
    const char* word;
    const char* written; // the word it is written back with; null: not kept
  } cases[] = {
      {"a wmf cut short", wmf.substr(0, wmf.size() - 6), "wmetafile8", "wmetafile8"},
      {"a wmf cut short under the emf word", wmf.substr(0, wmf.size() - 6), "emfblip", "wmetafile8"},
      {"an emf cut short", emf.substr(0, emf.size() - 20), "emfblip", "emfblip"},
      {"an emf header alone", emf.substr(0, 60), "emfblip", "emfblip"},
      {"a wmf header cut short", std::string("\1\0\11\0\0\3", 6), "wmetafile8", "wmetafile8"},
      {"a png cut short", png.substr(0, 30), "pngblip", "pngblip"},
      {"a png cut short under the jpeg word", png.substr(0, 30), "jpegblip", "pngblip"},
      {"a jpeg cut short", jpeg.substr(0, jpeg.size() / 3), "jpegblip", "jpegblip"},
      {"a jpeg under no picture word", jpeg.substr(0, 200), "picscalex100", "jpegblip"},
      {"bytes of no form", "not a picture at all", "pngblip", nullptr},
      {"a picture of a form read nowhere", std::string("\0\0\0\0\x11\x01\xA0\0\x82", 9), "macpict", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RtfLeftOut left_out;
    RichText doc = ParseRTF(
        std::string("{\\rtf1 {\\pict\\") + c.word + "\\picwgoal1440\\pichgoal720 " + Hex(c.data) + "}\\par}",
        &left_out);
    std::vector<RichObject> objects = Objects(doc);
    if (!c.written) {
      EXPECT_TRUE(objects.empty());
      EXPECT_EQ(left_out.pictures, 1);
      EXPECT_NE(DescribeLeftOut(left_out).find("picture"), String::npos);
      continue;
    }
    EXPECT_EQ(left_out.pictures, 0);
    EXPECT_EQ(DescribeLeftOut(left_out), "");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].GetTypeName(), "rawimage");
    EXPECT_EQ(objects[0].GetData().GetString(), c.data);
    EXPECT_EQ(objects[0].GetSize(), Size(600, 300));
    const String rtf = EncodeRTF(doc);
    EXPECT_NE(rtf.find(String("\\") + c.written), String::npos);
    std::vector<RichObject> again = Objects(ParseRTF(rtf));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].GetData().GetString(), c.data);
    EXPECT_EQ(again[0].GetSize(), Size(600, 300));
    // Drawn as a frame: not red, not blank, on the screen and as an image.
    ImageDraw w(40, 20);
    w.DrawRect(0, 0, 40, 20, White());
    objects[0].Paint(w, Size(40, 20));
    EXPECT_FALSE(IsRed(Centre(w.GetImage())));
    EXPECT_NE(w.GetImage()[0][0].r, 255);
    Image shown = objects[0].ToImage(Size(40, 20));
    ASSERT_FALSE(shown.IsEmpty());
    EXPECT_NE(shown[0][0].r, 255);
  }
}

// A grey JPEG of w x h pixels at low quality: a few hundred kilobytes for 81 megapixels.
std::string GreyJpeg(int w, int h, int grey) {
  return rtftest::JpegOfRows(w, h, 1, 10, std::vector<JSAMPLE>(std::size_t(w), static_cast<JSAMPLE>(grey)));
}

// A photograph of 9000 x 9000 pixels (over the object limit) is kept as its bytes with
// its size, written back unchanged, and drawn decoded at an eighth of its size, within a
// small bound of memory; the same header with bytes that cannot hold its pixels is kept
// as it came too.
TEST(RtfKeptPictures, APhotographOverTheLimitIsKeptAndDrawnReduced) {
  const std::string jpeg = GreyJpeg(9000, 9000, 40);
  ASSERT_FALSE(IsObjectImageSizeAllowed(Size(9000, 9000)));
  const std::string rtf = "{\\rtf1 {\\pict\\jpegblip\\picwgoal4320\\pichgoal4320 " + Hex(jpeg) + "}\\par}";
  std::vector<RichObject> objects = Objects(ParseRTF(rtf));
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0].GetData().GetString(), jpeg);
  EXPECT_EQ(objects[0].GetSize(), Size(1800, 1800));
  EXPECT_EQ(objects[0].GetPixelSize(), Size(9000, 9000));

  RichText doc = ParseRTF(rtf);
  std::vector<RichObject> again = Objects(ParseRTF(EncodeRTF(doc)));
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].GetData().GetString(), jpeg);
  EXPECT_EQ(again[0].GetSize(), Size(1800, 1800));

  Image shown;
  const std::int64_t grown = test::PeakMemoryGrowth([&] {
    ImageDraw w(500, 500);
    objects[0].Paint(w, Size(500, 500));
    shown = w.GetImage();
  });
  EXPECT_NEAR(Centre(shown).r, 40, 8);
  EXPECT_EQ(Centre(shown).a, 255);
  if (grown >= 0) {
    EXPECT_LT(grown, test::kRefusalMemory);
  }
  // Larger, as a page prints it: still reduced to the object limit.
  EXPECT_NEAR(Centre(objects[0].ToImage(Size(3000, 3000))).r, 40, 8);

  // Cut short, it is kept all the same, and written back as it came.
  for (std::size_t keep : {std::size_t(2000), jpeg.size() / 4}) {
    SCOPED_TRACE(keep);
    const String cut = jpeg.substr(0, keep);
    RichText damaged =
        ParseRTF("{\\rtf1 {\\pict\\jpegblip\\picwgoal4320\\pichgoal4320 " + Hex(cut) + "}\\par}");
    std::vector<RichObject> kept = Objects(ParseRTF(EncodeRTF(damaged)));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].GetData().GetString(), cut);
    EXPECT_EQ(kept[0].GetSize(), Size(1800, 1800));
  }
}

// A black PNG of w x h pixels, one bit each: a few kilobytes.
std::string BlackPng(int w, int h) {
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &bytes,
      [](png_structp p, png_bytep data, png_size_t n) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
      },
      nullptr);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(std::size_t((w + 7) / 8), 0);
  for (int y = 0; y < h; y++)
    png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

// A PNG over the object limit cannot be decoded reduced: it is kept and written back all
// the same, and shown as a frame of its size.
TEST(RtfKeptPictures, APngOverTheLimitIsKeptAndShownAsAFrame) {
  const std::string png = BlackPng(9000, 8000);
  const std::string rtf = "{\\rtf1 {\\pict\\pngblip\\picwgoal1440\\pichgoal1280 " + Hex(png) + "}\\par}";
  std::vector<RichObject> objects = Objects(ParseRTF(rtf));
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0].GetData().GetString(), png);
  EXPECT_EQ(objects[0].GetSize(), Size(600, 533));
  std::vector<RichObject> again = Objects(ParseRTF(EncodeRTF(ParseRTF(rtf))));
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].GetData().GetString(), png);

  ImageDraw w(60, 50);
  w.DrawRect(0, 0, 60, 50, White());
  objects[0].Paint(w, Size(60, 50));
  Image shown = w.GetImage();
  const Color face = SFaceColor();
  EXPECT_EQ(Centre(shown).r, face.GetR());
  EXPECT_EQ(Centre(shown).g, face.GetG());
  EXPECT_NE(shown[0][0].r, 255); // its frame
}

} // namespace
} // namespace quibo
