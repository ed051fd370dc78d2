// The qconvert tool makes its PDF with the application's export: for the same file both
// give the same pages, paper and text.
#include "app/document_export.h"
#include "formats/document_io.h"
#include "platform/core/file.h"
#include "tests/app/command_output.h"

#include <gtest/gtest.h>
#include <glib.h>

#include <cstdlib>

namespace quibo {
namespace {

// The lines of pdfinfo that tell the pages and their paper.
String PagesAndPaper(const String& pdf) {
  String info = CommandOutput("pdfinfo '" + pdf + "'"), lines;
  for (const char* field : {"Pages:", "Page size:"}) {
    std::size_t at = info.find(field);
    if (at != String::npos)
      lines += info.substr(at, info.find('\n', at) - at) + "\n";
  }
  return lines;
}

TEST(QconvertPdf, IsTheApplicationsExport) {
#ifndef QUIBO_QCONVERT
  GTEST_SKIP() << "qconvert is built only with the benchmarks";
#else
  // On Letter paper, which is not the A4 a tool of its own might fall back on.
  const char* all = std::getenv("LC_ALL");
  const String saved_all = all ? all : "";
  unsetenv("LC_ALL");
  setenv("LC_PAPER", "en_US.UTF-8", 1);
  gchar* d = g_dir_make_tmp("quibo-qconvert-XXXXXX", nullptr);
  const String dir = d;
  g_free(d);
  // A document of three pages on no page of its own, and one on a Letter page of its own.
  const String no_page = dir + "/three.qtf", own_page = dir + "/letter.rtf";
  ASSERT_TRUE(SaveFile(no_page, "Page A text&[P Page B text&][P Page C text]"));
  ASSERT_TRUE(SaveFile(own_page,
                       "{\\rtf1\\ansi\\paperw12240\\paperh15840\\margl1440\\pard\\plain Page "
                       "one\\par\\page Page two\\par}"));
  for (const String& in : {no_page, own_page}) {
    const String converted = dir + "/qconvert.pdf", exported = dir + "/export.pdf";
    const String command = String(QUIBO_QCONVERT) + " '" + in + "' '" + converted + "' 2>/dev/null; echo $?";
    ASSERT_EQ(CommandOutput(command), "0\n") << in;
    DecodedDocument decoded = DecodeDocument(LoadFile(in).value_or(String()), *DocumentKindOf(in));
    ASSERT_TRUE(decoded.Ok()) << in;
    ASSERT_TRUE(SaveFile(exported, DocumentPdf(decoded.doc)));
    const String pages = PagesAndPaper(exported);
    EXPECT_NE(pages.find("Pages:"), String::npos) << in;
    // Both on Letter's width, not A4's 595 pts: the document without a page takes the
    // locale's paper.
    EXPECT_NE(pages.find(" 612"), String::npos) << in;
    EXPECT_EQ(PagesAndPaper(converted), pages) << in;
    const String text = CommandOutput("pdftotext -layout '" + exported + "' -");
    EXPECT_NE(text.find("Page"), String::npos) << in;
    EXPECT_EQ(CommandOutput("pdftotext -layout '" + converted + "' -"), text) << in;
  }
  EXPECT_NE(PagesAndPaper(dir + "/export.pdf").find("612 x 792 pts"), String::npos);
  DeleteFolderDeep(dir);
  unsetenv("LC_PAPER");
  if (all)
    setenv("LC_ALL", saved_all.c_str(), 1);
#endif
}

} // namespace
} // namespace quibo
