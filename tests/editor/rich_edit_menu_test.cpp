// The context menu through the menu hook, its object commands, and the spelling entries
// against a tiny dictionary made in a temporary folder.
#include "editor/rich_edit.h"
#include "formats/qtf_writer.h"
#include "platform/core/file.h"
#include "platform/core/language.h"
#include "platform/codecs/image_codecs.h"
#include "platform/gui/widgets/bar.h"
#include "platform/core/keys.h"
#include "platform/gui/paste_clip.h"
#include "platform/gui/dialog_hooks.h"
#include "speller/dictionary_maker.h"
#include "speller/speller.h"
#include "tests/editor/editor_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace quibo {
namespace {

using test::MakeEditor;
using test::MemoryClipboard;

using test::Qtf;

// The clipboard items as the listing shows them, each with its fixed key.
const String kCut = "Cut [" + test::KeyText(K_SHIFT_DELETE) + "]\n";
const String kCopy = "Copy [" + test::KeyText(K_CTRL_INSERT) + "]\n";
const String kPaste = "Paste [" + test::KeyText(K_SHIFT_INSERT) + "]\n";

Point At(const RichEdit& e, int pos) {
  Rect c = e.CaretToView(e.Get().GetCaret(pos, e.GetPageRect()));
  return Point(c.left, (c.top + c.bottom) / 2);
}

// Right-clicks at p; the menu is listed, and the item `pick` (when given) is run.
String RightClick(RichEdit& e, Point p, const char* pick = nullptr) {
  String listing;
  SetMenuHook([&](MenuBar& menu) {
    listing = test::ListBar([&](Bar& b) { e.StdBar(b); });
    if (pick) {
      EXPECT_TRUE(menu.Activate(pick)) << pick;
    }
  });
  e.RightDown(p, 0);
  SetMenuHook(nullptr);
  return listing;
}

// A picture of 100 x 50 pixels (625 x 312 dots) at size (cx, cy) dots, descent yd.
std::unique_ptr<RichEdit> PictureEditor(Size size, int yd = 0, Size physical = Size(-1, -1)) {
  auto e = MakeEditor("[ »]");
  ImageBuffer b(Size(100, 50));
  b.Fill(RGBA{200, 0, 0, 255});
  RichText doc;
  String format;
  PasteClip clip = PasteClip::FromData({{"image", PNGEncoder().SaveString(Image(std::move(b)))}});
  EXPECT_TRUE(e->AcceptClip(clip, doc, format));
  e->PasteInsert(std::move(doc), format);
  e->Core().SelectObject(0);
  RichObject o = e->GetSelectedObject();
  o.SetSize(size);
  o.SetYDelta(yd);
  if (physical.cx >= 0)
    o.SetPhysicalSize(physical);
  e->ReplaceObject(o);
  e->Core().DeselectObject();
  e->Move(0);
  e->ClearHistory();
  return e;
}

Point ObjectPoint(RichEdit& e) {
  Rect r = e.GetObjectRect(0).Offseted(e.GetTextRect().left, -e.GetScrollPos());
  return Point(r.left + 2, (r.top + r.bottom) / 2);
}

TEST(RichEditMenu, SelectionOffersOnlyTheClipboard) {
  MemoryClipboard memory;
  auto e = MakeEditor("[ ab«cd»ef]");
  EXPECT_EQ(RightClick(*e, At(*e, 1)), kCut + kCopy + kPaste);
  EXPECT_EQ(e->GetCursor(), 4);
  EXPECT_EQ(e->GetAnchor(), 2);
}

TEST(RichEditMenu, ObjectSizesAndShifts) {
  MemoryClipboard memory;
  struct Row {
    const char* name;
    Size size;
    int yd;
    Size physical;
    const char* checked; // the checked size entry, "" for none
    const char* shift;   // the checked shift entry
  };
  const std::vector<Row> rows = {
      {"50 %", Size(312, 156), 0, Size(624, 312), "50 %", "Baseline"},
      {"50.9 %", Size(3054, 1527), 0, Size(6000, 3000), "50 %", "Baseline"},
      {"51 % wide", Size(3060, 1500), 0, Size(6000, 3000), "", "Baseline"},
      {"0 x 0", Size(100, 100), 0, Size(0, 0), "", "Baseline"},
      {"-25", Size(100, 100), -25, Size(1000, 1000), "", "3 pt up"},
      {"-16", Size(100, 100), -16, Size(1000, 1000), "", "2 pt up"},
      {"-8", Size(100, 100), -8, Size(1000, 1000), "", "1 pt up"},
      {"8", Size(100, 100), 8, Size(1000, 1000), "", "1 pt down"},
      {"16", Size(100, 100), 16, Size(1000, 1000), "", "2 pt down"},
      {"25", Size(100, 100), 25, Size(1000, 1000), "", "3 pt down"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto e = PictureEditor(r.size, r.yd, r.physical);
    String listing = RightClick(*e, ObjectPoint(*e));
    ASSERT_EQ(e->Core().GetSelection().objectpos, 0);
    const bool zero = r.physical.cx == 0 && r.physical.cy == 0;
    String expect = "Object position..\n---\n";
    for (int p = 20; p <= 100; p += 10) {
      String t = AsString(p) + " %";
      expect += t + (zero ? " (off)" : "") + (t == r.checked ? " [x]" : " [ ]") + "\n";
    }
    expect += "|||\n";
    for (const char* s : {"3 pt up", "2 pt up", "1 pt up", "Baseline", "1 pt down", "2 pt down", "3 pt down"})
      expect += String(s) + (String(s) == r.shift ? " [x]" : " [ ]") + "\n";
    expect += "---\n" + kCopy + kCut + "Insert image from file..\n";
    EXPECT_EQ(listing, expect);
  }
  // The commands, each undone to the start.
  struct Command {
    const char* pick;
    Size size;
    int yd;
  };
  for (const Command& c : std::vector<Command>{{"50 %", Size(312, 156), 0},
                                               {"100 %", Size(625, 312), 0},
                                               {"2 pt up", Size(100, 100), -16},
                                               {"2 pt down", Size(100, 100), 16}}) {
    SCOPED_TRACE(c.pick);
    auto e = PictureEditor(Size(100, 100));
    const std::string start = Qtf(*e);
    RightClick(*e, ObjectPoint(*e), c.pick);
    RichObject o = e->Get().GetRichPos(0).object;
    EXPECT_EQ(o.GetSize(), c.size);
    EXPECT_EQ(o.GetYDelta(), c.yd);
    e->Undo();
    EXPECT_EQ(Qtf(*e), start);
  }
  // A 0 x 0 physical size: the command does nothing.
  auto e = PictureEditor(Size(100, 100), 0, Size(0, 0));
  e->Core().SelectObject(0);
  e->SetObjectPercent(50);
  EXPECT_EQ(e->GetUndoCount(), 0);
}

// A cropped picture's percentages are of the part that shows, and its crop follows the size.
TEST(RichEditMenu, ACroppedPictureTakesThePercentageOfWhatShows) {
  auto e = PictureEditor(Size(600, 300), 0, Size(1000, 500));
  e->Core().SelectObject(0);
  RichObject o = e->GetSelectedObject();
  o.SetCrop(Rect(1440, 0, 0, 0)); // 600 dots: the left half of the whole picture is cut away
  e->ReplaceObject(o);
  e->Core().SelectObject(0);
  e->SetObjectPercent(100);
  RichObject sized = e->Get().GetRichPos(0).object;
  EXPECT_EQ(sized.GetSize(), Size(500, 500));
  EXPECT_EQ(sized.GetCrop(), Rect(1200, 0, 0, 0));
}

// A tiny dictionary for the test's life, and the user's list in a temporary folder.
class MenuSpelling : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = AppendFileName(GetPrivateTempFolder(), "menu-speller");
    ASSERT_TRUE(RealizeDirectory(folder));
    const char* old = std::getenv("XDG_CONFIG_HOME");
    if (old)
      saved = old;
    had = old != nullptr;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    LoadDictionaries();
  }
  // The dictionaries afresh, with an empty user's list.
  void LoadDictionaries() {
    ResetSpellers();
    DeleteFile(GetSpellerUserListPath(LNG_ENGLISH));
    SetSpellerFromMemory(LNG_ENGLISH,
                         *MakeBlockDictionary({"hello", "world", "dozen", "dose", "doses", "the"}));
    // Packed dictionaries offer no close words.
    SetSpellerFromMemory(LNG_('D', 'E', 'D', 'E'), *MakePackedDictionary({"hallo", "welt"}));
  }
  void TearDown() override {
    ResetSpellers();
    had ? setenv("XDG_CONFIG_HOME", saved.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    DeleteFolderDeep(folder);
  }
  String folder, saved;
  bool had = false;
  MemoryClipboard memory;
};

TEST_F(MenuSpelling, SuggestionsAndTheUserDictionary) {
  const String tail = kPaste + "Insert image from file..\n";
  struct Row {
    const char* name;
    const char* fixture;
    int click;
    const char* menu;
  };
  const std::vector<Row> rows = {
      {"close words", "[%EN-US hello dosen world]", 7, ""},
      {"none close", "[%DE-DE hallo qqqqxz welt]", 7, "Add to user dictionary\n---\n"},
      {"right word", "[%EN-US hello world]", 2, ""},
      {"just after the word", "[%EN-US hello dosen world]", 11, ""},
      {"no language: the default one", "[%- hello dosen world]", 7, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto e = MakeEditor(r.fixture);
    String listing = RightClick(*e, At(*e, r.click));
    if (*r.menu)
      EXPECT_EQ(listing, String(r.menu) + tail);
    else if (String(r.name) == "right word")
      EXPECT_EQ(listing, tail);
    else
      EXPECT_EQ(listing.substr(0, listing.find("Add to")), "doses\ndozen\ndose\n") << listing;
  }
  // A suggestion replaces only the word, keeps its format and leaves the cursor after it.
  auto e = MakeEditor("[%EN-US hello [* dosen] world]");
  const std::string start = Qtf(*e);
  RightClick(*e, At(*e, 8), "dozen");
  EXPECT_EQ(ToUtf8(e->Get().GetPlainText()), "hello dozen world");
  EXPECT_EQ(e->GetCursor(), 11);
  EXPECT_TRUE(e->Get().GetRichPos(7).format.IsBold());
  e->Undo();
  EXPECT_EQ(Qtf(*e), start);
}

TEST_F(MenuSpelling, AddToUserDictionaryTakesTheWholeWord) {
  // The word goes to the list as the check sees it: U+0027 for the typographic
  // apostrophe, and text without a language in the default one.
  for (const char* fixture : {"[%EN-US hello dosen't world]", "[%EN-US hello dosen\xE2\x80\x99t world]",
                              "[%- hello dosen't world]"}) {
    SCOPED_TRACE(fixture);
    LoadDictionaries();
    auto e = MakeEditor(fixture);
    String listing = RightClick(*e, At(*e, 9), "Add to user dictionary");
    EXPECT_NE(listing.find("Add to user dictionary"), String::npos);
    EXPECT_TRUE(SpellWordCached(FromUtf8("dosen't"), LNG_ENGLISH));
    EXPECT_FALSE(SpellWordCached(FromUtf8("dosen"), LNG_ENGLISH));
    EXPECT_EQ(RightClick(*e, At(*e, 9)), kPaste + "Insert image from file..\n");
    EXPECT_EQ(LoadFile(GetSpellerUserListPath(LNG_ENGLISH)).value_or(""), "dosen't\n");
  }
}

} // namespace
} // namespace quibo

namespace quibo {
namespace {

// An object kind whose default action is counted and gives the object a new serial.
class CountingKind : public RichObjectType {
 public:
  mutable int actions = 0;
  String GetTypeName(const Value&) const override { return "counting"; }
  void DefaultActionNoContext(RichObject& o) const override {
    ++actions;
    o.NewSerial();
  }
};

// A field kind whose menu and default action are counted; the menu entry changes the
// parameter.
class CountingField : public RichPara::FieldType {
 public:
  mutable int actions = 0;
  Array<RichPara::Part> Evaluate(const String&, const VectorMap<String, Value>&,
                                 const RichPara::CharFormat& fmt) override {
    // Shown as a word, so that a click can land on it.
    Array<RichPara::Part> parts;
    RichPara::Part& p = parts.Add();
    p.text = U"FIELD";
    p.format = fmt;
    return parts;
  }
  void Menu(Bar& bar, String* param) const override {
    bar.Add("Change", [param] { *param = "changed"; });
  }
  void DefaultAction(String*) const override { ++actions; }
};

CountingKind& Kind() {
  static CountingKind kind;
  static bool registered = (RichObject::Register("counting", &kind), true);
  (void)registered;
  return kind;
}

CountingField& Field() {
  static CountingField field;
  static bool registered = (RichPara::RegisterField("COUNTING", &field), true);
  (void)registered;
  return field;
}

std::unique_ptr<RichEdit> OneThingEditor(bool object) {
  // Registered before the text is made: an unknown field shows nothing to click on.
  Kind();
  Field();
  auto e = MakeEditor("[ »]");
  RichPara para;
  if (object) {
    RichObject o(&Kind(), Value(String("data")), Size(1000, 1000));
    o.SetSize(Size(600, 300));
    para.AppendObject(o, RichPara::CharFormat());
  } else {
    para.AppendField("COUNTING", "param", RichPara::CharFormat());
  }
  RichText doc;
  doc.SetPara(0, para, doc.GetStyles());
  e->PasteText(doc);
  e->EvaluateFields();
  e->Move(0);
  e->ClearHistory();
  return e;
}

TEST(RichEditMouseActions, DoubleClickRunsTheDefaultAction) {
  MemoryClipboard memory;
  {
    auto e = OneThingEditor(true);
    test::TestClock clock;
    test::EditorInput in(*e, clock);
    const int before = Kind().actions;
    const std::string start = Qtf(*e);
    in.DoubleClick(ObjectPoint(*e));
    EXPECT_EQ(Kind().actions, before + 1);
    EXPECT_EQ(e->Core().GetSelection().objectpos, 0);
    EXPECT_GT(e->GetUndoCount(), 0); // the new serial put the copy back
    e->Undo();
    EXPECT_EQ(Qtf(*e), start);
  }
  {
    // The field is put back even when its parameter stayed: one undo step.
    auto e = OneThingEditor(false);
    const std::string start = Qtf(*e);
    const int before = Field().actions;
    e->LeftDouble(At(*e, 0), 0);
    EXPECT_EQ(Field().actions, before + 1);
    EXPECT_TRUE(e->IsModified());
    e->Undo();
    EXPECT_EQ(Qtf(*e), start);
    EXPECT_EQ(e->GetUndoCount(), 0);
  }
}

// Ctrl+Enter runs the action of the object behind the blanks at the cursor: the object is
// selected with its own format, so its new copy goes in bold as it was, not in the format
// of the blanks.
TEST(ObjectKey, TheObjectsNewCopyKeepsItsFormat) {
  MemoryClipboard memory;
  auto e = MakeEditor("[ \u00bb  ]");
  RichPara::CharFormat bold;
  bold.Bold();
  RichPara para;
  para.AppendObject(RichObject(&Kind(), Value(String("data")), Size(1000, 1000)), bold);
  RichText doc;
  doc.SetPara(0, para, doc.GetStyles());
  e->Move(2);
  e->PasteText(doc);
  e->Move(0);
  ASSERT_FALSE(e->Core().GetFormatInfo().IsBold());
  ASSERT_TRUE(e->Get().GetRichPos(2).format.IsBold());
  const int before = Kind().actions;
  EXPECT_TRUE(e->Key(K_CTRL_ENTER, 1));
  EXPECT_EQ(Kind().actions, before + 1);
  EXPECT_EQ(e->Core().GetSelection().objectpos, 2);
  EXPECT_TRUE(e->Get().GetRichPos(2).format.IsBold());
  EXPECT_TRUE(e->Core().GetFormatInfo().IsBold());
}

// The right press writes a field back only when its menu changed the parameter.
TEST(RichEditMouseActions, RightClickOnAFieldWritesBackOnlyAChange) {
  MemoryClipboard memory;
  auto e = OneThingEditor(false);
  const std::string start = Qtf(*e);
  String listing = RightClick(*e, At(*e, 0) + Point(2, 0));
  EXPECT_EQ(listing.substr(0, listing.find("---")), "Change\n");
  EXPECT_EQ(Qtf(*e), start);
  EXPECT_EQ(e->GetUndoCount(), 0);
  RightClick(*e, At(*e, 0) + Point(2, 0), "Change");
  EXPECT_EQ(e->Get().GetRichPos(0).fieldparam, "changed");
  e->Undo();
  EXPECT_EQ(Qtf(*e), start);
}

// A right click on a table border moves the cursor into the first row, records nothing and
// keeps no capture.
TEST(RichEditMouseActions, RightClickOnATableBorder) {
  MemoryClipboard memory;
  auto e = MakeEditor("[ x]&{{5000:5000 [ a]:: [ b]}}&[ y]");
  e->ClearModify();
  Point p = At(*e, 2);
  Point border = p;
  for (int x = p.x; x < test::kTestViewSize.cx; x++)
    if (e->GetBorderAt(Point(x, p.y)).column == 0) {
      border = Point(x, p.y);
      break;
    }
  ASSERT_EQ(e->GetBorderAt(border).column, 0);
  RightClick(*e, border);
  EXPECT_EQ(e->GetCursor(), 2);
  EXPECT_FALSE(e->HasCapture());
  EXPECT_FALSE(e->IsModified());
  EXPECT_EQ(e->GetUndoCount(), 0);
}

} // namespace
} // namespace quibo
