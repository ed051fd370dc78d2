#include "platform/gui/clipboard.h"

#include "platform/gui/ctrl.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quibo {
namespace {

TEST(Clipboard, TextAndNamedFormatsRoundTripThroughTheXServer) {
  ClearClipboard();
  AppendClipboardText(String("caf\xC3\xA9\r\nline"));
  AppendClipboard("text/QTF", String("[* bold]"));
  EXPECT_EQ(ReadClipboardText(), "caf\xC3\xA9\r\nline");
  EXPECT_EQ(ReadClipboard("text/QTF"), "[* bold]");
  EXPECT_TRUE(IsClipboardAvailable("text"));
  EXPECT_FALSE(IsClipboardAvailable("text/rtf"));
  auto formats = GetClipboardFormats();
  EXPECT_NE(std::find(formats.begin(), formats.end(), "UTF8_STRING"), formats.end());
  ClearClipboard();
  EXPECT_EQ(ReadClipboard("text/QTF"), "");
}

TEST(Clipboard, RendersLazilyOnEachRequest) {
  int renders = 0;
  ClearClipboard();
  AppendClipboard("application/rtf", [&] {
    ++renders;
    return String("{\\rtf1 x}");
  });
  EXPECT_EQ(renders, 0);
  EXPECT_EQ(ReadClipboard("application/rtf"), "{\\rtf1 x}");
  EXPECT_EQ(ReadClipboard("application/rtf"), "{\\rtf1 x}");
  EXPECT_EQ(renders, 2);
  WriteClipboardText("plain");
  EXPECT_EQ(ReadClipboard("application/rtf"), ""); // writing text replaced the offer
  EXPECT_EQ(ReadClipboardText(), "plain");
}

class SelectingCtrl : public Ctrl {
 public:
  String selected;
  String GetSelectionData(const String& format) const override {
    return format == "text" ? selected : format == "text/QTF" ? "[ " + selected + "]" : String();
  }
};

TEST(PrimarySelection, IsServedFromTheLiveSelectionOfItsControl) {
  {
    SelectingCtrl c;
    c.selected = "first";
    c.SetSelectionSource("text/QTF;text");
    EXPECT_EQ(ReadSelectionText(), "first");
    c.selected = "second";
    EXPECT_EQ(ReadSelectionText(), "second");
    EXPECT_EQ(ReadSelection("text/QTF"), "[ second]");
  }
  EXPECT_EQ(ReadSelectionText(), ""); // its control went away
}

} // namespace
} // namespace quibo
