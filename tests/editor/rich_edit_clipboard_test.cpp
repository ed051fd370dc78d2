// The clipboard: which format of an offer the editor takes (asked while hovering and for
// real), what Copy offers, what a paste inserts and how it undoes, the clipboard keys, and
// drops through the drag seam, the editor being the source.
#include "editor/image_file.h"
#include "editor/rich_edit.h"
#include "platform/gui/dialog_hooks.h"
#include "formats/qtf_writer.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"
#include "platform/codecs/image_codecs.h"
#include "platform/gui/clipboard.h"
#include "platform/core/keys.h"
#include "platform/gui/paste_clip.h"
#include "platform/gui/dialog_hooks.h"
#include "tests/editor/editor_harness.h"
#include "tests/platform/draw/huge_pictures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quibo {
namespace {

using test::MakeEditor;
using test::MemoryClipboard;

using test::Qtf;

std::string Plain(const RichText& t) {
  std::string out;
  for (char32_t c : t.GetPlainText())
    out += c == '\n' ? '|' : c == '\t' ? '>' : c < 128 ? char(c) : '#';
  return out;
}

String PngOf(Size sz, RGBA colour) {
  ImageBuffer b(sz);
  b.Fill(colour);
  return PNGEncoder().SaveString(Image(std::move(b)));
}

// A PNG of `total` bytes that still decodes: the padding is a private ancillary chunk
// after the header chunk, which decoders skip.
String PaddedPng(std::size_t total) {
  String png = PngOf(Size(3, 2), RGBA{255, 0, 0, 255});
  const std::size_t kHeaderEnd = 8 + 25; // signature, IHDR
  const std::size_t pad = total - png.size() - 12;
  String chunk;
  auto be32 = [&](std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
      chunk += char((v >> s) & 0xff);
  };
  be32(std::uint32_t(pad));
  String body = "quBo" + String(pad, 'x');
  chunk += body;
  be32(std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
  return png.substr(0, kHeaderEnd) + chunk + png.substr(kHeaderEnd);
}

String UriOf(const std::filesystem::path& p) { return "file://" + p.string() + "\r\n"; }

class TempFolder {
 public:
  TempFolder() {
    char tmpl[] = "/tmp/quibo-clip-XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  ~TempFolder() { std::filesystem::remove_all(dir_); }
  std::filesystem::path Write(const std::string& name, const String& bytes) const {
    std::filesystem::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  std::filesystem::path Path(const std::string& name) const { return dir_ / name; }

 private:
  std::filesystem::path dir_;
};

const char* const kSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\"><rect "
    "width=\"20\" height=\"10\" fill=\"red\"/></svg>";

struct OfferCase {
  const char* name;
  std::vector<std::pair<String, String>> offer;
  bool result;        // on the real paste
  const char* format; // the format reported on the paste ("" when refused)
  const char* plain;  // the document's text; "@" for one object paragraph
  bool acceptable;    // while only asked
};

// Each offer is asked (as a hovering drag) and then pasted; the first format that serves
// decides, and an unreadable picture gives way to the offer's next format.
TEST(RichEditClipboard, AcceptClipTakesTheBestFormat) {
  MemoryClipboard memory;
  TempFolder dir;
  const String png = PngOf(Size(4, 4), RGBA{0, 0, 255, 255});
  mkfifo(dir.Path("pipe.png").c_str(), 0600);
  const String qtf = "[ QTF]";
  const String rtf = EncodeRTF(ParseQTF("[ RTF]"));
  const std::vector<OfferCase> cases = {
      {"QTF before text", {{"text", "plain"}, {"text/QTF", qtf}}, true, "text/QTF", "QTF", true},
      {"Rich Text Format", {{"Rich Text Format", rtf}}, true, RichEdit::kRtfFormats, "RTF", true},
      {"text/rtf", {{"text/rtf", rtf}}, true, RichEdit::kRtfFormats, "RTF", true},
      {"application/rtf", {{"application/rtf", rtf}}, true, RichEdit::kRtfFormats, "RTF", true},
      {"png file", {{"files", UriOf(dir.Write("a.png", png))}}, true, "files", "@", true},
      {"svg file", {{"files", UriOf(dir.Write("b.svg", kSvg))}}, true, "files", "@", true},
      {"txt file falls to text",
       {{"files", UriOf(dir.Write("c.txt", "x"))}, {"text", "t"}},
       true,
       "text/plain",
       "t",
       true},
      {"upper-case extension", {{"files", UriOf(dir.Write("D.PNG", png))}}, true, "files", "@", true},
      {"just below the limit",
       {{"files", UriOf(dir.Write("big.png", PaddedPng(kImageFileLimit - 1)))}},
       true,
       "files",
       "@",
       true},
      {"at the limit",
       {{"files", UriOf(dir.Write("huge.png", PaddedPng(kImageFileLimit)))}, {"text", "t"}},
       true,
       "text/plain",
       "t",
       true},
      {"png that is text",
       {{"files", UriOf(dir.Write("e.png", "words"))}, {"text", "t"}},
       true,
       "text/plain",
       "t",
       true},
      {"fifo", {{"files", UriOf(dir.Path("pipe.png"))}, {"text", "t"}}, true, "text/plain", "t", true},
      {"fifo alone", {{"files", UriOf(dir.Path("pipe.png"))}}, false, "", "", true},
      {"svg offer", {{"image/x-inkscape-svg", kSvg}}, true, "files", "@", true},
      {"svg offer of junk", {{"image/x-inkscape-svg", "junk"}, {"text", "t"}}, true, "text/plain", "t", true},
      {"picture", {{"image", png}}, true, "image", "@", true},
      {"picture of junk", {{"image", "junk"}, {"text", "t"}}, true, "text/plain", "t", true},
      {"text lines", {{"text", "a\nb\r\nc\td\x01"}}, true, "text/plain", "a|b|c>d", true},
      {"html alone", {{"text/html", "<p>a &amp; <b>b</b></p><p>c</p>"}}, true, "text/plain", "a & b|c", true},
      {"text before html", {{"text/html", "<b>h</b>"}, {"text", "t"}}, true, "text/plain", "t", true},
      {"unknown only", {{"application/x-other", "x"}}, false, "", "", false},
  };
  for (const OfferCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto e = MakeEditor("[ »]");
    RichText doc;
    String format;
    PasteClip query = PasteClip::FromData(c.offer, true);
    EXPECT_FALSE(e->AcceptClip(query, doc, format));
    EXPECT_EQ(query.IsAccepted(), c.acceptable);
    PasteClip paste = PasteClip::FromData(c.offer, false);
    ASSERT_EQ(e->AcceptClip(paste, doc, format), c.result);
    if (!c.result)
      continue;
    EXPECT_EQ(format, c.format);
    if (std::string(c.plain) == "@") {
      ASSERT_EQ(doc.GetLength(), 1);
      EXPECT_FALSE(doc.GetRichPos(0).object.IsNullInstance());
    } else
      EXPECT_EQ(Plain(doc), c.plain);
  }
  auto ro = MakeEditor("[ »]");
  ro->SetReadOnly();
  RichText doc;
  String format;
  for (bool query : {true, false}) {
    PasteClip clip = PasteClip::FromData({{"text", "t"}}, query);
    EXPECT_FALSE(ro->AcceptClip(clip, doc, format));
    EXPECT_FALSE(clip.IsAccepted());
  }
}

// The formats Copy puts on the clipboard, rendered from the copied document even after
// the editor's text changed; a paste of that offer gives the same formatting back.
TEST(RichEditClipboard, CopyOffersQtfRtfAndTextOfTheCopiedDocument) {
  MemoryClipboard memory;
  auto e = MakeEditor("[ «[* bold] one]&[ two»]");
  e->Copy();
  const String qtf = ReadClipboard("text/QTF");
  EXPECT_EQ(ReadClipboardText(), "bold one\ntwo");
  EXPECT_NE(ReadClipboard("text/rtf").find("{\\rtf"), String::npos);
  EXPECT_EQ(ReadClipboard("Rich Text Format"), ReadClipboard("application/rtf"));
  e->Key('x', 1);
  EXPECT_EQ(ReadClipboard("text/QTF"), qtf);
  EXPECT_EQ(ReadClipboardText(), "bold one\ntwo");

  auto target = MakeEditor("[ »]");
  target->Paste();
  EXPECT_EQ(Plain(target->Get()), "bold one|two");
  EXPECT_TRUE(target->Get().GetRichPos(0).format.IsBold());

  // Nothing selected: nothing copied.
  WriteClipboardText("kept");
  auto none = MakeEditor("[ ab»c]");
  none->Copy();
  EXPECT_EQ(ReadClipboardText(), "kept");
}

// Copy as plain text keeps a table's shape: the cells of a row between TABs, a line a row,
// as spreadsheets, mail and the paste of plain text take them.
TEST(RichEditClipboard, CopiedTableTextHasTabsBetweenCellsAndALineARow) {
  MemoryClipboard memory;
  auto e = MakeEditor("x&{{1:1 a:: b:: c:: [ d&e]}}y");
  e->Select(0, e->Get().GetLength());
  e->Copy();
  EXPECT_EQ(ReadClipboardText(), "x\na\tb\nc\td e\ny");
  EXPECT_EQ(e->GetSelectionData("text"), "x\na\tb\nc\td e\ny");
  auto target = MakeEditor("[ »]");
  RichText doc;
  String format;
  PasteClip clip = PasteClip::FromData({{"text", ReadClipboardText()}});
  ASSERT_TRUE(target->AcceptClip(clip, doc, format));
  target->PasteInsert(std::move(doc), format);
  EXPECT_EQ(Plain(target->Get()), "x|a>b|c>d e|y");
}

// The copied RTF is the document's: on its page (so another program gives the columns the
// widths they have here), with the cells' own colours and no shading where a cell has none.
TEST(RichEditClipboard, CopiedRtfKeepsThePageTheColumnsAndTheShadingOfTheDocument) {
  MemoryClipboard memory;
  auto e = MakeEditor("[ »]");
  // US Letter with one-inch margins; columns of 1.5 and 3.5 inches, the second red.
  e->Pick(
      ParseRTF("{\\rtf1\\ansi\\paperw12240\\paperh15840\\margl1440\\margr1440\\margt1440\\margb1440"
               "{\\colortbl;\\red255\\green0\\blue0;}\\pard x\\par"
               "\\trowd\\cellx2160\\clcbpat1\\cellx7200\\pard\\intbl a\\cell b\\cell\\row\\pard y\\par}"));
  const String saved = EncodeRTF(e->Get());
  e->Select(0, e->Get().GetLength());
  e->Copy();
  const String copied = ReadClipboard("text/rtf");
  auto words = [](const String& rtf, const char* word) {
    std::vector<String> found;
    for (std::size_t at = rtf.find(word); at != String::npos; at = rtf.find(word, at + 1)) {
      std::size_t end = at + std::strlen(word);
      while (end < rtf.size() && (std::isdigit((unsigned char)rtf[end]) || rtf[end] == '-'))
        end++;
      found.push_back(rtf.substr(at, end - at));
    }
    return found;
  };
  for (const char* word : {"\\paperw", "\\paperh", "\\margl", "\\margr", "\\cellx", "\\clcbpat"})
    EXPECT_EQ(words(copied, word), words(saved, word)) << word << "\n" << copied;
  EXPECT_EQ(words(copied, "\\cellx"), (std::vector<String>{"\\cellx2160", "\\cellx7200"})) << copied;
  EXPECT_EQ(words(copied, "\\clcbpat").size(), 1u) << copied;
  // X11 programs end a line with LF.
  EXPECT_EQ(ReadClipboardText(), "x\na\tb\ny");
  EXPECT_EQ(e->GetSelectionData("text"), "x\na\tb\ny");
}

TEST(RichEditClipboard, SelectedPictureIsCopiedAsAPictureAndPastedBack) {
  MemoryClipboard memory;
  const String png = PngOf(Size(5, 3), RGBA{0, 128, 0, 255});
  auto e = MakeEditor("[ »]");
  RichText doc;
  String format;
  PasteClip clip = PasteClip::FromData({{"image", png}});
  ASSERT_TRUE(e->AcceptClip(clip, doc, format));
  e->PasteInsert(std::move(doc), format);
  ASSERT_EQ(e->Get().GetLength(), 1);
  e->Move(0);
  ASSERT_TRUE(e->Core().SelectObject(0));
  e->Copy();
  const String back = ReadClipboard("image");
  Image img = StreamRaster::LoadFromString(back);
  ASSERT_EQ(img.GetSize(), Size(5, 3));
  EXPECT_EQ(img.GetPixel(2, 1), (RGBA{0, 128, 0, 255}));
  EXPECT_FALSE(ReadClipboard("text/QTF").empty());
}

// A single table goes over the cells from the cursor's on in one undo step; elsewhere it
// comes in with paragraphs around it. Clip zoom halves copied fonts and restores them.
TEST(RichEditClipboard, PasteResultsUndoToTheStart) {
  MemoryClipboard memory;
  const String table = "{{1:1 [ A]:: [ B]}}";
  {
    auto e = MakeEditor("{{1:1:1 [ x»]:: [ y]:: [ z]}}");
    const std::string start = Qtf(*e);
    e->PasteInsert(ParseQTF(table), "text/QTF");
    EXPECT_EQ(Plain(e->Get()), "A|B|z");
    EXPECT_EQ(e->GetUndoCount(), 1);
    const std::string after = Qtf(*e);
    e->Undo();
    EXPECT_EQ(Qtf(*e), start);
    e->Redo();
    EXPECT_EQ(Qtf(*e), after);
  }
  {
    auto e = MakeEditor("[ ab»c]");
    const std::string start = Qtf(*e);
    e->PasteInsert(ParseQTF(table), "text/QTF");
    EXPECT_EQ(e->Get().GetTableCount(), 1);
    EXPECT_TRUE(e->Get().IsPara(0));
    EXPECT_TRUE(e->Get().IsPara(e->Get().GetPartCount() - 1));
    e->Undo();
    EXPECT_EQ(Qtf(*e), start);
  }
  {
    auto e = MakeEditor("[+200 «big»]");
    e->SetClipZoom(Zoom(1, 2));
    e->Copy();
    EXPECT_EQ(ParseQTF(ReadClipboard("text/QTF")).GetRichPos(0).format.GetHeight(), 100);
    auto target = MakeEditor("[ »]");
    target->SetClipZoom(Zoom(1, 2));
    target->Paste();
    EXPECT_EQ(target->Get().GetRichPos(0).format.GetHeight(), 200);
  }
}

class FilterSpy : public RichEdit {
 public:
  std::vector<String> formats;
  void PasteFilter(RichText& txt, const String& format) override {
    formats.push_back(format);
    RichEdit::PasteFilter(txt, format);
  }
};

TEST(RichEditClipboard, PasteFilterSeesTheFormatTexts) {
  MemoryClipboard memory;
  TempFolder dir;
  const String png = PngOf(Size(2, 2), RGBA{1, 2, 3, 255});
  FilterSpy e;
  test::SetViewSize(e, test::kTestViewSize);
  for (auto offer : std::vector<std::pair<String, String>>{{"files", UriOf(dir.Write("a.png", png))},
                                                           {"text/QTF", "[ q]"},
                                                           {"text/rtf", EncodeRTF(ParseQTF("[ r]"))},
                                                           {"image", png},
                                                           {"text", "t"}}) {
    PasteClip clip = PasteClip::FromData({offer});
    RichText doc;
    String format;
    ASSERT_TRUE(e.AcceptClip(clip, doc, format));
    e.PasteInsert(std::move(doc), format);
  }
  EXPECT_EQ(e.formats,
            (std::vector<String>{"files", "text/QTF", RichEdit::kRtfFormats, "image", "text/plain"}));
}

// The clipboard keys; a read-only editor only copies.
TEST(RichEditClipboard, KeysReachCopyCutAndPaste) {
  MemoryClipboard memory;
  struct Row {
    dword key;
    bool readonly;
    const char* clipboard; // after the key
    const char* plain;
  };
  const std::vector<Row> rows = {
      {K_CTRL_C, false, "b", "abc"},     {K_CTRL_INSERT, false, "b", "abc"},
      {K_CTRL_X, false, "b", "ac"},      {K_SHIFT_DELETE, false, "b", "ac"},
      {K_CTRL_V, false, "old", "aoldc"}, {K_SHIFT_INSERT, false, "old", "aoldc"},
      {K_CTRL_C, true, "b", "abc"},      {K_CTRL_INSERT, true, "b", "abc"},
      {K_CTRL_X, true, "old", "abc"},    {K_SHIFT_DELETE, true, "old", "abc"},
      {K_CTRL_V, true, "old", "abc"},    {K_SHIFT_INSERT, true, "old", "abc"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(test::KeyText(r.key) + (r.readonly ? " read-only" : ""));
    WriteClipboardText("old");
    auto e = MakeEditor("[ a«b»c]");
    const std::string start = Qtf(*e);
    e->SetEditable(!r.readonly);
    e->Key(r.key, 1);
    EXPECT_EQ(ReadClipboardText(), r.clipboard);
    EXPECT_EQ(Plain(e->Get()), r.plain);
    if (Qtf(*e) != start) {
      e->Undo();
      EXPECT_EQ(Qtf(*e), start);
    }
  }
}

// Drops through the drag seam, this editor dragging its selection: (text, selection,
// the action the source saw through its own removal, undo steps).
TEST(RichEditClipboard, DropArithmetic) {
  MemoryClipboard memory;
  struct Row {
    const char* name;
    int drop_at; // text position to drop at
    bool readonly_target;
    const char* plain;
    int anchor, cursor;
  };
  const std::vector<Row> rows = {
      {"move after the selection", 10, false, "hello dwor", 7, 10},
      {"move before it", 0, false, "worhello d", 0, 3},
      {"into the selection itself", 7, false, "hello word", 6, 9},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto e = MakeEditor("[ hello «wor»d]");
    const std::string start = Qtf(*e);
    Rect c = e->CaretToView(e->Get().GetCaret(r.drop_at, e->GetPageRect()));
    Point p(c.left + 1, (c.top + c.bottom) / 2);
    ASSERT_EQ(e->GetMousePos(p), r.drop_at);
    SetDragAndDropTarget(e.get(), p);
    Rect s = e->CaretToView(e->Get().GetCaret(7, e->GetPageRect()));
    e->LeftDrag(Point(s.left, (s.top + s.bottom) / 2), 0);
    SetDragAndDropTarget(nullptr, Point());
    EXPECT_EQ(Plain(e->Get()), r.plain);
    EXPECT_EQ(e->GetAnchor(), r.anchor);
    EXPECT_EQ(e->GetCursor(), r.cursor);
    e->Undo(); // one step, however the text went
    EXPECT_EQ(Qtf(*e), start);
  }
  // A foreign drop onto a selection replaces it; a read-only editor takes nothing.
  auto e = MakeEditor("[ hello «wor»d]");
  Rect c = e->CaretToView(e->Get().GetCaret(7, e->GetPageRect()));
  Point p(c.left + 1, (c.top + c.bottom) / 2);
  PasteClip drop = PasteClip::FromData({{"text", "X"}});
  drop.SetAction(DND_MOVE);
  e->DragAndDrop(p, drop);
  EXPECT_EQ(Plain(e->Get()), "hello Xd");
  EXPECT_EQ(drop.GetAction(), DND_MOVE);
  auto ro = MakeEditor("[ hello »]");
  ro->SetReadOnly();
  PasteClip refused = PasteClip::FromData({{"text", "X"}});
  ro->DragAndDrop(p, refused);
  EXPECT_FALSE(refused.IsAccepted());
  EXPECT_EQ(Plain(ro->Get()), "hello ");
}

// While a drag hovers, the marker is the caret of the point two pixels wide; it is
// dropped when the drag leaves.
TEST(RichEditClipboard, DropMarkerFollowsTheHoveringDrag) {
  MemoryClipboard memory;
  auto e = MakeEditor("[ hello world]");
  Rect c = e->CaretToView(e->Get().GetCaret(3, e->GetPageRect()));
  PasteClip hover = PasteClip::FromData({{"text", "X"}}, true);
  e->DragAndDrop(Point(c.left, c.top + 2), hover);
  EXPECT_EQ(e->View().GetDropMarker(), Rect(c.left - 1, c.top, c.left + 1, c.bottom));
  e->DragLeave();
  EXPECT_TRUE(IsNull(e->View().GetDropMarker()));
  PasteClip unknown = PasteClip::FromData({{"x-unknown", "X"}}, true);
  e->DragAndDrop(Point(c.left, c.top + 2), unknown);
  EXPECT_TRUE(IsNull(e->View().GetDropMarker()));
}

// "Insert image from file..": the chosen picture goes in at the cursor as one undo step;
// a file too large or not a picture shows its message and changes nothing.
TEST(RichEditInsertImage, PicturesGoInOthersAreRefused) {
  MemoryClipboard memory;
  TempFolder dir;
  const String png = PngOf(Size(4, 4), RGBA{0, 0, 255, 255});
  struct Case {
    const char* name;
    std::vector<String> chosen; // empty: cancelled
    const char* message;        // part of the message shown, "" for none
    bool inserted;
  } cases[] = {
      {"png", {dir.Write("a.png", png).string()}, "", true},
      {"svg under any name", {dir.Write("b.dat", kSvg).string()}, "", true},
      {"cancelled", {}, "", false},
      {"at the limit",
       {dir.Write("huge.png", PaddedPng(kImageFileLimit)).string()},
       "Image is too large!",
       false},
      // The name is shown verbatim: its own \1 cannot end the verbatim text early.
      {"text", {dir.Write("c\1[*.png", "words").string()}, "c?[*.png\1].", false},
      {"missing", {dir.Path("none.png").string()}, "Unsupported image format", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto e = MakeEditor("a\u00bbb");
    const std::string start = Qtf(*e);
    String title, shown;
    SetFileDialogHook([&](const FileDialogCall& call) {
      title = call.title;
      return c.chosen;
    });
    SetPromptHook([&](const PromptCall& call) {
      shown = call.qtf;
      return 1;
    });
    e->InsertImage();
    SetFileDialogHook(nullptr);
    SetPromptHook(nullptr);
    EXPECT_EQ(title, "Open image from file");
    EXPECT_EQ(Plain(e->Get()), c.inserted ? "a\x7F"
                                            "b"
                                          : "ab"); // the object is one character
    EXPECT_NE(shown.find(c.message), String::npos) << shown;
    EXPECT_EQ(shown.empty(), !*c.message);
    if (c.inserted) {
      EXPECT_EQ(e->Core().GetCursor(), 2);
      e->Undo();
    }
    EXPECT_EQ(Qtf(*e), start);
  }
  // A read-only editor opens no dialog.
  auto ro = MakeEditor("a\u00bbb");
  ro->SetReadOnly();
  bool asked = false;
  SetFileDialogHook([&](const FileDialogCall&) {
    asked = true;
    return std::vector<String>{};
  });
  ro->InsertImage();
  SetFileDialogHook(nullptr);
  EXPECT_FALSE(asked);
}

// Pictures whose headers claim far more pixels than their bytes hold, offered on the
// clipboard, as a dropped or pasted file and through "Insert image from file..": each road
// refuses them by the header, within a small bound of memory, never decoding them first.
TEST(RichEditClipboard, PicturesOverTheLimitAreRefusedOnEveryRoad) {
  MemoryClipboard memory;
  TempFolder dir;
  for (const test::HugePicture& p : test::HugePictures()) {
    SCOPED_TRACE(p.name);
    const std::filesystem::path file = dir.Write("huge.png", p.bytes);
    const std::vector<std::vector<std::pair<String, String>>> offers = {
        {{"image", p.bytes}, {"text", "t"}},
        {{"files", UriOf(file)}, {"text", "t"}},
    };
    for (const auto& offer : offers) {
      SCOPED_TRACE(offer[0].first);
      auto e = MakeEditor("[ »]");
      RichText doc;
      String format;
      PasteClip paste = PasteClip::FromData(offer, false);
      const std::int64_t grown =
          test::PeakMemoryGrowth([&] { EXPECT_TRUE(e->AcceptClip(paste, doc, format)); });
      if (grown < 0)
        GTEST_SKIP() << "the peak memory cannot be reset here";
      EXPECT_LT(grown, test::kRefusalMemory);
      EXPECT_EQ(Plain(doc), "t"); // the offer's text instead
    }
    auto e = MakeEditor("a»b");
    String shown;
    SetFileDialogHook([&](const FileDialogCall&) { return std::vector<String>{file.string()}; });
    SetPromptHook([&](const PromptCall& call) {
      shown = call.qtf;
      return 1;
    });
    EXPECT_LT(test::PeakMemoryGrowth([&] { e->InsertImage(); }), test::kRefusalMemory);
    SetFileDialogHook(nullptr);
    SetPromptHook(nullptr);
    EXPECT_EQ(Plain(e->Get()), "ab");
    // A header that passes the decoder names the size; one that claims more than the
    // bytes can hold is no picture the editor reads.
    EXPECT_NE(shown.find(p.decoder_refuses ? "Unsupported image format" : "Image is too large!"),
              String::npos)
        << shown;
  }
}

} // namespace
} // namespace quibo
