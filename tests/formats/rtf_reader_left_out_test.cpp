// What the RTF reader counts as left out of the document or changed: the parts of a file
// that a save over it would lose, which the application names before it replaces the file.
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"
#include "formats/qtf_parser.h"
#include "tests/formats/rtf_picture_fixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace quibo {
namespace {

RtfLeftOut LeftOut(const std::string& rtf) {
  RtfLeftOut left_out;
  ParseRTF(rtf, &left_out);
  return left_out;
}

std::string Counts(const RtfLeftOut& l) {
  return "comments " + std::to_string(l.comments) + ", footnotes " + std::to_string(l.footnotes) +
         ", hidden " + std::to_string(l.hidden_chars) + ", columns " + std::to_string(l.column_sections) +
         ", pages " + std::to_string(l.section_pages) + ", first pages " +
         std::to_string(l.section_first_pages) + ", drawings " + std::to_string(l.drawings);
}

TEST(RtfLeftOut, CountsWhatTheDocumentHasNoPlaceFor) {
  struct Case {
    std::string rtf;
    const char* counts;
  } cases[] = {
      {"{\\rtf1 Plain text\\par}",
       "comments 0, footnotes 0, hidden 0, columns 0, pages 0, first pages 0, drawings 0"},
      // Review comments, as Word writes them: the author and the comment's own group.
      {"{\\rtf1 Text{\\*\\atnid AB}{\\*\\atnauthor Ann}\\chatn{\\*\\annotation{\\*\\atnref 1}\\pard Why?}"
       " more{\\*\\atnid AB}\\chatn{\\*\\annotation Two}\\par}",
       "comments 2, footnotes 0, hidden 0, columns 0, pages 0, first pages 0, drawings 0"},
      // A footnote, kept as text at its mark, and an endnote.
      {"{\\rtf1 Text{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} Note.}{\\footnote\\ftnalt End.}\\par}",
       "comments 0, footnotes 2, hidden 0, columns 0, pages 0, first pages 0, drawings 0"},
      // Hidden characters, blanks not counted, in the body and in a header.
      {"{\\rtf1 {\\header\\pard{\\v ab}\\par}Shown {\\v hid den} {\\v  }text\\par}",
       "comments 0, footnotes 0, hidden 8, columns 0, pages 0, first pages 0, drawings 0"},
      // Two sections in columns (a section's repeated word counts once), one in one column.
      {"{\\rtf1\\sectd\\cols2\\cols2 a\\sect\\sectd\\cols1 b\\sect\\sectd\\cols3 c\\par}",
       "comments 0, footnotes 0, hidden 0, columns 2, pages 0, first pages 0, drawings 0"},
      // Later sections: one turned to landscape, one repeating the first's page, one with
      // other margins.
      {"{\\rtf1\\paperw11906\\paperh16838\\margl1800 one\\sect\\sectd\\pgwsxn16838\\pghsxn11906\\lndscpsxn "
       "two"
       "\\sect\\sectd\\pgwsxn11906\\pghsxn16838 three\\sect\\sectd\\marglsxn720 four\\par}",
       "comments 0, footnotes 0, hidden 0, columns 0, pages 2, first pages 0, drawings 0"},
      // The first section's words are the document's page.
      {"{\\rtf1\\sectd\\pgwsxn16838\\pghsxn11906 one\\par}",
       "comments 0, footnotes 0, hidden 0, columns 0, pages 0, first pages 0, drawings 0"},
      // A later section's own first-page header; an empty one loses nothing.
      {"{\\rtf1\\titlepg{\\headerf\\pard First\\par}one\\sect\\sectd\\titlepg{\\headerf\\pard Again\\par}"
       "{\\footerf\\pard\\par}two\\par}",
       "comments 0, footnotes 0, hidden 0, columns 0, pages 0, first pages 1, drawings 0"},
      // Drawing objects: a line is left out, a text box keeps its text.
      {"{\\rtf1 a{\\*\\do\\dobxcolumn\\dpline\\dpptx0\\dpptx100}b{\\*\\do\\dptxbx{\\dptxbxtext\\pard "
       "Box\\par}}\\par}",
       "comments 0, footnotes 0, hidden 0, columns 0, pages 0, first pages 0, drawings 1"},
      // Shapes: a line alone, one whose result stands in for it, one with text, one with a
      // picture, and a line at the end of the input.
      {std::string("{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 20}}}}b") +
           "{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 20}}}{\\shprslt{\\*\\do\\dpline}}}"
           "{\\shp{\\*\\shpinst{\\shptxt Text\\par}}}{\\shp{\\*\\shpinst{\\sp{\\sn "
           "pib}{\\sv{\\pict\\pngblip " +
           rtftest::kPng + "}}}}}{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 1}}}}}",
       "comments 0, footnotes 0, hidden 0, columns 0, pages 0, first pages 0, drawings 3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Counts(LeftOut(c.rtf)), c.counts) << c.rtf;
}

// A first page whose every length differs from the others; a later section that restates
// it loses nothing, one that changes any one of its words loses its page.
TEST(RtfLeftOut, ALaterSectionWhosePageDiffersInAnyOneWordIsCounted) {
  const std::string first = "\\paperw12240\\paperh15840\\margl1000\\margr1200\\margt1400\\margb1600";
  const std::string same =
      "\\pgwsxn12240\\pghsxn15840\\marglsxn1000\\margrsxn1200\\margtsxn1400\\margbsxn1600";
  struct Case {
    const char* change;
    int pages;
  } cases[] = {
      {"", 0},
      {"\\pgwsxn15840", 1},
      {"\\pghsxn12240", 1},
      {"\\marglsxn1200", 1},
      {"\\margrsxn1000", 1},
      {"\\margtsxn1600", 1},
      {"\\margbsxn1400", 1},
  };
  for (const Case& c : cases) {
    // The change after the restated words, and as the later section's only word.
    for (const std::string& words : {same + c.change, std::string(c.change)}) {
      const std::string rtf = "{\\rtf1" + first + " one\\sect\\sectd" + words + " two\\par}";
      EXPECT_EQ(LeftOut(rtf).section_pages, c.pages) << rtf;
    }
  }
}

// Side borders, a box and a background are drawn by others around or behind a paragraph;
// the model has no place for them, so the paragraphs that show one are counted.
TEST(RtfLeftOut, CountsParagraphsWhoseSideBordersOrShadingShow) {
  const char* head = "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red255\\green255\\blue255;}";
  struct Case {
    const char* body;
    int boxed;
    int shaded;
  } cases[] = {
      {"\\pard\\brdrl\\brdrs\\brdrw10 a\\par", 1, 0},
      {"\\pard\\box\\brdrs a\\par b\\par\\pard c\\par", 2, 0},
      {"\\pard\\brdrbar\\brdrs a\\par", 1, 0},
      {"\\pard\\brdrl\\brdrnone\\brdrr\\brdrw0 a\\par", 0, 0},
      {"\\pard\\brdrt\\brdrs\\brdrb\\brdrs a\\par", 0, 0}, // kept as rules
      {"\\pard{\\brdrl\\brdrs}a\\par", 0, 0},              // ended with its group
      {"\\pard\\cbpat1 a\\par b\\par\\pard c\\par", 0, 2},
      {"\\pard\\cbpat2 a\\par\\pard\\cbpat0 b\\par", 0, 0}, // white, automatic
      {"\\pard\\shading2000 a\\par\\pard\\shading0 b\\par", 0, 1},
      {"\\trowd\\clcbpat1\\cellx2000\\pard\\intbl\\cbpat1 a\\cell\\row\\pard b\\par", 0, 0}, // the cell's own
      {"\\trowd\\cellx2000\\pard\\intbl\\cbpat1 a\\cell\\row\\pard b\\par", 0, 1},
  };
  for (const Case& c : cases) {
    const std::string rtf = std::string(head) + c.body + "}";
    const RtfLeftOut l = LeftOut(rtf);
    EXPECT_EQ(l.boxed_paras, c.boxed) << rtf;
    EXPECT_EQ(l.shaded_paras, c.shaded) << rtf;
  }
}

TEST(RtfLeftOut, TheNoteNamesEachPartAndHowMuch) {
  RtfLeftOut l;
  EXPECT_FALSE(l.Any());
  EXPECT_EQ(DescribeLeftOut(l), "");
  l.comments = 1;
  l.footnotes = 2;
  l.hidden_chars = 40;
  l.column_sections = 1;
  l.section_pages = 2;
  l.section_first_pages = 1;
  l.drawings = 3;
  l.boxed_paras = 1;
  l.shaded_paras = 4;
  EXPECT_TRUE(l.Any());
  EXPECT_EQ(
      DescribeLeftOut(l),
      "1 review comment, 2 footnotes turned into inline text, 40 characters of hidden text, the columns of 1 "
      "section, the page of 2 further sections, 1 first-page header or footer of further sections, "
      "3 drawings, the side borders of 1 paragraph, the shading of 4 paragraphs");
}

// What quibo writes it reads back whole: its own files never ask before a save.
TEST(RtfLeftOut, OurOwnFilesLoseNothing) {
  RichText doc = ParseQTF(
      "[O0; bullet&][i200;O9; \xE2\x80\x94-|label&][N1; one&][*/ bold&]"
      "{{1:1 a:: b}}&[ after]");
  doc.header_qtf = "head";
  SetRichTextFromQTF(doc.header, doc.header_qtf);
  doc.first_page.Set("first", "foot");
  RtfLeftOut left_out;
  ParseRTF(EncodeRTF(doc), &left_out);
  EXPECT_FALSE(left_out.Any()) << DescribeLeftOut(left_out);
}

} // namespace
} // namespace quibo
