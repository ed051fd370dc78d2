// Small RTF fragments of what real files hold, each read, saved as RTF and read again: the
// document read back is the document saved, and saving it once more writes the same bytes.
#include "formats/qtf_writer.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

struct Case {
  const char* name;
  const char* rtf;
  const char* shows; // what the QTF of the document read holds, so the case tests something
};

const Case kCases[] = {
    // A white background behind a run is a colour of its own, not the lack of one.
    {"white_run_background",
     "{\\rtf1\\ansi{\\colortbl;\\red255\\green255\\blue255;}\\pard plain {\\cb1\\chcbpat1 white} plain\\par}",
     "$2"},
    // A picture takes the character format in force: its size and language stay its own.
    {"picture_format",
     "{\\rtf1\\ansi\\pard\\fs20\\lang1031{\\pict\\pngblip\\picwgoal240\\pichgoal240 "
     "89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c489"
     "0000000d49444154789c63f8cfc0f01f00050001ff89993d1d0000000049454e44ae426082}\\par}",
     "%DE-DE"},
    // A document of one empty paragraph: its mark's size sets the line's height.
    {"only_paragraph_empty", "{\\rtf1\\ansi\\widowctrl\\pard\\fs40}", "s0;5 "},
    // A table a little wider than the text (its edges rounded apart from the margins'):
    // the text's width holds it, and its columns keep their widths through saves.
    {"table_wider_than_text",
     "{\\rtf1\\ansi\\paperw11906\\margl1134\\margr1134\\trowd\\trleft0\\cellx3212\\cellx6425\\cellx9638"
     "\\pard\\intbl a\\cell b\\cell c\\cell\\row}",
     "{{3333:3332:3335"},
    // The same with a table nested in its first cell: the nested one fills the cell as it
    // is drawn, not as the file placed it.
    {"nested_in_table_wider_than_text",
     "{\\rtf1\\ansi\\paperw11906\\margl1134\\margr1134\\trowd\\trleft0\\cellx7078\\cellx9638"
     "\\pard\\intbl\\itap2 a\\nestcell b\\nestcell{\\*\\nesttableprops\\trowd\\trleft0\\cellx3885\\cellx6469"
     "\\nestrow}{\\nonesttables\\par}\\pard\\intbl\\itap1\\cell c\\cell\\row}",
     "{{6007:3993"},
    // A row of fewer cells than the table has columns, with a least height: the cell that
    // ends it is as tall as the row, as it is once a save has written it.
    {"short_row_height",
     "{\\rtf1\\ansi\\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row"
     "\\trowd\\trrh600\\cellx2000\\pard\\intbl c\\cell\\row}",
     "H220;"},
    // A row of more cells than definitions, with a least height: the cell beyond them too.
    {"extra_cell_height",
     "{\\rtf1\\ansi\\trowd\\trrh600\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell c\\cell\\row}",
     "H220;"},
};

class RtfSave : public testing::TestWithParam<Case> {};

TEST_P(RtfSave, ReadsBackAsSaved) {
  const Case& c = GetParam();
  RichText read = ParseRTF(c.rtf);
  String qtf = RichTextToQtf(read);
  ASSERT_NE(qtf.find(c.shows), String::npos) << qtf;
  String rtf = EncodeRTF(read);
  RichText again = ParseRTF(rtf);
  EXPECT_EQ(RichTextToQtf(again), qtf) << rtf;
  EXPECT_EQ(EncodeRTF(again), rtf);
}

INSTANTIATE_TEST_SUITE_P(Fragments, RtfSave, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

} // namespace
} // namespace quibo
