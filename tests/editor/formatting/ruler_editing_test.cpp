// Ruler editing on the editor: drags of margins, indent and tab stops, new stops and the
// tab menu's changes, each press one undo step; a read-only editor refuses them all.
#include "editor/core/ruler_markers.h"
#include "platform/gui/widgets/bar.h"
#include "platform/gui/dialog_hooks.h"
#include "tests/editor/formatting/format_test_util.h"

namespace quibo {
namespace {

using test::Body;
using test::MakeEditor;
using test::Qtf;
using test::RunCommandCases;

// A press, the moves of a drag and the release.
auto Drag(int marker, std::vector<int> moves) {
  return [=](RichEdit& e) {
    ASSERT_TRUE(e.BeginRulerEdit());
    for (int pos : moves)
      e.MoveRulerMarker(marker, pos);
    e.UpdateFormatInfo();
  };
}

auto AddTab(int pos, int align) {
  return [=](RichEdit& e) {
    e.BeginRulerEdit();
    e.AddTabAt(pos, align);
  };
}

auto TabMenu(int tab, int align, int fill) {
  return [=](RichEdit& e) {
    e.BeginRulerEdit();
    e.SetRulerTab(tab, align, fill);
    e.Finish();
    e.UpdateFormatInfo();
  };
}

TEST(RulerEditing, DragsAddsAndTheTabMenu) {
  const test::MemoryClipboard clip;
  const int null = Null;
  RunCommandCases({
      // Many moves, one undo step; the indent moves with the margin, its value stays.
      {"[i50; a»b]", Drag(0, {32, 64, 96, 128, 600}), "[s0;l600;i50; ab]"},
      // The default page's column is 3968 dots wide.
      {"[ a»b&cd]", Drag(1, {3000, 2968}), "[s0;r1000; ab&][s0; cd]"},
      {"[l100; a»b]", Drag(2, {300}), "[s0;l100;i200; ab]"},
      // Left of the margin the first line hangs; another marker's drag keeps it hanging.
      {"[l300; a»b]", Drag(2, {0}), "[s0;l300;i-300; ab]"},
      {"[l300;i-300; a»b]", Drag(1, {3000}), "[s0;l300;r968;i-300; ab]"},
      {"[~300~600 a»b]", Drag(4, {900}), "[s0;~~~300~900; ab]"},
      // Off the ruler and released: gone; off and back: kept where it came back.
      {"[~300~600 a»b]", Drag(3, {null}), "[s0;~~~600; ab]"},
      {"[~300~600 a»b]", Drag(3, {null, 400}), "[s0;~~~400~600; ab]"},
      {"[ a»b]", AddTab(640, RICH_ALIGN_RIGHT), "[s0;~~~>640; ab]"},
      {"[ «ab&c»d]", AddTab(320, RICH_ALIGN_LEFT), "[s0;~~~320; ab&][s0;~~~320; cd]"},
      {"[~300~600 a»b]", TabMenu(0, 0, -1), "[s0;~~~600; ab]"},
      {"[~300~600 a»b]", TabMenu(1, RICH_ALIGN_CENTER, 2), "[s0;~~~300~=-600; ab]"},
  });
}

// The tab menu answered by the menu hook; `found` tells whether the item was offered.
auto Menu(int tab, int clickpos, const char* item, bool* found = nullptr) {
  return [=](RichEdit& e) {
    SetMenuHook([&](MenuBar& menu) {
      const bool ran = *item && menu.Activate(item);
      if (found)
        *found = ran;
    });
    e.RunRulerTabMenu(tab, clickpos);
    SetMenuHook(nullptr);
  };
}

TEST(RulerEditing, TabMenu) {
  const test::MemoryClipboard clip;
  RunCommandCases({
      {"[ a»b]", Menu(-1, 640, "Right"), "[s0;~~~>640; ab]"},
      {"[~300~600 a»b]", Menu(0, 0, "Remove"), "[s0;~~~600; ab]"},
      {"[~300~600 a»b]", Menu(1, 0, "Fill with ----"), "[s0;~~~300~-600; ab]"},
      {"[~300~600 a»b]", Menu(1, 0, "Center"), "[s0;~~~300~=600; ab]"},
      // Dismissed: nothing changes.
      {"[~300~600 a»b]", Menu(0, 0, ""), "[s0;~~~300~600; ab]"},
  });
  // On empty space only the three kinds are offered.
  bool found = true;
  auto e = MakeEditor("[~300 a»b]");
  Menu(-1, 100, "Remove", &found)(*e);
  EXPECT_FALSE(found);
  Menu(-1, 100, "No fill", &found)(*e);
  EXPECT_FALSE(found);
}

TEST(RulerEditing, RefusedPositionsAndIndexes) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor("[~300 a»b]");
  const std::string start = Qtf(*e);
  const int w = e->GetRulerTextWidth();
  ASSERT_GT(w, 0);
  for (int pos : {-1, w, w + 100})
    e->AddTabAt(pos, RICH_ALIGN_LEFT);
  EXPECT_FALSE(e->MoveRulerMarker(3 + 1, 100));
  EXPECT_FALSE(e->MoveRulerMarker(-1, 100));
  EXPECT_FALSE(e->SetRulerTab(5, RICH_ALIGN_LEFT, 0));
  EXPECT_EQ(Qtf(*e), start);
  // 30001 stops already: no more.
  RichText::FormatInfo f = e->Core().GetFormatInfo();
  for (int i = 0; f.tabs.size() <= RichEdit::kMaxRulerTabs; i++)
    f.tabs.push_back(RichTab{i + 1, RICH_ALIGN_LEFT, 0});
  e->Core().ApplyFormatInfo(f, 0, RichText::FormatInfo::TABS);
  ASSERT_EQ(e->Core().GetFormatInfo().tabs.size(), RichEdit::kMaxRulerTabs + 1);
  const std::string full = Qtf(*e);
  e->AddTabAt(200, RICH_ALIGN_LEFT);
  EXPECT_EQ(Qtf(*e), full);
}

TEST(RulerEditing, ReadOnlyChangesNothing) {
  const test::MemoryClipboard clip;
  auto e = MakeEditor("[~300 a»b]");
  e->SetEditable(false);
  const std::string start = Qtf(*e);
  const int undo = e->GetUndoCount();
  EXPECT_FALSE(e->BeginRulerEdit());
  EXPECT_FALSE(e->MoveRulerMarker(0, 300));
  e->AddTabAt(600, RICH_ALIGN_LEFT);
  EXPECT_FALSE(e->SetRulerTab(0, RICH_ALIGN_RIGHT, 0));
  e->RunRulerTabMenu(0, 100);
  EXPECT_EQ(Qtf(*e), start);
  EXPECT_EQ(e->GetUndoCount(), undo);
}

} // namespace
} // namespace quibo
