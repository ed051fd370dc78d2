/*
 * Tests the clipboard and primary-selection functions. It covers plain and named formats written
 * with AppendClipboard and read back with ReadClipboard, render callbacks that run on each read,
 * and selections served live from a Ctrl's GetSelectionData. It also covers images offered as PNG
 * and the PasteClip views of both clipboard and selection. Most clipboard tests call
 * ClearClipboard first or last so offers from one test do not carry into the next. The
 * MemoryClipboard fixture switches to an in-process clipboard in SetUp and back in TearDown.
 */
#include "platform/gui/clipboard.h"

#include "platform/codecs/image_codecs.h"
#include "platform/gui/ctrl.h"
#include "platform/gui/paste_clip.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quibo {
namespace {

TEST(Clipboard, TextAndNamedFormatsRoundTripThroughTheXServer) {
  ClearClipboard();
  // The text holds a two-byte UTF-8 é and a CRLF, so the round trip checks that neither the
  // multibyte sequence nor the line break is changed.
  AppendClipboardText(String("caf\xC3\xA9\r\nline"));
  AppendClipboard("text/QTF", String("[* bold]"));
  EXPECT_EQ(ReadClipboardText(), "caf\xC3\xA9\r\nline");
  EXPECT_EQ(ReadClipboard("text/QTF"), "[* bold]");
  EXPECT_TRUE(IsClipboardAvailable("text"));
  EXPECT_FALSE(IsClipboardAvailable("text/rtf"));
  auto formats = GetClipboardFormats();
  // Text is also listed under the UTF8_STRING target name, not only under the name it was appended
  // with.
  EXPECT_NE(std::find(formats.begin(), formats.end(), "UTF8_STRING"), formats.end());
  ClearClipboard();
  // After ClearClipboard, a format that was offered reads back as an empty string.
  EXPECT_EQ(ReadClipboard("text/QTF"), "");
}

TEST(Clipboard, RendersLazilyOnEachRequest) {
  int renders = 0;
  ClearClipboard();
  AppendClipboard("application/rtf", [&] {
    ++renders;
    return String("{\\rtf1 x}");
  });
  // The callback has not run at append time; it runs once per read, so two reads give renders ==
  // 2.
  EXPECT_EQ(renders, 0);
  EXPECT_EQ(ReadClipboard("application/rtf"), "{\\rtf1 x}");
  EXPECT_EQ(ReadClipboard("application/rtf"), "{\\rtf1 x}");
  EXPECT_EQ(renders, 2);
  WriteClipboardText("plain");
  // WriteClipboardText replaces everything offered, unlike the Append calls, which add to the
  // offer.
  EXPECT_EQ(ReadClipboard("application/rtf"), ""); // writing text replaced the offer
  EXPECT_EQ(ReadClipboardText(), "plain");
}

class SelectingCtrl : public Ctrl {
 public:
  String selected;
  String GetSelectionData(const String& format) const override {
    // Answers "text" with the raw selection, "text/QTF" with it wrapped in brackets, and any other
    // format with an empty string; it is read on each request, so changing selected changes what
    // readers get.
    return format == "text" ? selected : format == "text/QTF" ? "[ " + selected + "]" : String();
  }
};

TEST(PrimarySelection, IsServedFromTheLiveSelectionOfItsControl) {
  {
    SelectingCtrl c;
    c.selected = "first";
    // Formats are separated by semicolons; from here on, selection reads are answered by this
    // control.
    c.SetSelectionSource("text/QTF;text");
    EXPECT_EQ(ReadSelectionText(), "first");
    c.selected = "second";
    EXPECT_EQ(ReadSelectionText(), "second");
    EXPECT_EQ(ReadSelection("text/QTF"), "[ second]");
  }
  // Once the control is destroyed, the selection reads empty.
  EXPECT_EQ(ReadSelectionText(), ""); // its control went away
}

TEST(Clipboard, OneValueUnderAListOfNamesRendersPerRequest) {
  int renders = 0;
  ClearClipboard();
  // One callback is registered under three semicolon-separated names; each of the three reads
  // calls it, so renders ends at 3.
  AppendClipboard("Rich Text Format;text/rtf;application/rtf", [&] {
    ++renders;
    return String("{\\rtf1 y}");
  });
  for (const char* name : {"Rich Text Format", "text/rtf", "application/rtf"})
    EXPECT_EQ(ReadClipboard(name), "{\\rtf1 y}") << name;
  EXPECT_EQ(renders, 3);
  ClearClipboard();
}

// Encodes a 3 x 2 opaque image as PNG bytes for the image test.
String SmallPng() {
  ImageBuffer b(Size(3, 2));
  b.Fill(RGBA{200, 10, 20, 255});
  return PNGEncoder().SaveString(Image(std::move(b)));
}

TEST(Clipboard, ImageIsOfferedUnderImageTargetsAndReadBackAsPng) {
  String png = SmallPng();
  ClearClipboard();
  AppendClipboard("image", png);
  // Bytes appended under "image" are also served under "image/png".
  EXPECT_EQ(ReadClipboard("image/png"), png); // other programs read it under a real target
  EXPECT_TRUE(IsClipboardAvailable("image"));
  Image back = StreamRaster::LoadFromString(ReadClipboard("image"));
  EXPECT_EQ(back.GetSize(), Size(3, 2));
  PasteClip clip = GetClipboardPasteClip();
  EXPECT_TRUE(clip.Accept("image"));
  EXPECT_EQ(StreamRaster::LoadFromString(clip.Get("image")).GetSize(), Size(3, 2));
  ClearClipboard();
}

TEST(PrimarySelection, IsClaimedOnceOverManySelectingMovesAndServedLive) {
  SelectingCtrl c;
  c.selected = "a";
  // Claims are counted relative to this point, since earlier tests may already have claimed the
  // selection.
  int before = GetSelectionClaimCount();
  for (int i = 0; i < 50; ++i) {
    c.selected += "b";
    c.SetSelectionSource("text/QTF;text");
  }
  // Fifty calls to SetSelectionSource from the same control make only one claim, yet the data is
  // still read live: "a" followed by fifty "b".
  EXPECT_EQ(GetSelectionClaimCount() - before, 1);
  EXPECT_EQ(ReadSelectionText(), c.selected);
  PasteClip clip = GetSelectionPasteClip(); // every format the owner lists
  EXPECT_TRUE(clip.Accept("text/QTF"));
  EXPECT_EQ(clip.Get("text/QTF"), "[ " + c.selected + "]");
}

class MemoryClipboard : public ::testing::Test {
 protected:
  void SetUp() override { UseMemoryClipboard(); }
  void TearDown() override { UseMemoryClipboard(false); }
};

TEST_F(MemoryClipboard, KeepsOffersInThisProcess) {
  int renders = 0;
  AppendClipboardText(String("plain\r\ntext"));
  AppendClipboard("text/QTF", String("[ q]"));
  AppendClipboard("Rich Text Format;text/rtf", [&] {
    ++renders;
    return String("{\\rtf1}");
  });
  EXPECT_EQ(renders, 0);
  EXPECT_EQ(ReadClipboardText(), "plain\r\ntext");
  PasteClip clip = GetClipboardPasteClip();
  // Formats come back in append order, with the semicolon list split into its separate names.
  EXPECT_EQ(clip.GetFormats(), (std::vector<String>{"text", "text/QTF", "Rich Text Format", "text/rtf"}));
  EXPECT_TRUE(clip.AcceptAny("text/rtf;text"));
  EXPECT_EQ(clip.Get("text/rtf"), "{\\rtf1}");
  // Only Get renders; AcceptAny does not, so renders is 1.
  EXPECT_EQ(renders, 1);
  ClearClipboard();
  EXPECT_TRUE(GetClipboardPasteClip().GetFormats().empty());
}

TEST_F(MemoryClipboard, PrimarySelectionIsTheLiveSelection) {
  {
    SelectingCtrl c;
    c.selected = "one";
    c.SetSelectionSource("text/QTF;text");
    c.selected = "two";
    PasteClip clip = GetSelectionPasteClip();
    EXPECT_TRUE(clip.AcceptText());
    EXPECT_EQ(clip.GetText(), "two");
    EXPECT_EQ(ReadSelection("text/QTF"), "[ two]");
  }
  // After the control is gone, no format is available.
  EXPECT_FALSE(IsSelectionAvailable("text"));
}

} // namespace
} // namespace quibo
