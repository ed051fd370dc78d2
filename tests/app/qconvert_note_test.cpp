// qconvert says on standard error what the document it read does not hold of its file, as
// the window says it when it opens the file.
#include "platform/core/file.h"
#include "tests/app/command_output.h"

#include <gtest/gtest.h>
#include <glib.h>

namespace quibo {
namespace {

TEST(QconvertNote, NamesWhatTheRtfFileHoldsThatTheDocumentDoesNot) {
#ifndef QUIBO_QCONVERT
  GTEST_SKIP() << "qconvert is built only with the benchmarks";
#else
  gchar* d = g_dir_make_tmp("quibo-qconvert-note-XXXXXX", nullptr);
  const String dir = d;
  g_free(d);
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
    const String in = dir + "/" + c.name;
    ASSERT_TRUE(SaveFile(in, c.rtf));
    const String command =
        String(QUIBO_QCONVERT) + " '" + in + "' '" + dir + "/out.qtf' 2>&1 >/dev/null | grep 'holds parts'";
    String note = c.note;
    if (std::size_t at = note.find("DIR"); at != String::npos)
      note.replace(at, 3, dir);
    EXPECT_EQ(CommandOutput(command), note) << c.name;
    EXPECT_TRUE(FileExists(dir + "/out.qtf")) << c.name;
  }
  DeleteFolderDeep(dir);
#endif
}

} // namespace
} // namespace quibo
