#include "platform/gui/file_sel.h"

#include "platform/gui/test_hooks.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(FileSel, MasksMatchCaseInsensitively) {
  EXPECT_EQ(FileSel::SplitMasks("*.png *.jpg;*.gif  "), (std::vector<String>{"*.png", "*.jpg", "*.gif"}));
  String images = "*.png *.gif *.jpg *.bmp *.svg";
  EXPECT_TRUE(FileSel::MatchesMasks("Photo.JPG", images));
  EXPECT_FALSE(FileSel::MatchesMasks("notes.txt", images));
  EXPECT_TRUE(FileSel::MatchesMasks("anything", "*"));
}

TEST(FileSel, TheHookAnswersAndTheFolderIsKept) {
  std::vector<FileDialogCall> calls;
  SetFileDialogHook([&](const FileDialogCall& c) {
    calls.push_back(c);
    return c.save ? std::vector<String>{"/tmp/docs/letter"} : std::vector<String>{};
  });
  FileSel fs;
  fs.Type("Rich text", "*.rtf").DefaultExt(".rtf").Set("/home/u/old.rtf");
  EXPECT_FALSE(fs.ExecuteOpen());
  EXPECT_TRUE(fs.ExecuteSaveAs("Save as"));
  SetFileDialogHook(nullptr);
  EXPECT_EQ(fs.Get(), "/tmp/docs/letter.rtf");
  EXPECT_EQ(fs.GetActiveDir(), "/tmp/docs");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].folder, "/home/u");
  EXPECT_FALSE(calls[0].save);
  EXPECT_TRUE(calls[1].save);
  EXPECT_EQ(calls[1].name, "old.rtf");
}

} // namespace
} // namespace quibo
