// The editor's clipboard and primary selection through the real X server, with xclip as the
// other program: what another program pastes after Copy, and what the editor pastes from it.
// xclip runs as a child (argument vectors, no shell) while this process serves the X
// requests; each child is ended by its own process id.
#include "editor/rich_edit.h"
#include "formats/qtf_writer.h"
#include "formats/rtf_reader.h"
#include "platform/codecs/image_codecs.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/paste_clip.h"
#include "tests/editor/editor_harness.h"
#include "tests/editor/x11_child.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quibo {
namespace {

using test::MakeEditor;

String Xclip(std::vector<String> args, int max_ms = 60000) {
  args.insert(args.begin(), "xclip");
  return test::RunServing(std::move(args), max_ms);
}

class TempFile {
 public:
  explicit TempFile(const String& bytes) {
    char tmpl[] = "/tmp/quibo-x11-XXXXXX";
    int fd = mkstemp(tmpl);
    path_ = tmpl;
    (void)!write(fd, bytes.data(), bytes.size());
    close(fd);
  }
  ~TempFile() { unlink(path_.c_str()); }
  const String& Path() const { return path_; }

 private:
  String path_;
};

class RichEditX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::HaveProgram("xclip"))
      GTEST_SKIP() << "xclip is not installed";
    EnsureGui();
  }
};

TEST_F(RichEditX11, AnotherProgramPastesTheCopiedDocument) {
  auto e = MakeEditor("[ «[* Hello] world]&[ second»]");
  e->Copy();
  const String targets = Xclip({"-selection", "clipboard", "-t", "TARGETS", "-o"});
  for (const char* t : {"UTF8_STRING", "text/QTF", "Rich Text Format", "text/rtf", "application/rtf"})
    EXPECT_NE(targets.find(t), String::npos) << t << " in " << targets;
  EXPECT_EQ(Xclip({"-selection", "clipboard", "-o"}), "Hello world\nsecond");
  const String rtf = Xclip({"-selection", "clipboard", "-t", "text/rtf", "-o"});
  EXPECT_EQ(ToUtf8(ParseRTF(rtf).GetPlainText()), "Hello world\nsecond");
  const String qtf = Xclip({"-selection", "clipboard", "-t", "text/QTF", "-o"});
  EXPECT_TRUE(ParseQTF(qtf).GetRichPos(0).format.IsBold());
  // The copy is kept: the editor's later changes do not reach the clipboard.
  e->Move(0);
  e->Key('x', 1);
  EXPECT_EQ(Xclip({"-selection", "clipboard", "-t", "text/QTF", "-o"}), qtf);
  // The primary selection is the live selection.
  e->Select(1, 4);
  EXPECT_EQ(Xclip({"-selection", "primary", "-o"}), "Hell");
}

TEST_F(RichEditX11, PastesTextAndPicturesOfAnotherProgram) {
  {
    TempFile text("from\nxclip");
    test::XclipOwner owner("clipboard", "UTF8_STRING", text.Path());
    ASSERT_TRUE(owner.IsReady());
    auto e = MakeEditor("[ »]");
    e->Paste();
    EXPECT_EQ(ToUtf8(e->Get().GetPlainText()), "from\nxclip");
  }
  ImageBuffer b(Size(7, 5));
  b.Fill(RGBA{255, 0, 0, 255});
  TempFile png(PNGEncoder().SaveString(Image(std::move(b))));
  test::XclipOwner owner("clipboard", "image/png", png.Path());
  ASSERT_TRUE(owner.IsReady());
  auto e = MakeEditor("[ »]");
  e->Paste();
  ASSERT_EQ(e->Get().GetLength(), 1);
  RichObject o = e->Get().GetRichPos(0).object;
  EXPECT_EQ(o.GetTypeName(), "image");
  EXPECT_EQ(o.GetPixelSize(), Size(7, 5));
  e->Move(0);
  ASSERT_TRUE(e->Core().SelectObject(0));
  e->Copy();
  Image back = StreamRaster::LoadFromString(Xclip({"-selection", "clipboard", "-t", "image/png", "-o"}));
  ASSERT_EQ(back.GetSize(), Size(7, 5));
  EXPECT_EQ(back.GetPixel(3, 2), (RGBA{255, 0, 0, 255}));
}

// A cropped picture copied alone: another program that takes it as an image gets what shows
// (here the right half, all blue), while the rich-text flavours keep the whole picture and
// its crop.
TEST_F(RichEditX11, ACroppedPictureIsCopiedAsTheImageThatShows) {
  ImageBuffer b(Size(40, 20));
  for (int y = 0; y < 20; y++)
    for (int x = 0; x < 40; x++)
      b[y][x] = x < 20 ? RGBA{255, 0, 0, 255} : RGBA{0, 0, 255, 255};
  auto e = MakeEditor("[ »]");
  RichText doc;
  String format;
  PasteClip clip = PasteClip::FromData({{"image", PNGEncoder().SaveString(Image(std::move(b)))}});
  ASSERT_TRUE(e->AcceptClip(clip, doc, format));
  e->PasteInsert(std::move(doc), format);
  ASSERT_TRUE(e->Core().SelectObject(0));
  RichObject o = e->GetSelectedObject();
  o.SetSize(Size(600, 600));
  o.SetCrop(Rect(1440, 0, 0, 0)); // 600 dots: the left half of the whole picture is cut away
  e->ReplaceObject(o);
  e->Move(0);
  ASSERT_TRUE(e->Core().SelectObject(0));
  e->Copy();
  Image shown = StreamRaster::LoadFromString(Xclip({"-selection", "clipboard", "-t", "image/png", "-o"}));
  ASSERT_EQ(shown.GetSize(), Size(20, 20));
  for (Point p : {Point(0, 0), Point(19, 19), Point(10, 5)})
    EXPECT_EQ(shown.GetPixel(p.x, p.y), (RGBA{0, 0, 255, 255})) << p.x << "," << p.y;
  const RichObject kept =
      ParseQTF(Xclip({"-selection", "clipboard", "-t", "text/QTF", "-o"})).GetRichPos(0).object;
  EXPECT_EQ(kept.GetCrop(), Rect(1440, 0, 0, 0));
  EXPECT_EQ(kept.GetType().GetPixelSize(kept.GetData(), nullptr), Size(40, 20));
}

// The paste side of the next test, run in a second process of this binary: pastes the
// clipboard into a new editor and writes its QTF to the file the variable names.
TEST(RichEditX11Peer, PasteAndPrint) {
  const char* out = std::getenv("QUIBO_PASTE_TO");
  if (!out)
    GTEST_SKIP() << "runs only as the second process of SecondProcessPastesIdenticalQtf";
  auto e = MakeEditor("[ »]");
  e->Paste();
  std::ofstream(out, std::ios::binary) << RichTextToQtf(e->Get());
}

TEST_F(RichEditX11, SecondProcessPastesIdenticalQtf) {
  auto e = MakeEditor("[ «[* Bold][/ italic]&[+150 big»]]");
  const String expect = RichTextToQtf(e->Get().Copy(0, e->Get().GetLength()));
  e->Copy();
  e->Move(0);
  e->Key('x', 1); // the clipboard keeps the copied document
  TempFile out("");
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  // A second GUI process starts slowly on a busy machine: a generous limit, and its own
  // report says whether it ran to the end.
  const String report = test::RunServing(
      {"env", "QUIBO_PASTE_TO=" + out.Path(), self, "--gtest_filter=RichEditX11Peer.PasteAndPrint"}, 120000);
  EXPECT_NE(report.find("[  PASSED  ] 1 test"), String::npos) << report;
  std::ifstream in(out.Path(), std::ios::binary);
  String pasted((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(pasted, expect);
}

} // namespace
} // namespace quibo
