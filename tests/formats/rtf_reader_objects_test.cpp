#include <gtest/gtest.h>

#include <cctype>

#include "formats/rtf_reader_picture.h"
#include "platform/draw/font.h"
#include "tests/formats/rtf_picture_fixtures.h"
#include "tests/formats/rtf_reader_test_util.h"

namespace quibo {
namespace {

using rtftest::Body;
using rtftest::First;
using rtftest::ParaText;
using rtftest::Shape;

using rtftest::Bytes;
using rtftest::Hex;
using rtftest::kBmp;
using rtftest::kJpeg;
using rtftest::kPng;
using rtftest::kPng300;

std::string Upper(std::string s) {
  for (char& c : s)
    c = char(std::toupper((unsigned char)c));
  return s;
}

struct PictureCase {
  std::string rtf;
  int parts;
  Size size;
  std::string kept; // the bytes a "rawimage" object keeps; empty: decoded into a "PING"
};

TEST(RtfReaderObjects, Pictures) {
  std::string png = kPng, jpeg = kJpeg;
  // Compressed pixels that do not inflate behind a sound header.
  std::string broken = png;
  broken.replace(broken.find("789c63f8"), 8, "00000000");
  const PictureCase cases[] = {
      {"{\\pict\\pngblip\\picwgoal1440\\pichgoal720 " + png + "}", 1, Size(600, 300), Bytes(png)},
      {"{\\pict\\pngblip\\picwgoal1440\\pichgoal720\\picscalex50 " + png + "}", 1, Size(300, 300),
       Bytes(png)},
      // Without goal sizes the picture takes its pixels at 96 per inch, or its resolution.
      {"{\\pict\\pngblip " + png + "}", 1, Size(25, 12), Bytes(png)},
      {"{\\pict\\pngblip " + std::string(kPng300) + "}", 1, Size(8, 4), Bytes(kPng300)},
      // With one goal size the other follows the aspect ratio.
      {"{\\pict\\pngblip\\picwgoal1440 " + png + "}", 1, Size(600, 300), Bytes(png)},
      {"{\\pict\\pngblip\\pichgoal1440 " + png + "}", 1, Size(1200, 600), Bytes(png)},
      {"{\\pict\\pngblip\\picwgoal1440\\pichgoal720\\picscalex5000\\picscaley0 " + png + "}", 1,
       Size(6000, 3), Bytes(png)},
      {"{\\pict\\pngblip\\picwgoal99999999\\pichgoal99999999\\picscalex1000\\picscaley1000 " + png + "}", 1,
       Size(30000, 30000), Bytes(png)},
      {"{\\pict\\jpegblip\\picwgoal240\\pichgoal120 " + jpeg + "}", 1, Size(100, 50), Bytes(jpeg)},
      {"{\\pict\\jpegblip " + jpeg + "}", 1, Size(50, 25), Bytes(jpeg)},
      // The data's own header tells its form, whatever the blip word says.
      {"{\\pict\\pngblip " + jpeg + "}", 1, Size(50, 25), Bytes(jpeg)},
      {"{\\pict\\jpegblip " + png + "}", 1, Size(25, 12), Bytes(png)},
      {"{\\pict\\emfblip " + png + "}", 1, Size(25, 12), Bytes(png)},
      // A bitmap is decoded and held as PNG.
      {"{\\pict\\dibitmap0\\picwgoal180\\pichgoal120 " + Hex(Bytes(kBmp).substr(14)) + "}", 1, Size(75, 50),
       ""},
      // Hexadecimal data broken across lines and runs, upper case; "\bin" data.
      {"{\\pict\\pngblip\\picwgoal1440\\pichgoal720 " + png.substr(0, 11) + "\r\n" + png.substr(11, 40) +
           "{\\*\\x}" + png.substr(51) + "}",
       1, Size(600, 300), Bytes(png)},
      // Lines of 64 digits as word processors write them, blanks, tabs and a byte above
      // ASCII between two digits of a pair and between pairs: no part of the data.
      {"{\\pict\\pngblip\\picwgoal1440\\pichgoal720\n" + png.substr(0, 64) + "\n" + png.substr(64, 64) +
           "\n" + png.substr(128) + "\n}",
       1, Size(600, 300), Bytes(png)},
      {"{\\pict\\pngblip\\picwgoal1440\\pichgoal720 " + png.substr(0, 21) + " \t\xe9" + png.substr(21, 9) +
           "\xe9\r" + png.substr(30) + "}",
       1, Size(600, 300), Bytes(png)},
      {"{\\pict\\pngblip\\picwgoal1440\\pichgoal720 " + Upper(png) + "}", 1, Size(600, 300), Bytes(png)},
      {"{\\pict\\pngblip\\picwgoal1440\\pichgoal720\\bin" + std::to_string(Bytes(png).size()) + " " +
           Bytes(png) + "}",
       1, Size(600, 300), Bytes(png)},
      // Only headers are read: damaged pixels behind a sound header are kept as they came
      // (they show nothing, and nothing of the file is lost).
      {"{\\pict\\pngblip\\picwgoal1440\\pichgoal720 " + broken + "}", 1, Size(600, 300), Bytes(broken)},
      // What is no picture adds nothing.
      {"{\\pict\\wmetafile8\\picwgoal1440 0100090000}", 0, Size(), ""},
      {"{\\pict " + png + "}", 0, Size(), ""},
      {"{\\pict\\pngblip}", 0, Size(), ""},
      {"{\\pict\\pngblip 0102030405}", 0, Size(), ""},
      {"{\\pict\\pngblip " + png.substr(0, 40) + "}", 0, Size(), ""},
      {"{\\pict\\jpegblip " + jpeg.substr(0, 30) + "}", 0, Size(), ""},
  };
  for (const PictureCase& c : cases) {
    RichPara p = First(Body("a" + c.rtf + "b"));
    int objects = 0;
    for (int i = 0; i < p.part.GetCount(); i++)
      if (p.part[i].IsObject()) {
        objects++;
        const RichObject& o = p.part[i].object;
        EXPECT_EQ(o.GetSize(), c.size) << c.rtf;
        if (c.kept.empty()) {
          EXPECT_EQ(o.GetTypeName(), "PING") << c.rtf;
          EXPECT_EQ(o.GetData().GetString().substr(0, 4), "\x89PNG") << c.rtf;
        } else {
          EXPECT_EQ(o.GetTypeName(), "rawimage") << c.rtf;
          EXPECT_EQ(o.GetData().GetString(), c.kept) << c.rtf;
        }
        // Showing it is safe, whatever the pixels hold.
        o.ToImage(Size(40, 20));
      }
    EXPECT_EQ(objects, c.parts) << c.rtf;
    EXPECT_EQ(p.GetLength(), 2 + c.parts) << c.rtf;
  }
  // The kept picture knows its pixels and resolution from its header.
  RichObject photo = First(Body("{\\pict\\jpegblip " + jpeg + "}")).part[0].object;
  EXPECT_EQ(photo.GetPixelSize(), Size(8, 4));
  EXPECT_EQ(photo.GetPhysicalSize(), Size(50, 25));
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
  for (size_t n = 0; n < huge.size(); n++)
    ReadPictureInfo(std::string_view(huge).substr(0, n));
}

TEST(RtfReaderObjects, Shapes) {
  std::string png = kPng;
  std::string pict = "{\\pict\\pngblip\\picwgoal1440\\pichgoal720 " + png + "}";
  const struct {
    std::string rtf;
    int objects;
  } cases[] = {
      {"{\\*\\shppict" + pict + "}{\\nonshppict{\\pict\\wmetafile8 0100}}", 1},
      {"{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv " + pict + "}}}{\\shprslt{\\*\\shppict" + pict + "}}}", 1},
      {"{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt hidden}}{\\shprslt shown}}", 0},
      {"{\\*\\shpinst{\\*\\shppict" + pict + "}}", 1},
  };
  for (const auto& c : cases) {
    RichPara p = First(Body("a" + c.rtf + "b"));
    int objects = 0;
    for (int i = 0; i < p.part.GetCount(); i++)
      objects += p.part[i].IsObject();
    EXPECT_EQ(objects, c.objects) << c.rtf;
  }
  EXPECT_EQ(ParaText(First(Body("{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 202}}}{\\shprslt shown}}"))),
            "shown");
  // A text box (as LibreOffice and Word write it) keeps its text, in paragraphs of its own
  // at its place; its result, which repeats it for older readers, is not read again.
  EXPECT_EQ(Shape(Body("Before {\\shp{\\*\\shpinst\\shpleft0\\shpright2880{\\sp{\\sn shapeType}{\\sv 202}}"
                       "{\\shptxt\\pard\\ql{\\loch Boxed}\\par\\pard two\\par\\pard}}"
                       "{\\shprslt{\\*\\do\\dobxcolumn{\\dptxbx{\\pard Boxed\\par}}}}} after\\par")),
            "Before |Boxed|two| after");
}

TEST(RtfReaderObjects, Fields) {
  EXPECT_EQ(Shape(Body("{\\field{\\*\\fldinst HYPERLINK target}{\\fldrslt {\\ul link}}}")), "link");
  RichPara link = First(Body("{\\field{\\*\\fldinst HYPERLINK target}{\\fldrslt {\\ul link}}}"));
  EXPECT_TRUE(link.part[0].format.IsUnderline());
  EXPECT_EQ(Shape(Body("{\\field{\\*\\fldinst SYMBOL 300}{\\fldrslt x}}")), "x");
  EXPECT_EQ(Shape(Body("{\\field{\\*\\fldinst SYMBOL 13}{\\fldrslt x}}")), "x");
  EXPECT_EQ(Shape(Body("{\\field{\\*\\fldinst SYMBOL}{\\fldrslt x}}")), "x");
  EXPECT_EQ(Shape(Body("{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}} of {\\field{\\*\\fldinst {\\b "
                       "NUMPAGES}}{\\fldrslt 9}}")),
            "3 of 9");
  EXPECT_EQ(Shape(Body("{\\field{\\*\\fldinst {\\rtlch  SYMBOL 65 }}{\\fldrslt x}}")), "A");
  // SYMBOL: the character in the document's code page, the named face and the size.
  RichPara p =
      First(ParseRTF("{\\rtf1\\ansi\\ansicpg1252 {\\field{\\*\\fldinst SYMBOL 183 \\\\f Symbol \\\\s 10}"
                     "{\\fldrslt x}}y}"));
  ASSERT_EQ(p.part.GetCount(), 2);
  EXPECT_EQ(p.part[0].text, U"\u00B7");
  int symbol = Font::FindFaceNameIndex("Symbol");
  EXPECT_EQ(p.part[0].format.GetFace(), symbol < 0 ? 0 : symbol);
  EXPECT_EQ(p.part[0].format.GetHeight(), 83);
  EXPECT_EQ(p.part[1].format.GetHeight(), 100); // the face and size end with the field
  // Sizes that are no number, or no sensible one, keep the height.
  for (const char* size : {"1e999", "nan", "-3", "abc", "0", "99999", "\"10\""}) {
    RichPara q =
        First(Body(std::string("{\\field{\\*\\fldinst SYMBOL 65 \\\\s ") + size + "}{\\fldrslt x}}"));
    ASSERT_EQ(q.part.GetCount(), 1) << size;
    EXPECT_EQ(q.part[0].format.GetHeight(), std::string(size) == "\"10\"" ? 83 : 100) << size;
  }
  EXPECT_EQ(
      First(Body("{\\field{\\*\\fldinst SYMBOL 65 \\\\s 10.5}{\\fldrslt x}}")).part[0].format.GetHeight(),
      87);
  // Fields nest; very deep nesting ends gracefully.
  EXPECT_EQ(Shape(Body("{\\field{\\*\\fldinst A}{\\fldrslt a{\\field{\\*\\fldinst B}{\\fldrslt b}}c}}")),
            "abc");
}

} // namespace
} // namespace quibo
