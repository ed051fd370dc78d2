// The editor in a real window under Xvfb: a mixed document with pages, a table, an image,
// a selection and a marked misspelling, kept as test-output/editor/editor_window.png for a
// person to look at.
#include "editor/rich_edit.h"

#include "platform/gui/gui_start.h"
#include "platform/gui/top_window.h"
#include "richtext/model/object_kinds.h"
#include "tests/editor/editor_harness.h"
#include "tests/platform/gui/xdotool.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quibo {
namespace {

const char* kMixed =
    "[*+200 The editor]&"
    "[+92 A page of text with ][*+92 bold][+92 , ][/+92 italic][+92  and a misspelt teh word.]&"
    "{{1:1 [+92 first cell]:: [+92 second cell]}}&"
    "[+92 An image: ]&"
    "[+92 Selected text follows the image.]";

Image Gradient() {
  ImageBuffer b(64, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 64; ++x)
      b[y][x] = RGBA{std::uint8_t(x * 4), std::uint8_t(y * 6), 160, 255};
  return Image(std::move(b));
}

TEST(RichEditWindow, ShowsAMixedDocument) {
  test::StubWordCheck stub({U"teh"});
  TopWindow win;
  RichEdit edit;
  win.Title("quibo editor").Sizeable();
  win.Add(edit.SizePos());
  win.SetViewSize(Size(560, 420));
  RichText doc = ParseQTF(kMixed);
  RichPara para = doc.GetPara(3, doc.GetStyles());
  RichPara::Part& obj = para.part.Add();
  obj.object = CreatePNGObject(Gradient(), Size(640, 400));
  doc.SetPara(3, para, doc.GetStyles());
  edit.Pick(std::move(doc));
  int start = edit.GetTotal() - 32; // the last paragraph
  edit.Move(start);
  edit.Move(start + 13, true);
  edit.EndSizeTracking();
  win.Open();
  ASSERT_TRUE(ProcessEventsUntil([&] { return edit.GetPaintCount() > 0 && edit.GetSize().cx > 400; }));
  ASSERT_TRUE(SettlePainting(win.GetGtkWindow()));
  Image shot = win.CaptureImage();
  ASSERT_GE(shot.GetSize().cx, 560);
  EXPECT_GT(test::CountColor(shot, Black(), Rect(shot.GetSize()), 100), 300); // text was painted
  EXPECT_GT(test::CountColor(shot, SGray(), Rect(shot.GetSize()), 8), 100);   // the page frame
  EXPECT_GE(stub.Calls().size(), 10u);
  std::filesystem::create_directories(std::filesystem::path(QUIBO_TEST_OUT) / "editor");
  EXPECT_TRUE(win.SaveScreenshotPng(String(QUIBO_TEST_OUT) + "/editor/editor_window.png"));
  win.Close();
}

} // namespace
} // namespace quibo
