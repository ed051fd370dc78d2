// Printing aside, every way the main window puts its document out: PDF, HTML and the
// outside converter (a stand-in script on PATH that logs its arguments and acts as told).
#include "app/converter.h"
#include "app/document_export.h"
#include "app/main_window.h"
#include "formats/qtf_parser.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"
#include "platform/core/file.h"
#include "platform/gui/widgets/bar.h"
#include "platform/gui/prompt.h"
#include "platform/gui/dialog_hooks.h"
#include "richtext/model/object_kinds.h"
#include "tests/app/command_output.h"
#include "tests/app/slow_work.h"
#include "tests/platform/gui/key_sender.h"
#include "tests/platform/gui/xdotool.h"

#include <gtest/gtest.h>
#include <glib.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>

namespace quibo {
namespace {

String TempFolder(const char* pattern) {
  gchar* d = g_dir_make_tmp(pattern, nullptr);
  String s = d;
  g_free(d);
  return s;
}

class Export : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = TempFolder("quibo-export-XXXXXX");
    SetPromptHook([this](const PromptCall& c) {
      messages.push_back(QtfToPlainText(c.qtf));
      return answer;
    });
  }
  void TearDown() override {
    SetPromptHook(nullptr);
    SetFileDialogHook(nullptr);
    DeleteFolderDeep(dir);
  }
  void Choose(const String& path) {
    SetFileDialogHook([this, path](const FileDialogCall& c) {
      dialogs.push_back(c);
      return path.empty() ? std::vector<String>() : std::vector<String>{path};
    });
  }
  String Text() { return ToUtf8(win.editor.Get().GetPlainText()); }

  String dir;
  std::vector<String> messages;
  std::vector<FileDialogCall> dialogs;
  int answer = 1;
  quibo win;
};

TEST_F(Export, PdfHasEveryPageOnItsPaperWithEmbeddedFonts) {
  RichText doc = ParseQTF(
      "[* Bold] Gr\xC3\xBC\xC3\x9F"
      "e \xE2\x82\xAC&second page&third page");
  for (int i : {1, 2}) {
    RichPara para = doc.GetPara(i, doc.GetStyles());
    para.format.newpage = true;
    doc.SetPara(i, para, doc.GetStyles());
  }
  win.editor.Pick(std::move(doc));
  win.editor.ClearModify();
  win.filename = "doc.rtf";
  Choose(dir + "/out.txt");
  win.ExportPdf();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, "Export to PDF file");
  EXPECT_EQ(dialogs[0].types, std::vector<String>{"PDF files"});
  EXPECT_TRUE(dialogs[0].save);
  String pdf = dir + "/out.pdf";
  ASSERT_TRUE(FileExists(pdf));
  EXPECT_EQ(win.statusbar.GetText(), "File doc.rtf was exported to PDF.");
  EXPECT_EQ(QpdfProblems(pdf), "");
  String info = CommandOutput("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("Pages:           3\n"), String::npos) << info;
  EXPECT_NE(info.find("595.32 x 841.92 pts (A4)"), String::npos) << info;
  String fonts = CommandOutput("pdffonts '" + pdf + "' | tail -n +3");
  ASSERT_FALSE(fonts.empty());
  for (std::size_t start = 0; start < fonts.size();) {
    std::size_t end = fonts.find('\n', start);
    String line = fonts.substr(start, end - start);
    EXPECT_NE(line.find(" yes yes "), String::npos) << line; // embedded, subset
    start = end == String::npos ? fonts.size() : end + 1;
  }
  String text = CommandOutput("pdftotext '" + pdf + "' -");
  EXPECT_NE(text.find("Bold Gr\xC3\xBC\xC3\x9F"
                      "e \xE2\x82\xAC"),
            String::npos)
      << text;
  EXPECT_FALSE(win.editor.IsModified());

  win.editor.SetQTF("");
  Choose(dir + "/empty");
  win.ExportPdf();
  EXPECT_NE(CommandOutput("pdfinfo '" + dir + "/empty.pdf'").find("Pages:           1\n"), String::npos);
  EXPECT_EQ(QpdfProblems(dir + "/empty.pdf"), "");
}

TEST_F(Export, AnExistingTargetAnsweredNoAndAnUnwritableOneAreLeftAlone) {
  win.filename = "doc.rtf";
  ASSERT_TRUE(SaveFile(dir + "/out.pdf", "old"));
  Choose(dir + "/out.pdf");
  answer = 0;
  win.ExportPdf();
  EXPECT_EQ(LoadFile(dir + "/out.pdf"), "old");
  EXPECT_EQ(win.statusbar.GetText(), "File doc.rtf export CANCELED.");
  // A folder part that is a file cannot be written into, even as root.
  messages.clear();
  Choose(dir + "/out.pdf/x.pdf");
  win.statusbar.Temporary("", 1);
  win.ExportHtml();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Error saving the file " + dir + "/out.pdf/x.html"), String::npos)
      << messages[0];
  EXPECT_EQ(win.statusbar.GetText(), "");
}

TEST_F(Export, AReadOnlyTargetIsReplacedOnlyAfterAYes) {
  struct Case {
    const char* name;
    void (quibo::*run)();
  };
  const Case cases[] = {{"out.pdf", &quibo::ExportPdf}, {"out.html", &quibo::ExportHtml}};
  win.filename = "doc.rtf";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    String path = dir + "/" + c.name;
    ASSERT_TRUE(SaveFile(path, "old"));
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    Choose(path);
    messages.clear();
    answer = 0;
    (win.*c.run)();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(path + "\nThe file is read-only."), String::npos) << messages[0];
    EXPECT_EQ(LoadFile(path), "old");
    EXPECT_EQ(win.statusbar.GetText(), "File doc.rtf export CANCELED.");
    answer = 1;
    (win.*c.run)();
    EXPECT_NE(LoadFile(path), "old");
    EXPECT_TRUE(IsReadOnlyFile(path));
  }
}

Image Square(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  ImageBuffer buffer(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      buffer[y][x] = RGBA{r, g, b, 255};
  return Image(std::move(buffer));
}

// The document with a paragraph of pictures in front.
RichText WithPictures(const char* qtf, const std::vector<Image>& pictures) {
  RichText doc = ParseQTF(qtf);
  RichPara para = doc.GetPara(0, doc.GetStyles());
  for (const Image& img : pictures)
    para.part.Add().object = CreatePNGObject(img, Size(100, 100));
  doc.SetPara(0, para, doc.GetStyles());
  return doc;
}

// Export takes the paper printing takes: A4, or Letter where the locale's paper is.
TEST_F(Export, PdfPaperFollowsTheLocale) {
  const char* all = getenv("LC_ALL");
  String saved_all = all ? all : "";
  unsetenv("LC_ALL");
  RichText doc = ParseQTF("Paper");
  // Letter exactly (8.5 x 11 inches), A4 to the dot.
  for (auto [locale, size] : {std::pair{"en_US.UTF-8", "612 x 792 pts"},
                              {"de_DE.UTF-8", "595.32 x 841.92 pts"},
                              {"C", "595.32 x 841.92 pts"}}) {
    setenv("LC_PAPER", locale, 1);
    ASSERT_TRUE(SaveFile(dir + "/paper.pdf", DocumentPdf(doc)));
    EXPECT_EQ(QpdfProblems(dir + "/paper.pdf"), "") << locale;
    String info = CommandOutput("pdfinfo '" + dir + "/paper.pdf'");
    EXPECT_NE(info.find(size), String::npos) << locale << "\n" << info;
  }
  unsetenv("LC_PAPER");
  if (all)
    setenv("LC_ALL", saved_all.c_str(), 1);
}

// A document with a page of its own is exported on its paper, whatever the locale's, with
// its text at its margins: a landscape Letter page with a left margin of one inch.
TEST_F(Export, PdfTakesTheDocumentsOwnPage) {
  setenv("LC_PAPER", "de_DE.UTF-8", 1);
  RichText doc = ParseRTF(
      "{\\rtf1\\ansi\\paperw15840\\paperh12240\\landscape\\margl1440\\margr720\\margt1080"
      "\\margb720\\pard\\plain Wide\\par}");
  ASSERT_TRUE(SaveFile(dir + "/page.pdf", DocumentPdf(doc)));
  unsetenv("LC_PAPER");
  EXPECT_EQ(QpdfProblems(dir + "/page.pdf"), "");
  String info = CommandOutput("pdfinfo '" + dir + "/page.pdf'");
  EXPECT_NE(info.find("792 x 612 pts"), String::npos) << info;
  String words = CommandOutput("pdftotext -bbox '" + dir + "/page.pdf' -");
  std::size_t at = words.find("xMin=\"");
  ASSERT_NE(at, String::npos) << words;
  double x = std::atof(words.c_str() + at + 6);
  EXPECT_NEAR(x, 72.0, 1.5) << words;
  std::size_t top = words.find("yMin=\"", at);
  ASSERT_NE(top, String::npos) << words;
  EXPECT_NEAR(std::atof(words.c_str() + top + 6), 54.0, 6.0) << words; // 0.75 inch, and the line's leading
  EXPECT_EQ(DocumentPrintRect(doc), Rect(0, 0, 6600 - 900, 5100 - 750));
  EXPECT_EQ(DocumentPrintRect(ParseQTF("x")), Rect(DefaultPage().TextSize()));
}

// The top and bottom of a word in a PDF's first page, in points from the paper's top; -1, -1
// when the word is not there.
std::pair<double, double> WordTopAndBottom(const String& pdf, const char* word) {
  const String words = CommandOutput("pdftotext -f 1 -l 1 -bbox '" + pdf + "' -");
  const std::size_t end = words.find(String(">") + word + "<");
  const std::size_t line = end == String::npos ? String::npos : words.rfind("<word ", end);
  if (line == String::npos)
    return {-1, -1};
  auto value = [&](const char* name) {
    std::size_t at = words.find(name, line);
    return at < end ? std::atof(words.c_str() + at + std::strlen(name)) : -1.0;
  };
  return {value("yMin=\""), value("yMax=\"")};
}

// A header and footer at the distances the file gives stand there, out in the margins,
// and the text starts at its margin; without distances they stand at RTF's default half
// inch, as in other readers, and a header that reaches below the top margin pushes the
// text down. Each file is read, written and read again before it is laid out.
TEST_F(Export, PdfPutsHeaderAndFooterAtTheirDistances) {
  struct Case {
    const char* name;
    const char* page;
    double head_top, body_top, foot_bottom; // points; the body's top at least this
  } cases[] = {
      {"at their distances", "\\headery360\\footery360", 18, 72, 792 - 18},
      {"none given", "", 36, 72, 792 - 36},
      {"header below the margin", "\\headery1200", 60, 72 + 1, 792 - 36},
  };
  for (const Case& c : cases) {
    RichText read =
        ParseRTF(String("{\\rtf1\\ansi\\paperw12240\\paperh15840\\margt1440\\margb1440") + c.page +
                 "{\\header\\pard\\plain\\fs24 Head\\par}{\\footer\\pard\\plain\\fs24 Foot\\par}"
                 "\\pard\\plain\\fs24 Body\\par}");
    RichText doc = ParseRTF(EncodeRTF(read));
    EXPECT_EQ(doc.page_setup, read.page_setup) << c.name;
    const String pdf = dir + "/distances.pdf";
    ASSERT_TRUE(SaveFile(pdf, DocumentPdf(doc)));
    const auto head = WordTopAndBottom(pdf, "Head");
    const auto body = WordTopAndBottom(pdf, "Body");
    const auto foot = WordTopAndBottom(pdf, "Foot");
    // A word's box starts a little below its line's top (the line's leading).
    EXPECT_NEAR(head.first, c.head_top, 5) << c.name;
    EXPECT_GE(body.first, c.body_top) << c.name;
    EXPECT_LE(body.first, std::max(c.body_top, head.second) + 5) << c.name;
    EXPECT_NEAR(foot.second, c.foot_bottom, 5) << c.name;
  }
}

// Photos go into the PDF as the JPEG files they are, each once, in their own colour space.
TEST_F(Export, PdfKeepsJpegPhotosAsTheyAre) {
  String photo = dir + "/photo.jpg";
  CommandOutput("convert -seed 7 -size 640x480 plasma:fractal -quality 90 '" + photo + "'");
  struct Case {
    String file;
    const char* colour;
  } cases[] = {{photo, "rgb"},
               {QUIBO_SOURCE_DIR "/tests/data/images/cmyk.jpg", "cmyk"},
               {QUIBO_SOURCE_DIR "/tests/data/images/gray.jpg", "gray"}};
  RichText doc = ParseQTF("");
  RichPara para = doc.GetPara(0, doc.GetStyles());
  std::size_t bytes = 0;
  for (const Case& c : cases) {
    String jpeg = LoadFile(c.file).value_or(String());
    ASSERT_GT(jpeg.size(), 100u) << c.file;
    bytes += jpeg.size();
    for (int twice = 0; twice < 2; ++twice)
      para.part.Add().object = CreateRawImageObject(jpeg, 1200, 900);
  }
  doc.SetPara(0, para, doc.GetStyles());
  String pdf = DocumentPdf(doc);
  EXPECT_LT(double(pdf.size()), 1.2 * double(bytes));
  for (const Case& c : cases) {
    String jpeg = *LoadFile(c.file);
    std::size_t at = pdf.find(jpeg);
    EXPECT_NE(at, String::npos) << c.file;
    EXPECT_EQ(pdf.find(jpeg, at + 1), String::npos) << c.file;
  }
  ASSERT_TRUE(SaveFile(dir + "/photos.pdf", pdf));
  String list = CommandOutput("pdfimages -list '" + dir + "/photos.pdf'");
  for (const Case& c : cases)
    EXPECT_NE(list.find(String(c.colour) + " "), String::npos) << list;
  auto count = [&](const char* word) {
    std::size_t n = 0;
    for (std::size_t at = list.find(word); at != String::npos; at = list.find(word, at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(count(" image "), count(" jpeg ")) << list; // no decoded picture beside them
  EXPECT_EQ(QpdfProblems(dir + "/photos.pdf"), "");
}

TEST_F(Export, HtmlPagesKeepTheirOwnPicturesBesideThem) {
  win.editor.Pick(WithPictures("before&{{1:1 a:: b}}&after", {Square(255, 0, 0), Square(0, 0, 255)}));
  win.filename = "doc.rtf";
  Choose(dir + "/page.htm");
  win.ExportHtml();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, "Export to html");
  EXPECT_EQ(dialogs[0].types, std::vector<String>{"HTML files"});
  String page = *LoadFile(dir + "/page.html");
  EXPECT_EQ(win.statusbar.GetText(), "File doc.rtf was exported to HTML.");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\r\n<HTML>\r\n<HEAD>\t\n", 0), 0u);
  EXPECT_NE(page.find("<TITLE>page</TITLE>"), String::npos);
  EXPECT_NE(page.find("CONTENT=\"Vellora 1.4.8\""), String::npos);
  // An HTML5 parser finds no error (exit 2: the parser is not installed).
  String check = CommandOutput("/usr/bin/python3 " QUIBO_SOURCE_DIR "/scripts/peer/html5_check.py '" + dir +
                               "/page.html' 2>&1; echo $?");
  EXPECT_TRUE(check == "0\n" || check.find("not installed") != String::npos) << check;
  for (const char* png : {"page_0.png", "page_1.png"}) {
    EXPECT_NE(page.find(String("src=\"") + png + "\""), String::npos) << png;
    EXPECT_EQ(LoadFile(dir + "/" + png)->substr(1, 3), "PNG") << png;
  }
  String first_picture = *LoadFile(dir + "/page_0.png");
  // Another page into the same folder: its own pictures, the first page's stay.
  win.editor.Pick(WithPictures("other", {Square(0, 255, 0)}));
  Choose(dir + "/<b>&x.html");
  win.ExportHtml();
  EXPECT_EQ(LoadFile(dir + "/page_0.png"), first_picture);
  EXPECT_TRUE(FileExists(dir + "/<b>&x_0.png"));
  EXPECT_NE(LoadFile(dir + "/<b>&x.html")->find("<TITLE>&lt;b&gt;&amp;x</TITLE>"), String::npos);
}

// A photo named as the page's first picture would be stays; exporting the page again
// replaces the page (after the question) but none of the pictures beside it.
TEST_F(Export, HtmlExportBesideAnExistingPictureKeepsIt) {
  ASSERT_TRUE(SaveFile(dir + "/letter_0.png", "holiday photo"));
  win.editor.Pick(WithPictures("dear", {Square(255, 0, 0)}));
  Choose(dir + "/letter.html");
  win.ExportHtml();
  EXPECT_EQ(LoadFile(dir + "/letter_0.png"), "holiday photo");
  EXPECT_NE(LoadFile(dir + "/letter.html")->find("src=\"letter_1.png\""), String::npos);
  EXPECT_EQ(LoadFile(dir + "/letter_1.png")->substr(1, 3), "PNG");
  const String first_export = *LoadFile(dir + "/letter_1.png");
  win.ExportHtml();
  EXPECT_NE(LoadFile(dir + "/letter.html")->find("src=\"letter_2.png\""), String::npos);
  EXPECT_EQ(LoadFile(dir + "/letter_0.png"), "holiday photo");
  EXPECT_EQ(LoadFile(dir + "/letter_1.png"), first_export);
}

TEST_F(Export, AnEmptyDocumentGivesThePageFrame) {
  win.editor.SetQTF("");
  Choose(dir + "/e.html");
  win.ExportHtml();
  String page = *LoadFile(dir + "/e.html");
  String head =
      "<!DOCTYPE html>\r\n<HTML>\r\n<HEAD>\t\n"
      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">\t\n"
      "<META NAME=\"Generator\" CONTENT=\"Vellora 1.4.8\">\t\n<TITLE>e</TITLE>\r\n"
      "<STYLE TYPE=\"text/css\"><!--\r\n";
  ASSERT_EQ(page.substr(0, head.size()), head);
  std::size_t end = page.find("-->\r\n</STYLE>\r\n</HEAD>\n<BODY>\n");
  ASSERT_NE(end, String::npos);
  EXPECT_EQ(page.size() - page.rfind("</BODY>\n</HTML>\n"), 16u);
}

// The stand-in converter: logs its arguments (NUL-separated, one run a line) and does what
// the file "mode" in its folder says.
const char* const kFakeConverter = R"(#!/bin/sh
d=$(dirname "$0")
for a in "$@"; do printf '%s\0' "$a"; done >> "$d/log"
echo >> "$d/log"
while [ $# -gt 2 ]; do [ "$1" = -o ] && out=$2; shift; done
case $(cat "$d/mode") in
  rtf) cp "$d/fixture.rtf" "$out" ;;
  footnote) printf '%s' '{\rtf1 Converted{\footnote A note.} text{\*\annotation Check.}}' > "$out" ;;
  slowrtf) sleep 1; cp "$d/fixture.rtf" "$out" ;; # past the progress window's delay
  own) echo converted > "${out%.*}.own" ;;
  fail) printf '%s\n' 'Traceback (most recent call last):' '  File "/usr/bin/unoconv", line 1424, in <module>' \
         '    import uno' "ModuleNotFoundError: No module named 'uno'" >&2; exit 1 ;;
  half) printf '{\\rtf1 Half a docu' > "$out"; exit 3 ;;
  nouno) if [ -n "$SYSTEM_PYTHON" ]; then cp "$d/fixture.rtf" "$out"; else
           printf '%s\n' "unoconv: Cannot find a suitable pyuno library and python binary combination in /usr/lib/libreoffice" \
             "ERROR: No module named 'uno'" >&2; exit 1; fi ;;
  sleep) sleep 60 ;;
  child) sleep 300 & printf %s $! > "$d/child"; echo converted > "$out" ;;
esac
)";

class Converter : public Export {
 protected:
  void SetUp() override {
    Export::SetUp();
    bin = TempFolder("quibo-fake-XXXXXX");
    ASSERT_TRUE(SaveFile(bin + "/unoconv", kFakeConverter));
    chmod((bin + "/unoconv").c_str(), 0755);
    ASSERT_TRUE(SaveFile(bin + "/fixture.rtf", "{\\rtf1 Converted {\\b text}}"));
    // The system's Python stands in as a shell that says it is that Python.
    converter_python = bin + "/system-python";
    ASSERT_TRUE(SaveFile(converter_python, "#!/bin/sh\nSYSTEM_PYTHON=1 exec /bin/sh \"$@\"\n"));
    chmod(converter_python.c_str(), 0755);
    old_path = getenv("PATH");
    setenv("PATH", (bin + ":" + old_path).c_str(), 1);
    Mode("rtf");
  }
  void TearDown() override {
    setenv("PATH", old_path.c_str(), 1);
    converter_timeout_ms = 10 * 60 * 1000;
    converter_python = "/usr/bin/python3";
    DeleteFolderDeep(bin);
    Export::TearDown();
  }
  void Mode(const char* m) { ASSERT_TRUE(SaveFile(bin + "/mode", m)); }
  // The arguments of each run.
  std::vector<std::vector<String>> Runs() {
    std::vector<std::vector<String>> runs;
    String log = LoadFile(bin + "/log").value_or(String());
    std::size_t start = 0;
    while (start < log.size()) {
      std::size_t end = log.find('\n', start);
      std::vector<String> args;
      for (std::size_t a = start; a < end;) {
        std::size_t nul = log.find('\0', a);
        args.push_back(log.substr(a, nul - a));
        a = nul + 1;
      }
      runs.push_back(args);
      start = end + 1;
    }
    return runs;
  }
  // No run leaves its folder behind.
  void ExpectNoConversionFolder() {
    GDir* d = g_dir_open(GetPrivateTempFolder().c_str(), 0, nullptr);
    ASSERT_NE(d, nullptr);
    while (const char* name = g_dir_read_name(d))
      EXPECT_NE(String(name).rfind("convert-", 0), 0u) << name;
    g_dir_close(d);
  }

  String bin;
  String old_path;
};

TEST_F(Converter, ImportRunsTheConverterOnTheSourceAndOpensItsRtf) {
  String source = dir + "/letter.doc";
  ASSERT_TRUE(SaveFile(source, "doc"));
  Choose(source);
  win.ImportDocument();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_FALSE(dialogs[0].save);
  EXPECT_EQ(dialogs[0].types,
            (std::vector<String>{"Import Files (doc,xml,odt,ott,ltx,latex,pdb,sxw,psw,txt,text,htm,html) ",
                                 "ALL files"}));
  ASSERT_EQ(Runs().size(), 1u);
  std::vector<String> args = Runs()[0];
  ASSERT_EQ(args.size(), 9u);
  EXPECT_EQ(args[0], "--pipe");
  EXPECT_EQ(args[1].rfind("quibo-convert-", 0), 0u) << args[1];
  EXPECT_EQ(std::vector<String>(args.begin() + 2, args.begin() + 7),
            (std::vector<String>{"-T", "60", "-f", "rtf", "-o"}));
  EXPECT_EQ(GetFileName(args[7]), "quibo.in.rtf");
  EXPECT_TRUE(IsFullPath(args[7]));
  EXPECT_EQ(args[8], source);
  EXPECT_EQ(Text(), "Converted text");
  EXPECT_EQ(win.filename, dir + "/letter.rtf");
  EXPECT_EQ(win.GetTitle(), "Vellora 1.4.8 - " + dir + "/letter.rtf");
  EXPECT_FALSE(win.editor.IsModified());
  EXPECT_TRUE(messages.empty());
  ExpectNoConversionFolder();
  // The name is made up: the first Save onto an existing file of that name asks.
  ASSERT_TRUE(SaveFile(dir + "/letter.rtf", "mine"));
  win.editor.SetModify();
  answer = 0;
  EXPECT_FALSE(win.SaveDocument());
  EXPECT_EQ(LoadFile(dir + "/letter.rtf"), "mine");
  EXPECT_EQ(messages.size(), 1u);
  answer = 1;
  EXPECT_TRUE(win.SaveDocument());
  EXPECT_TRUE(win.SaveDocument()); // asked once
  EXPECT_EQ(messages.size(), 2u);
}

TEST_F(Converter, HostileSourceNamesArriveUnchangedAndRunNothing) {
  for (const char* name :
       {"a\"b.doc", "$(touch pwned).doc", "`touch pwned`.doc", "back\\slash.doc", "a blank.doc", "-rf.doc"}) {
    String source = dir + "/" + name;
    ASSERT_TRUE(SaveFile(source, "doc"));
    Choose(source);
    win.ImportDocument();
    ASSERT_FALSE(Runs().empty());
    EXPECT_EQ(Runs().back().back(), source);
    EXPECT_EQ(Text(), "Converted text") << name;
  }
  EXPECT_FALSE(FileExists(dir + "/pwned"));
  EXPECT_FALSE(FileExists("pwned"));
}

TEST_F(Converter, AFailedImportSaysWhyAndKeepsTheDocumentAndItsName) {
  String mine = dir + "/mine.txt";
  ASSERT_TRUE(SaveFile(mine, "my text"));
  ASSERT_TRUE(win.OpenFile(mine));
  win.editor.SetQTF("my changed text");
  String title = win.GetTitle();
  String source = dir + "/x.doc";
  ASSERT_TRUE(SaveFile(source, "doc"));
  Choose(source);
  Mode("fail");
  answer = 0; // not saved first
  win.ImportDocument();
  ASSERT_EQ(messages.size(), 2u);
  // What failed and what to do, with the converter's last line, not its traceback.
  EXPECT_EQ(messages[1],
            "Import type not possible\nThe office converter unoconv could not convert the file. "
            "Check that LibreOffice and unoconv are installed and that unoconv works when run in "
            "a terminal: it needs a Python that has LibreOffice's \"uno\" module.\nIts last "
            "message: ModuleNotFoundError: No module named 'uno'");
  auto kept = [&] {
    EXPECT_EQ(Text(), "my changed text");
    EXPECT_TRUE(win.editor.IsModified());
    EXPECT_EQ(win.filename, mine);
    EXPECT_EQ(win.GetTitle(), title);
    EXPECT_EQ(LoadFile(mine), "my text");
  };
  kept();
  // Without the converter on PATH.
  setenv("PATH", "/nonexistent", 1);
  messages.clear();
  win.ImportDocument();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], "Import type not possible\nunoconv is not installed");
  kept();
  ExpectNoConversionFolder();
}

// A converter that runs under a Python without the office's module (one a virtual
// environment or pyenv put first on PATH) runs again under the system's Python.
TEST_F(Converter, RunsAgainUnderTheSystemPythonWhenThePythonOnPathLacksTheOfficeModule) {
  String source = dir + "/x.doc";
  ASSERT_TRUE(SaveFile(source, "doc"));
  Choose(source);
  Mode("nouno");
  win.ImportDocument();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Text(), "Converted text");
  std::vector<std::vector<String>> runs = Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], runs[1]);
  // Any other failure is reported after one run.
  Mode("half");
  win.ImportDocument();
  EXPECT_EQ(Runs().size(), 3u);
  ASSERT_EQ(messages.size(), 1u);
  ExpectNoConversionFolder();
}

// Of the converter's error output only its last meaningful line is shown: no traceback, no
// line that only leads to the next, no address, none of its prefixes; long lines are cut.
TEST(ConverterDetail, IsTheLastMeaningfulLineOfTheErrorOutput) {
  struct Case {
    const char* what;
    String errors;
    String detail;
  } cases[] = {
      {"a traceback",
       "Traceback (most recent call last):\n  File \"/usr/bin/unoconv\", line 1424, in <module>\n"
       "    import uno\nModuleNotFoundError: No module named 'uno'\n",
       "ModuleNotFoundError: No module named 'uno'"},
      {"no office found",
       "unoconv: Cannot find a suitable pyuno library and python binary combination in /usr/lib/libreoffice\n"
       "ERROR: No module named 'uno'\n\nunoconv: Cannot find a suitable office installation on your system.\n"
       "ERROR: Please locate your office installation and send your feedback to:\n"
       "       http://github.com/dagwieers/unoconv/issues\n",
       "Cannot find a suitable office installation on your system."},
      {"CR LF and blanks", "Error: Unable to connect or start own listener. Aborting.\r\n\r\n  \r\n",
       "Unable to connect or start own listener. Aborting."},
      {"only a traceback's frames", "Traceback (most recent call last):\n  File \"x\", line 1\n", ""},
      {"nothing", "", ""},
      {"a long line", String(400, 'x'), String(300, 'x') + "..."},
      {"a long line of two-byte characters",
       String(200, 'x') +
           [] {
             String s;
             for (int i = 0; i < 100; i++)
               s += "\xC3\xA9";
             return s;
           }(),
       String(200, 'x') +
           [] {
             String s;
             for (int i = 0; i < 50; i++)
               s += "\xC3\xA9";
             return s;
           }() +
           "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ConverterDetailOf(c.errors), c.detail);
  }
}

// A .docx, .odt or .doc opened as a file (command line, Open, drop) is a zip archive or an
// OLE compound file: read as text it showed a screen of binary. The converter reads it.
TEST_F(Converter, OpeningAnOfficeFileGoesThroughTheConverter) {
  using namespace std::string_literals;
  const String zip = "PK\x03\x04\x14\x00\x06\x00"s + String(64, '\0');
  const String ole = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"s + String(64, '\0');
  struct Case {
    const char* name;
    String bytes;
    bool converted;
  } cases[] = {
      {"letter.docx", zip, true},
      {"letter.odt", zip, true},
      {"old.doc", ole, true},
      {"misnamed.txt", zip, true}, // the bytes decide, not the name
      {"notes.txt", "PK and friends", false},
      {"short.doc", "PK", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const String source = dir + "/" + c.name;
    ASSERT_TRUE(SaveFile(source, c.bytes));
    const std::size_t runs = Runs().size();
    ASSERT_TRUE(win.OpenFile(source));
    EXPECT_EQ(Runs().size(), runs + (c.converted ? 1 : 0));
    if (c.converted) {
      EXPECT_EQ(Runs().back().back(), source);
      EXPECT_EQ(Text(), "Converted text");
      EXPECT_EQ(win.filename, WithExtension(source, ".rtf"));
      EXPECT_FALSE(win.editor.IsModified());
    } else {
      EXPECT_EQ(win.filename, source);
    }
    EXPECT_EQ(LoadFile(source), c.bytes); // the source is never written
  }
  // A failed conversion keeps the document and says why.
  const String mine = dir + "/mine.txt";
  ASSERT_TRUE(SaveFile(mine, "my text"));
  ASSERT_TRUE(win.OpenFile(mine));
  Mode("fail");
  messages.clear();
  EXPECT_FALSE(win.OpenFile(dir + "/letter.docx"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Import type not possible", 0), 0u) << messages[0];
  EXPECT_EQ(Text(), "my text");
  EXPECT_EQ(win.filename, mine);
  ExpectNoConversionFolder();
}

// What the converter's RTF holds and the document cannot keep is said, as opening that RTF
// says it, naming the file the user chose; that file is never written, so nothing more is
// asked for it.
TEST_F(Converter, ImportSaysWhatTheDocumentCannotKeepOfTheSource) {
  Mode("footnote");
  const String docx = dir + "/letter.docx";
  ASSERT_TRUE(SaveFile(docx, "PK\x03\x04" + String(64, '\0')));
  const String odt = dir + "/letter.odt";
  ASSERT_TRUE(SaveFile(odt, "odt"));
  struct Road {
    const char* name;
    String source;
    std::function<void()> run;
  } roads[] = {
      {"File > Import", odt,
       [&] {
         Choose(odt);
         win.ImportDocument();
       }},
      {"opening an office file", docx, [&] { ASSERT_TRUE(win.OpenFile(docx)); }},
  };
  // The hook outlives the loop (the save below asks through it), and so does what it fills.
  String text_at_note;
  SetPromptHook([&](const PromptCall& c) {
    messages.push_back(QtfToPlainText(c.qtf));
    text_at_note = Text();
    return answer;
  });
  for (const Road& r : roads) {
    SCOPED_TRACE(r.name);
    messages.clear();
    text_at_note.clear();
    r.run();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The file " + r.source +
                               " holds parts quibo cannot keep: 1 review comment, 1 footnote turned into "
                               "inline text. The document opened holds the rest.");
    EXPECT_EQ(text_at_note, "Converted [A note.] text"); // the note comes once the document is in
    EXPECT_EQ(win.filename, WithExtension(r.source, ".rtf"));
    EXPECT_FALSE(win.editor.IsModified());
  }
  // Saving onto an existing file of the made-up name asks whether to overwrite it.
  ASSERT_TRUE(SaveFile(dir + "/letter.rtf", "mine"));
  win.editor.SetModify();
  messages.clear();
  answer = 0;
  EXPECT_FALSE(win.SaveDocument());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("File exists."), String::npos) << messages[0];
  EXPECT_EQ(LoadFile(dir + "/letter.rtf"), "mine");
}

TEST_F(Converter, AHungConverterIsStoppedWithWhatItStarted) {
  converter_timeout_ms = 1500;
  Mode("sleep");
  Conversion c = ConvertFile(dir, "rtf", "x.rtf");
  EXPECT_FALSE(c.ok);
  EXPECT_EQ(c.message, "The conversion took too long and was stopped.");
  // A helper left running in the converter's group is ended with it. The run must end by
  // itself here, however busy the machine: no time limit that it could reach.
  converter_timeout_ms = 10 * 60 * 1000;
  Mode("child");
  ASSERT_TRUE(SaveFile(dir + "/in.doc", "doc"));
  c = ConvertFile(dir + "/in.doc", "odt", "x.odt");
  EXPECT_TRUE(c.ok);
  EXPECT_EQ(c.result, "converted\n");
  // Gone, or a zombie waiting for whoever adopted it.
  String stat = CommandOutput("cat /proc/" + *LoadFile(bin + "/child") + "/stat 2>/dev/null");
  std::size_t paren = stat.rfind(')');
  EXPECT_TRUE(stat.empty() || stat.substr(paren + 2, 1) == "Z") << stat;
  ExpectNoConversionFolder();
}

TEST_F(Converter, EveryExportFormatGetsItsNameAndTargetExtension) {
  Mode("own"); // the stand-in writes under an extension of its own, as the real one does
  win.editor.SetQTF("Hello");
  win.editor.ClearModify();
  int i = 0;
  for (const ExportFormat& f : kExportFormats) {
    String chosen = dir + "/out" + std::to_string(i++) + ".txt";
    Choose(chosen);
    dialogs.clear();
    win.ExportOther(f.format);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, String("Export to ") + f.format + " ");
    EXPECT_EQ(dialogs[0].types, (std::vector<String>{f.type_name, "All files"}));
    std::vector<String> args = Runs().back();
    ASSERT_EQ(args.size(), 9u) << Runs().size();
    EXPECT_EQ(args[5], f.format);
    EXPECT_EQ(GetFileName(args[7]), String("quibo.out") + f.extension);
    EXPECT_EQ(GetFileName(args[8]), "quibo.tmp.rtf");
    String target = dir + "/out" + std::to_string(i - 1) + f.extension;
    EXPECT_EQ(LoadFile(target), "converted\n") << f.format;
    EXPECT_EQ(win.statusbar.GetText(), "File " + target + " was exported to " + f.format);
  }
  EXPECT_TRUE(FileExists(dir + "/out1.dbk"));
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(win.editor.IsModified());
  ExpectNoConversionFolder();
}

TEST_F(Converter, AFailedExportLeavesTheTargetAlone) {
  ASSERT_TRUE(SaveFile(dir + "/old.odt", "old"));
  Choose(dir + "/old.odt");
  Mode("fail");
  win.statusbar.Temporary("", 1);
  win.ExportOther("odt");
  EXPECT_EQ(LoadFile(dir + "/old.odt"), "old");
  ASSERT_EQ(messages.size(), 2u); // overwrite question, then the failure
  EXPECT_NE(messages[1].find("could not convert the file"), String::npos) << messages[1];
  EXPECT_NE(messages[1].find("Its last message: ModuleNotFoundError: No module named 'uno'"), String::npos);
  EXPECT_EQ(messages[1].find("Traceback"), String::npos) << messages[1];
  EXPECT_EQ(win.statusbar.GetText(), "");
  ExpectNoConversionFolder();
}

// A converter that writes half a file and then fails: the import opens none of it and
// keeps the document; the export leaves the user's target as it was, or absent.
TEST_F(Converter, AConverterThatFailsAfterWritingIsAFailure) {
  Mode("half");
  const String failed = "unoconv could not convert the file.";
  const String exit_code = "Its last message: It ended with exit code 3.";
  String mine = dir + "/mine.txt";
  ASSERT_TRUE(SaveFile(mine, "my text"));
  ASSERT_TRUE(win.OpenFile(mine));
  win.editor.SetQTF("my changed text");
  String source = dir + "/x.doc";
  ASSERT_TRUE(SaveFile(source, "doc"));
  Choose(source);
  answer = 0; // not saved first
  win.ImportDocument();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].rfind("Import type not possible\nThe office converter " + failed, 0), 0u)
      << messages[1];
  EXPECT_NE(messages[1].find(exit_code), String::npos) << messages[1];
  EXPECT_EQ(Text(), "my changed text");
  EXPECT_TRUE(win.editor.IsModified());
  EXPECT_EQ(win.filename, mine);
  EXPECT_EQ(LoadFile(mine), "my text");
  EXPECT_FALSE(FileExists(dir + "/x.rtf"));
  ExpectNoConversionFolder();
  for (const char* old : {"old", (const char*)nullptr}) {
    SCOPED_TRACE(old ? "over a file" : "a new file");
    const String target = dir + "/target.odt";
    DeleteFile(target);
    if (old) {
      ASSERT_TRUE(SaveFile(target, old));
    }
    Choose(target);
    messages.clear();
    answer = 1; // overwrite
    win.ExportOther("odt");
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find(failed), String::npos) << messages.back();
    EXPECT_NE(messages.back().find(exit_code), String::npos) << messages.back();
    if (old)
      EXPECT_EQ(LoadFile(target), String(old));
    else
      EXPECT_FALSE(FileExists(target));
    ExpectNoConversionFolder();
  }
  EXPECT_EQ(Runs().size(), 3u);
}

// A conversion that takes long shows its progress after a moment while the window lives
// on; its Cancel stops the converter and leaves the target alone.
TEST_F(Converter, ASlowExportShowsProgressAndItsCancelStopsTheConverter) {
  Mode("sleep");
  win.editor.SetQTF("Hello");
  Choose(dir + "/slow.odt");
  bool shown = false;
  int ticks = 0;
  const TimerKey key{&shown, 1};
  std::function<void()> tick = [&] {
    if (GtkWindow* w = test::ShownWindow("Exporting to odt ")) {
      shown = true;
      gtk_window_close(w);
    } else if (++ticks < 2000) {
      SetTimeCallback(5, tick, key);
    }
  };
  SetTimeCallback(5, tick, key);
  win.ExportOther("odt");
  KillTimeCallback(key);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(FileExists(dir + "/slow.odt"));
  EXPECT_TRUE(messages.empty());
  ExpectNoConversionFolder();
}

// Cancel while the converter runs: no error, the status says so, the document stays.
TEST_F(Converter, ACancelledImportSaysSoAndKeepsTheDocument) {
  Mode("sleep");
  win.editor.SetQTF("mine");
  win.editor.ClearModify();
  String source = dir + "/letter.doc";
  ASSERT_TRUE(SaveFile(source, "doc"));
  Choose(source);
  bool shown = false;
  int ticks = 0;
  const TimerKey key{&shown, 1};
  std::function<void()> tick = [&] {
    if (GtkWindow* w = test::ShownWindow("Importing " + source + " ")) {
      shown = true;
      gtk_window_close(w);
    } else if (++ticks < 2000) {
      SetTimeCallback(5, tick, key);
    }
  };
  SetTimeCallback(5, tick, key);
  win.ImportDocument();
  KillTimeCallback(key);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(messages.empty()) << messages[0];
  EXPECT_EQ(win.statusbar.GetText(), "Import canceled.");
  EXPECT_EQ(Text(), "mine");
  ExpectNoConversionFolder();
}

// The converter's RTF is read beside the window, with progress when that takes long, into
// the document an import at once gives.
TEST_F(Converter, ASlowImportShowsProgressAndOpensTheSameDocument) {
  String source = dir + "/letter.doc";
  ASSERT_TRUE(SaveFile(source, "doc"));
  Choose(source);
  EXPECT_TRUE(test::ShowsProgressWhileSlow([&] { win.ImportDocument(); }, "Importing " + source + " "));
  EXPECT_EQ(Text(), "Converted text");
  EXPECT_EQ(win.filename, dir + "/letter.rtf");
  EXPECT_FALSE(win.editor.IsModified());
}

// An import long enough to show its progress window: afterwards the keys typed reach the
// document (the progress window never became active, and the main window got the window
// system's focus back while it was open).
TEST_F(Converter, AfterASlowImportTypingReachesTheDocument) {
  Mode("slowrtf");
  String source = dir + "/letter.doc";
  ASSERT_TRUE(SaveFile(source, "doc"));
  win.OpenMain();
  win.editor.SetFocus();
  ASSERT_TRUE(ProcessEventsUntil([&] { return win.editor.HasFocus() && win.editor.GetSize().cx > 0; }));
  bool shown = false;
  const TimerKey key{&shown, 1};
  std::function<void()> tick = [&] {
    shown = shown || test::ShownWindow("Importing " + source + " ");
    SetTimeCallback(5, tick, key);
  };
  SetTimeCallback(5, tick, key);
  ASSERT_TRUE(win.ImportFile(source));
  KillTimeCallback(key);
  ASSERT_TRUE(shown);
  SettleEvents();
  EXPECT_TRUE(win.editor.HasFocus());
  ASSERT_TRUE(SendKey(win, GDK_KEY_Z));
  SettleEvents();
  EXPECT_EQ(Text(), "ZConverted text");
}

TEST_F(Converter, TheExportOtherMenuIsEmptyWhileTheWindowIsBuilt) {
  CollectingBar bar;
  win.ready = false;
  win.ExportOtherMenu(bar);
  EXPECT_TRUE(bar.IsEmpty());
  win.ready = true;
  win.ExportOtherMenu(bar);
  ASSERT_EQ(bar.GetEntries().size(), 12u);
  EXPECT_EQ(bar.GetEntries()[1].text, "DocBook [.xml]");
  EXPECT_FALSE(bar.GetEntries()[1].image.IsEmpty());
}

} // namespace
} // namespace quibo
