#include "platform/gui/paste_clip.h"

#include "platform/gui/clipboard.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(PasteClip, ProbingMarksAcceptableTheRealPasteReads) {
  auto data = std::vector<std::pair<String, String>>{{"text/QTF", "[* x]"}, {"text", "x"}};
  PasteClip probe = PasteClip::FromData(data, true);
  EXPECT_FALSE(probe.Accept("text/QTF")); // only asked: no data yet
  EXPECT_TRUE(probe.IsAccepted());
  PasteClip paste = PasteClip::FromData(data);
  EXPECT_FALSE(paste.Accept("files"));
  EXPECT_FALSE(paste.IsAccepted());
  EXPECT_TRUE(paste.AcceptAny("Rich Text Format;text/rtf;text/QTF;text"));
  EXPECT_EQ(paste.GetFormat(), "text/QTF");
  EXPECT_EQ(paste.Get("text/QTF"), "[* x]");
  EXPECT_EQ(paste.Get("image"), "");
  paste.Reject();
  EXPECT_FALSE(paste.IsAccepted());
}

TEST(PasteClip, DataIsReadOncePerFormat) {
  int reads = 0;
  PasteClip clip(
      {"text"},
      [&](const String&) {
        ++reads;
        return String("abc");
      },
      false);
  EXPECT_TRUE(clip.AcceptText());
  EXPECT_EQ(clip.GetText(), "abc");
  EXPECT_EQ(clip.GetText(), "abc");
  EXPECT_EQ(reads, 1);
}

TEST(PasteClip, FileListsGiveLocalPathsOnly) {
  EXPECT_EQ(ParseUriList("# comment\r\nfile:///tmp/a%20b.png\r\nhttp://x/y.png\r\nfile:///home/u/c.svg\r\n"),
            (std::vector<String>{"/tmp/a b.png", "/home/u/c.svg"}));
  PasteClip clip = PasteClip::FromData({{"files", "file:///tmp/x.png\n"}});
  EXPECT_TRUE(clip.AcceptFiles());
  EXPECT_EQ(clip.GetFiles(), (std::vector<String>{"/tmp/x.png"}));
}

TEST(PasteClip, TheClipboardsOfferUnderOurNames) {
  ClearClipboard();
  AppendClipboardText(String("plain"));
  AppendClipboard("text/QTF", String("[ qtf]"));
  PasteClip clip = GetClipboardPasteClip();
  EXPECT_TRUE(clip.IsPaste());
  EXPECT_TRUE(clip.IsAvailable("text"));
  EXPECT_TRUE(clip.AcceptAny("text/QTF;text"));
  EXPECT_EQ(clip.Get("text/QTF"), "[ qtf]");
  EXPECT_EQ(clip.GetText(), "plain");
  EXPECT_FALSE(clip.IsAvailable("files"));
  ClearClipboard();
}

} // namespace
} // namespace quibo
