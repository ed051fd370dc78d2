/*
 * Tests FileSel's mask handling and its dialog runs through a hook that stands in for the file
 * dialog, records each call and returns the chosen paths. The selector carries the folder, the
 * default or chosen type's extension and the active type from one run to the next, and Serialize
 * writes and reads them back.
 */
#include "platform/gui/file_sel.h"

#include "platform/core/stream.h"
#include "platform/gui/dialog_hooks.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(FileSel, MasksMatchCaseInsensitively) {
  // Blanks and semicolons both split masks, and trailing blanks leave no empty mask.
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
    // Only the save call gets a path; the open call gets none, so ExecuteOpen returns false.
    return c.save ? std::vector<String>{"/tmp/docs/letter"} : std::vector<String>{};
  });
  FileSel fs;
  fs.Type("Rich text", "*.rtf").DefaultExt(".rtf").Set("/home/u/old.rtf");
  EXPECT_FALSE(fs.ExecuteOpen());
  EXPECT_TRUE(fs.ExecuteSaveAs("Save as"));
  SetFileDialogHook(nullptr);
  // A returned name with no extension takes the default one: "letter" becomes "letter.rtf".
  EXPECT_EQ(fs.Get(), "/tmp/docs/letter.rtf");
  EXPECT_EQ(fs.GetActiveDir(), "/tmp/docs");
  ASSERT_EQ(calls.size(), 2u);
  // The dialog starts in the folder of the path given to Set; the save call also gets its file
  // name.
  EXPECT_EQ(calls[0].folder, "/home/u");
  EXPECT_FALSE(calls[0].save);
  EXPECT_TRUE(calls[1].save);
  EXPECT_EQ(calls[1].name, "old.rtf");
}

TEST(FileSel, TheHookChoosesATypeAndItsExtensionAndStateRoundTrips) {
  SetFileDialogHook([](const FileDialogCall& c) {
    EXPECT_EQ(c.types, (std::vector<String>{"Rich text", "QTF", "All files"}));
    EXPECT_EQ(c.type, 0);
    // The hook chooses the second type, whose ".qtf" then wins over DefaultExt.
    c.type = 1;
    return std::vector<String>{"/tmp/docs/letter"};
  });
  FileSel fs;
  fs.Type("Rich text", "*.rtf", ".rtf")
      .Type("QTF", "*.qtf *.mtf", ".qtf")
      .Type("All files\t*")
      .DefaultExt("txt");
  EXPECT_TRUE(fs.ExecuteSaveAs());
  SetFileDialogHook(nullptr);
  EXPECT_EQ(fs.GetActiveType(), 1);
  EXPECT_EQ(fs.Get(), "/tmp/docs/letter.qtf");

  StringStream out;
  fs.Serialize(out);
  EXPECT_EQ(out.GetResult()[0], '\x0a');
  FileSel back;
  StringStream in(out.GetResult());
  // The same Serialize reads once the stream is set to loading.
  in.SetLoading();
  back.Serialize(in);
  EXPECT_EQ(back.GetActiveDir(), "/tmp/docs");
  EXPECT_EQ(back.GetActiveType(), 1);
}

} // namespace
} // namespace quibo
