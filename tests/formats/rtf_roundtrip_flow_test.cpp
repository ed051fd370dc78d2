// Small RTF fragments of a paragraph's flow and marks (bookmarks, keep flags, links,
// pictures, list labels, numbering), each read, written, read again, and the same
// through QTF: the structure they show stays the same each time.
#include "formats/qtf_parser.h"
#include "formats/qtf_writer.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"

#include <gtest/gtest.h>

#include "platform/draw/font.h"

namespace quibo {
namespace {

// A paragraph as one line: its label, its flow flags ("orphan": lone lines allowed, as RTF
// has them without widow control), the number or bullet it shows, then its runs; a link as [target|text], a
// picture as <picture>.
std::string DescribePara(const RichPara& p, RichPara::Number& number) {
  std::string out = "p";
  const RichPara::Format& f = p.format;
  if (!f.label.empty())
    out += " #" + f.label;
  if (f.newpage)
    out += " newpage";
  if (f.keep)
    out += " keep";
  if (f.keepnext)
    out += " keepnext";
  if (f.orphan)
    out += " orphan";
  number.Next(f);
  if (f.IsNumbered() && !f.bullet)
    out += " n'" + number.GetText(f) + "'";
  if (f.bullet)
    out += " bullet" + std::to_string(f.bullet);
  out += " ";
  for (const RichPara::Part& part : p.part) {
    if (part.IsObject()) {
      out += "<picture>";
      continue;
    }
    std::string text = ToUtf8(part.text);
    if (!part.format.link.empty())
      text = "[" + part.format.link + "|" + text + "]";
    out += text;
  }
  return out + "\n";
}

std::string Describe(const RichText& doc) {
  std::string out;
  RichPara::Number number;
  for (int i = 0; i < doc.GetPartCount(); i++)
    out += doc.IsTable(i) ? "table\n" : DescribePara(doc.GetPara(i, doc.GetStyles()), number);
  return out;
}

struct Case {
  const char* name;
  const char* rtf;
  const char* structure;
};

const Case kCases[] = {
    // A line end between the field's name and its address is no blank.
    {"link_after_line_end",
     "{\\rtf1\\ansi See {\\field{\\*\\fldinst HYPERLINK\n\"http://example.org/\"}{\\fldrslt here}}.\\par}",
     "p orphan See [http://example.org/|here].\n"},
    // A bookmark names its paragraph; a link to it keeps its target.
    {"bookmark",
     "{\\rtf1\\ansi\\pard{\\*\\bkmkstart intro}{\\*\\bkmkend intro}Intro\\par"
     "\\pard See {\\field{\\*\\fldinst HYPERLINK \\\\l \"intro\"}{\\fldrslt the intro}}.\\par}",
     "p #intro orphan Intro\n"
     "p orphan See [#intro|the intro].\n"},
    // Keep with next, keep together, lone lines allowed (widow control on for the document,
    // off for one paragraph), a page break before.
    {"keep_flags",
     "{\\rtf1\\ansi\\widowctrl\\pard\\keepn\\keep\\widctlpar Heading\\par\\pard\\nowidctlpar Body\\par"
     "\\pard\\pagebb\\keepn Next\\par\\keepn0 Same block\\par}",
     "p keep keepnext Heading\n"
     "p orphan Body\n"
     "p newpage keepnext Next\n"
     "p newpage Same block\n"},
    // The picture's data in a group of its own, beside a starred group that is none.
    {"picture_in_inner_group",
     "{\\rtf1\\ansi{\\pict\\pngblip\\picwgoal240\\pichgoal240{\\*\\blipuid 0123456789abcdef}{"
     "89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c489"
     "0000000d49444154789c63f8cfc0f01f00050001ff89993d1d0000000049454e44ae426082}}\\par after}",
     "p orphan <picture>\n"
     "p orphan after\n"},
    // Numbering set once on a paragraph block counts on through its paragraphs.
    {"numbering_over_one_block",
     "{\\rtf1\\ansi\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta .}}\\fi-360\\li360 one\\par two\\par "
     "three\\par}",
     "p orphan n'1.' one\n"
     "p orphan n'2.' two\n"
     "p orphan n'3.' three\n"},
    // Lists known only from the list table: a bullet and numbers of two levels.
    {"list_table_only",
     "{\\rtf1\\ansi{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23\\levelfollow0"
     "{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}\\fi-360\\li720}\\listid7}"
     "{\\list\\listtemplateid2{\\listlevel\\levelnfc0\\levelfollow0{\\leveltext\\'02\\'00.;}{"
     "\\levelnumbers\\'01;}}"
     "{\\listlevel\\levelnfc4\\levelfollow0{\\leveltext\\'04\\'00.\\'01);}{\\levelnumbers\\'01\\'03;}}"
     "\\listid8}}"
     "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}"
     "{\\listoverride\\listid8\\listoverridecount0\\ls2}}"
     "\\pard\\ls1\\fi-360\\li720 apple\\par\\pard\\ls2\\fi-360\\li720 one\\par"
     "\\pard\\ls2\\ilvl1\\fi-360\\li1080 sub\\par\\pard\\ls2\\fi-360\\li720 two\\par}",
     "p orphan bullet5 \u2022\tapple\n"
     "p orphan n'1.' one\n"
     "p orphan n'1.a)' sub\n"
     "p orphan n'2.' two\n"},
    // A list of the list table and the older numbering of the same paragraph: the list
    // gives the texts around the number.
    {"list_table_over_pn",
     "{\\rtf1\\ansi{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'03(\\'00);}}\\listid3}}"
     "{\\*\\listoverridetable{\\listoverride\\listid3\\ls1}}"
     "\\pard\\ls1{\\pntext (1)\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxtb "
     "damaged damaged damaged damaged damaged damaged}{\\pntxta ]}}\\fi-360\\li360 item\\par}",
     "p orphan n'(1)' item\n"},
};

class RtfFlow : public testing::TestWithParam<Case> {};

TEST_P(RtfFlow, SurvivesWritingAndQtf) {
  const Case& c = GetParam();
  RichText read = ParseRTF(c.rtf);
  EXPECT_EQ(Describe(read), c.structure) << "read";
  String rtf = EncodeRTF(read);
  RichText again = ParseRTF(rtf);
  EXPECT_EQ(Describe(again), c.structure) << "written and read again:\n" << rtf;
  EXPECT_EQ(RichTextToQtf(again), RichTextToQtf(read)) << rtf;
  String qtf = RichTextToQtf(read);
  EXPECT_EQ(Describe(ParseQTF(qtf)), c.structure) << "through QTF:\n" << qtf;
}

INSTANTIATE_TEST_SUITE_P(Fragments, RtfFlow, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

// The picture's bytes after "\bin" in a group of its own.
TEST(RtfFlow, PictureBinaryInInnerGroup) {
  static const unsigned char kPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d,
                                       0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
                                       0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
                                       0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
                                       0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00,
                                       0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  std::string rtf = "{\\rtf1\\ansi{\\pict\\pngblip\\picwgoal240\\pichgoal240 {\\bin" +
                    std::to_string(sizeof kPng) + " " +
                    std::string(reinterpret_cast<const char*>(kPng), sizeof kPng) + "}}\\par after}";
  RichText read = ParseRTF(rtf);
  EXPECT_EQ(Describe(read), "p orphan <picture>\np orphan after\n");
  EXPECT_EQ(Describe(ParseRTF(EncodeRTF(read))), "p orphan <picture>\np orphan after\n");
}

// A text before the number that a damaged file makes huge is bounded.
TEST(RtfFlow, LongNumberTextIsBounded) {
  std::string rtf =
      "{\\rtf1\\ansi\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxtb " + std::string(1000, 'x') + "}} item\\par}";
  RichText read = ParseRTF(rtf);
  ASSERT_GT(read.GetPartCount(), 0);
  RichPara p = read.GetPara(0, read.GetStyles());
  EXPECT_TRUE(p.format.IsNumbered());
  EXPECT_EQ(p.format.before_number.size(), 255u);
}

// The default faces are written by the face they are drawn with, and read back as the
// default faces.
TEST(RtfFlow, DefaultFacesByTheirDrawnName) {
  String rtf = EncodeRTF(ParseQTF("[A x][R y][C z]"));
  for (int face : {int(Font::SANSSERIF), int(Font::SERIF), int(Font::MONOSPACE)}) {
    String drawn = Font::GetDrawnFaceName(face);
    EXPECT_NE(drawn, Font::GetFaceName(face));
    EXPECT_NE(rtf.find(" " + drawn + "{\\*\\falt " + Font::GetFaceName(face) + "};"), String::npos) << rtf;
  }
  RichText back = ParseRTF(rtf);
  RichPara p = back.GetPara(0, back.GetStyles());
  ASSERT_EQ(p.part.GetCount(), 3);
  EXPECT_EQ(p.part[0].format.GetFace(), Font::SANSSERIF);
  EXPECT_EQ(p.part[1].format.GetFace(), Font::SERIF);
  EXPECT_EQ(p.part[2].format.GetFace(), Font::MONOSPACE);
}

} // namespace
} // namespace quibo
