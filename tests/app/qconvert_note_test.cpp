// qconvert reads its input as the window opens it, whatever its name, and says on standard
// error what the window says then: what the document it read does not hold of its file, a
// kind the bytes' marks chose over the name, and why an office document could not be read.
#include "platform/core/file.h"
#include "tests/app/command_output.h"

#include <gtest/gtest.h>
#include <glib.h>

#include <optional>

namespace quibo {
namespace {

#ifdef QUIBO_QCONVERT
// A conversion of `bytes`, saved as `name`, to OUT.txt in a folder of its own: what qconvert
// says on standard error but the times, with the folder named DIR, and what it wrote.
struct Conversion {
  String notes;
  std::optional<String> written;
};
Conversion Convert(const char* name, const String& bytes) {
  gchar* d = g_dir_make_tmp("quibo-qconvert-note-XXXXXX", nullptr);
  const String dir = d;
  g_free(d);
  const String in = dir + "/" + name, out = dir + "/out.txt";
  EXPECT_TRUE(SaveFile(in, bytes));
  Conversion c;
  // Without the converter on its path, as on a machine without LibreOffice.
  c.notes = CommandOutput("PATH=/nonexistent " + String(QUIBO_QCONVERT) + " '" + in + "' '" + out +
                          "' 2>&1 >/dev/null | grep -v '^read '");
  for (std::size_t at; (at = c.notes.find(dir)) != String::npos;)
    c.notes.replace(at, dir.size(), "DIR");
  c.written = LoadFile(out);
  DeleteFolderDeep(dir);
  return c;
}
#endif

TEST(QconvertNote, NamesWhatTheRtfFileHoldsThatTheDocumentDoesNot) {
#ifndef QUIBO_QCONVERT
  GTEST_SKIP() << "qconvert is built only with the benchmarks";
#else
  struct Case {
    const char* name;
    const char* rtf;
    const char* note; // the line on standard error, empty for none
  } cases[] = {
      {"comment.rtf", "{\\rtf1 Text{\\*\\annotation Why?}{\\footnote\\pard Note.}\\par}",
       "qconvert: DIR/comment.rtf holds parts quibo cannot keep: 1 review comment, 1 footnote turned into "
       "inline text\n"},
      {"plain.rtf", "{\\rtf1 Text\\par}", ""},
  };
  for (const Case& c : cases) {
    const Conversion conversion = Convert(c.name, c.rtf);
    EXPECT_EQ(conversion.notes, c.note) << c.name;
    EXPECT_TRUE(conversion.written) << c.name;
  }
#endif
}

// The bytes' marks decide before the name, as when the window opens the file.
TEST(QconvertNote, ReadsTheInputAsTheApplicationOpensIt) {
#ifndef QUIBO_QCONVERT
  GTEST_SKIP() << "qconvert is built only with the benchmarks";
#else
  struct Case {
    const char* name;
    String bytes;
    const char* notes;
    std::optional<String> written;
  } cases[] = {
      {"text.rtf", "Hello plain",
       "qconvert: DIR/text.rtf is not an RTF document; it was read as plain text\n", "Hello plain"},
      {"web.txt", "{\\rtf1 {\\b Web} export}", "", "Web export"},
      // Names the table of kinds does not know, as the window opens them.
      {"web.doc", "{\\rtf1 {\\b Web} export}", "", "Web export"},
      {"README", "Plain words", "", "Plain words"},
      {"build.log", "\x1b[1mbold\x1b[0m",
       "qconvert: DIR/build.log holds parts quibo cannot keep: 2 control characters (ESC)\n", "[1mbold[0m"},
      {"office.rtf", String("PK\x03\x04\x14\0\6\0", 8),
       "qconvert: DIR/office.rtf is an office document (zip or OLE), which quibo reads through unoconv: "
       "unoconv "
       "is not installed\n",
       std::nullopt},
  };
  for (const Case& c : cases) {
    const Conversion conversion = Convert(c.name, c.bytes);
    EXPECT_EQ(conversion.notes, c.notes) << c.name;
    EXPECT_EQ(conversion.written, c.written) << c.name;
  }
#endif
}

} // namespace
} // namespace quibo
