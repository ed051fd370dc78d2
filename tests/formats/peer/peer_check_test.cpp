// Our RTF and HTML read by independent programs: LibreOffice opens the RTF of the
// documents in tests/data/peer and converts it to text and to flat ODT, whose text,
// bold and italic runs, table shapes, picture sizes, page header and footer, links and
// lists must agree with the document; LibreOffice shows the bitmaps inside metafiles
// as we do;
// LibreOffice reads the page and the first page's header of our RTF of a document as it
// reads the original, and lays out its paragraphs on the original's pages; unrtf decodes
// the characters outside ASCII; an
// HTML5 parser reads the exported page without a parse error; headless Chromium takes a
// screenshot of the page for a person to look at (test-output/peer/html/page.png).
//
// The programs are large and optional: each test is skipped when its program is not
// installed. `make check-peers` (scripts/peer-check) installs them and runs these tests
// alone, failing where a program is missing.
#include "formats/html_export.h"
#include "formats/qtf_parser.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/core/file.h"
#include "platform/core/process.h"
#include "platform/draw/image.h"
#include "platform/codecs/image_codecs.h"
#include "tests/app/page_lines.h"
#include "tests/platform/draw/metafile_fixtures.h"

namespace quibo {
namespace {

const String kPeerData = String(QUIBO_TEST_DATA) + "/peer";
const String kScripts = String(QUIBO_TEST_DATA) + "/../../scripts/peer";
const String kOut = String(QUIBO_TEST_OUT) + "/peer";

// The program's path along $PATH, or empty.
String FindProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::filesystem::path p = std::filesystem::path(dir.empty() ? "." : dir) / name;
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec) && access(p.c_str(), X_OK) == 0)
      return p.string();
  }
  return String();
}

ProcessResult RunPeer(const Vector<String>& argv, int timeout_ms) {
  ProcessOptions o;
  o.merge_errors = true;
  o.timeout_ms = timeout_ms;
  return RunProcess(argv, o);
}

// A peer that is not installed skips its test, unless QUIBO_REQUIRE_PEERS is set (as
// `make check-peers` does), where a missing peer fails.
bool RequirePeers() { return std::getenv("QUIBO_REQUIRE_PEERS") != nullptr; }
#define PEER_MISSING(what)                                                         \
  do {                                                                             \
    if (RequirePeers())                                                            \
      GTEST_FAIL() << what << " is not installed";                                 \
    else                                                                           \
      GTEST_SKIP() << what << " is not installed; `make check-peers` installs it"; \
  } while (0)

// Whether Debian's python3 has a module (the Python on $PATH may be another one).
bool PythonHas(const char* module) {
  return FileExists("/usr/bin/python3") &&
         RunPeer({"/usr/bin/python3", "-c", String("import ") + module}, 60000).Succeeded();
}

String Fresh(const String& folder) {
  DeleteFolderDeep(folder);
  RealizeDirectory(folder);
  return folder;
}

// A picture of 480 x 240 pixels shown at the given size.
RichObject Picture(Size size) {
  RichObject o;
  o.Read("PNG", LoadFile(String(QUIBO_TEST_DATA) + "/objects/photo-480x240-96dpi.png").value_or(String()),
         size);
  return o;
}

// The pictures document: two PNG objects of sizes that are whole twips.
RichText PicturesDocument() {
  RichText doc = ParseQTF("Pictures follow&&[* after] the pictures");
  RichPara p;
  p.AppendText(U"one ", RichPara::CharFormat());
  p.AppendObject(Picture(Size(600, 300)), RichPara::CharFormat());
  p.AppendText(U" two ", RichPara::CharFormat());
  p.AppendObject(Picture(Size(1200, 450)), RichPara::CharFormat());
  doc.SetPara(1, p, doc.GetStyles());
  return doc;
}

// Styles with names that must not break the RTF groups, and text in them.
RichText StylesDocument() {
  RichText doc;
  const char* names[] = {"Note}", "C:\\temp{x",
                         "\xC3\x9C"
                         "berschrift; 2"};
  for (int i = 0; i < 3; i++) {
    RichStyle s;
    s.name = names[i];
    s.format.Bold(i == 0).Italic(i == 1);
    Uuid id = Uuid::Create();
    doc.SetStyle(id, s);
    RichPara p;
    p.format = s.format;
    p.format.style = id;
    p.AppendText(FromUtf8(String("Styled ") + names[i]), s.format);
    doc.SetPara(i, p, doc.GetStyles());
  }
  return doc;
}

struct Fixture {
  const char* name;
  RichText doc;
};

std::vector<Fixture> Fixtures() {
  std::vector<Fixture> out;
  for (const char* name : {"text", "tables", "lists", "structure"})
    out.push_back({name, ParseQTF(LoadFile(kPeerData + "/" + name + ".qtf").value_or("missing fixture"))});
  out.push_back({"pictures", PicturesDocument()});
  out.push_back({"styles", StylesDocument()});
  return out;
}

// The text a reader shows of a paragraph: a text bullet's text up to its TAB is the
// list label, not part of the paragraph.
WString ShownText(const RichPara& p, int part) {
  WString text = p.part[part].text;
  if (p.format.bullet == BULLET_TEXT) {
    WString before;
    for (int k = 0; k < part; k++)
      before += p.part[k].text;
    if (before.find(U'\t') == WString::npos) {
      std::size_t tab = text.find(U'\t');
      text = tab == WString::npos ? WString() : text.substr(tab + 1);
    }
  }
  return text;
}

// The document in the form of scripts/peer/fodt_summary.py.
void Summarize(std::string& out, const RichTxt& txt, const RichStyles& styles, const std::string& indent) {
  for (int i = 0; i < txt.GetPartCount(); i++) {
    if (txt.IsTable(i)) {
      const RichTable& t = txt.GetPartTable(i);
      out += indent + "table " + std::to_string(t.GetRows()) + "x" + std::to_string(t.GetColumns()) + "\n";
      for (int r = 0; r < t.GetRows(); r++)
        for (int c = 0; c < t.GetColumns(); c++)
          if (t.IsStartingCell(r, c)) {
            const RichCell& cell = t.GetCell(r, c);
            out += indent + " cell " + std::to_string(r) + "," + std::to_string(c) + " span " +
                   std::to_string(cell.hspan) + "," + std::to_string(cell.vspan) + "\n";
            Summarize(out, cell.text, styles, indent + "  ");
          }
      continue;
    }
    RichPara p = txt.GetPara(i, styles);
    std::string line, current, frames;
    for (int k = 0; k < p.part.GetCount(); k++) {
      const RichPara::Part& part = p.part[k];
      if (part.IsObject()) {
        Size s = part.object.GetSize();
        frames += indent + "frame " + std::to_string(s.cx) + "x" + std::to_string(s.cy) + "\n";
        continue;
      }
      String text = ToUtf8(ShownText(p, k));
      if (text.empty())
        continue;
      std::string flags = std::string(part.format.IsBold() ? "b" : "") + (part.format.IsItalic() ? "i" : "");
      if (flags != current) {
        if (!current.empty())
          line += "[/]";
        if (!flags.empty())
          line += "[" + flags + "]";
        current = flags;
      }
      line += text;
    }
    if (!current.empty())
      line += "[/]";
    out += indent + "p " + line + "\n" + frames;
  }
}

// The paragraphs' texts in document order, cells row by row, one a line.
void TextLines(std::string& out, const RichTxt& txt, const RichStyles& styles) {
  for (int i = 0; i < txt.GetPartCount(); i++) {
    if (txt.IsTable(i)) {
      const RichTable& t = txt.GetPartTable(i);
      for (int r = 0; r < t.GetRows(); r++)
        for (int c = 0; c < t.GetColumns(); c++)
          if (t.IsStartingCell(r, c))
            TextLines(out, t.GetCell(r, c).text, styles);
      continue;
    }
    RichPara p = txt.GetPara(i, styles);
    for (int k = 0; k < p.part.GetCount(); k++)
      if (p.part[k].IsText())
        out += ToUtf8(ShownText(p, k));
    out += "\n";
  }
}

// Lines without the empty paragraphs: RTF needs one between adjacent tables, and the
// office suite adds one after a table that ends a cell or the document.
std::string NonEmptyLines(const std::string& s) {
  std::string out, line;
  std::istringstream in(s);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    std::size_t start = line.find_first_not_of(' ');
    if (start != std::string::npos && line.compare(start, std::string::npos, "p ") != 0)
      out += line + "\n";
  }
  return out;
}

// The office suite starts its UTF-8 text with a byte order mark.
String WithoutBom(const String& s) { return s.rfind("\xEF\xBB\xBF", 0) == 0 ? s.substr(3) : s; }

// The RTF of every fixture converted by LibreOffice once for all the tests.
class LibreOfficePeer : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    String soffice = FindProgram("soffice");
    if (soffice.empty())
      return;
    folder_ = Fresh(kOut + "/rtf");
    Vector<String> files;
    for (const Fixture& f : Fixtures()) {
      String path = folder_ + "/" + f.name + ".rtf";
      SaveFile(path, EncodeRTF(f.doc));
      files.push_back(path);
    }
    // A private profile, so that a user's settings or a running office never interfere.
    String profile = "-env:UserInstallation=file://" + folder_ + "/profile";
    for (const char* to : {"fodt", "txt:Text (encoded):UTF8"}) {
      Vector<String> argv = {soffice,        profile, "--headless", "--norestore",
                             "--convert-to", to,      "--outdir",   folder_};
      argv.insert(argv.end(), files.begin(), files.end());
      ProcessResult r = RunPeer(argv, 300000);
      log_ += r.output;
    }
    ran_ = true;
  }

  void SetUp() override {
    if (!ran_)
      PEER_MISSING("LibreOffice (soffice)");
  }

  static inline String folder_;
  static inline String log_;
  static inline bool ran_ = false;
};

TEST_F(LibreOfficePeer, TextIsOurs) {
  for (const Fixture& f : Fixtures()) {
    if (f.name == std::string("lists") || f.name == std::string("structure"))
      continue; // the office suite adds list labels to the text: ListLabels, Structure

    std::optional<String> txt = LoadFile(folder_ + "/" + f.name + ".txt");
    ASSERT_TRUE(txt) << f.name << "\n" << log_;
    String text = WithoutBom(*txt);
    std::string ours;
    TextLines(ours, f.doc, f.doc.GetStyles());
    EXPECT_EQ(NonEmptyLines(text), NonEmptyLines(ours)) << f.name;
  }
}

// Round bullets and text bullets show their labels; the text after the label is the
// paragraph's own.
TEST_F(LibreOfficePeer, ListLabels) {
  std::optional<String> txt = LoadFile(folder_ + "/lists.txt");
  ASSERT_TRUE(txt) << log_;
  std::string words;
  std::istringstream in(WithoutBom(*txt));
  for (std::string w; in >> w;)
    words += (words.empty() ? "" : " ") + w;
  EXPECT_EQ(words,
            "\xE2\x80\xA2 round one \xE2\x80\xA2 round two 1. numbered one 2. numbered two "
            "(a) whole label Plain after the lists");
}

// Our page header and footer with their page fields, links (to a page and to a label)
// and numbered lists read back as the office suite's own; the labels it shows are ours.
TEST_F(LibreOfficePeer, HeaderLinksAndListsReadBack) {
  String fodt = folder_ + "/structure.fodt";
  ASSERT_TRUE(FileExists(fodt)) << log_;
  ProcessResult r = RunPeer({"/usr/bin/python3", kScripts + "/fodt_structure.py", fodt}, 60000);
  ASSERT_TRUE(r.Succeeded()) << r.output;
  EXPECT_EQ(r.output,
            "header: Running head\n"
            "footer: Page <page> of <pages>\n"
            "link https://example.org/q: A link\n"
            "link #here: a label link\n"
            "bookmark here\n"
            "list 1: first item\n"
            "list 1: second item\n"
            "list 2: nested item\n"
            "list 1: third item\n"
            "list 1: bullet item\n");
  std::optional<String> txt = LoadFile(folder_ + "/structure.txt");
  ASSERT_TRUE(txt) << log_;
  std::string words;
  std::istringstream in(WithoutBom(*txt));
  for (std::string w; in >> w;)
    words += (words.empty() ? "" : " ") + w;
  EXPECT_EQ(words,
            "A link and a label link 1. first item 2. second item 2.1. nested item 3. third item "
            "\xE2\x80\xA2 bullet item Plain paragraph");
}

// RTF fragments that LibreOffice reads the same from our RTF of them as from the original.
// What a script of scripts/peer prints of LibreOffice's reading of each RTF text and of our
// RTF of it: for each case, {of the original, of ours}. A conversion that fails is a test
// failure, and its texts stay empty.
std::vector<std::array<String, 2>> ReadOriginalAndOurs(const String& soffice, const String& folder,
                                                       const std::vector<std::pair<String, String>>& cases,
                                                       const char* script) {
  Vector<String> argv = {soffice,        "-env:UserInstallation=file://" + folder + "/profile",
                         "--headless",   "--norestore",
                         "--convert-to", "fodt",
                         "--outdir",     folder};
  for (const auto& [name, rtf] : cases) {
    SaveFile(folder + "/" + name + ".rtf", rtf);
    SaveFile(folder + "/" + name + "-ours.rtf", EncodeRTF(ParseRTF(rtf)));
    argv.push_back(folder + "/" + name + ".rtf");
    argv.push_back(folder + "/" + name + "-ours.rtf");
  }
  ProcessResult converted = RunPeer(argv, 300000);
  std::vector<std::array<String, 2>> read(cases.size());
  for (std::size_t i = 0; i < cases.size(); i++)
    for (int k = 0; k < 2; k++) {
      String fodt = folder + "/" + cases[i].first + (k ? "-ours" : "") + ".fodt";
      if (!FileExists(fodt)) {
        ADD_FAILURE() << fodt << " was not written\n" << converted.output;
        continue;
      }
      ProcessResult r = RunPeer({"/usr/bin/python3", kScripts + "/" + script, fodt}, 60000);
      if (!r.Succeeded())
        ADD_FAILURE() << r.output;
      else
        read[i][k] = r.output;
    }
  return read;
}

TEST(LibreOfficeRoundTrip, ReadsOurRtfAsTheOriginal) {
  String soffice = FindProgram("soffice");
  if (soffice.empty())
    PEER_MISSING("LibreOffice (soffice)");
  const std::vector<std::pair<String, String>> cases = {
      {"bookmark",
       "{\\rtf1\\ansi\\pard{\\*\\bkmkstart intro}{\\*\\bkmkend intro}Intro\\par\\pard See "
       "{\\field{\\*\\fldinst HYPERLINK \\\\l \"intro\"}{\\fldrslt the intro}}.\\par}"},
      // Nested levels of lists as LibreOffice writes them keep their level.
      {"nested lists",
       "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}{\\f1 "
       "OpenSymbol;}}{\\*\\listtable{\\list\\listtemplateid1"
       "{\\listlevel\\levelnfc23\\levelstartat1\\levelfollow0{\\leveltext \\'01\\u8226 ?;}{\\levelnumbers;}"
       "\\f1\\fi-283\\li709}{\\listlevel\\levelnfc23\\levelstartat1\\levelfollow0{\\leveltext \\'01\\u9702 "
       "?;}"
       "{\\levelnumbers;}\\f1\\fi-283\\li1418}\\listid1}{\\list\\listtemplateid2{\\listlevel\\levelnfc0"
       "\\levelstartat1\\levelfollow0{\\leveltext \\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-283\\li709}"
       "{\\listlevel\\levelnfc0\\levelstartat1\\levelfollow0{\\leveltext \\'02\\'01.;}{\\levelnumbers\\'01;}"
       "\\fi-283\\li1418}\\listid2}}{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}"
       "{\\listoverride\\listid2\\listoverridecount0\\ls2}}"
       "\\pard{\\listtext\\pard\\plain\\f1 \\u8226\\'95\\tab}\\ilvl0\\ls1\\li709\\fi-283 Top bullet\\par"
       "\\pard{\\listtext\\pard\\plain\\f1 \\u9702\\'3f\\tab}\\ilvl1\\ls1\\li1418\\fi-283 Nested bullet\\par"
       "\\pard{\\listtext\\pard\\plain 1.\\tab}\\ilvl0\\ls2\\li709\\fi-283 Step one\\par"
       "\\pard{\\listtext\\pard\\plain 1.\\tab}\\ilvl1\\ls2\\li1418\\fi-283 Sub-step\\par"
       "\\pard{\\listtext\\pard\\plain 2.\\tab}\\ilvl0\\ls2\\li709\\fi-283 Step two\\par}"},
  };
  const char* const shows[] = {"bookmark", "list 2: Nested bullet\nlist 1: Step one\nlist 2: Sub-step"};
  std::vector<std::array<String, 2>> read =
      ReadOriginalAndOurs(soffice, Fresh(kOut + "/roundtrip"), cases, "fodt_structure.py");
  for (std::size_t i = 0; i < cases.size(); i++) {
    EXPECT_NE(read[i][0].find(shows[i]), String::npos) << cases[i].first << ": " << read[i][0];
    EXPECT_EQ(read[i][1], read[i][0]) << cases[i].first;
  }
}

TEST_F(LibreOfficePeer, FormatsTablesAndPictures) {
  ASSERT_TRUE(FileExists("/usr/bin/python3"));
  for (const Fixture& f : Fixtures()) {
    String fodt = folder_ + "/" + f.name + ".fodt";
    ASSERT_TRUE(FileExists(fodt)) << f.name << "\n" << log_;
    ProcessResult r = RunPeer({"/usr/bin/python3", kScripts + "/fodt_summary.py", fodt}, 60000);
    ASSERT_TRUE(r.Succeeded()) << r.output;
    std::string ours;
    Summarize(ours, f.doc, f.doc.GetStyles(), "");
    EXPECT_EQ(NonEmptyLines(r.output), NonEmptyLines(ours)) << f.name;
  }
}

// Bytes of a symbol font: LibreOffice shows the symbol's glyph from our RTF as from the
// original (a bullet, not a middle dot), and so do letters of the font.
TEST(LibreOfficeSymbolPeer, SymbolFontTextReadsAsTheOriginal) {
  String soffice = FindProgram("soffice");
  if (soffice.empty())
    PEER_MISSING("LibreOffice (soffice)");
  const String folder = Fresh(kOut + "/rtf-symbol");
  const String original =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}\\pard{\\f1 \\'b7}\\tab item {\\f1 "
      "a}\\par}";
  SaveFile(folder + "/original.rtf", original);
  SaveFile(folder + "/ours.rtf", EncodeRTF(ParseRTF(original)));
  ProcessResult r = RunPeer({soffice, "-env:UserInstallation=file://" + folder + "/profile", "--headless",
                             "--norestore", "--convert-to", "txt:Text (encoded):UTF8", "--outdir", folder,
                             folder + "/original.rtf", folder + "/ours.rtf"},
                            300000);
  std::optional<String> theirs = LoadFile(folder + "/original.txt"), ours = LoadFile(folder + "/ours.txt");
  ASSERT_TRUE(theirs && ours) << r.output;
  EXPECT_EQ(WithoutBom(*theirs), "\uF0B7\titem \uF061\n");
  EXPECT_EQ(WithoutBom(*ours), WithoutBom(*theirs));
}

// unrtf, a reader of the old school, decodes every character outside ASCII through its
// "\u" word and its fallback, and loses no letter after one.
TEST(UnrtfPeer, CharactersOutsideAscii) {
  String unrtf = FindProgram("unrtf");
  if (unrtf.empty())
    PEER_MISSING("unrtf");
  String folder = Fresh(kOut + "/unrtf");
  SaveFile(folder + "/text.rtf", EncodeRTF(ParseQTF("Accents: \xC3\xA9t\xC3\xA9, \xE2\x82\xAC"
                                                    "100, "
                                                    "\xE6\x97\xA5x, \xD0\x9F\xD1\x80\xD0\xB8y end")));
  ProcessResult r = RunPeer({unrtf, "--html", folder + "/text.rtf"}, 60000);
  ASSERT_TRUE(r.Succeeded()) << r.output;
  EXPECT_NE(r.output.find("Accents: &eacute;t&eacute;, &euro;100, &#26085;x, &#1055;&#1088;&#1080;y end"),
            String::npos)
      << r.output;
}

// The exported page of a document with a table, pictures, lists, links and every
// character format the export marks up.
class HtmlPeer : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = Fresh(kOut + "/html");
    RichText doc = ParseQTF(
        "[*+150 Exported page]&"
        "[^https://example.org/?a=1&b=\"2\"^ a link] [^x\" onmouseover=\"alert(1)^ hostile link] "
        "[` super] [, sub] [- strike] [c small caps] [@(255.0.0) red] [$(255.255.0) on yellow] plain&"
        "[i300;O0; round bullet&][i400;O9; [* 1.]-|[/ text bullet] with [^#x^ link]&]"
        "{{1:2 [* Head]:: [= centred]:: cell::|1 tall:: x:: y}}&after the table");
    RichPara p;
    p.AppendText(U"pictures: ", RichPara::CharFormat());
    p.AppendObject(Picture(Size(1200, 600)), RichPara::CharFormat());
    p.AppendObject(Picture(Size(3, 3)), RichPara::CharFormat());
    doc.SetPara(doc.GetPartCount(), p, doc.GetStyles());
    HtmlCssIndex css;
    String body = RichTextToHtml(doc, css, {}, {}, folder_, "page", Zoom(8, 40), {}, 0);
    page_ = folder_ + "/page.html";
    SaveFile(page_, HtmlPage("Exported <page>", "quibo", css, body));
  }

  static inline String folder_;
  static inline String page_;
};

TEST_F(HtmlPeer, Html5ParserFindsNoErrors) {
  if (!PythonHas("html5lib"))
    PEER_MISSING("python3-html5lib");
  ProcessResult r = RunPeer({"/usr/bin/python3", kScripts + "/html5_check.py", page_}, 60000);
  EXPECT_TRUE(r.Succeeded()) << r.output;
}

TEST_F(HtmlPeer, PicturesAreValidPngs) {
  for (const char* name : {"page_0.png", "page_1.png"}) {
    std::optional<String> data = LoadFile(folder_ + "/" + name);
    ASSERT_TRUE(data) << name;
    Image img = StreamRaster::LoadFromString(*data);
    EXPECT_EQ(img.GetSize(), Size(480, 240)) << name; // the object's own pixels
  }
}

TEST_F(HtmlPeer, ChromiumScreenshot) {
  String chromium = FindProgram("chromium");
  if (chromium.empty())
    PEER_MISSING("chromium");
  String shot = folder_ + "/page.png";
  // As root Chromium runs only without its sandbox; the page is our own local file.
  ProcessResult r = RunPeer({chromium, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                             "--user-data-dir=" + Fresh(folder_ + "/chromium-profile"),
                             "--window-size=1000,1200", "--screenshot=" + shot, "file://" + page_},
                            120000);
  std::optional<String> data = LoadFile(shot);
  ASSERT_TRUE(data) << r.output;
  Image img = StreamRaster::LoadFromString(*data);
  ASSERT_EQ(img.GetSize(), Size(1000, 1200));
  // Something was drawn: text, table lines, the picture.
  int64 ink = 0;
  for (int y = 0; y < img.GetHeight(); y++)
    for (int x = 0; x < img.GetWidth(); x++) {
      RGBA c = img[y][x];
      ink += c.r < 128 || c.g < 128 || c.b < 128;
    }
  EXPECT_GT(ink, 2000) << "blank screenshot " << shot;
  RecordProperty("screenshot", shot);
}

// A table's cell padding as LibreOffice writes it (the row's, and a cell's own) reads the
// same in LibreOffice from our RTF of it as from the original.
TEST(LibreOfficeTablePeer, CellPaddingReadsAsTheOriginal) {
  String soffice = FindProgram("soffice");
  if (soffice.empty() || !FileExists("/usr/bin/python3"))
    PEER_MISSING("LibreOffice (soffice) or python3");
  const String original =
      "{\\rtf1\\ansi\\paperw11904\\paperh16836\\margl1133\\margr1133 "
      "\\trowd\\trgaph300\\trleft0\\trpaddl300\\trpaddt0\\trpaddr300\\trpaddb0"
      "\\trpaddfl3\\trpaddft3\\trpaddfr3\\trpaddfb3\\clpadl120\\clpadfl3\\clpadt60\\clpadft3"
      "\\cellx3000\\clpadb240\\clpadfb3\\cellx6000\\pard\\intbl a\\cell b\\cell\\row"
      "\\trowd\\trgaph60\\trpaddl60\\trpaddt30\\trpaddr60\\trpaddb30\\trpaddfl3\\trpaddft3\\trpaddfr3"
      "\\trpaddfb3\\cellx3000\\cellx6000\\pard\\intbl c\\cell d\\cell\\row\\pard after\\par}";
  std::array<String, 2> padding = ReadOriginalAndOurs(soffice, Fresh(kOut + "/rtf-padding"),
                                                      {{"padding", original}}, "fodt_cell_padding.py")[0];
  EXPECT_EQ(padding[0], "cell 60 120 300 0\ncell 300 0 300 240\ncell 60 30 60 30\ncell 60 30 60 30\n");
  // Our RTF gives lengths in whole dots, 2.4 twips each.
  std::istringstream a(padding[0]), b(padding[1]);
  std::string word_a, word_b;
  int count = 0;
  while (a >> word_a) {
    ASSERT_TRUE(b >> word_b) << padding[1];
    if (word_a == "cell")
      EXPECT_EQ(word_b, "cell") << padding[1];
    else
      EXPECT_NEAR(std::stoi(word_b), std::stoi(word_a), 2) << "value " << count << " of\n" << padding[1];
    count++;
  }
  EXPECT_FALSE(b >> word_b) << padding[1];
}

// The page (paper, orientation, margins) and a first page with a header and footer of its
// own: LibreOffice reads our RTF of each document as it reads the original.
TEST(LibreOfficePagePeer, PageAndFirstPageReadAsTheOriginal) {
  String soffice = FindProgram("soffice");
  if (soffice.empty())
    PEER_MISSING("LibreOffice (soffice)");
  const std::vector<std::pair<String, String>> cases = {
      {"landscape",
       "{\\rtf1\\ansi\\paperw15840\\paperh12240\\landscape\\margl1440\\margr720\\margt1080\\margb720"
       "\\pard\\plain Twelve columns wide\\par}"},
      {"letterhead",
       "{\\rtf1\\ansi\\paperw11906\\paperh16838\\margl1140\\margr1140\\titlepg"
       "{\\header\\pard\\plain Running head\\par}{\\headerf\\pard\\plain Letterhead\\par}"
       "{\\footerf\\pard\\plain Bank details\\par}\\pard\\plain Dear reader\\par\\page Page two\\par}"},
      {"titlepage-empty",
       "{\\rtf1\\ansi\\paperw12240\\paperh15840\\margl1440\\margr1440\\titlepg{\\header\\pard\\plain Running "
       "head\\par}"
       "\\pard\\plain One\\par\\page Two\\par}"},
  };
  std::vector<std::array<String, 2>> reads =
      ReadOriginalAndOurs(soffice, Fresh(kOut + "/rtf-page"), cases, "fodt_page.py");
  for (std::size_t i = 0; i < cases.size(); i++) {
    SCOPED_TRACE(cases[i].first);
    const std::array<String, 2>& read = reads[i];
    EXPECT_EQ(read[1], read[0]);
    EXPECT_EQ(read[0].find('?'), String::npos) << read[0];
  }
}

// The page of each paragraph's start as LibreOffice lays out an RTF file (its PDF read by
// pdftotext, a form feed between pages): for each label, the number of the first page that
// shows it, 0 when none does. Empty when the conversion failed.
std::vector<int> PagesOfLabels(const String& soffice, const String& pdftotext, const String& folder,
                               const String& rtf_name, const std::vector<String>& labels) {
  const String stem = folder + "/" + rtf_name.substr(0, rtf_name.rfind('.'));
  ProcessResult converted =
      RunPeer({soffice, "-env:UserInstallation=file://" + folder + "/profile", "--headless", "--norestore",
               "--convert-to", "pdf", "--outdir", folder, folder + "/" + rtf_name},
              300000);
  ProcessResult text = RunPeer({pdftotext, stem + ".pdf", stem + ".txt"}, 60000);
  std::optional<String> pages = LoadFile(stem + ".txt");
  if (!pages) {
    ADD_FAILURE() << rtf_name << " gave no text\n" << converted.output << text.output;
    return {};
  }
  std::vector<int> found;
  for (const String& label : labels) {
    const std::size_t at = pages->find(label);
    found.push_back(at == String::npos ? 0 : 1 + int(std::count(pages->begin(), pages->begin() + at, '\f')));
  }
  return found;
}

// RTF has no off form for keeping a paragraph together or with the next: LibreOffice took
// our "\\keep0" and "\\keepn0" for on, and pushed every later long paragraph to a page of
// its own. Each paragraph of our RTF of a document starts on the page it starts on in the
// original.
TEST(LibreOfficeKeepPeer, ParagraphsStartOnTheOriginalsPages) {
  const String soffice = FindProgram("soffice"), pdftotext = FindProgram("pdftotext");
  if (soffice.empty() || pdftotext.empty())
    PEER_MISSING("LibreOffice (soffice) or pdftotext");
  // A kept heading, then paragraphs of about 0.4 page each: one of them in three starts
  // too low on its page to end there.
  String words;
  for (int i = 0; i < 36; i++)
    words += " lorem ipsum dolor sit amet, consectetur adipiscing elit";
  String rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\\paperw12240\\paperh15840"
      "\\margl1440\\margr1440\\margt1440\\margb1440\\pard\\plain\\keep\\keepn\\fs24 Heading\\par";
  std::vector<String> labels = {"Heading"};
  for (int i = 1; i <= 9; i++) {
    labels.push_back("Part" + std::to_string(i) + "start");
    rtf += "\\pard\\plain\\fs24 " + labels.back() + words + "\\par";
  }
  rtf += "}";
  const String folder = Fresh(kOut + "/rtf-keep");
  ASSERT_TRUE(SaveFile(folder + "/keep.rtf", rtf));
  const String ours = EncodeRTF(ParseRTF(rtf));
  ASSERT_TRUE(SaveFile(folder + "/keep-ours.rtf", ours));
  const std::vector<int> original = PagesOfLabels(soffice, pdftotext, folder, "keep.rtf", labels);
  const std::vector<int> read = PagesOfLabels(soffice, pdftotext, folder, "keep-ours.rtf", labels);
  ASSERT_EQ(original.size(), labels.size());
  EXPECT_GT(original.back(), 2);
  EXPECT_EQ(read, original) << ours;
}

// LibreOffice lays the fragments of tests/data/layout out with the lines on each page that
// lines-per-page.tsv gives, which the application's test holds quibo's PDF to; a document
// made in quibo is handed over as the RTF quibo writes of it in a Letter locale.
TEST(LibreOfficeLayoutPeer, FragmentsHaveTheirLinesPerPage) {
  String soffice = FindProgram("soffice"), pdftotext = FindProgram("pdftotext");
  if (soffice.empty() || pdftotext.empty())
    PEER_MISSING("LibreOffice (soffice) or pdftotext");
  const String data = String(QUIBO_TEST_DATA) + "/layout";
  const String folder = Fresh(kOut + "/layout");
  const std::vector<PageLinesRow> rows = ReadPageLinesTable(data + "/lines-per-page.tsv");
  ASSERT_FALSE(rows.empty());
  Vector<String> files;
  for (const PageLinesRow& row : rows) {
    const String name = row.file.substr(0, row.file.rfind('.'));
    String rtf = LoadFile(data + "/" + row.file).value_or(String());
    if (GetFileExt(row.file) == ".qtf") {
      const LetterPaperLocale letter;
      rtf = EncodeRTF(ParseQTF(rtf));
    }
    ASSERT_TRUE(SaveFile(folder + "/" + name + ".rtf", rtf));
    files.push_back(folder + "/" + name + ".rtf");
  }
  Vector<String> argv = {soffice,        "-env:UserInstallation=file://" + folder + "/profile",
                         "--headless",   "--norestore",
                         "--convert-to", "pdf",
                         "--outdir",     folder};
  argv.insert(argv.end(), files.begin(), files.end());
  ProcessResult converted = RunPeer(argv, 300000);
  for (const PageLinesRow& row : rows) {
    const String pdf = folder + "/" + row.file.substr(0, row.file.rfind('.')) + ".pdf";
    ASSERT_TRUE(FileExists(pdf)) << row.file << "\n" << converted.output;
    ProcessResult text = RunPeer({pdftotext, pdf, "-"}, 60000);
    ASSERT_TRUE(text.Succeeded()) << row.file;
    EXPECT_EQ(LinesPerPage(text.output), row.libreoffice) << row.file;
  }
}

// Bitmaps inside a WMF and an EMF as LibreOffice shows them (its PDF drawn by pdftoppm):
// the colours that our own drawing of the same pictures is held to (BitmapCases) at the
// same places of the picture, found as the box of what is not white on LibreOffice's page.
TEST(LibreOfficeMetafilePeer, BitmapsShowAsLibreOfficeShowsThem) {
  const String soffice = FindProgram("soffice"), pdftoppm = FindProgram("pdftoppm");
  if (soffice.empty() || pdftoppm.empty())
    PEER_MISSING("LibreOffice (soffice) or pdftoppm");
  const String folder = Fresh(kOut + "/metafile");
  const std::vector<test::BitmapCase> cases = test::BitmapCases();
  Vector<String> argv = {soffice,        "-env:UserInstallation=file://" + folder + "/profile",
                         "--headless",   "--norestore",
                         "--convert-to", "pdf",
                         "--outdir",     folder};
  for (std::size_t i = 0; i < cases.size(); i++)
    for (bool emf : {false, true}) {
      const std::string bytes = emf ? test::RedEmfUnder(cases[i].blits) : test::RedWmfUnder(cases[i].blits);
      String rtf = String("{\\rtf1\\ansi\\pard{\\pict") + (emf ? "\\emfblip" : "\\wmetafile8") +
                   "\\picwgoal4000\\pichgoal2000 ";
      for (unsigned char b : bytes) {
        rtf += "0123456789abcdef"[b >> 4];
        rtf += "0123456789abcdef"[b & 15];
      }
      rtf += "}\\par}";
      const String path = folder + "/" + std::to_string(i) + (emf ? "-emf" : "-wmf") + ".rtf";
      SaveFile(path, rtf);
      argv.push_back(path);
    }
  ProcessResult converted = RunPeer(argv, 300000);
  for (std::size_t i = 0; i < cases.size(); i++)
    for (bool emf : {false, true}) {
      const test::BitmapCase& c = cases[i];
      SCOPED_TRACE(std::string(c.name) + (emf ? " (emf)" : " (wmf)"));
      if (c.libreoffice_differs || (c.libreoffice_differs_in_wmf && !emf))
        continue;
      const String stem = folder + "/" + std::to_string(i) + (emf ? "-emf" : "-wmf");
      ProcessResult drawn =
          RunPeer({pdftoppm, "-r", "72", "-png", "-singlefile", stem + ".pdf", stem}, 60000);
      std::unique_ptr<StreamRaster> page =
          StreamRaster::OpenWithAnyDecoder(LoadFile(stem + ".png").value_or(""));
      ASSERT_TRUE(page) << converted.output << drawn.output;
      const Image img = page->GetImage();
      Rect box(img.GetSize().cx, img.GetSize().cy, 0, 0);
      for (int y = 0; y < img.GetSize().cy; y++)
        for (int x = 0; x < img.GetSize().cx; x++)
          if (img[y][x].r < 200 || img[y][x].g < 200 || img[y][x].b < 200)
            box = Rect(std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1));
      ASSERT_GT(box.Width(), 100) << "no picture on the page";
      const int y = box.top + box.Height() / 5;
      for (auto [at, want] : {std::pair{0.25, c.left}, std::pair{0.875, c.right}}) {
        RGBA px = img[y][box.left + int(box.Width() * at)];
        EXPECT_NEAR(px.r, int(want >> 16), 60) << at;
        EXPECT_NEAR(px.g, int((want >> 8) & 0xFF), 60) << at;
        EXPECT_NEAR(px.b, int(want & 0xFF), 60) << at;
      }
    }
}

} // namespace
} // namespace quibo
