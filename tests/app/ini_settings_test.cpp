/*
 * Tests how settings are written as INI text, read back, and where the file is placed. The writer
 * puts out a comment line and then every key in a fixed order, each line ending in CRLF. The
 * reader accepts malformed values. ChooseIniFolder is given the writability check, so each case is
 * set by a lambda.
 */
#include "app/ini_settings.h"

#include "platform/core/file.h"
#include "platform/core/null.h"

#include <glib.h>
#include <set>

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(IniSettings, TheDefaultFileIsExact) {
  EXPECT_EQ(DefaultIniText(),
            "// This file is created automatically by quiboeditor.\r\n"
            "FILETOOLS=1\r\nSEARCHREPLACE=0\r\nUNDOREDO=1\r\nCOPYPASTE=1\r\nFONTTOOLS=1\r\n"
            "TEXTCOLOUR=1\r\nTEXTJUSTIFY=1\r\nLISTTOOLS=0\r\nIMAGEINSERT=1\r\nTABLETOOLS=0\r\n"
            "NOPAGEBREAKS=0\r\nPDFEXPORT=1\r\nHTMLEXPORT=1\r\nSHOWCODE=0\r\nMARKDOWN=1\r\n"
            "ALLFONTS=0\r\n");
}

TEST(IniSettings, SavedTextHasEveryKeyInOrder) {
  IniSettings s = ParseIniSettings(DefaultIniText());
  // A directory that holds a carriage return is written as an empty LASTDIR value, and a null
  // WIDTH is also written empty.
  s.lastdir = "/a\rb";
  s["WIDTH"] = Null;
  s["LEFT"] = -5;
  // A nonzero flag like 7 is written as 1. Saved text also has STYLETOOLS, which the default file
  // lacks.
  s["SHOWCODE"] = 7;
  EXPECT_EQ(IniText(s),
            "// This file is created automatically by quiboeditor.\r\n"
            "LASTDIR=\r\nWIDTH=\r\nHEIGHT=554\r\nLEFT=-5\r\nTOP=0\r\n"
            "FILETOOLS=1\r\nSEARCHREPLACE=0\r\nUNDOREDO=1\r\nCOPYPASTE=1\r\nFONTTOOLS=1\r\n"
            "TEXTCOLOUR=1\r\nTEXTJUSTIFY=1\r\nLISTTOOLS=0\r\nSTYLETOOLS=0\r\nIMAGEINSERT=1\r\n"
            "TABLETOOLS=0\r\nNOPAGEBREAKS=0\r\nPDFEXPORT=1\r\nHTMLEXPORT=1\r\nSHOWCODE=1\r\n"
            "MARKDOWN=1\r\nALLFONTS=0\r\n");
  s.lastdir = "/home/me";
  EXPECT_EQ(ParseIniSettings(IniText(s)).lastdir, "/home/me");
}

TEST(IniSettings, ReaderTable) {
  // A value that can't be parsed becomes null, spaces around it are ignored, leading digits are
  // kept so 12abc reads as 12, and a repeated key keeps its last value.
  IniSettings s = ParseIniSettings(
      "// comment\nWIDTH=x\nHEIGHT= 12 \nTOP=12abc\n"
      "FILETOOLS=0\nFILETOOLS=5\nLASTDIR=/a//b\n");
  EXPECT_TRUE(IsNull(s["WIDTH"]));
  EXPECT_EQ(s["HEIGHT"], 12);
  EXPECT_EQ(s["TOP"], 12);
  EXPECT_EQ(s["FILETOOLS"], 5);
  // Keys missing from the text read as 0.
  EXPECT_EQ(s["NOPAGEBREAKS"], 0);
  EXPECT_EQ(s["LEFT"], 0);
  EXPECT_EQ(s.lastdir, "/a//b");
}

TEST(IniSettings, TheFileLivesBesideTheProgramOnlyWhereItMayBeWritten) {
  gchar* d = g_dir_make_tmp("quibo-exe-XXXXXX", nullptr);
  String exe = d;
  g_free(d);
  String file = exe + "/.quibo.ini";
  // Tests run as root, who may write anything: the check is the seam.
  struct Case {
    const char* what;
    bool file_there;
    std::set<String> writable;
    bool beside;
  } cases[] = {
      {"writable folder, no file", false, {exe}, true},
      {"read-only folder, no file", false, {}, false},
      {"writable file in a read-only folder", true, {file}, true},
      {"read-only file in a writable folder", true, {exe}, false},
  };
  // With no file, the folder's writability decides the result; with a file, the file's own
  // writability decides, and a failed check falls back to /config.
  for (const Case& c : cases) {
    if (c.file_there)
      ASSERT_TRUE(SaveFile(file, "x"));
    else
      DeleteFile(file);
    auto writable = [&c](const String& path) { return c.writable.count(path) > 0; };
    EXPECT_EQ(ChooseIniFolder(exe, "/config", writable), c.beside ? exe : String("/config")) << c.what;
  }
  DeleteFolderDeep(exe);
}

} // namespace
} // namespace quibo
