/*
 * Tests the document commands: how a path's extension picks the reader and writer, how file bytes
 * open into a RichText, which bytes each extension saves, which files ReadDocumentFile refuses and
 * the error text FileErrorQtf gives, and that messages are translated as whole templates. Most
 * checks go through DocumentQtfFromBytes and PlainOf, so they compare plain text only; a test that
 * needs formatting, such as a page break, reads the document directly.
 */
#include "app/document_commands.h"

#include "formats/qtf_parser.h"
#include "formats/qtf_writer.h"
#include "richtext/model/richpos.h"
#include "platform/core/file.h"
#include "platform/core/language.h"
#include "platform/core/translate.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <glib.h>
#include <sys/stat.h>

namespace quibo {
namespace {

// Paragraph ends come out as "\n", as the expected strings below show.
String PlainOf(const String& qtf) { return ToUtf8(ParseQTF(qtf).GetPlainText()); }

// The document a file's bytes open as, as QTF.
String DocumentQtfFromBytes(const String& path, const String& bytes, bool no_page_breaks) {
  return RichTextToQtf(DocumentFromBytes(path, bytes, no_page_breaks));
}

// The extension of the last component is replaced, as GetFileExt finds it.
TEST(DocumentCommands, WithExtensionReplacesTheExtensionOfTheName) {
  // "/d.x/note" shows a dot in a folder is no extension; a name that starts with a dot keeps it
  // and gets ".rtf" added; "a.tar.gz" loses only ".gz".
  struct Case {
    const char* path;
    const char* with_rtf;
  } cases[] = {
      {"/d/note.txt", "/d/note.rtf"}, {"/d/note", "/d/note.rtf"},         {"/d.x/note", "/d.x/note.rtf"},
      {"a.tar.gz", "a.tar.rtf"},      {"/d/.profile", "/d/.profile.rtf"}, {".profile", ".profile.rtf"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WithExtension(c.path, ".rtf"), c.with_rtf) << c.path;
}

TEST(DocumentCommands, OpeningKeepsPageBreaksOutsideRtf) {
  // A .tex file opens as plain text, so its commands stay as words even with page breaks dropped.
  EXPECT_EQ(PlainOf(DocumentQtfFromBytes("a.tex", "\\pagestyle{empty} \\page", true)),
            "\\pagestyle{empty} \\page");
  // Position 0 is "x" and 1 its paragraph end, so position 2 is in the "y" paragraph, whose QTF P
  // code must survive.
  EXPECT_TRUE(DocumentFromBytes("a.mtf", "[ x]&[P y]", true).GetRichPos(2).format.newpage);
  // With no_page_breaks set, RTF's \page is dropped and the two words join.
  EXPECT_EQ(PlainOf(DocumentQtfFromBytes("a.rtf", "{\\rtf1 one\\page two}", true)), "onetwo");
}

TEST(DocumentCommands, TabsInRtfReachTheReaderAsTabWords) {
  // A literal tab byte and the \tab control both arrive as tab characters.
  EXPECT_EQ(PlainOf(DocumentQtfFromBytes("t.rtf", "{\\rtf1 a\tb\\tab c}", true)), "a\tb\tc");
}

// Extensions match in any case; text files are never parsed as QTF, NUL bytes are dropped and a
// lone 0xE9 is read as windows-1252 and comes out as UTF-8.
TEST(DocumentCommands, FilesOpenByExtension) {
  struct Case {
    const char* name;
    String bytes;
    const char* shown;
  } cases[] = {
      {"a.mtf", "[* bold] text&second", "bold text\nsecond"},
      {"b.QZX", "one&two", "one\ntwo"},
      {"b2.qtf", "[* one]&two", "one\ntwo"},
      {"c.RTF", "{\\rtf1\\ansi {\\b Hello} world\\par next}", "Hello world\nnext"},
      {"c2.rtf", "{\r\n\\rtf1 after a line end}", "after a line end"},
      {"d.txt", "[* not QTF] & `100%`\nline\ttab", "[* not QTF] & `100%`\nline\ttab"},
      {"f.txt", String("before\0after", 12), "beforeafter"},
      {"g.txt", "caf\xE9", "caf\xC3\xA9"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlainOf(DocumentQtfFromBytes(c.name, c.bytes, true)), c.shown) << c.name;
}

TEST(DocumentCommands, TheBytesWrittenForEachExtension) {
  RichText doc = ParseQTF(DocumentQtfFromBytes("in.txt", "bold a\tb `[x]\nsecond", true));
  // Plain text is saved with CRLF line ends, and a name without an extension saves as plain text
  // too.
  EXPECT_EQ(DocumentBytesForSave("x.txt", doc), "bold a\tb `[x]\r\nsecond");
  EXPECT_EQ(DocumentBytesForSave("x", doc), "bold a\tb `[x]\r\nsecond");
  // A file that held RTF under another name is written as RTF again.
  EXPECT_EQ(DocumentBytesForSave("x.doc", doc, TextForm(), true).rfind("{\\rtf", 0), 0u);
  EXPECT_EQ(PlainOf(DocumentBytesForSave("x.qzx", doc)), "bold a\tb `[x]\nsecond");
  EXPECT_EQ(PlainOf(DocumentBytesForSave("x.MTF", doc)), "bold a\tb `[x]\nsecond");
  EXPECT_EQ(PlainOf(DocumentBytesForSave("x.Qtf", doc)), "bold a\tb `[x]\nsecond");
  // The RTF written must read back to the same plain text.
  String rtf = DocumentBytesForSave("x.Rtf", doc);
  EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
  EXPECT_EQ(PlainOf(DocumentQtfFromBytes("x.rtf", rtf, true)), "bold a\tb `[x]\nsecond");
}

TEST(DocumentCommands, OnlyRegularFilesOfBoundedSizeAreRead) {
  gchar* d = g_dir_make_tmp("quibo-doc-XXXXXX", nullptr);
  String dir = d;
  g_free(d);
  String text = dir + "/a.txt";
  ASSERT_TRUE(SaveFile(text, "hello"));
  EXPECT_EQ(ReadDocumentFile(text), String("hello"));
  String fifo = dir + "/fifo.txt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  String big = dir + "/big.txt";
  ASSERT_TRUE(SaveFile(big, ""));
  // truncate makes the file one byte over the limit without writing its bytes.
  ASSERT_EQ(truncate(big.c_str(), kMaxDocumentBytes + 1), 0);
  // Each refusal says why, in the error box's second line.
  struct Case {
    String path;
    const char* reason;
  };
  const Case cases[] = {
      {dir, "Is a directory"},
      {dir + "/missing.txt", "No such file or directory"},
      {fifo, "Not a regular file"},
      {big, "File too large"},
  };
  for (const Case& c : cases) {
    // ReadDocumentFile fills the errno-style code that FileErrorQtf turns into the second line.
    int error = 0;
    EXPECT_FALSE(ReadDocumentFile(c.path, &error)) << c.path;
    EXPECT_EQ(PlainOf(FileErrorQtf(FileAction::kLoading, c.path, error)),
              "Error loading the file " + c.path + "!\n" + c.reason + ".");
  }
  DeleteFolderDeep(dir);
}

// Each message is one text for the translation, which may put the file's name where its
// language wants it.
TEST(DocumentCommands, MessagesAreTranslatedWholeWithTheirArguments) {
  const int de = LNG_('D', 'E', 'D', 'E');
  // The German templates put %2$s first, so the arguments must be bound by position, not by order.
  AddTranslations(de,
                  {{"Error saving the file %1$s!&%2$s.", "%2$s: %1$s wurde nicht gespeichert."},
                   {"The file %1$s holds parts quibo cannot keep: %2$s. The document opened holds the rest.",
                    "%2$s aus %1$s fehlen im Dokument."}});
  SetCurrentLanguage(de);
  // EINVAL is shown as "Not a regular file", the same reason the fifo gets.
  const String saving = PlainOf(FileErrorQtf(FileAction::kSaving, "/d/a.rtf", EINVAL));
  const String left_out = PlainOf(LeftOutNoteQtf("/d/a.rtf", "1 footnote"));
  // English is restored before the checks so a failed expectation cannot leave later tests in
  // German.
  SetCurrentLanguage(LNG_ENGLISH);
  EXPECT_EQ(saving, "Not a regular file: /d/a.rtf wurde nicht gespeichert.");
  EXPECT_EQ(left_out, "1 footnote aus /d/a.rtf fehlen im Dokument.");
}

} // namespace
} // namespace quibo
