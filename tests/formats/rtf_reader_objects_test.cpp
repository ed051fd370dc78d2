#include <gtest/gtest.h>

#include "formats/rtf_reader_picture.h"
#include "platform/draw/font.h"
#include "tests/formats/rtf_reader_test_util.h"

namespace quibo {
namespace {

using rtftest::Body;
using rtftest::First;
using rtftest::Shape;
using rtftest::Utf8;

// A red PNG of 4 x 2 pixels, without and with a resolution of 300 pixels per inch.
const char* kPng =
    "89504e470d0a1a0a0000000d4948445200000004000000020802000000f0caea340000001049444154789c63f8"
    "cfc000470cc81c006faa07f980dc00280000000049454e44ae426082";
const char* kPng300 =
    "89504e470d0a1a0a0000000d4948445200000004000000020802000000f0caea34000000097048597300002e23"
    "00002e230178a53f760000001049444154789c63f8cfc000470cc81c006faa07f980dc00280000000049454e44"
    "ae426082";
// A blue JPEG of 8 x 4 pixels at 96 pixels per inch.
const char* kJpeg =
    "ffd8ffe000104a46494600010101006000600000ffdb004300030202020202030202020303030304060404040404"
    "080606050609080a0a090809090a0c0f0c0a0b0e0b09090d110d0e0f101011100a0c12131210130f101010ffdb00"
    "430103030304030408040408100b090b101010101010101010101010101010101010101010101010101010101010"
    "1010101010101010101010101010101010101010ffc00011080004000803011100021101031101ffc40014000100"
    "000000000000000000000000000009ffc40014100100000000000000000000000000000000ffc400150101010000"
    "0000000000000000000000000609ffc40014110100000000000000000000000000000000ffda000c030100021103"
    "11003f003dd54c1dffd9";
// The same 3 x 2 bitmap as a BMP file and as the bare bitmap RTF holds.
const char* kBmp =
    "424d4e0000000000000036000000280000000300000002000000010018000000000018000000000000000000"
    "000000000000000000000000ff0000ff0000ff0000000000ff0000ff0000ff000000";

std::string Hex(std::string_view bytes) {
  std::string out;
  for(unsigned char c : bytes) {
    const char* d = "0123456789abcdef";
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}
std::string Bytes(std::string_view hex) {
  std::string out;
  for(size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(char(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

struct PictureCase {
  std::string rtf;
  int parts;
  Size size;
};

TEST(RtfReaderObjects, Pictures) {
  std::string png = kPng;
  const PictureCase cases[] = {
    {"{\\pict\\pngblip\\picwgoal1440\\pichgoal720 " + png + "}", 1, Size(600, 300)},
    {"{\\pict\\pngblip\\picwgoal1440\\pichgoal720\\picscalex50 " + png + "}", 1, Size(300, 300)},
    // Without goal sizes the picture takes its pixels at 96 per inch, or its resolution.
    {"{\\pict\\pngblip " + png + "}", 1, Size(25, 12)},
    {"{\\pict\\pngblip " + std::string(kPng300) + "}", 1, Size(8, 4)},
    // With one goal size the other follows the aspect ratio.
    {"{\\pict\\pngblip\\picwgoal1440 " + png + "}", 1, Size(600, 300)},
    {"{\\pict\\pngblip\\pichgoal1440 " + png + "}", 1, Size(1200, 600)},
    {"{\\pict\\pngblip\\picwgoal1440\\pichgoal720\\picscalex5000\\picscaley0 " + png + "}", 1, Size(6000, 3)},
    {"{\\pict\\pngblip\\picwgoal99999999\\pichgoal99999999\\picscalex1000\\picscaley1000 " + png + "}", 1,
     Size(30000, 30000)},
    {"{\\pict\\jpegblip\\picwgoal240\\pichgoal120 " + std::string(kJpeg) + "}", 1, Size(100, 50)},
    {"{\\pict\\jpegblip " + std::string(kJpeg) + "}", 1, Size(50, 25)},
    {"{\\pict\\dibitmap0\\picwgoal180\\pichgoal120 " + Hex(Bytes(kBmp).substr(14)) + "}", 1, Size(75, 50)},
    // Hexadecimal data broken across lines and runs, upper case; "\bin" data.
    {"{\\pict\\pngblip\\picwgoal1440\\pichgoal720 " + png.substr(0, 11) + "\r\n" + png.substr(11, 40) +
     "{\\*\\x}" + png.substr(51) + "}", 1, Size(600, 300)},
    {"{\\pict\\pngblip\\picwgoal1440\\pichgoal720\\bin" + std::to_string(Bytes(png).size()) + " " + Bytes(png) + "}",
     1, Size(600, 300)},
    // What is no picture adds nothing.
    {"{\\pict\\wmetafile8\\picwgoal1440 0100090000}", 0, Size()},
    {"{\\pict\\emfblip " + png + "}", 0, Size()},
    {"{\\pict " + png + "}", 0, Size()},
    {"{\\pict\\pngblip}", 0, Size()},
    {"{\\pict\\pngblip 0102030405}", 0, Size()},
    {"{\\pict\\pngblip " + png.substr(0, 40) + "}", 0, Size()},
  };
  for(const PictureCase& c : cases) {
    RichPara p = First(Body("a" + c.rtf + "b"));
    int objects = 0;
    for(int i = 0; i < p.part.GetCount(); i++)
      if(p.part[i].IsObject()) {
        objects++;
        EXPECT_EQ(p.part[i].object.GetSize(), c.size) << c.rtf;
        // Every picture is held as PNG, whatever form the document gave it in.
        EXPECT_EQ(p.part[i].object.GetData().GetString().substr(0, 4), "\x89PNG") << c.rtf;
      }
    EXPECT_EQ(objects, c.parts) << c.rtf;
    EXPECT_EQ(p.GetLength(), 2 + c.parts) << c.rtf;
  }
}

TEST(RtfReaderObjects, PictureHeaders) {
  EXPECT_EQ(ReadPictureInfo(Bytes(kPng)).pixels, Size(4, 2));
  EXPECT_EQ(ReadPictureInfo(Bytes(kJpeg)).pixels, Size(8, 4));
  EXPECT_EQ(ReadPictureInfo(Bytes(kJpeg)).dots, Size(50, 25));
  EXPECT_EQ(ReadPictureInfo(Bytes(kBmp)).pixels, Size(3, 2));
  EXPECT_EQ(DibToBmp(Bytes(kBmp).substr(14)), Bytes(kBmp));
  EXPECT_EQ(DibToBmp("short"), "");
  // A small PNG that declares 60000 x 60000 pixels is not read.
  std::string huge = Bytes(kPng);
  huge.replace(16, 8, std::string("\x00\x00\xea\x60\x00\x00\xea\x60", 8));
  EXPECT_FALSE(ReadPictureInfo(huge).valid);
  for(size_t n = 0; n < huge.size(); n++)
    ReadPictureInfo(std::string_view(huge).substr(0, n));
}

TEST(RtfReaderObjects, Shapes) {
  std::string png = kPng;
  std::string pict = "{\\pict\\pngblip\\picwgoal1440\\pichgoal720 " + png + "}";
  const struct { std::string rtf; int objects; } cases[] = {
    {"{\\*\\shppict" + pict + "}{\\nonshppict{\\pict\\wmetafile8 0100}}", 1},
    {"{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv " + pict + "}}}{\\shprslt{\\*\\shppict" + pict + "}}}", 1},
    {"{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt hidden}}{\\shprslt shown}}", 0},
    {"{\\*\\shpinst{\\*\\shppict" + pict + "}}", 1},
  };
  for(const auto& c : cases) {
    RichPara p = First(Body("a" + c.rtf + "b"));
    int objects = 0;
    for(int i = 0; i < p.part.GetCount(); i++)
      objects += p.part[i].IsObject();
    EXPECT_EQ(objects, c.objects) << c.rtf;
  }
  EXPECT_EQ(Utf8(First(Body("{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 202}}}{\\shprslt shown}}"))), "shown");
}

TEST(RtfReaderObjects, Fields) {
  EXPECT_EQ(Shape(Body("{\\field{\\*\\fldinst HYPERLINK target}{\\fldrslt {\\ul link}}}")), "link");
  RichPara link = First(Body("{\\field{\\*\\fldinst HYPERLINK target}{\\fldrslt {\\ul link}}}"));
  EXPECT_TRUE(link.part[0].format.IsUnderline());
  EXPECT_EQ(Shape(Body("{\\field{\\*\\fldinst SYMBOL 300}{\\fldrslt x}}")), "x");
  EXPECT_EQ(Shape(Body("{\\field{\\*\\fldinst SYMBOL 13}{\\fldrslt x}}")), "x");
  EXPECT_EQ(Shape(Body("{\\field{\\*\\fldinst SYMBOL}{\\fldrslt x}}")), "x");
  EXPECT_EQ(Shape(Body("{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}} of {\\field{\\*\\fldinst {\\b NUMPAGES}}{\\fldrslt 9}}")),
            "3 of 9");
  EXPECT_EQ(Shape(Body("{\\field{\\*\\fldinst {\\rtlch  SYMBOL 65 }}{\\fldrslt x}}")), "A");
  // SYMBOL: the character in the document's code page, the named face and the size.
  RichPara p = First(ParseRTF("{\\rtf1\\ansi\\ansicpg1252 {\\field{\\*\\fldinst SYMBOL 183 \\\\f Symbol \\\\s 10}"
                              "{\\fldrslt x}}y}"));
  ASSERT_EQ(p.part.GetCount(), 2);
  EXPECT_EQ(p.part[0].text, U"\u00B7");
  int symbol = Font::FindFaceNameIndex("Symbol");
  EXPECT_EQ(p.part[0].format.GetFace(), symbol < 0 ? 0 : symbol);
  EXPECT_EQ(p.part[0].format.GetHeight(), 83);
  EXPECT_EQ(p.part[1].format.GetHeight(), 100);  // the face and size end with the field
  // Sizes that are no number, or no sensible one, keep the height.
  for(const char* size : {"1e999", "nan", "-3", "abc", "0", "99999", "\"10\""}) {
    RichPara q = First(Body(std::string("{\\field{\\*\\fldinst SYMBOL 65 \\\\s ") + size + "}{\\fldrslt x}}"));
    ASSERT_EQ(q.part.GetCount(), 1) << size;
    EXPECT_EQ(q.part[0].format.GetHeight(), std::string(size) == "\"10\"" ? 83 : 100) << size;
  }
  EXPECT_EQ(First(Body("{\\field{\\*\\fldinst SYMBOL 65 \\\\s 10.5}{\\fldrslt x}}")).part[0].format.GetHeight(), 87);
  // Fields nest; very deep nesting ends gracefully.
  EXPECT_EQ(Shape(Body("{\\field{\\*\\fldinst A}{\\fldrslt a{\\field{\\*\\fldinst B}{\\fldrslt b}}c}}")), "abc");
}

} // namespace
} // namespace quibo
