// The paragraph-format panel: what loading shows, what storing writes after each kind of
// user edit, the automatic indent of bullets and numbering, and the header/footer runner.
#include "editor/formatting/para_formatting.h"

#include "editor/editor_init.h"
#include "editor/rich_edit_icons.h"
#include "platform/draw/image_draw.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/theme.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace quibo {
namespace {

using FI = RichText::FormatInfo;

// Every paragraph property differs: the panel loads empty.
FI Mixed() {
  FI fi;
  // A zero paravalid marks every paragraph property as mixed, so none of them is stored unless an
  // edit touches it.
  fi.paravalid = 0;
  return fi;
}

// Set fills the record from a default paragraph format, so every property loads as one value; the
// tests then clear chosen paravalid bits to make those properties mixed.
FI Uniform() {
  FI fi;
  fi.Set(RichPara::Format());
  return fi;
}

class ParaFormattingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The editor's start runs first, so the stub set on the next line replaces the runner it
    // installs.
    EditorInitHook();
    // The real header/footer dialog (installed by the editor's start) would wait for a person.
    SetHeaderFooterRunner([](String&, String&, int) { return false; });
  }
  // Clearing the runner keeps this test's stub, or a capturing lambda from a test body, from
  // reaching later tests.
  void TearDown() override { SetHeaderFooterRunner(nullptr); }
  // Shared by the single-panel tests; the table-driven test builds its own panel for each case
  // instead.
  ParaFormatting panel;
};

TEST_F(ParaFormattingTest, EachUserEditStoresItsOwnBit) {
  // mask is the exact value StoreFormat must return, and value checks the field that was written.
  struct Case {
    const char* name;
    std::function<void(ParaFormatting&)> edit;
    dword mask;
    std::function<bool(const FI&)> value;
  };
  // The panel works in points at 600 dots per inch, so 12 pt stores 100 dots, 24 pt 200, 3 pt 25,
  // 36 pt 300 and 1.5 pt rounds 12.5 to 13. "1 in" gives 600 dots. A list's selected index is not
  // the stored value: align index 1 stores 3.
  const std::vector<Case> cases = {
      {"align", [](auto& p) { p.align.UserSelect(1); }, FI::ALIGN, [](const FI& f) { return f.align == 3; }},
      {"before", [](auto& p) { p.before.UserInput("12"); }, FI::BEFORE,
       [](const FI& f) { return f.before == 100; }},
      {"lm", [](auto& p) { p.lm.UserInput("1 in"); }, FI::LM, [](const FI& f) { return f.lm == 600; }},
      {"indent", [](auto& p) { p.indent.UserInput("-6"); }, FI::INDENT,
       [](const FI& f) { return f.indent < 0; }},
      {"rm", [](auto& p) { p.rm.UserInput("24"); }, FI::RM, [](const FI& f) { return f.rm == 200; }},
      {"after", [](auto& p) { p.after.UserInput("3"); }, FI::AFTER,
       [](const FI& f) { return f.after == 25; }},
      {"tabsize", [](auto& p) { p.tabsize.UserInput("36"); }, FI::TABSIZE,
       [](const FI& f) { return f.tabsize == 300; }},
      {"ruler", [](auto& p) { p.ruler.UserInput("1.5"); }, FI::RULER,
       [](const FI& f) { return f.ruler == 13; }},
      {"linespacing", [](auto& p) { p.linespacing.UserSelect(1); }, FI::SPACING,
       [](const FI& f) { return f.linespacing == LSP115; }},
      {"page", [](auto& p) { p.page.UserToggle(); }, FI::NEWPAGE, [](const FI& f) { return f.newpage; }},
      {"firstonpage", [](auto& p) { p.firstonpage.UserToggle(); }, FI::FIRSTONPAGE,
       [](const FI& f) { return f.firstonpage; }},
      {"keep", [](auto& p) { p.keep.UserToggle(); }, FI::KEEP, [](const FI& f) { return f.keep; }},
      {"keepnext", [](auto& p) { p.keepnext.UserToggle(); }, FI::KEEPNEXT,
       [](const FI& f) { return f.keepnext; }},
      {"orphan", [](auto& p) { p.orphan.UserToggle(); }, FI::ORPHAN, [](const FI& f) { return f.orphan; }},
      {"newhdrftr",
       [](auto& p) {
         // Set before the toggle so the stored header comes from the panel; the fixture's runner
         // returns false and leaves both texts as they are.
         p.header_qtf = "H";
         p.newhdrftr.UserToggle();
       },
       FI::NEWHDRFTR, [](const FI& f) { return f.newhdrftr && f.header_qtf == "H" && f.footer_qtf.empty(); }},
      {"rulerink", [](auto& p) { p.rulerink.UserChooseColor(Color(255, 0, 0)); }, FI::RULERINK,
       [](const FI& f) { return f.rulerink == Color(255, 0, 0); }},
      {"rulerstyle", [](auto& p) { p.rulerstyle.UserSelect(2); }, FI::RULERSTYLE,
       [](const FI& f) { return f.rulerstyle == RULER_DOT; }},
      // A bullet brings its automatic indent along.
      {"bullet", [](auto& p) { p.bullet.UserSelect(BULLET_BOX); }, FI::BULLET | FI::INDENT,
       [](const FI& f) { return f.bullet == BULLET_BOX && f.indent == 150; }},
      {"n0", [](auto& p) { p.n[0].UserSelect(2); }, FI::NUMBERING | FI::INDENT,
       [](const FI& f) { return f.level_style[0] == NUMBER_1 && f.level_style[1] == 0; }},
      {"after_number", [](auto& p) { p.after_number.UserInput(")"); }, FI::NUMBERING | FI::INDENT,
       [](const FI& f) { return f.after_number == ")" && !f.reset_number; }},
      {"tabs",
       [](auto& p) {
         p.tabs.Key(K_INSERT, 1); // the list's "Append": a new row, edited in place
         // A tab position is typed like the margins, so "1 in" is again 600 dots.
         p.tabpos.UserInput("1 in");
         p.tabtype.UserSelect(1);
       },
       FI::TABS,
       [](const FI& f) {
         return f.tabs.size() == 1 && f.tabs[0].pos == 600 && f.tabs[0].align == RICH_ALIGN_RIGHT;
       }},
  };
  // Each case gets a fresh panel over an all-mixed record, so the returned mask holds only the
  // bits its edit caused. The bullet and numbering cases add INDENT because the automatic indent
  // moves with them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParaFormatting p;
    FI fi = Mixed();
    // The last argument allows the header/footer controls; the last panel test shows false
    // disabling both.
    p.LoadFormat(UNIT_POINTS, fi, true);
    // Loading alone must not count as a change.
    EXPECT_FALSE(p.IsChanged());
    c.edit(p);
    EXPECT_TRUE(p.IsChanged());
    EXPECT_EQ(p.StoreFormat(fi), c.mask);
    EXPECT_TRUE(c.value(fi));
  }
}

TEST_F(ParaFormattingTest, MixedPropertiesLoadEmptyAndStoreNothing) {
  // Loaded from a uniform record, the align list shows its first index, while a mixed align below
  // shows -1.
  panel.LoadFormat(UNIT_POINTS, Uniform(), true);
  EXPECT_EQ(panel.align.GetIndex(), 0);
  FI fi = Uniform();
  // 77 is a value the panel never shows, so the later check proves that a mixed field is left
  // untouched rather than rewritten.
  fi.before = 77;
  fi.paravalid &= ~(FI::ALIGN | FI::BEFORE | FI::KEEP | FI::BULLET | FI::TABS);
  ParaFormatting fresh;
  fresh.LoadFormat(UNIT_POINTS, fi, true);
  EXPECT_EQ(fresh.align.GetIndex(), -1);
  EXPECT_EQ(fresh.before.GetText(), "");
  // A mixed flag loads as a three-state check with a null value, and no bullet is selected.
  EXPECT_TRUE(fresh.keep.IsThreeState());
  EXPECT_TRUE(IsNull(fresh.keep.GetData()));
  EXPECT_TRUE(IsNull(fresh.bullet.GetData()));
  // With no bullet chosen this stays disabled; the automatic indent test enables it only under a
  // uniform no-bullet load.
  EXPECT_FALSE(fresh.before_number.IsEnabled());
  EXPECT_EQ(fresh.tabs.GetCount(), 0);
  // What still shows is stored; the mixed ones are left out.
  const dword mask = fresh.StoreFormat(fi);
  EXPECT_EQ(mask & (FI::ALIGN | FI::BEFORE | FI::KEEP | FI::BULLET | FI::TABS), 0u);
  EXPECT_EQ(fi.before, 77);
  FI all_mixed = Mixed();
  fresh.LoadFormat(UNIT_POINTS, all_mixed, true);
  // With every property mixed and no edit, nothing is stored.
  EXPECT_EQ(fresh.StoreFormat(all_mixed), 0u);
  // A mixed keep-together clicked once is true for all.
  fresh.keep.UserToggle();
  // The mask is exactly KEEP: the one click decides that flag and leaves every other property
  // mixed.
  EXPECT_EQ(fresh.StoreFormat(all_mixed), dword(FI::KEEP));
  EXPECT_TRUE(all_mixed.keep);
}

TEST_F(ParaFormattingTest, AutomaticIndentOfBulletsAndNumbering) {
  FI fi = Uniform();
  // The height sets the font used to measure the numbering indent below.
  fi.Height(200);
  panel.LoadFormat(UNIT_POINTS, fi, true);
  EXPECT_TRUE(panel.before_number.IsEnabled());
  panel.bullet.UserSelect(BULLET_ROUND);
  // 18 pt is 150 dots, the same indent the bullet case stores.
  EXPECT_EQ(panel.indent.GetText(), "18 pt");
  EXPECT_FALSE(panel.before_number.IsEnabled());
  // While a bullet is chosen the numbering levels are disabled; choosing no bullet enables them
  // again and drops the indent to 0.
  EXPECT_FALSE(panel.n[3].IsEnabled());
  panel.bullet.UserSelect(BULLET_NONE);
  EXPECT_TRUE(panel.n[3].IsEnabled());
  EXPECT_EQ(panel.indent.GetData(), Value(0));
  // "1, 2, 3" with a period: the width of "37. " in the paragraph's font.
  panel.n[0].UserSelect(2);
  panel.after_number.UserInput(".");
  // In dots, because GetData here matches the stored width taken from the paragraph's font.
  EXPECT_EQ(panel.indent.GetData(), Value(Font(fi).GetTextWidth(std::string_view("37. "))));
  // An indent the user typed stays.
  panel.indent.UserInput("5");
  panel.bullet.UserSelect(BULLET_ROUND);
  EXPECT_EQ(panel.indent.GetText(), "5");

  // A loaded indent other than the automatic one survives bullet and numbering changes.
  fi.indent = 333;
  // 333 is not the automatic indent for any of the following choices, so the bullet and level
  // edits leave it alone.
  panel.LoadFormat(UNIT_DOTS, fi, true);
  panel.bullet.UserSelect(BULLET_BOX);
  panel.bullet.UserSelect(BULLET_NONE);
  panel.n[1].UserSelect(3);
  EXPECT_EQ(panel.indent.GetData(), Value(333));
}

TEST_F(ParaFormattingTest, AHangingFirstLineSurvivesOtherEdits) {
  FI fi = Uniform();
  fi.lm = 600;
  fi.indent = -600;
  panel.LoadFormat(UNIT_POINTS, fi, true);
  // -600 dots is -72 pt, one inch to the left of the 600-dot margin.
  EXPECT_EQ(panel.indent.GetText(), "-72 pt");
  panel.before.UserInput("12");
  FI stored = Uniform();
  // The edit was only to before, yet the loaded margin and negative indent are still written back
  // unchanged.
  panel.StoreFormat(stored);
  EXPECT_EQ(stored.lm, 600);
  EXPECT_EQ(stored.indent, -600);
  EXPECT_EQ(stored.before, 100);
}

TEST_F(ParaFormattingTest, TabRows) {
  FI fi = Uniform();
  // RIGHTPOS combined with 100 marks a stop 100 dots from the right edge; the list shows it that
  // way.
  fi.tabs = {RichTab{300, RICH_ALIGN_LEFT, 0}, RichTab{RichTab::RIGHTPOS | 100, RICH_ALIGN_RIGHT, 1}};
  panel.LoadFormat(UNIT_DOTS, fi, true);
  ASSERT_EQ(panel.tabs.GetCount(), 2);
  EXPECT_EQ(panel.tabtype_text.Format(panel.tabs.Get(0, ParaFormatting::TAB_TYPE)), Value(String("Left")));
  EXPECT_EQ(panel.tabpos.Format(panel.tabs.Get(1, ParaFormatting::TAB_POS)),
            Value(String("100 dt from right")));
  EXPECT_EQ(panel.tabfill_text.Format(panel.tabs.Get(1, ParaFormatting::TAB_FILL)), Value(String("....")));
  // A right-measured stop edited in place but not in its position keeps its stored value;
  // a typed position makes it an ordinary stop.
  FI kept = fi;
  // Only the fill cell changes, so the row keeps its stored position, RIGHTPOS flag included.
  ASSERT_TRUE(panel.tabs.UserEditCell(1, ParaFormatting::TAB_FILL, 2));
  panel.StoreFormat(kept);
  EXPECT_EQ(kept.tabs[1].pos, RichTab::RIGHTPOS | 100);
  EXPECT_EQ(kept.tabs[1].fillchar, 2);
  // A typed position of 40 replaces the right-measured value with a plain one.
  ASSERT_TRUE(panel.tabs.UserEditCell(1, ParaFormatting::TAB_POS, 40));
  panel.StoreFormat(kept);
  EXPECT_EQ(kept.tabs[1].pos, 40);
  // Emptying a uniform list through its "Delete" removes every stop.
  panel.LoadFormat(UNIT_DOTS, fi, true);
  // Both presses delete from the cursor row, removing the two loaded stops in turn.
  panel.tabs.SetCursor(0);
  panel.tabs.Key(K_DELETE, 1);
  panel.tabs.Key(K_DELETE, 1);
  EXPECT_EQ(panel.tabs.GetCount(), 0);
  EXPECT_TRUE(panel.IsChanged());
  // An emptied list over uniform tabs still stores TABS, with no stops.
  EXPECT_TRUE(panel.StoreFormat(fi) & FI::TABS);
  EXPECT_TRUE(fi.tabs.empty());
  // Over mixed tabs an empty list leaves them alone.
  fi.paravalid &= ~FI::TABS;
  panel.LoadFormat(UNIT_DOTS, fi, true);
  // The list loaded empty because the tabs were mixed, and with no edit it stores nothing.
  EXPECT_FALSE(panel.StoreFormat(fi) & FI::TABS);
}

TEST_F(ParaFormattingTest, NewHeaderFooterRunsTheDialog) {
  int runs = 0;
  bool answer = false;
  // The runner receives the panel's unit and fills both texts only when answer is true.
  SetHeaderFooterRunner([&](String& header, String& footer, int unit) {
    runs++;
    EXPECT_EQ(unit, UNIT_MM);
    if (answer) {
      header = "head";
      footer = "foot";
    }
    return answer;
  });
  FI fi = Uniform();
  fi.header_qtf = "old";
  panel.LoadFormat(UNIT_MM, fi, true);
  // The edit button stays disabled until the new header/footer check is on.
  EXPECT_FALSE(panel.hdrftr.IsEnabled());
  // Checking runs the dialog once; its false answer keeps the check on but marks nothing changed
  // and keeps "old".
  panel.newhdrftr.UserToggle();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(panel.newhdrftr.GetData(), Value(1));
  EXPECT_TRUE(panel.hdrftr.IsEnabled());
  EXPECT_FALSE(panel.changed);
  EXPECT_EQ(panel.header_qtf, "old");
  answer = true;
  // Pressing runs the dialog again; its true answer brings in the new texts and marks the panel
  // changed.
  panel.hdrftr.Push();
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(panel.changed);
  EXPECT_EQ(panel.StoreFormat(fi) & FI::NEWHDRFTR, dword(FI::NEWHDRFTR));
  EXPECT_EQ(fi.header_qtf, "head");
  EXPECT_EQ(fi.footer_qtf, "foot");
  // Not allowed: both disabled.
  panel.LoadFormat(UNIT_MM, fi, false);
  EXPECT_FALSE(panel.newhdrftr.IsEnabled());
  EXPECT_FALSE(panel.hdrftr.IsEnabled());
}

TEST(RulerStyleDisplay, PaintsALineAcrossTheMiddle) {
  ImageDraw w(Size(40, 20));
  GetRulerStyleDisplay().Paint(w, Rect(0, 0, 40, 20), RULER_SOLID, Color(0, 0, 0), Color(255, 255, 255), 0);
  const Image img = w.GetImage();
  auto at = [&](int x, int y) { return Color(img[y][x].r, img[y][x].g, img[y][x].b); };
  // Row 9 is the middle of the 20-pixel rect (20 / 2 - 1), the same formula the dropdown check
  // below uses.
  EXPECT_EQ(at(20, 9), Color(0, 0, 0));
  EXPECT_EQ(at(20, 2), Color(255, 255, 255));
  ImageDraw blank(Size(40, 20));
  // A null style paints only the paper colour, so the middle row stays white.
  GetRulerStyleDisplay().Paint(blank, Rect(0, 0, 40, 20), Value(), Color(0, 0, 0), Color(255, 255, 255), 0);
  const Image b = blank.GetImage();
  EXPECT_EQ(b[9][20].r, 255);
}

// The closed bullet and ruler-style lists show pictures: the bullet's icon, centred, and
// the ruler's line across the middle.
TEST_F(ParaFormattingTest, BulletAndRulerStyleListsShowPictures) {
  // The offscreen size is set before painting so the list lays out at exactly the image's size.
  auto paint = [](DropList& list, Size sz) {
    list.SetOffscreenSize(sz);
    ImageDraw w(sz);
    list.Paint(w);
    return w.GetImage();
  };
  auto rgb = [](const Image& img, int x, int y) { return Color(img[y][x].r, img[y][x].g, img[y][x].b); };
  panel.bullet.SetData(BULLET_BOX);
  const Size box(Zx(52), Zy(24));
  const Image bullet = paint(panel.bullet, box);
  // The icon's own pixels, where the box's text area centres it.
  const Image icon = RichEditImg::BoxBullet();
  // The text area runs from one pixel inside the frame to the left edge of the drop arrow.
  const Rect text(1, 1, panel.bullet.GetArrowRect().left, box.cy - 1);
  // The icon is centred in that area, for example a 16-pixel icon in a 30-pixel area starts 7
  // pixels in.
  const Point at(text.left + (text.Width() - icon.GetSize().cx) / 2,
                 text.top + (text.Height() - icon.GetSize().cy) / 2);
  int differing = 0, inked = 0;
  for (int y = 0; y < icon.GetSize().cy; y++)
    for (int x = 0; x < icon.GetSize().cx; x++)
      if (icon[y][x].a == 255) {
        inked++;
        differing += rgb(bullet, at.x + x, at.y + y) != rgb(icon, x, y);
      }
  EXPECT_GT(inked, 0);
  EXPECT_EQ(differing, 0);
  // Six entries are offered in the bullet list.
  EXPECT_EQ(panel.bullet.GetCount(), 6);

  panel.rulerstyle.SetData(RULER_SOLID);
  const Size ruler_box(Zx(92), Zy(19));
  const Image ruler = paint(panel.rulerstyle, ruler_box);
  // For a height of 19 this gives row 8, the row the solid line crosses; row 3 stays paper.
  const int middle = ruler_box.cy / 2 - 1;
  EXPECT_EQ(rgb(ruler, ruler_box.cx / 4, middle), STextColor());
  EXPECT_EQ(rgb(ruler, ruler_box.cx / 4, 3), SPaperColor());
}

} // namespace
} // namespace quibo
