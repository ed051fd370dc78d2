// Metafiles in the main window as a user meets them: a file holding a hostile metafile
// opens at once and takes keys while the helper works on it; the picture shows as a frame
// when the helper gives up, and a sound metafile beside it shows its pixels once ready.
#include "app/main_window.h"
#include "platform/core/file.h"
#include "platform/draw/color.h"
#include "platform/codecs/image_codecs.h"
#include "platform/draw/metafile_svg.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/prompt.h"
#include "tests/platform/draw/metafile_fixtures.h"
#include "tests/platform/gui/key_sender.h"
#include "tests/platform/gui/xdotool.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace quibo {
namespace {

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

// A WMF that the converter takes quadratic time over: 200,000 SAVEDC records before the
// red rectangle of a sound one.
std::string HostileWmf() {
  test::WmfRecords r;
  r.Add(0x020B, {0, 0});
  r.Add(0x020C, {100, 200});
  for (int i = 0; i < 200000; i++)
    r.Add(0x001E, {});
  r.Add(0x02FC, {0, 255, 0, 0});
  r.Add(0x012D, {0});
  r.Add(0x041B, {101, 201, 0, 0});
  return r.File(false, 1);
}

// The colour of the window's pixel at the screen point.
RGBA PixelAt(const Image& shot, const TopWindow& win, Point screen) {
  Point p = screen - win.GetScreenRect().TopLeft();
  if (p.x < 0 || p.y < 0 || p.x >= shot.GetWidth() || p.y >= shot.GetHeight())
    return RGBA{};
  return shot[p.y][p.x];
}

TEST(MetafileWindow, AHostileMetafileOpensAsAFrameWhileKeysWorkAndASoundOneShowsWhenReady) {
  gchar* xdotool = g_find_program_in_path("xdotool");
  g_free(xdotool);
  if (!xdotool)
    GTEST_SKIP() << "xdotool is not installed";
  gchar* d = g_dir_make_tmp("quibo-metafile-XXXXXX", nullptr);
  const String dir = d;
  g_free(d);
  const std::string hostile = HostileWmf(), sound = test::RedWmf(false);
  const String file = dir + "/figures.rtf";
  ASSERT_TRUE(SaveFile(
      file, "{\\rtf1\\ansi Hostile {\\pict\\wmetafile8\\picwgoal2880\\pichgoal1440 " + Hex(hostile) +
                "}\\par Sound {\\pict\\wmetafile8\\picwgoal2880\\pichgoal1440 " + Hex(sound) + "}\\par}"));
  ClearMetafileSvgCache();
  SetFileDialogHook([&file](const FileDialogCall&) { return std::vector<String>{file}; });
  std::vector<String> messages;
  SetPromptHook([&](const PromptCall& c) {
    messages.push_back(QtfToPlainText(c.qtf));
    return 1;
  });

  quibo win;
  win.OpenMain();
  win.editor.SetFocus();
  ASSERT_TRUE(ProcessEventsUntil([&] { return win.editor.HasFocus() && win.editor.GetSize().cx > 0; }));
  ASSERT_TRUE(SendKey(win, GDK_KEY_o, GDK_CONTROL_MASK));
  ASSERT_TRUE(ProcessEventsUntil([&] { return win.filename == file; }));
  EXPECT_TRUE(messages.empty());
  ASSERT_TRUE(SettlePainting(win.GetGtkWindow()));

  // A key typed through the X server shows, whatever the helper is doing meanwhile.
  ASSERT_TRUE(RunXdotool({"key", "--clearmodifiers", "z"}));
  ASSERT_TRUE(
      ProcessEventsUntil([&] { return ToUtf8(win.editor.Get().GetPlainText()).starts_with("zHostile"); }));

  // The helper gives up on the hostile picture (its time runs out) and draws the sound one.
  ASSERT_TRUE(ProcessEventsUntil(
      [&] {
        return GetMetafileSvg(hostile).state == MetafileSvg::kFailed &&
               GetMetafileSvg(sound).state == MetafileSvg::kReady;
      },
      60000));
  ASSERT_TRUE(SettlePainting(win.GetGtkWindow()));
  const String shot_path = String(QUIBO_TEST_OUT) + "/app/metafile_window.png";
  std::filesystem::create_directories(std::string(QUIBO_TEST_OUT) + "/app");
  ASSERT_TRUE(win.SaveScreenshotPng(shot_path));
  const Image shot = StreamRaster::LoadFromString(*LoadFile(shot_path));
  ASSERT_FALSE(shot.IsEmpty());

  int objects[2] = {-1, -1};
  for (int pos = 0, found = 0; pos < win.editor.Get().GetLength() && found < 2; pos++)
    if (!win.editor.Get().GetRichPos(pos).object.IsNullInstance())
      objects[found++] = pos;
  ASSERT_GE(objects[1], 0);
  auto centre = [&](int pos) {
    const Rect shown =
        win.editor.GetObjectRect(pos).Offseted(win.editor.GetTextRect().left, -win.editor.GetScrollPos());
    return win.editor.GetScreenView().TopLeft() + shown.CenterPoint();
  };
  const RGBA frame = PixelAt(shot, win, centre(objects[0]));
  const Color face = SFaceColor();
  EXPECT_EQ(Color(frame.r, frame.g, frame.b), face) << shot_path;
  const RGBA picture = PixelAt(shot, win, centre(objects[1]));
  EXPECT_TRUE(picture.r > 200 && picture.g < 60 && picture.b < 60) << shot_path;

  win.Close();
  SetPromptHook(nullptr);
  SetFileDialogHook(nullptr);
  DeleteFolderDeep(dir);
}

} // namespace
} // namespace quibo
