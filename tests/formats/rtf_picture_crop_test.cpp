// Cropped pictures of RTF documents: the crop of every picture the reader keeps is read,
// written back as it came, carried through QTF, clamped when damaged, and the picture is
// drawn cropped on screen, into images and into PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "formats/qtf_object_data.h"
#include "formats/qtf_parser.h"
#include "formats/qtf_writer.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"
#include "platform/core/file.h"
#include "platform/core/process.h"
#include "platform/draw/color.h"
#include "platform/codecs/image_codecs.h"
#include "platform/draw/image_draw.h"
#include "platform/pdf/pdf_draw.h"
#include "tests/formats/rtf_picture_fixtures.h"
#include "tests/formats/rtf_reader_test_util.h"
#include "tests/platform/draw/metafile_fixtures.h"

namespace quibo {
namespace {

using rtftest::Bytes;
using rtftest::Hex;
using rtftest::Objects;

RichObject OnlyObject(const RichText& doc) {
  std::vector<RichObject> objects = Objects(doc);
  EXPECT_EQ(objects.size(), 1u);
  return objects.empty() ? RichObject() : objects[0];
}

RichText Picture(const std::string& pict) { return ParseRTF("{\\rtf1\\ansi " + pict + "\\par}"); }

enum Colour { RED, BLUE, GREEN, YELLOW, WHITE };

Colour Of(RGBA c) {
  if (c.r > 200 && c.g < 60 && c.b < 60)
    return RED;
  if (c.b > 200 && c.r < 60 && c.g < 60)
    return BLUE;
  if (c.g > 200 && c.r < 60 && c.b < 60)
    return GREEN;
  if (c.r > 200 && c.g > 200 && c.b < 60)
    return YELLOW;
  return c.r > 200 && c.g > 200 && c.b > 200 ? WHITE : Colour(-1);
}

// A JPEG of w x h pixels, its left half red and its right half blue.
std::string RedBlueJpeg(int w, int h) {
  std::vector<JSAMPLE> row;
  for (int x = 0; x < w; x++) {
    bool red = x < w / 2;
    row.push_back(red ? 255 : 0);
    row.push_back(0);
    row.push_back(red ? 0 : 255);
  }
  return rtftest::JpegOfRows(w, h, 3, 95, row);
}

// The bare bitmap RTF holds (no file header): 32 x 16 pixels, 24 bits, left half red.
std::string RedBlueDib() {
  std::string dib;
  for (std::uint32_t v : {40u, 32u, 16u})
    test::PutLe(dib, v, 4);
  test::PutLe(dib, 1, 2);
  test::PutLe(dib, 24, 2);
  for (std::uint32_t v : {0u, 32u * 16u * 3u, 0u, 0u, 0u, 0u})
    test::PutLe(dib, v, 4);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 32; x++)
      dib += x < 16 ? std::string("\0\0\xff", 3) : std::string("\xff\0\0", 3); // blue, green, red
  return dib;
}

std::string RedBluePng() {
  ImageBuffer b(Size(64, 32));
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 64; x++)
      b[y][x] = x < 32 ? RGBA{255, 0, 0, 255} : RGBA{0, 0, 255, 255};
  return PNGEncoder(24).SaveString(Image(std::move(b)));
}

// 64 x 32 pixels in four quarters: red and blue above, green and yellow below.
std::string QuartersPng() {
  ImageBuffer b(Size(64, 32));
  const RGBA quarters[2][2] = {{{255, 0, 0, 255}, {0, 0, 255, 255}}, {{0, 255, 0, 255}, {255, 255, 0, 255}}};
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 64; x++)
      b[y][x] = quarters[y / 16][x / 32];
  return PNGEncoder(24).SaveString(Image(std::move(b)));
}

struct Form {
  const char* name;
  const char* word;
  std::string bytes;
};

std::vector<Form> RedBlueForms() {
  return {{"png", "pngblip", RedBluePng()},
          {"jpeg", "jpegblip", RedBlueJpeg(64, 32)},
          {"bitmap", "dibitmap0", RedBlueDib()},
          {"wmf", "wmetafile8", test::RedWmf(false, true)},
          {"emf", "emfblip", test::RedEmf(true)}};
}

std::string Pict(const Form& f, const std::string& words) {
  return "{\\pict\\" + std::string(f.word) + words + " " + Hex(f.bytes) + "}";
}

TEST(RtfPictureCrop, TheCropOfEveryKeptFormReadsWritesAndReadsBackAsItCame) {
  struct Case {
    const char* name;
    std::string words;
    Rect crop; // as the model keeps it, in twips
    Size size;
    const char* written; // the picture's words as the writer writes them
  };
  const Case cases[] = {
      // 2880 - 288 + 144 twips wide, 1440 - 144 high.
      {"goal sizes", "\\picwgoal2880\\pichgoal1440\\piccropl288\\piccropt144\\piccropr-144\\piccropb0",
       Rect(288, 144, -144, 0), Size(1140, 540),
       "\\picwgoal2880\\pichgoal1440\\piccropl288\\piccropt144\\piccropr-144\\"},
      // A scaled picture's crop scales with it; the writer gives the scaled size.
      {"scaled", "\\picwgoal2880\\pichgoal1440\\picscalex50\\piccropl288\\piccropr-144", Rect(144, 0, -72, 0),
       Size(570, 600), "\\picwgoal1440\\pichgoal1440\\piccropl144\\piccropr-72\\"},
      {"one side", "\\picwgoal2880\\pichgoal1440\\piccropb720", Rect(0, 0, 0, 720), Size(1200, 300),
       "\\picwgoal2880\\pichgoal1440\\piccropb720\\"},
      // Each axis scaled by its own percentage, each side by its axis's: 2016 x 1584 twips
      // show, at 50 and 200 percent.
      {"scaled differently",
       "\\picwgoal2880\\pichgoal1440\\picscalex50\\picscaley200\\piccropl288\\piccropt144"
       "\\piccropr576\\piccropb-288",
       Rect(144, 288, 288, -576), Size(420, 1320),
       "\\picwgoal1440\\pichgoal2880\\piccropl144\\piccropt288\\piccropr288\\piccropb-576\\"},
  };
  std::vector<Form> forms = RedBlueForms();
  forms.push_back({"jpeg 96 dpi", "jpegblip", Bytes(rtftest::kJpeg)});
  for (const Form& f : forms)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(f.name) + ", " + c.name);
      RichText doc = Picture(Pict(f, c.words));
      RichObject o = OnlyObject(doc);
      EXPECT_EQ(o.GetCrop(), c.crop);
      EXPECT_EQ(o.GetSize(), c.size);

      String rtf = EncodeRTF(doc);
      EXPECT_NE(rtf.find(c.written), String::npos) << rtf;
      RichObject again = OnlyObject(ParseRTF(rtf));
      EXPECT_EQ(again.GetCrop(), c.crop);
      EXPECT_EQ(again.GetSize(), c.size);
      EXPECT_EQ(again.GetData().GetString(), o.GetData().GetString());

      // The editor's clipboard and .mtf files carry it as QTF.
      RichObject qtf = OnlyObject(ParseQTF(RichTextToQtf(doc)));
      EXPECT_EQ(qtf.GetCrop(), c.crop);
      EXPECT_EQ(qtf.GetSize(), c.size);
      EXPECT_EQ(qtf.GetData().GetString(), o.GetData().GetString());
    }
}

// A picture without a crop is written in RTF and QTF as before: no crop words, no crop
// code; and the natural size of a picture without goal sizes is what the crop cuts.
TEST(RtfPictureCrop, PicturesWithoutACropAndWithoutGoalSizes) {
  RichText plain = Picture("{\\pict\\pngblip\\picwgoal1440\\pichgoal720 " + std::string(rtftest::kPng) + "}");
  EXPECT_FALSE(OnlyObject(plain).IsCropped());
  EXPECT_EQ(EncodeRTF(plain).find("piccrop"), String::npos);
  String qtf = RichTextToQtf(plain);
  EXPECT_EQ(qtf.find('~'), String::npos) << qtf;
  EXPECT_EQ(RichTextToQtf(ParseQTF(qtf)), qtf);

  // 4 x 2 pixels at 96 per inch: 25 x 12 dots, 60 twips wide; 45 of them show.
  RichText natural = Picture("{\\pict\\pngblip\\piccropl15 " + std::string(rtftest::kPng) + "}");
  RichObject o = OnlyObject(natural);
  EXPECT_EQ(o.GetCrop(), Rect(15, 0, 0, 0));
  EXPECT_EQ(o.GetSize(), Size(19, 12));
  RichObject again = OnlyObject(ParseRTF(EncodeRTF(natural)));
  EXPECT_EQ(again.GetCrop(), o.GetCrop());
  EXPECT_EQ(again.GetSize(), o.GetSize());
}

// Damaged crops are clamped: what shows is at least 1/64 of the picture and at most 64
// times it; the result paints, and is written as a cropped picture again.
TEST(RtfPictureCrop, DamagedCropsAreClamped) {
  struct Case {
    const char* name;
    const char* words;
    Rect crop;
    Size size;
  };
  const Case cases[] = {
      {"larger than the picture", "\\piccropl1000\\piccropr1000", Rect(709, 0, 708, 0), Size(10, 600)},
      {"huge", "\\piccropl2147483647\\piccropt-2147483648", Rect(1417, -90720, 0, 0), Size(10, 30000)},
      {"huge space on both sides", "\\piccropl-99999999\\piccropr-99999999", Rect(-45360, 0, -45360, 0),
       Size(30000, 600)},
      {"without values", "\\piccropl\\piccropt", Rect(0, 0, 0, 0), Size(600, 600)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RichText doc = Picture("{\\pict\\pngblip\\picwgoal1440\\pichgoal1440" + std::string(c.words) + " " +
                           rtftest::kPng + "}");
    RichObject o = OnlyObject(doc);
    EXPECT_EQ(o.GetCrop(), c.crop);
    EXPECT_EQ(o.GetSize(), c.size);
    ImageDraw w(40, 40);
    o.Paint(w, Size(40, 40));
    EXPECT_EQ(o.ToImage(Size(30, 20)).GetSize(), Size(30, 20));

    // Written and read again it stays a picture, cropped as far as the bounds allow.
    RichObject again = OnlyObject(ParseRTF(EncodeRTF(doc)));
    EXPECT_EQ(again.IsCropped(), o.IsCropped());
    EXPECT_GE(again.GetSize().cx, 1);
    EXPECT_LE(again.GetSize().cx, 30000);
  }
}

// QTF from elsewhere may hold any numbers, or stop in the middle of the crop.
TEST(RtfPictureCrop, DamagedQtfCropsAreSafe) {
  String png = "(" + QtfBase64Encode(Bytes(rtftest::kPng)) + ")";
  for (const char* code : {"~99999999999;-99999999999;x;", "~", "~1;2", "~-;-;-;-", "~0;0;0;0"}) {
    SCOPED_TRACE(code);
    RichText doc = ParseQTF(String("@@rawimage:600&600") + code + png + "&");
    std::vector<RichObject> objects = Objects(doc);
    for (const RichObject& o : objects) {
      ImageDraw w(40, 40);
      o.Paint(w, Size(40, 40));
      o.ToImage(Size(40, 40));
      EncodeRTF(doc);
    }
  }
  RichObject o = OnlyObject(ParseQTF(String("@@rawimage:600&600~1;2") + png + "&"));
  EXPECT_EQ(o.GetCrop(), Rect(1, 2, 0, 0));
}

// A PDF page of the object painted at (100, 100) dots, at size, rendered at 72 dpi.
Image PdfOf(const RichObject& o, Size size, const char* name) {
  PdfDraw pdf(Size(1200, 1200));
  pdf.Offset(100, 100);
  o.Paint(pdf, size);
  pdf.End();
  RealizeDirectory(QUIBO_TEST_OUT);
  String path = String(QUIBO_TEST_OUT) + "/rtf_picture_crop_" + name + ".pdf";
  if (!SaveFile(path, pdf.Finish()))
    return Image();
  String prefix = path + "-page";
  ProcessResult r = RunProcess(Vector<String>{"pdftoppm", "-r", "72", "-png", "-singlefile", path, prefix});
  if (!r.Succeeded())
    return Image();
  return StreamRaster::LoadFromString(LoadFile(prefix + ".png").value_or(String()));
}

TEST(RtfPictureCrop, ACroppedPictureIsDrawnCropped) {
  struct Case {
    const char* name;
    const char* words;
    Colour left, middle, right;
  };
  // The picture is 2880 x 1440 twips, red left and blue right.
  const Case cases[] = {
      {"right half", "\\piccropl1440", BLUE, BLUE, BLUE},
      {"left half", "\\piccropr1440", RED, RED, RED},
      // Space as wide as the picture on its left: the left half is empty.
      {"space on the left", "\\piccropl-2880", WHITE, RED, BLUE},
  };
  for (const Form& f : RedBlueForms())
    for (const Case& c : cases) {
      std::string name = std::string(f.name) + "-" + c.name;
      std::replace(name.begin(), name.end(), ' ', '-');
      SCOPED_TRACE(name);
      RichObject o = OnlyObject(Picture(Pict(f, "\\picwgoal2880\\pichgoal1440" + std::string(c.words))));
      ASSERT_TRUE(o.IsCropped());
      auto expect = [&](const Image& img, int x0, int x1, int x2, int y) {
        ASSERT_FALSE(img.IsEmpty());
        for (auto [x, want] : {std::pair(x0, c.left), std::pair(x1, c.middle), std::pair(x2, c.right)}) {
          RGBA p = img[y][x];
          EXPECT_EQ(Of(p), want) << "at " << x << ": " << int(p.r) << " " << int(p.g) << " " << int(p.b);
        }
      };
      // Screen painting and PDF go through Paint, the paragraph painter's cache through
      // ToImage.
      ImageDraw w(80, 20);
      w.DrawRect(0, 0, 80, 20, White());
      o.Paint(w, Size(80, 20));
      expect(w.GetImage(), 10, 50, 75, 10);
      ImageDraw cached(80, 20);
      cached.DrawRect(0, 0, 80, 20, White());
      cached.DrawImage(0, 0, o.ToImage(Size(80, 20)));
      expect(cached.GetImage(), 10, 50, 75, 10);
      // 960 x 240 dots at 72 dpi: 115 x 29 pixels from (12, 12).
      Image pdf = PdfOf(o, Size(960, 240), name.c_str());
      expect(pdf, 12 + 14, 12 + 72, 12 + 108, 12 + 14);
    }
}

// A picture cut at its top and with space added below, resized to another shape (as the
// editor does when the ratio is not kept), shows the same part on screen, in images and
// in PDF, and is written with that crop.
TEST(RtfPictureCrop, APictureResizedToAnotherShapeKeepsItsTopAndBottomCrop) {
  // 2880 x 1440 twips: a quarter of its width cut at the left, half its height at the
  // top, half its height added below; 2160 x 1440 twips show.
  RichText doc =
      Picture("{\\pict\\pngblip\\picwgoal2880\\pichgoal1440\\piccropl720\\piccropt720\\piccropb-720 " +
              Hex(QuartersPng()) + "}");
  RichObject read = OnlyObject(doc);
  EXPECT_EQ(read.GetSize(), Size(900, 600));
  RichObject o = read;
  o.SetSize(300, 900);
  EXPECT_EQ(o.GetCrop(), Rect(240, 1080, 0, -1080));
  RichText resized;
  RichPara para;
  para.AppendObject(o, RichPara::CharFormat());
  resized.SetPara(0, para, resized.GetStyles());

  const String rtf = EncodeRTF(resized);
  EXPECT_NE(rtf.find("\\picwgoal960\\pichgoal2160\\piccropl240\\piccropt1080\\piccropb-1080\\"), String::npos)
      << rtf;
  RichObject again = OnlyObject(ParseRTF(rtf));
  EXPECT_EQ(again.GetCrop(), o.GetCrop());
  EXPECT_EQ(again.GetSize(), o.GetSize());

  // The whole picture lies at a third of the shown width left of the object and half its
  // height above it: the lower quarters show in the top half, green to a third of the
  // width, and below them the space added.
  auto expect = [](const Image& img, Point origin, int scale_percent) {
    ASSERT_FALSE(img.IsEmpty());
    const std::pair<Point, Colour> points[] = {{Point(10, 20), GREEN},
                                               {Point(75, 20), YELLOW},
                                               {Point(10, 130), GREEN},
                                               {Point(75, 130), YELLOW},
                                               {Point(50, 240), WHITE}};
    for (const auto& [at, want] : points) {
      const Point p(origin.x + at.x * scale_percent / 100, origin.y + at.y * scale_percent / 100);
      const RGBA c = img[p.y][p.x];
      EXPECT_EQ(Of(c), want) << "at " << p.x << ", " << p.y << ": " << int(c.r) << " " << int(c.g) << " "
                             << int(c.b);
    }
  };
  // On screen and into the paragraph painter's cache, at 100 x 300.
  ImageDraw w(100, 300);
  w.DrawRect(0, 0, 100, 300, White());
  again.Paint(w, Size(100, 300));
  expect(w.GetImage(), Point(0, 0), 100);
  ImageDraw cached(100, 300);
  cached.DrawRect(0, 0, 100, 300, White());
  cached.DrawImage(0, 0, again.ToImage(Size(100, 300)));
  expect(cached.GetImage(), Point(0, 0), 100);
  // 300 x 900 dots at 72 dpi: 36 x 108 pixels from (12, 12).
  expect(PdfOf(again, Size(300, 900), "resized"), Point(12, 12), 36);
}

} // namespace
} // namespace quibo
