// Small RTF documents in the shapes other word processors write, read, written again and
// read back, and the same through QTF: each keeps its structure (the header's text in
// the header and not in the body, sections with their own headers, page fields, links,
// list levels and labels, languages, face names, one picture of a shape's two).
#include "formats/qtf_parser.h"
#include "formats/qtf_writer.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"

#include <gtest/gtest.h>

#include "platform/core/language.h"
#include "platform/draw/font.h"

namespace quibo {
namespace {

void DescribeTxt(std::string& out, const RichTxt& txt, const RichStyles& styles);

// A paragraph as one line: its list level and label, then its runs; a link as
// [target|text], a face other than the default as {face|text}, a language as <code|text>,
// a page field as #PAGE or #PAGES, a picture as <picture>.
std::string DescribePara(const RichPara& p) {
  std::string out = "p";
  if (int level = p.format.GetNumberLevel()) {
    out += " n" + std::to_string(level) + ":";
    for (int k = 0; k < level; k++)
      out += char('0' + p.format.level_style[k]);
    out += " '" + p.format.before_number + "#" + p.format.after_number + "'";
  }
  if (p.format.bullet)
    out += " bullet" + std::to_string(p.format.bullet);
  if (p.format.newhdrftr)
    out += " new header '" + ToUtf8(ParseQTF(p.format.header_qtf).GetPlainText()) + "'";
  out += " ";
  for (const RichPara::Part& part : p.part) {
    if (part.IsObject()) {
      out += "<picture>";
      continue;
    }
    if (part.IsField()) {
      out += part.fieldparam == "PAGENUMBER" ? "#PAGE" : part.fieldparam == "PAGECOUNT" ? "#PAGES" : "#?";
      continue;
    }
    std::string text = ToUtf8(part.text);
    const RichPara::CharFormat& f = part.format;
    if (f.GetFace() != Font::SANSSERIF)
      text = "{" + Font::GetFaceName(f.GetFace()) + "|" + text + "}";
    if (f.language)
      text = "<" + LanguageCodeToText(f.language) + "|" + text + ">";
    if (!f.link.empty())
      text = "[" + f.link + "|" + text + "]";
    out += text;
  }
  return out + "\n";
}

void DescribeTxt(std::string& out, const RichTxt& txt, const RichStyles& styles) {
  for (int i = 0; i < txt.GetPartCount(); i++)
    if (txt.IsTable(i))
      out += "table\n";
    else
      out += DescribePara(txt.GetPara(i, styles));
}

std::string Describe(const RichText& doc) {
  std::string out;
  for (auto [name, qtf] : {std::pair{"header", &doc.header_qtf}, std::pair{"footer", &doc.footer_qtf}})
    if (!qtf->empty()) {
      RichText t = ParseQTF(*qtf);
      out += std::string(name) + ":\n";
      DescribeTxt(out, t, t.GetStyles());
    }
  DescribeTxt(out, doc, doc.GetStyles());
  return out;
}

struct Case {
  const char* name;
  const char* rtf;
  const char* structure;
};

const Case kCases[] = {
    // Paragraph numbering as older word processors write it, levels and texts included.
    {"numbering",
     "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}"
     "{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}\\fi-360\\li360 "
     "one\\par"
     "{\\pntext\\f0 2.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}\\fi-360\\li360 "
     "two\\par"
     "\\pard{\\pntext\\f0 (a)\\tab}{\\*\\pn\\pnlvl2\\pnlcltr\\pnstart1{\\pntxtb (}{\\pntxta "
     ")}}\\fi-360\\li720 sub\\par"
     "\\pard{\\pntext\\f0 1.1\\tab}{\\*\\pn\\pnlvl2\\pndec\\pnprev\\pnstart1}\\fi-360\\li720 deeper\\par"
     "\\pard{\\pntext\\f0 \\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf0{\\pntxtb \\'b7}}\\fi-360\\li360 bullet\\par"
     "\\pard plain}",
     "p n1:1 '#.' {Arial|one}\n"
     "p n1:1 '#.' {Arial|two}\n"
     "p n2:03 '(#)' {Arial|sub}\n"
     "p n2:11 '#' {Arial|deeper}\n"
     "p bullet1 {Arial|bullet}\n"
     "p {Arial|plain}\n"},
    // A page header and footer in the shape Word writes them: right (every) page
    // variants with page fields, a first-page header without "\titlepg" (no page shows it),
    // the body apart.
    {"word_header_and_footer",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
     "{\\f1\\fswiss\\fcharset0 Open Sans;}}\\paperw12240\\paperh15840"
     "{\\headerr \\ltrpar \\pard\\plain \\ltrpar\\qr \\f0\\fs24 {Running head }"
     "{\\field{\\*\\fldinst {PAGE }}{\\fldrslt {1}}}{\\par }}"
     "{\\footerr \\pard\\plain \\f0 Page {\\field{\\*\\fldinst { PAGE }}{\\fldrslt {1}}} of "
     "{\\field{\\*\\fldinst { NUMPAGES }}{\\fldrslt {2}}}{\\par }}"
     "{\\headerf \\pard\\plain First page head\\par}"
     "\\pard\\plain \\f1\\fs24 Body text\\par}",
     "header:\n"
     "p {Times New Roman|Running head }#PAGE\n"
     "footer:\n"
     "p {Times New Roman|Page }#PAGE{Times New Roman| of }#PAGES\n"
     "p {Open Sans|Body text}\n"},
    // A section that starts another header, as LibreOffice writes it.
    {"sections",
     "{\\rtf1\\ansi{\\header\\pard\\plain First head\\par}\\pard\\plain one\\par\\sect"
     "\\sectd\\sbknone{\\header\\pard\\plain Second head\\par}\\pard\\plain two\\par}",
     "header:\n"
     "p First head\n"
     "p one\n"
     "p new header 'Second head' two\n"},
    // Links to an address and to a bookmark, their results formatted as producers do.
    {"links",
     "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue255;}"
     "\\pard\\plain\\f0 See {\\field{\\*\\fldinst {HYPERLINK \"https://example.org/a?b=1\" }}"
     "{\\fldrslt {\\ul\\cf1 the site}}} and {\\field{\\*\\fldinst HYPERLINK \\\\l \"_Ref1\"}{\\fldrslt "
     "section 2}}.\\par}",
     "p {Arial|See }[https://example.org/a?b=1|{Arial|the site}]{Arial| and }[#_Ref1|{Arial|section "
     "2}]{Arial|.}\n"},
    // The languages of runs of text.
    {"languages", "{\\rtf1\\ansi\\deflang1033 {\\lang1031 Hallo} {\\lang1036 salut}\\par}",
     "p <DE-DE|Hallo> <FR-FR|salut>\n"},
    // One picture of the two that a shape holds.
    {"picture",
     "{\\rtf1\\ansi{\\*\\shppict{\\pict\\pngblip\\picwgoal240\\pichgoal240 "
     "89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c489"
     "0000000d49444154789c63f8cfc0f01f00050001ff89993d1d0000000049454e44ae426082}}"
     "{\\nonshppict{\\pict\\wmetafile8\\picwgoal240\\pichgoal240 0100090000}}\\par after}",
     "p <picture>\n"
     "p after\n"},
};

class RtfStructure : public testing::TestWithParam<Case> {};

TEST_P(RtfStructure, SurvivesWritingAndQtf) {
  const Case& c = GetParam();
  RichText read = ParseRTF(c.rtf);
  EXPECT_EQ(Describe(read), c.structure) << "read";
  String rtf = EncodeRTF(read);
  EXPECT_EQ(Describe(ParseRTF(rtf)), c.structure) << "written and read again:\n" << rtf;
  String qtf = RichTextToQtf(read);
  EXPECT_EQ(Describe(ParseQTF(qtf)), c.structure) << "through QTF:\n" << qtf;
}

INSTANTIATE_TEST_SUITE_P(Documents, RtfStructure, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

} // namespace
} // namespace quibo
