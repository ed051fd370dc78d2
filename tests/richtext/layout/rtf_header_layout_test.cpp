// Headers read from RTF take their place on the page as Word and LibreOffice give it: a
// header of nothing but an empty paragraph is as tall as that paragraph's mark, and a page
// number is as tall as the number its producer showed. On a page whose header distance lies
// below the top margin, the header's height moves the body's first line. Each holds for the
// file read, written as RTF and read back, and carried through QTF.
#include <gtest/gtest.h>

#include "formats/qtf_parser.h"
#include "formats/qtf_writer.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"
#include "richtext/layout/page.h"
#include "richtext/model/page_setup.h"
#include "richtext/model/richtext.h"

namespace quibo {
namespace {

int FirstLineTop(const RichText& doc) { return doc.GetCaret(0, Rect(DocumentTextSize(doc))).top; }

// The top of the body's first line below the text area's top, in dots, with the header
// given; the header stands 300 dots (720 twips) from the paper's edge, 150 dots below the
// top margin. -1 when the document written as RTF or QTF and read back has it elsewhere.
int BodyTop(const std::string& header) {
  const RichText read = ParseRTF(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\paperw12240\\paperh15840"
      "\\margt360\\margb1440\\headery720" +
      header + "\\pard\\plain\\f0\\fs24 Body\\par}");
  const int top = FirstLineTop(read);
  const int written = FirstLineTop(ParseRTF(EncodeRTF(read)));
  const int through_qtf = FirstLineTop(ParseQTF(RichTextToQtf(read)));
  EXPECT_EQ(written, top) << header;
  EXPECT_EQ(through_qtf, top) << header;
  return written == top && through_qtf == top ? top : -1;
}

TEST(RtfHeaderLayout, BodyStartsBelowTheHeaderEvenAnEmptyOne) {
  const int below_distance = 150;
  EXPECT_EQ(BodyTop(""), 0);
  const int one_line = BodyTop("{\\header\\pard\\plain\\f0\\fs48 Head\\par}");
  EXPECT_GT(one_line, below_distance + 80); // at least the 24-point line
  struct {
    const char* header;
    int top;
  } cases[] = {
      {"{\\header\\pard\\plain\\f0\\fs48\\par}", one_line},
      {"{\\header\\pard\\plain\\f0\\fs48 }", one_line}, // no paragraph mark
      {"{\\header\\pard\\plain\\f0\\fs48 Head\\par\\pard\\plain\\f0\\fs48\\par}",
       below_distance + 2 * (one_line - below_distance)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BodyTop(c.header), c.top) << c.header;
  // An empty group is a header too, of one paragraph in the format in force.
  const int empty_group = BodyTop("{\\header }");
  EXPECT_GT(empty_group, below_distance);
  EXPECT_LT(empty_group, one_line);
}

TEST(RtfHeaderLayout, PageNumbersAreAsTallAsTheNumberTheFileShowed) {
  struct {
    const char* header;
    const char* same_as;
  } cases[] = {
      {"\\fs24 {\\field{\\*\\fldinst PAGE}{\\fldrslt \\fs96 1}}", "\\fs96 1"},
      {"\\fs96 {\\field{\\*\\fldinst {\\fs96 NUMPAGES }}{\\fldrslt {\\fs24 1}}}", "\\fs24 1"},
      // No number shown: the field takes the format in force where it stands.
      {"\\fs24 {\\field{\\*\\fldinst {\\fs96 PAGE}}{\\fldrslt }}", "\\fs24 1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BodyTop(std::string("{\\header\\pard\\plain\\f0") + c.header + "\\par}"),
              BodyTop(std::string("{\\header\\pard\\plain\\f0") + c.same_as + "\\par}"))
        << c.header;
}

} // namespace
} // namespace quibo
