/*
 * Tests PasteClip in two roles: as a query, which only marks a format acceptable, and as a paste,
 * which reads the data. Also covered are per-format caching, ParseUriList, the clipboard offered
 * as a paste clip, the scroll band used while dragging, and a scripted drag from a Source control
 * to a Target control.
 */
#include "platform/gui/paste_clip.h"

#include "platform/gui/clipboard.h"
#include "platform/gui/ctrl.h"
#include "platform/gui/dialog_hooks.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

// The clip made with true is a query, so Accept marks it accepted yet returns false because no
// data may be read. AcceptAny on the paste clip takes the first listed name the data offers: "Rich
// Text Format" and "text/rtf" are absent, so text/QTF is chosen. Get on a format that is not
// offered returns an empty string.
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

// The reader counts its calls, so two GetText calls with a single read show the data is kept after
// the first read of a format.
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
  // Comment lines and non-file URIs are skipped, and %20 is decoded to a space.
  EXPECT_EQ(ParseUriList("# comment\r\nfile:///tmp/a%20b.png\r\nhttp://x/y.png\r\nfile:///home/u/c.svg\r\n"),
            (std::vector<String>{"/tmp/a b.png", "/home/u/c.svg"}));
  PasteClip clip = PasteClip::FromData({{"files", "file:///tmp/x.png\n"}});
  EXPECT_TRUE(clip.AcceptFiles());
  EXPECT_EQ(clip.GetFiles(), (std::vector<String>{"/tmp/x.png"}));
}

TEST(PasteClip, TheClipboardsOfferUnderOurNames) {
  // The clipboard is shared state, so it is cleared both before and after the test.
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

namespace quibo {
namespace {

// In a view 200 high, a point within max of the top scrolls by y - max (0 gives -16, 10 gives -6),
// and a point within max of the bottom scrolls by y - (200 - max) + 1 (184 gives 1, 199 gives 16,
// and with max 4, 199 gives 4). Points between the bands give 0, and y = -30 is capped at -max.
TEST(DragHelpers, ScrollBandsAndTextByFormat) {
  Ctrl view;
  view.SetOffscreenSize(Size(100, 200));
  struct Case {
    int y, max, want;
  } cases[] = {{0, 16, -16}, {10, 16, -6},  {15, 16, -1}, {16, 16, 0},    {100, 16, 0}, {183, 16, 0},
               {184, 16, 1}, {199, 16, 16}, {199, 4, 4},  {-30, 16, -16}, {0, 5, -5}};
  for (const Case& c : cases)
    EXPECT_EQ(GetDragScroll(view, Point(50, c.y), c.max), c.want) << c.y << " max " << c.max;
  const WString text = FromUtf8("gr\xC3\xBC\xC3\x9F");
  EXPECT_EQ(ClipTextForFormat(text, "text"), "gr\xC3\xBC\xC3\x9F");
  // Plain text has no QTF form, so that format gives an empty string.
  EXPECT_EQ(ClipTextForFormat(text, "text/QTF"), "");
}

// A source offering its selection and a target that takes text, recording what it saw.
class Source : public Ctrl {
 public:
  // The selection is offered only as "text".
  String GetSelectionData(const String& format) const override { return format == "text" ? "moved" : ""; }
};

class Target : public Ctrl {
 public:
  std::vector<String> seen;
  bool copy = false;
  // Each call is logged as query or drop, with the point and whether a drag source is set. Data is
  // read only on the paste call, and DND_COPY is requested only when copy is set.
  void DragAndDrop(Point p, PasteClip& clip) override {
    seen.push_back(String(clip.IsQuery() ? "query " : "drop ") + std::to_string(p.x) + "," +
                   std::to_string(p.y) + (GetDragAndDropSource() ? " from source" : ""));
    if (clip.Accept("text") && clip.IsPaste()) {
      seen.push_back(clip.Get("text"));
      if (copy)
        clip.SetAction(DND_COPY);
    }
  }
  void DragLeave() override { seen.push_back("leave"); }
};

TEST(DragHelpers, AScriptedDragOffersTheDataToTheTarget) {
  Source source;
  Target target;
  SetDragAndDropTarget(&target, Point(3, 4));
  // The target accepts "text" from the offered list, so the query is followed by a drop that reads
  // "moved". The result is the default DND_MOVE, and DragLeave ends the sequence.
  EXPECT_EQ(source.DoDragAndDrop("text/QTF;text", Image()), DND_MOVE);
  EXPECT_EQ(target.seen,
            (std::vector<String>{"query 3,4 from source", "drop 3,4 from source", "moved", "leave"}));
  target.seen.clear();
  target.copy = true; // a target that keeps the source's data answers copy
  EXPECT_EQ(source.DoDragAndDrop("text", Image()), DND_COPY);
  EXPECT_EQ(source.DoDragAndDrop("text", Image(), DND_COPY), DND_COPY);
  target.seen.clear();
  // An "image"-only offer fails Accept("text") at the query, so no drop call follows.
  EXPECT_EQ(source.DoDragAndDrop("image", Image()), DND_NONE); // refused: no drop
  EXPECT_EQ(target.seen, (std::vector<String>{"query 3,4 from source", "leave"}));
  SetDragAndDropTarget(nullptr, Point());
  // Clearing the target also ends the source's role as drag source.
  EXPECT_EQ(Ctrl::GetDragAndDropSource(), nullptr);
}

} // namespace
} // namespace quibo
