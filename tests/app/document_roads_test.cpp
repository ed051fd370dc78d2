// Opening hands the editor the document the reader made; it once went through QTF text
// and a second parse. Every RTF, QTF and text fixture of the project, and the fuzz
// corpora, must give the same document both ways, and save to the same bytes. Plain text
// is built into a document directly; it once was escaped as QTF and parsed.
#include "app/document_commands.h"

#include "formats/document_io.h"
#include "formats/plain_text.h"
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

// Plain text as the open once made it: escaped as QTF, then parsed.
RichText TextThroughEscapedQtf(const String& bytes) {
  return ParseQTF(EscapeQtfWithTabs(DecodeText(bytes).text.c_str()));
}

// The kind the open reads the bytes of the file `path` as.
DocumentKind OpenedKind(const String& path, const String& bytes) {
  return OpenDocumentBytes(path, String(bytes)).kind;
}

// The document as the open made it through QTF text.
RichText ThroughQtf(const String& path, const String& bytes, bool no_page_breaks) {
  RichText decoded;
  if (OpenedKind(path, bytes) == DocumentKind::kRtf) {
    DecodeOptions options;
    options.remove_rtf_page_breaks = no_page_breaks;
    options.rtf_tabs_as_words = true;
    decoded = DecodeDocument(std::string_view(bytes), DocumentKind::kRtf, options).doc;
  } else {
    decoded = TextThroughEscapedQtf(bytes);
  }
  return ParseQTF(RichTextToQtf(decoded));
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder, bool recursive) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  auto take = [&](const fs::directory_entry& e) {
    if (e.is_regular_file())
      files.push_back(e.path());
  };
  if (recursive)
    std::for_each(fs::recursive_directory_iterator(folder), fs::recursive_directory_iterator(), take);
  else
    std::for_each(fs::directory_iterator(folder), fs::directory_iterator(), take);
  return files;
}

std::vector<std::filesystem::path> Fixtures() {
  namespace fs = std::filesystem;
  const fs::path root = QUIBO_SOURCE_DIR;
  std::vector<fs::path> files;
  for (const fs::path& file : FilesIn(root / "tests/data", true)) {
    const String ext = LowerExtension(file.string());
    if (ext == ".rtf" || ext == ".qtf" || ext == ".txt")
      files.push_back(file);
  }
  for (const char* corpus : {"fuzz/corpus/rtf", "fuzz/corpus/qtf"})
    for (const fs::path& file : FilesIn(root / corpus, false))
      files.push_back(file);
  std::sort(files.begin(), files.end());
  return files;
}

// Every fixture and every input of every fuzz corpus, whatever its kind: as plain text,
// any bytes make a document.
std::vector<std::filesystem::path> AllTestFiles() {
  const std::filesystem::path root = QUIBO_SOURCE_DIR;
  std::vector<std::filesystem::path> files = FilesIn(root / "tests/data", true);
  for (const std::filesystem::path& file : FilesIn(root / "fuzz/corpus", true))
    files.push_back(file);
  std::sort(files.begin(), files.end());
  return files;
}

// The same document part by part: paragraph formats, parts and their formats, styles.
void ExpectSameDocument(const RichText& got, const RichText& want) {
  ASSERT_EQ(RichTextToQtf(got), RichTextToQtf(want));
  EXPECT_TRUE(got.GetStyles() == want.GetStyles());
  ASSERT_EQ(got.GetPartCount(), want.GetPartCount());
  EXPECT_EQ(got.GetLength(), want.GetLength());
  for (int i = 0; i < want.GetPartCount(); i++) {
    ASSERT_TRUE(got.IsPara(i) && want.IsPara(i)) << i;
    const RichPara a = got.GetPara(i, got.GetStyles());
    const RichPara b = want.GetPara(i, want.GetStyles());
    EXPECT_TRUE(a.format == b.format) << i;
    ASSERT_EQ(a.part.GetCount(), b.part.GetCount()) << i;
    for (int k = 0; k < b.part.GetCount(); k++)
      EXPECT_TRUE(a.part[k] == b.part[k]) << i << " part " << k;
  }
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
        rtf_read += OpenedKind(name, *bytes) == DocumentKind::kRtf;
      }
  }
  EXPECT_GT(rtf_read, 0);
}

TEST(DocumentRoads, TextGivesTheDocumentOfItsEscapedQtf) {
  const std::vector<std::filesystem::path> files = AllTestFiles();
  ASSERT_GT(files.size(), 60u);
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.string());
    const std::optional<String> bytes = LoadFile(file.string());
    ASSERT_TRUE(bytes);
    ExpectSameDocument(DecodeDocument(*bytes, DocumentKind::kPlainText).doc, TextThroughEscapedQtf(*bytes));
  }
}

TEST(DocumentRoads, TextEdgesGiveTheDocumentOfTheirEscapedQtf) {
  using namespace std::string_view_literals;
  const String long_line = String(200000, 'x') + "\ty" + String(70000, ' ') + "z";
  const std::string_view cases[] = {
      ""sv,
      "\n"sv,
      "\n\n"sv,
      "one"sv,
      "one\n"sv,
      "one\ntwo"sv,
      "one\r\ntwo\r\n"sv,
      "one\rtwo"sv,                                  // a lone CR ends a line
      "\r\r\n\r"sv,                                  // CRs only
      "a\tb\t\t\n\tc"sv,                             // tabs, a line of one tab
      "a\0b\0\0c\n\0"sv,                             // NULs
      "\x01\x02\x1B[1m\x1F\x7F"sv,                   // control bytes, DEL
      "[*b]&{{a}}|-|@$41;@@x:: ``\\ ^^_$$1"sv,       // QTF codes as text
      "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"sv, // UTF-8
      "caf\xE9 \x80\x81\x8D\x9F\xFF"sv,              // windows-1252 bytes, undefined ones
      "\xC2\x80\xC2\x9F"sv,                          // C1 controls as UTF-8
      "\xED\xA0\x80\xED\xBF\xBF"sv,                  // surrogates as UTF-8
      "\xC0\xAF\xE0\x80\xAF\xF8\x88\x80\x80\x80"sv,  // overlong and too long forms
      "\xF4\x90\x80\x80"sv,                          // beyond U+10FFFF
      "x\xC3"sv,                                     // cut short at the end
      "\xC3\n\xE2\x82\nz"sv,                         // cut short by a line end
      "\xEE\x80\x80\xEE\xBF\xBF\xEE\xB8\x85"sv,      // the range text parts refuse
      "\xEF\x80\x80\xEF\xA3\xBF\xF3\xB0\x80\x80"sv,  // other private use
      "\xEF\xBB\xBF"
      "mark\r\n"sv, // the UTF-8 mark
      "\xFF\xFE"
      "a\0\t\0\r\0\n\0\0\0\xD8"sv, // UTF-16 with a mark, a NUL, cut short
      "\xFE\xFF\0a\xD8\x00\0b"sv,  // big-endian, a lone surrogate
      long_line,
  };
  for (std::string_view text : cases) {
    SCOPED_TRACE(testing::PrintToString(String(text.substr(0, 40))));
    const String bytes(text);
    ExpectSameDocument(DecodeDocument(bytes, DocumentKind::kPlainText).doc, TextThroughEscapedQtf(bytes));
  }
}

} // namespace
} // namespace quibo
