// The page of a document (paper, orientation, margins) and its first page's own header
// and footer: small RTF documents read, written, read again, and the same through QTF,
// each keeping the page and the headers where they were. A file without page words is on
// RTF's default page (US Letter, 1.25"/1" margins) and is written back without them; a page
// given is kept as given (quibo's old A4 files too); a new document is written on the
// locale's paper.
#include "formats/qtf_parser.h"
#include "formats/qtf_writer.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace quibo {
namespace {

std::string PlainText(const String& qtf) {
  std::string s = ToUtf8(ParseQTF(qtf).GetPlainText());
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
    s.pop_back();
  return s;
}

// The page as "page W x H, margins L T R B" or "no page", the header's and footer's
// distances, then the first page's header and footer, the general header and the body's text.
std::string Describe(const RichText& doc) {
  std::string out;
  const PageSetup& p = doc.page_setup;
  if (p.IsOwn())
    out += "page " + std::to_string(p.paper.cx) + " x " + std::to_string(p.paper.cy) + ", margins " +
           std::to_string(p.left) + " " + std::to_string(p.top) + " " + std::to_string(p.right) + " " +
           std::to_string(p.bottom) + (p.source == PageSource::kImplied ? ", implied" : "") + "\n";
  else
    out += "no page\n";
  // RTF's default distances, which every RTF file has unless it names others, go unsaid.
  if (p.IsOwn() && (p.header_y != 300 || p.footer_y != 300))
    out += "header at " + std::to_string(p.header_y) + ", footer at " + std::to_string(p.footer_y) + "\n";
  if (doc.first_page.IsOn())
    out += "first page: '" + PlainText(doc.first_page.HeaderQtf()) + "' '" +
           PlainText(doc.first_page.FooterQtf()) + "'\n";
  if (!doc.header_qtf.empty())
    out += "header: '" + PlainText(doc.header_qtf) + "'\n";
  return out + "body: '" + ToUtf8(doc.GetPlainText()) + "'\n";
}

struct Case {
  const char* name;
  const char* rtf;
  const char* structure;
};

const Case kCases[] = {
    {"Letter",
     "{\\rtf1\\ansi\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1080\\margb720 text\\par}",
     "page 5100 x 6600, margins 600 450 600 300\nbody: 'text'\n"},
    // Word turns the paper itself and adds the flag.
    {"LandscapeTurned", "{\\rtf1\\ansi\\paperw15840\\paperh12240\\landscape text\\par}",
     "page 6600 x 5100, margins 750 600 750 600\nbody: 'text'\n"},
    // Some producers give the flag with the paper upright: the sizes hold, as other
    // readers keep them.
    {"LandscapeFlagOnly", "{\\rtf1\\ansi\\paperw11906\\paperh16838\\landscape text\\par}",
     "page 4961 x 7016, margins 750 600 750 600\nbody: 'text'\n"},
    // The first section's words, as LibreOffice writes them after "\sectd".
    {"FirstSection",
     "{\\rtf1\\ansi\\sectd\\pgwsxn12240\\pghsxn15840\\marglsxn720\\margrsxn720\\margtsxn720\\margbsxn720"
     "\\lndscpsxn text\\par}",
     "page 5100 x 6600, margins 300 300 300 300\nbody: 'text'\n"},
    // A later section's page has no place: the document keeps the first one's.
    {"LaterSection",
     "{\\rtf1\\ansi\\paperw11906\\paperh16838 one\\sect\\sectd\\pgwsxn16838\\pghsxn11906\\lndscpsxn "
     "two\\par}",
     "page 4961 x 7016, margins 750 600 750 600\nbody: 'one\ntwo'\n"},
    // Margins alone: the paper is RTF's default.
    {"MarginsOnly", "{\\rtf1\\ansi\\margl720 text\\par}",
     "page 5100 x 6600, margins 300 600 750 600\nbody: 'text'\n"},
    // No page words: RTF's own default page, written back as none.
    {"NoPage", "{\\rtf1\\ansi text\\par}",
     "page 5100 x 6600, margins 750 600 750 600, implied\nbody: 'text'\n"},
    {"A4", "{\\rtf1\\ansi\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134 text\\par}",
     "page 4961 x 7016, margins 473 473 473 473\nbody: 'text'\n"},
    // The A4 page quibo wrote for documents without a page of their own is a page given.
    {"QuiboOldA4",
     "{\\rtf1\\ansi\\paperw11904\\paperh16836\\margl1133\\margr1133\\margt1133\\margb1133 text\\par}",
     "page 4960 x 7015, margins 472 472 472 472\nbody: 'text'\n"},
    // The header's and footer's distances from the paper's edges, with a page or without.
    {"HeaderFooterDistance",
     "{\\rtf1\\ansi\\paperw12240\\paperh15840\\headery1440\\footery360{\\header\\pard Head\\par}text\\par}",
     "page 5100 x 6600, margins 750 600 750 600\nheader at 600, footer at 150\nheader: 'Head'\nbody: "
     "'text'\n"},
    {"HeaderDistanceWithoutPage", "{\\rtf1\\ansi\\sectd\\headery240 text\\par}",
     "page 5100 x 6600, margins 750 600 750 600, implied\nheader at 100, footer at 300\nbody: 'text'\n"},
    // A letterhead: page 1 has its own header and footer, the rest the running header.
    {"TitlePage",
     "{\\rtf1\\ansi\\paperw12240\\paperh15840\\titlepg{\\header\\pard\\plain Page 2 of 5\\par}"
     "{\\headerf\\pard\\plain Letterhead\\par}{\\footerf\\pard\\plain Bank details\\par}"
     "\\pard\\plain Dear reader\\par}",
     "page 5100 x 6600, margins 750 600 750 600\nfirst page: 'Letterhead' 'Bank details'\nheader: 'Page 2 of "
     "5'\nbody: 'Dear reader'\n"},
    // The flag after the groups, as some producers order them, and a footer alone.
    {"TitlePageFlagLast",
     "{\\rtf1\\ansi{\\footerf\\pard\\plain Only foot\\par}\\titlepg\\pard\\plain text\\par}",
     "page 5100 x 6600, margins 750 600 750 600, implied\n"
     "first page: '' 'Only foot'\nbody: 'text'\n"},
    // The flag without first-page groups: page 1 shows none, never the general header.
    {"TitlePageEmpty", "{\\rtf1\\ansi\\titlepg{\\header\\pard\\plain Running\\par}\\pard\\plain text\\par}",
     "page 5100 x 6600, margins 750 600 750 600, implied\n"
     "first page: '' ''\nheader: 'Running'\nbody: 'text'\n"},
    // First-page groups without the flag are shown on no page.
    {"FirstPageGroupsWithoutFlag",
     "{\\rtf1\\ansi{\\headerf\\pard\\plain Unused\\par}\\pard\\plain text\\par}",
     "page 5100 x 6600, margins 750 600 750 600, implied\nbody: 'text'\n"},
    // A later section's first page has no place either.
    {"LaterSectionTitlePage",
     "{\\rtf1\\ansi one\\sect\\sectd\\titlepg{\\headerf\\pard\\plain Later\\par}two\\par}",
     "page 5100 x 6600, margins 750 600 750 600, implied\n"
     "body: 'one\ntwo'\n"},
};

class RtfPage : public testing::TestWithParam<Case> {};

TEST_P(RtfPage, SurvivesWritingAndQtf) {
  const Case& c = GetParam();
  RichText read = ParseRTF(c.rtf);
  EXPECT_EQ(Describe(read), c.structure) << "read";
  String rtf = EncodeRTF(read);
  EXPECT_EQ(Describe(ParseRTF(rtf)), c.structure) << "written and read again:\n" << rtf;
  String qtf = RichTextToQtf(read);
  EXPECT_EQ(Describe(ParseQTF(qtf)), c.structure) << "through QTF:\n" << qtf;
  RichText copy = read;
  EXPECT_EQ(Describe(copy), c.structure) << "copied";
}

INSTANTIATE_TEST_SUITE_P(Documents, RtfPage, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

// The page table in an A4 and a Letter locale: a file's page (or its lack of one) is the
// same in both and is written back as it came; only a new document takes the locale's
// paper, and writes it. Letter is 612 x 792 points exactly.
TEST(RtfPageTest, PageKeptWhateverTheLocale) {
  const char* all = std::getenv("LC_ALL");
  const std::string saved_all = all ? all : "";
  unsetenv("LC_ALL");
  struct Row {
    const char* name;
    const char* rtf; // nullptr: a new document
    const char* a4_page;
    const char* letter_page;
    const char* written; // the page words written, "" for none
  } rows[] = {
      {"no page words", "{\\rtf1\\ansi text\\par}", "5100 x 6600 implied", "5100 x 6600 implied", ""},
      {"A4 given", "{\\rtf1\\ansi\\paperw11906\\paperh16838 text\\par}", "4961 x 7016", "4961 x 7016",
       "\\paperw11906\\paperh16838\\margl1800\\margr1800\\margt1440\\margb1440"},
      {"Letter given", "{\\rtf1\\ansi\\paperw12240\\paperh15840\\margl1440 text\\par}", "5100 x 6600",
       "5100 x 6600", "\\paperw12240\\paperh15840\\margl1440\\margr1800\\margt1440\\margb1440"},
      {"quibo's old A4",
       "{\\rtf1\\ansi\\paperw11904\\paperh16836\\margl1133\\margr1133\\margt1133\\margb1133 text\\par}",
       "4960 x 7015", "4960 x 7015",
       "\\paperw11904\\paperh16836\\margl1133\\margr1133\\margt1133\\margb1133"},
      {"new document", nullptr, "none", "none", "locale"},
  };
  auto page = [](const RichText& doc) {
    const PageSetup& p = doc.page_setup;
    if (!p.IsOwn())
      return std::string("none");
    return std::to_string(p.paper.cx) + " x " + std::to_string(p.paper.cy) +
           (p.source == PageSource::kImplied ? " implied" : "");
  };
  for (const char* locale : {"de_DE.UTF-8", "en_US.UTF-8"}) {
    setenv("LC_PAPER", locale, 1);
    const bool letter = std::string(locale) == "en_US.UTF-8";
    for (const Row& r : rows) {
      RichText doc = r.rtf ? ParseRTF(r.rtf) : ParseQTF("text");
      EXPECT_EQ(page(doc), letter ? r.letter_page : r.a4_page) << r.name << " in " << locale;
      const String rtf = EncodeRTF(doc);
      std::string words = r.written;
      if (words == "locale")
        words = letter ? "\\paperw12240\\paperh15840\\margl1133\\margr1133\\margt1133\\margb1133"
                       : "\\paperw11906\\paperh16838\\margl1133\\margr1133\\margt1133\\margb1133";
      if (words.empty())
        EXPECT_EQ(rtf.find("\\paperw"), String::npos) << r.name << " in " << locale << ":\n" << rtf;
      else
        EXPECT_NE(rtf.find(words), String::npos) << r.name << " in " << locale << ":\n" << rtf;
      EXPECT_EQ(rtf.find("\\landscape"), String::npos) << r.name;
      // Read back, the file's page is what it was; a new document's is the locale's.
      const std::string back = page(ParseRTF(rtf));
      if (r.rtf)
        EXPECT_EQ(back, page(doc)) << r.name << " in " << locale;
      else
        EXPECT_EQ(back, letter ? "5100 x 6600" : "4961 x 7016") << locale;
    }
  }
  unsetenv("LC_PAPER");
  if (all)
    setenv("LC_ALL", saved_all.c_str(), 1);
}

// A new document writes no page code into QTF, and no first page.
TEST(RtfPageTest, NewDocumentHasNoPageCode) {
  RichText doc = ParseQTF("text");
  EXPECT_EQ(EncodeRTF(doc).find("\\titlepg"), String::npos);
  EXPECT_EQ(RichTextToQtf(doc).find("[Y"), String::npos);
}

// Older readers take "Y" for a code they do not know and skip it; what follows must leave
// the document as it would be without the page.
TEST(RtfPageTest, ReaderThatSkipsThePageCodeReadsTheSameBody) {
  const Case* title = std::find_if(std::begin(kCases), std::end(kCases),
                                   [](const Case& c) { return std::string(c.name) == "TitlePage"; });
  RichText doc = ParseRTF(title->rtf); // a page and a first page
  String qtf = RichTextToQtf(doc);
  std::size_t at = qtf.find("[Y{");
  ASSERT_NE(at, String::npos) << qtf;
  String old = qtf;
  old.erase(at + 1, 1);
  RichText read = ParseQTF(old);
  EXPECT_FALSE(read.page_setup.IsOwn());
  EXPECT_FALSE(read.first_page.IsOn());
  EXPECT_EQ(read.GetPlainText(), doc.GetPlainText());
  EXPECT_EQ(read.header_qtf, doc.header_qtf);
  EXPECT_EQ(RichTextToQtf(read), RichTextToQtf([&] {
              RichText d = doc;
              d.page_setup = PageSetup();
              d.first_page.Clear();
              return d;
            }()));
}

// Damaged page codes leave the document without a page, never fail.
TEST(RtfPageTest, DamagedPageCodes) {
  struct Bad {
    const char* qtf;
    bool page;
    bool first;
  } cases[] = {
      {"[Y{1;2;3} ]text", false, false},
      {"[Y{a;b;c;d;e;f} ]text", false, false},
      {"[Y{0;0;0;0;0;0} ]text", false, false},
      {"[Y{9999999999;2;3;4;5;6} ]text", true, false},
      {"[Y{100;200;-5;0;0;0}{[* x]}{} ]text", true, true},
      {"[Y ]text", false, false},
      {"[Y{}{ ]text", false, true},
      {"[Y{100;200;0;0;0;0;1;50} ]text", false, false},
      {"[Y{100;200;0;0;0;0;1;50;60;70} ]text", false, false},
      {"[Y{100;200;0;0;0;0;1;99999999;60} ]text", true, false},
  };
  for (const Bad& b : cases) {
    RichText doc = ParseQTF(b.qtf);
    EXPECT_EQ(doc.page_setup.IsOwn(), b.page) << b.qtf;
    EXPECT_EQ(doc.first_page.IsOn(), b.first) << b.qtf;
    if (doc.page_setup.IsOwn()) {
      EXPECT_LE(doc.page_setup.paper.cx, kMaxLengthDots);
      EXPECT_GE(doc.page_setup.left, 0);
    }
  }
}

// Margins wider than the paper leave a text area, not a negative one.
TEST(RtfPageTest, TextAreaNeverVanishes) {
  RichText doc = ParseRTF("{\\rtf1\\ansi\\paperw1440\\paperh1440\\margl1440\\margr1440 text\\par}");
  ASSERT_TRUE(doc.page_setup.IsOwn());
  EXPECT_EQ(doc.page_setup.TextSize(), Size(PageSetup::kMinText, PageSetup::kMinText));
  EXPECT_EQ(DocumentTextSize(doc), Size(PageSetup::kMinText, PageSetup::kMinText));
  EXPECT_EQ(DocumentTextSize(ParseQTF("x")), DefaultPage().TextSize());
  EXPECT_EQ(DocumentTextSize(doc, Size(100, INT_MAX)), Size(PageSetup::kMinText, INT_MAX));
}

} // namespace
} // namespace quibo
