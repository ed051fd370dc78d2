// The fragments of tests/data/layout laid out as LibreOffice lays them out: the lines of each
// page of quibo's PDF are those that lines-per-page.tsv gives (LibreOffice's, else quibo's
// own where it differs on purpose; page_lines.h). Each rule of page layout that other
// programs follow has a fragment, and so has a new document on the default page.
#include "app/document_export.h"
#include "formats/document_io.h"
#include "platform/core/file.h"
#include "tests/app/command_output.h"
#include "tests/app/page_lines.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

const std::string kLayoutData = std::string(QUIBO_TEST_DATA) + "/layout";

TEST(PageFigures, FragmentsHaveTheLinesOfEachPageThatLibreOfficeShows) {
  // A new document's page is the locale's.
  const LetterPaperLocale letter;
  const String pdf = String(QUIBO_TEST_OUT) + "/page_figures.pdf";
  const std::vector<PageLinesRow> figures = ReadPageLinesTable(kLayoutData + "/lines-per-page.tsv");
  ASSERT_FALSE(figures.empty());
  for (const PageLinesRow& f : figures) {
    const String path = kLayoutData + "/" + f.file;
    DecodedDocument decoded = DecodeDocument(LoadFile(path).value_or(String()), *DocumentKindOf(path));
    ASSERT_TRUE(decoded.Ok()) << f.file;
    ASSERT_TRUE(SaveFile(pdf, DocumentPdf(decoded.doc)));
    EXPECT_EQ(LinesPerPage(CommandOutput("pdftotext '" + pdf + "' -")), f.quibo) << f.file;
  }
}

} // namespace
} // namespace quibo
