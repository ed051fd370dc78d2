// HTML export: the markup of paragraphs, character formats, links, tables and objects,
// the shared class index, and that hostile values never break the page.
#include "formats/html_export.h"
#include "formats/qtf_parser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/file.h"
#include "platform/draw/image.h"
#include "platform/codecs/image_codecs.h"

namespace quibo {
namespace {

// Whether the elements open and close in proper nesting (void elements skipped).
bool Balanced(const String& html, String* why) {
  std::vector<String> stack;
  for (std::size_t i = html.find('<'); i != String::npos; i = html.find('<', i + 1)) {
    std::size_t e = html.find('>', i);
    if (e == String::npos) {
      *why = "unclosed tag";
      return false;
    }
    String tag = html.substr(i + 1, e - i - 1);
    bool close = !tag.empty() && tag[0] == '/';
    String name = tag.substr(close, tag.find_first_of(" >", close) - close);
    if (name == "img" || name == "col" || name == "hr" || name == "br")
      continue;
    if (!close)
      stack.push_back(name);
    else {
      if (stack.empty() || stack.back() != name) {
        *why = "</" + name + "> at " + std::to_string(i) + " closes " +
               (stack.empty() ? "nothing" : stack.back());
        return false;
      }
      stack.pop_back();
    }
  }
  if (!stack.empty()) {
    *why = "<" + stack.back() + "> left open";
    return false;
  }
  return true;
}

String Html(const char* qtf, HtmlCssIndex& css, const HtmlMap& links = {}, const HtmlMap& labels = {}) {
  return RichTextToHtml(ParseQTF(qtf), css, links, labels, QUIBO_TEST_OUT, "html", Zoom(8, 40), {}, 0);
}

TEST(HtmlExport, ClassesAreShared) {
  HtmlCssIndex css;
  String html = Html("a&b&[= c]", css);
  EXPECT_EQ(css.GetCount(), 2);
  EXPECT_NE(html.find("<p class=\"A\">a</p>\r\n<p class=\"A\">b</p>\r\n<p class=\"B\">c</p>"), String::npos)
      << html;
  String sheet = HtmlStyleSheet(css);
  EXPECT_EQ(sheet.rfind(".A{margin:0px 0px 0px 0px;text-indent:0px;text-align:left;", 0), 0u) << sheet;
  EXPECT_NE(sheet.find("\r\n.B{"), String::npos);
  HtmlCssIndex hanging;
  Html("[l300;i-300; a]", hanging);
  EXPECT_NE(HtmlStyleSheet(hanging).find("60px;text-indent:-60px;"), String::npos) << HtmlStyleSheet(hanging);
  EXPECT_EQ(HtmlClassName(25), "Z");
  EXPECT_EQ(HtmlClassName(26), "AA");
}

TEST(HtmlExport, TextEscapes) {
  HtmlCssIndex css;
  String html = Html("a   b \"<`&>\"", css);
  EXPECT_NE(html.find(">a &nbsp;&nbsp;b &quot;&lt;&amp;&gt;&quot;</p>"), String::npos) << html;
  EXPECT_NE(Html("", css).find(">&nbsp;</p>"), String::npos);
}

// Links, labels and their maps; every value is escaped in its attribute.
TEST(HtmlExport, LinksAndLabels) {
  HtmlCssIndex css;
  HtmlMap links;
  links.Add("page", "page.html");
  String html = Html("[^page#frag^ x] [^:internal^ y] [^q\" onmouseover=\"alert(1)^ z]", css, links);
  EXPECT_NE(html.find("<a href=\"page.html#frag\">x</a>"), String::npos) << html;
  EXPECT_EQ(html.find("internal"), String::npos);
  EXPECT_NE(html.find("<a href=\"q&quot; onmouseover=&quot;alert(1)\">z</a>"), String::npos) << html;
  String why;
  EXPECT_TRUE(Balanced(html, &why)) << why;
}

TEST(HtmlExport, NestedTagsCloseInReverse) {
  HtmlCssIndex css;
  RichText doc;
  RichPara p;
  RichPara::CharFormat f;
  f.link = "x";
  f.ink = Color(255, 0, 0);
  f.script = SCRIPT_SUPER;
  f.capitals = true;
  f.Strikeout();
  p.AppendText(U"t", f);
  doc.SetPara(0, p, doc.GetStyles());
  String html = RichTextToHtml(doc, css, {}, {}, QUIBO_TEST_OUT, "n", Zoom(8, 40), {}, 0);
  String why;
  EXPECT_TRUE(Balanced(html, &why)) << why << html;
  EXPECT_NE(html.find("<a href=\"x\">"), String::npos) << html;
  EXPECT_NE(html.find("<sup><strike><span style=\"font-variant: small-caps;\">t</span></strike></sup>"),
            String::npos)
      << html;
}

// A run's own background colour is kept; a run without one on a coloured paragraph
// shows through.
TEST(HtmlExport, RunBackgrounds) {
  RichPara::CharFormat base, yellow = base, none = base;
  yellow.paper = Color(255, 255, 0);
  base.paper = Color(0, 0, 255);
  none.paper = Color();
  EXPECT_EQ(CharFormatToCss(yellow, RichPara::CharFormat()), "background-color:#ffff00;");
  EXPECT_EQ(CharFormatToCss(none, base), "background-color:transparent;");
  EXPECT_EQ(CharFormatToCss(base, base), "");
  HtmlCssIndex css;
  String html = Html("a [$(255.255.0) marked] b", css);
  EXPECT_NE(html.find("<span class=\"B\">marked</span>"), String::npos) << html;
  EXPECT_EQ(css[1], "background-color:#ffff00;");
}

TEST(HtmlExport, Tables) {
  HtmlCssIndex css;
  String html = Html("{{1:2 a:: b}}&{{1:1 x:: {{1 nested}}:: y:: z}}", css);
  EXPECT_NE(html.find("<col width=\"33%\"><col width=\"66%\">"), String::npos) << html;
  String why;
  EXPECT_TRUE(Balanced(html, &why)) << why;
  EXPECT_NE(HtmlStyleSheet(css).find("background-color:#FFFFFF;vertical-align:middle;"), String::npos);
  // Columns that sum to nothing share the width.
  RichText doc = ParseQTF("{{1:1 a:: b}}");
  RichTable t = doc.GetPartTable(0);
  t.format.column = {0, 0};
  doc.SetPartTable(0, std::move(t));
  String zero = RichTextToHtml(doc, css, {}, {}, QUIBO_TEST_OUT, "zero", Zoom(8, 40), {}, 0);
  EXPECT_NE(zero.find("<col width=\"50%\"><col width=\"50%\">"), String::npos) << zero;
}

// A text bullet becomes a small table; open tags close before each cell ends.
TEST(HtmlExport, TextBullets) {
  HtmlCssIndex css;
  String html = Html("[i300;O9; [^x^* 1.-|item]]", css);
  String why;
  EXPECT_TRUE(Balanced(html, &why)) << why << html;
  EXPECT_NE(html.find("bgcolor=\"#F0F0F0\""), String::npos);
}

// A numbered paragraph starts with its number; no symbol-font bullet or mark reaches the page.
TEST(HtmlExport, NumbersAndSymbolCharacters) {
  HtmlCssIndex css;
  String html = Html("[i200;m.;N1; one&][i200;m.;N1; two \uF0FC&][i300;O9; \uF0B7-|item]", css);
  EXPECT_NE(html.find(">1.&nbsp;one</p>"), String::npos) << html;
  EXPECT_NE(html.find(">2.&nbsp;two \u2713</p>"), String::npos) << html;
  EXPECT_NE(html.find(">\u2022</p>"), String::npos) << html;
  EXPECT_EQ(html.find("\uF0B7"), String::npos) << html;
  // Other private-use characters are text of their own and stay.
  html = Html("key \uF700 logo \uE000", css);
  EXPECT_NE(html.find("key \uF700 logo \uE000"), String::npos) << html;
}

// Faces go by their names, with the generic family for a browser without the face.
TEST(HtmlExport, FaceNamesWithGenericFamily) {
  struct Case {
    const char* face;
    const char* css;
  } cases[] = {
      {"Liberation Serif", "font-family:'Liberation Serif',serif;"},
      {"DejaVu Sans", "font-family:'DejaVu Sans',sans-serif;"},
      {"DejaVu Sans Mono", "font-family:'DejaVu Sans Mono',monospace;"},
  };
  for (const Case& c : cases) {
    int face = Font::FindFaceNameIndex(c.face);
    ASSERT_GT(face, Font::MONOSPACE) << c.face;
    EXPECT_EQ(FontToCss(Font(face, 100)).rfind(c.css, 0), 0u) << FontToCss(Font(face, 100));
  }
  EXPECT_EQ(FontToCss(Font(Font::SERIF, 100)).rfind("font-family:serif;", 0), 0u);
}

Size PngSize(const String& path) {
  std::optional<String> data = LoadFile(path);
  if (!data)
    return Size(0, 0);
  return StreamRaster::LoadFromString(*data).GetSize();
}

RichText OnePicture(Size size) {
  RichText doc;
  RichPara p;
  RichObject o;
  o.Read("testobject", "data", size);
  o.SetSize(size);
  p.AppendObject(o, RichPara::CharFormat());
  doc.SetPara(0, p, doc.GetStyles());
  return doc;
}

// An empty folder of its own for each use under the test output.
String FreshFolder(const char* name) {
  String folder = String(QUIBO_TEST_OUT) + "/" + name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(HtmlExport, Objects) {
  // The pictures go beside the page, into a folder that holds none yet.
  const String folder = FreshFolder("objects");
  for (Size size : {Size(600, 300), Size(1, 1), Size(0, 0), Size(100000, 3)}) {
    std::filesystem::remove(folder + "/obj_0.png");
    RichText doc = OnePicture(size);
    HtmlCssIndex css;
    String html = RichTextToHtml(doc, css, {}, {}, folder, "obj", Zoom(8, 40), {}, 0);
    EXPECT_NE(html.find("<img src=\"obj_0.png\""), String::npos) << html;
    Size png = PngSize(folder + "/obj_0.png");
    EXPECT_GE(png.cx, 1);
    EXPECT_LE(png.cx, 8192);
    if (size == Size(600, 300)) {
      EXPECT_NE(html.find("width: 120px; height: 60px"), String::npos) << html;
      Size px = doc.GetPara(0, doc.GetStyles()).part[0].object.GetPixelSize();
      EXPECT_EQ(png, px.cx > 0 && px.cy > 0 ? px : Size(120, 60));
    }
  }
}

// Whatever already has a picture's name (a photo, a folder, a link to nowhere) stays as it
// is: the picture takes the next free name.
TEST(HtmlExport, PicturesNeverReplaceWhatIsBesideThePage) {
  const String folder = FreshFolder("beside");
  ASSERT_TRUE(SaveFile(folder + "/letter_0.png", "photo"));
  std::filesystem::create_directory(folder + "/letter_1.png");
  std::filesystem::create_symlink(folder + "/nowhere", folder + "/letter_2.png");
  HtmlCssIndex css;
  String html = RichTextToHtml(OnePicture(Size(600, 300)), css, {}, {}, folder, "letter", Zoom(8, 40), {}, 0);
  EXPECT_NE(html.find("<img src=\"letter_3.png\""), String::npos) << html;
  EXPECT_GE(PngSize(folder + "/letter_3.png").cx, 1);
  EXPECT_EQ(LoadFile(folder + "/letter_0.png"), "photo");
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/letter_1.png"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder + "/letter_2.png"));
  EXPECT_FALSE(std::filesystem::exists(folder + "/nowhere"));
}

} // namespace
} // namespace quibo
