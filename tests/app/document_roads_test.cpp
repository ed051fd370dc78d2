// Opening hands the editor the document the reader made; it once went through QTF text
// and a second parse. Every RTF, QTF and text fixture of the project, and the fuzz
// corpora, must give the same document both ways, and save to the same bytes. Any bytes
// opened as plain text give a document that saves back to the same text, or the open says
// what it lacks.
#include "app/document_commands.h"

#include "formats/document_io.h"
#include "formats/plain_text.h"
#include "formats/qtf_parser.h"
#include "formats/qtf_writer.h"
#include "platform/core/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace quibo {
namespace {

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
    decoded = DecodeDocument(std::string_view(bytes), DocumentKind::kPlainText).doc;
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

// Bytes read as plain text: with nothing left out, the document written in the form it was
// read with reads back as the same text with the same page breaks, in the same form, and
// writes the same bytes; true when nothing was left out.
bool ReadsBackTheSameOrSaysItDidNot(const String& bytes) {
  const DecodedDocument read = DecodeDocument(bytes, DocumentKind::kPlainText);
  if (!read.left_out.empty())
    return false;
  const String written = EncodeDocument(read.doc, DocumentKind::kPlainText, read.form);
  const DecodedDocument again = DecodeDocument(written, DocumentKind::kPlainText);
  auto text = [](const RichText& doc) { return DocumentPlainText(doc, LineEnd::kLf, PageBreaks::kFormFeed); };
  EXPECT_EQ(again.left_out, "");
  EXPECT_TRUE(again.form == read.form);
  EXPECT_EQ(text(again.doc), text(read.doc));
  EXPECT_EQ(EncodeDocument(again.doc, DocumentKind::kPlainText, again.form), written);
  return true;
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

TEST(DocumentRoads, AnyFileAsTextReadsBackTheSameOrSaysItDidNot) {
  const std::vector<std::filesystem::path> files = AllTestFiles();
  ASSERT_GT(files.size(), 60u);
  int whole = 0;
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.string());
    const std::optional<String> bytes = LoadFile(file.string());
    ASSERT_TRUE(bytes);
    whole += ReadsBackTheSameOrSaysItDidNot(*bytes);
  }
  EXPECT_GT(whole, 0);
}

TEST(DocumentRoads, TextEdgesReadBackTheSameOrSayTheyDidNot) {
  using namespace std::string_view_literals;
  const String long_line = String(200000, 'x') + "\ty" + String(70000, ' ') + "z";
  const String longer_than_a_piece = String(3 << 20, 'y') + "\xC3\xA9" + String(1 << 20, 'z');
  struct Case {
    std::string_view bytes;
    bool whole;
  } const cases[] = {
      {""sv, true},
      {"\n"sv, true},
      {"\n\n"sv, true},
      {"one"sv, true},
      {"one\n"sv, true},
      {"one\ntwo"sv, true},
      {"one\r\ntwo\r\n"sv, true},
      {"one\rtwo"sv, true},                                  // a lone CR ends a line
      {"\r\r\n\r"sv, true},                                  // CRs only
      {"a\tb\t\t\n\tc"sv, true},                             // tabs, a line of one tab
      {"int a;\n\f\nint b;\n\f"sv, true},                    // form feeds
      {"a\0b\0\0c\n\0"sv, true},                             // NULs of UTF-16: "ab\u6300"
      {"\x01\x02\x1B[1m\x1F\x7F"sv, false},                  // control bytes, DEL
      {"[*b]&{{a}}|-|@$41;@@x:: ``\\ ^^_$$1"sv, true},       // QTF codes as text
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"sv, true}, // UTF-8
      {"caf\xE9 \x80\x81\x8D\x9F\xFF"sv, true},              // windows-1252 bytes, undefined ones
      {"\xC2\x80\xC2\x9F"sv, true},                          // C1 controls as UTF-8
      {"\xED\xA0\x80\xED\xBF\xBF"sv, true},                  // surrogates as UTF-8: 8-bit text
      {"\xC0\xAF\xE0\x80\xAF\xF8\x88\x80\x80\x80"sv, true},  // overlong and too long forms
      {"\xF4\x90\x80\x80"sv, true},                          // beyond U+10FFFF
      {"x\xC3"sv, true},                                     // cut short at the end
      {"\xC3\n\xE2\x82\nz"sv, true},                         // cut short by a line end
      {"\xEE\x80\x80\xEE\xBF\xBF\xEE\xB8\x85"sv, true},      // the range QTF refuses
      {"\xEF\x80\x80\xEF\xA3\xBF\xF3\xB0\x80\x80"sv, true},  // other private use
      {"\xEF\xBB\xBFmark\r\n"sv, true},                      // the UTF-8 mark
      {"\xEF\xBB\xBF\xE9t\xE9"sv, false},                    // the UTF-8 mark over 8-bit text
      {"\xFF\xFE\x61\0\t\0\r\0\n\0\0\0\xD8"sv, false},       // UTF-16 with a mark, a NUL, cut short
      {"\xFE\xFF\0a\xD8\x00\0b"sv, false},                   // big-endian, a lone surrogate
      {"a\0\r\0\n\0b\0\n\0c\0\n\0"sv, true},                 // UTF-16 without a mark, mixed line ends
      {long_line, true},
      {longer_than_a_piece, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(String(c.bytes.substr(0, 40))));
    EXPECT_EQ(ReadsBackTheSameOrSaysItDidNot(String(c.bytes)), c.whole);
  }
}

} // namespace
} // namespace quibo
