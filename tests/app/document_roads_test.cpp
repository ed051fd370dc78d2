// Opening hands the editor the document the reader made; it once went through QTF text
// and a second parse. Every RTF, QTF and text fixture of the project, and the fuzz
// corpora, must give the same document both ways, and save to the same bytes.
#include "app/document_commands.h"

#include "formats/document_io.h"
#include "formats/qtf_escape.h"
#include "formats/qtf_parser.h"
#include "formats/qtf_writer.h"
#include "platform/core/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace quibo {
namespace {

// The document as the open made it through QTF text.
RichText ThroughQtf(const String& path, const String& bytes, bool no_page_breaks) {
  RichText decoded;
  if (IsRtfFile(path) && !IsRtfNameOverOtherBytes(path, bytes)) {
    DecodeOptions options;
    options.remove_rtf_page_breaks = no_page_breaks;
    options.rtf_tabs_as_words = true;
    decoded = DecodeDocument(std::string_view(bytes), DocumentKind::kRtf, options).doc;
  } else {
    decoded = ParseQTF(EscapeQtfWithTabs(DecodeText(bytes).text.c_str()));
  }
  return ParseQTF(RichTextToQtf(decoded));
}

std::vector<std::filesystem::path> Fixtures() {
  namespace fs = std::filesystem;
  const fs::path root = QUIBO_SOURCE_DIR;
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / "tests/data")) {
    const String ext = LowerExtension(e.path().string());
    if (e.is_regular_file() && (ext == ".rtf" || ext == ".qtf" || ext == ".txt"))
      files.push_back(e.path());
  }
  for (const char* corpus : {"fuzz/corpus/rtf", "fuzz/corpus/qtf"})
    for (const fs::directory_entry& e : fs::directory_iterator(root / corpus))
      if (e.is_regular_file())
        files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(DocumentRoads, OpeningGivesTheDocumentOfTheQtfRoundTrip) {
  const std::vector<std::filesystem::path> files = Fixtures();
  ASSERT_GT(files.size(), 40u);
  int rtf_read = 0;
  for (const std::filesystem::path& file : files) {
    const std::optional<String> bytes = LoadFile(file.string());
    ASSERT_TRUE(bytes) << file;
    // Every file under both names that are not QTF (QTF files are parsed as they are).
    for (const char* name : {"doc.rtf", "doc.txt"})
      for (bool no_page_breaks : {false, true}) {
        SCOPED_TRACE(file.string() + " as " + name + (no_page_breaks ? " without page breaks" : ""));
        const RichText before = ThroughQtf(name, *bytes, no_page_breaks);
        const RichText direct = DocumentFromBytes(name, *bytes, no_page_breaks);
        ASSERT_EQ(RichTextToQtf(direct), RichTextToQtf(before));
        EXPECT_EQ(DocumentBytesForSave("out.rtf", direct), DocumentBytesForSave("out.rtf", before));
        EXPECT_EQ(DocumentBytesForSave("out.txt", direct), DocumentBytesForSave("out.txt", before));
        EXPECT_EQ(DocumentBytesForSave("out.mtf", direct), DocumentBytesForSave("out.mtf", before));
        rtf_read += String(name) == "doc.rtf" && !IsRtfNameOverOtherBytes(name, *bytes);
      }
  }
  EXPECT_GT(rtf_read, 0);
}

} // namespace
} // namespace quibo
