// The tool-bar and menu builders, collected without a display: texts, icons, keys,
// enabled and checked states, and what their actions do.
#include "editor/rich_edit.h"

#include "editor/rich_edit_icons.h"
#include "platform/gui/widgets/bar.h"
#include "platform/gui/ctrl_icons.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/keys.h"
#include "platform/gui/top_window.h"
#include "tests/editor/editor_harness.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

using test::MakeEditor;

// An empty image gives "-". Otherwise the image is looked up among the editor's icons, where the
// loop ends at the first null or empty name, and then among the control icons, prefixed
// "CtrlImg:". An image found in neither set gives "?".
String IconName(const Image& img) {
  if (img.GetSize().cx == 0)
    return "-";
  for (int i = 0; RichEditImg::GetName(i) && *RichEditImg::GetName(i); ++i)
    if (RichEditImg::Get(i) == img)
      return RichEditImg::GetName(i);
  for (int i = 0; i < CtrlImg::COUNT; ++i)
    if (CtrlImg::Get(i) == img)
      return String("CtrlImg:") + CtrlImg::GetName(i);
  return "?";
}

// One line per entry: text, icon, every key, "off", "[x]"/"[ ]", "repeat", "menu".
String Entries(const std::function<void(Bar&)>& build, bool toolbar = false) {
  // CollectingBar records entries instead of showing them, and the flag picks the tool-bar form.
  // Gaps and controls print only their width, plus "off" for a disabled control. Items print their
  // flags in a fixed order (off, check, repeat, menu), so expectations compare as exact strings. A
  // negative check means the item has no check box.
  CollectingBar bar(toolbar);
  build(bar);
  String out;
  for (const Bar::Entry& e : bar.GetEntries()) {
    if (e.kind == Bar::Entry::GAP) {
      out += "gap " + std::to_string(e.ctrl_size.cx) + "\n";
      continue;
    }
    if (e.kind == Bar::Entry::CONTROL) {
      out += String("ctrl ") + std::to_string(e.ctrl_size.cx) + (e.ctrl->IsEnabled() ? "" : " off") + "\n";
      continue;
    }
    out += e.text + " " + IconName(e.image);
    for (dword k : e.keys)
      out += " " + GetKeyDesc(k);
    if (!e.enabled)
      out += " off";
    if (e.check >= 0)
      out += e.check ? " [x]" : " [ ]";
    if (e.repeat)
      out += " repeat";
    if (e.menu_only)
      out += " menu";
    out += "\n";
  }
  return out;
}

TEST(RichEditBars, EveryBuilderOnEditableAndReadOnly) {
  // The cursor stands after plain text in a default paragraph. Because of that, Bold is unchecked,
  // Left is checked, and the table items are off. Undo and Redo are off because the new editor has
  // no history.
  auto e = MakeEditor("[* bold] text\u00bb");
  // A key passed by the caller is listed after the item's own keys, as in "Alt+Backspace F5".
  const dword F5 = K_F5;
  struct Case {
    const char* name;
    std::function<void(Bar&)> build;
    const char* editable;
  } cases[] = {
      {"bold", [&](Bar& b) { e->BoldTool(b, F5); }, "Bold Bold F5 [ ]\n"},
      {"italic", [&](Bar& b) { e->ItalicTool(b); }, "Italic Italic [ ]\n"},
      {"underline", [&](Bar& b) { e->UnderlineTool(b); }, "Underline Underline [ ]\n"},
      {"strikeout", [&](Bar& b) { e->StrikeoutTool(b); }, "Strikeout Strikeout [ ]\n"},
      {"capitals", [&](Bar& b) { e->CapitalsTool(b); }, "Capitals Capitals [ ]\n"},
      {"superscript", [&](Bar& b) { e->SuperscriptTool(b); }, "Superscript SuperScript [ ]\n"},
      {"subscript", [&](Bar& b) { e->SubscriptTool(b); }, "Subscript SubScript [ ]\n"},
      {"spelling", [&](Bar& b) { e->SpellCheckTool(b); }, "Show spelling errors SpellCheck [x]\n"},
      {"left", [&](Bar& b) { e->LeftTool(b, F5); }, "Left Left F5 [x]\n"},
      {"right", [&](Bar& b) { e->RightTool(b); }, "Right Right [ ]\n"},
      {"center", [&](Bar& b) { e->CenterTool(b); }, "Center Center [ ]\n"},
      {"justify", [&](Bar& b) { e->JustifyTool(b); }, "Justify Justify [ ]\n"},
      {"round", [&](Bar& b) { e->RoundBulletTool(b); }, "Round bullet RoundBullet [ ]\n"},
      {"round white", [&](Bar& b) { e->RoundWhiteBulletTool(b); },
       "White round bullet RoundWhiteBullet [ ]\n"},
      {"box", [&](Bar& b) { e->BoxBulletTool(b); }, "Box bullet BoxBullet [ ]\n"},
      {"box white", [&](Bar& b) { e->BoxWhiteBulletTool(b); }, "White box bullet BoxWhiteBullet [ ]\n"},
      {"text bullet", [&](Bar& b) { e->TextBulletTool(b); }, "Text bullet TextBullet [ ]\n"},
      {"para format", [&](Bar& b) { e->ParaFormatTool(b); }, "Paragraph format.. ParaFormat\n"},
      {"to para", [&](Bar& b) { e->ToParaTool(b); }, "To single paragraph ToPara off\n"},
      {"undo", [&](Bar& b) { e->UndoTool(b, F5); }, "Undo CtrlImg:undo Alt+Backspace F5 off repeat\n"},
      {"redo", [&](Bar& b) { e->RedoTool(b); }, "Redo CtrlImg:redo Alt+Shift+Backspace off repeat\n"},
      {"find", [&](Bar& b) { e->FindReplaceTool(b); }, "Find/Replace FindReplace\n"},
      {"insert table", [&](Bar& b) { e->InsertTableTool(b); }, "Insert table.. InsertTable\n"},
      {"table props", [&](Bar& b) { e->TablePropertiesTool(b); }, "Table properties.. TableProperties off\n"},
      {"insert row", [&](Bar& b) { e->InsertTableRowTool(b); }, "Insert row TableInsertRow off\n"},
      {"remove row", [&](Bar& b) { e->RemoveTableRowTool(b); }, "Remove row TableRemoveRow off\n"},
      {"insert column", [&](Bar& b) { e->InsertTableColumnTool(b); },
       "Insert column TableInsertColumn off\n"},
      {"remove column", [&](Bar& b) { e->RemoveTableColumnTool(b); },
       "Remove column TableRemoveColumn off\n"},
      {"split", [&](Bar& b) { e->SplitJoinCellTool(b); }, "Split cell.. SplitCell off\n"},
      {"cell props", [&](Bar& b) { e->CellPropertiesTool(b); }, "Cell properties.. CellProperties off\n"},
      {"insert image", [&](Bar& b) { e->InsertImageTool(b); }, "Insert image from file.. - menu\n"},
      {"style", [&](Bar& b) { e->StyleTool(b, 300); }, "ctrl 300\n"},
      {"face", [&](Bar& b) { e->FaceTool(b, 91); }, "ctrl 91\n"},
      {"height", [&](Bar& b) { e->HeightTool(b, 92); }, "ctrl 92\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Entries(c.build), c.editable) << c.name;
  // Read-only: everything off but the spelling marks; Insert image follows the editable
  // state (a read-only editor cannot take a picture).
  e->SetReadOnly();
  for (const Case& c : cases) {
    String want = c.editable;
    if (String(c.name) != "spelling" && want.find(" off") == String::npos) {
      size_t at = want.find(" [");
      if (at == String::npos)
        at = want.find(" repeat");
      if (at == String::npos)
        at = want.find(" menu");
      if (at == String::npos)
        at = want.size() - 1;
      want.insert(at, " off");
    }
    EXPECT_EQ(Entries(c.build), want) << c.name << " read-only";
  }
  // The first "off" of Ink and Paper together must fall where Ink alone puts it. When Ink alone
  // shows no "off", both finds give npos, so Paper must show none either.
  EXPECT_EQ(Entries([&](Bar& b) {
              e->InkTool(b);
              e->PaperTool(b);
            }).find("off"),
            String(Entries([&](Bar& b) { e->InkTool(b); })).find("off"));
}

// At the width the main window gives it, the style box shows each name whole beside its
// two buttons; a name longer than twice that width is cut rather than widen the bar.
TEST(RichEditBars, TheStyleBoxShowsItsNamesWhole) {
  auto e = MakeEditor("text");
  // The expected box width is at least this width and at most twice it.
  const int width = Zx(120);
  struct Case {
    const char* name;
    bool whole;
  } cases[] = {{"Heading 1", true},
               {"Default Paragraph Font", true},
               {"A style named with a whole sentence that no tool bar can hold", false}};
  for (const Case& c : cases) {
    RichStyle s;
    s.name = c.name;
    // Styles accumulate across cases, so each case measures the box with every style added so far.
    // ReadStyles refreshes the list from the document.
    e->Core().ChangeStyles([&](RichText& t) { t.SetStyle(Uuid::Create(), s); });
    e->ReadStyles();
    CollectingBar bar(true);
    e->StyleTool(bar, width);
    ASSERT_EQ(bar.GetEntries().size(), 1u);
    const int cx = bar.GetEntries()[0].ctrl_size.cx;
    EXPECT_GE(cx, width) << c.name;
    EXPECT_LE(cx, 2 * width) << c.name;
    TopWindow w;
    w.SetViewSize(Size(3 * width, 40));
    w.Add(e->Tools().StyleList().LeftPos(0, cx).TopPos(0, 24));
    w.Open();
    // The size is applied asynchronously. The box's text rectangle is only measured once the box
    // has reached cx.
    ASSERT_TRUE(ProcessEventsUntil([&] { return e->Tools().StyleList().GetSize().cx == cx; })) << c.name;
    const int room = e->Tools().StyleList().GetTextRect().Width() - 2; // the text's indent
    EXPECT_EQ(room >= StandardFont().GetTextWidth(std::string_view(c.name)), c.whole) << c.name;
    w.Close();
    // This detaches the editor's style list before the window is destroyed at the end of the
    // iteration, so the next case can add it again.
    e->Tools().StyleList().Remove();
  }
}

TEST(RichEditBars, MixedAndToggledStates) {
  // Half of the selection is bold, so the item shows the mixed icon and is unchecked.
  auto e = MakeEditor("\u00ab[* bo]ld\u00bb");
  EXPECT_EQ(Entries([&](Bar& b) { e->BoldTool(b); }), "Bold BoldMixed [ ]\n");
  CollectingBar bar;
  e->BoldTool(bar);
  ASSERT_FALSE(e->IsUserAction());
  // Running the item's action counts as a user action. It makes the whole selection bold, so the
  // item then shows checked.
  bar.GetEntries()[0].action();
  EXPECT_TRUE(e->IsUserAction());
  EXPECT_EQ(Entries([&](Bar& b) { e->BoldTool(b); }), "Bold Bold [x]\n");
  // Superscript on superscript, subscript and mixed text passes 0, 1, 1.
  struct {
    const char* qtf;
    int script;
  } scripts[] = {{"\u00ab[` sup]\u00bb", 0}, {"\u00ab[, sub]\u00bb", 1}, {"\u00ab[` sup] plain\u00bb", 1}};
  // The script is read from the selection's format after the action has run.
  for (auto& c : scripts) {
    auto s = MakeEditor(c.qtf);
    CollectingBar sb;
    s->SuperscriptTool(sb);
    sb.GetEntries()[0].action();
    EXPECT_EQ(s->Core().GetFormatInfo().script, c.script) << c.qtf;
  }
}

TEST(RichEditBars, TableRules) {
  auto text = MakeEditor("\u00ab{{1:1 one:: two}}\u00bb");
  auto inside = MakeEditor("{{1:1 o\u00abn\u00bbe:: two}}");
  auto range = MakeEditor("{{1:1 o\u00abne:: t\u00bbwo}}");
  auto cursor = MakeEditor("{{1:1 o\u00bbne:: two}}");
  // The range editor must really hold a cell selection, or its expectations would be meaningless.
  ASSERT_NE(range->Core().GetSelection().tablesel, 0);
  auto items = [](RichEdit& e) {
    return Entries([&](Bar& b) {
      e.ToParaTool(b);
      e.SplitJoinCellTool(b);
      e.CellPropertiesTool(b);
      e.TablePropertiesTool(b);
    });
  };
  // With a cell range, Join replaces Split and Cell properties is on. Inside one cell, only "To
  // single paragraph" is on. With a bare cursor in a cell, Split, Cell properties and Table
  // properties are on.
  EXPECT_EQ(items(*range),
            "To single paragraph ToPara off\nJoin cells JoinCell\nCell properties.. CellProperties\n"
            "Table properties.. TableProperties off\n");
  EXPECT_EQ(items(*inside),
            "To single paragraph ToPara\nSplit cell.. SplitCell off\n"
            "Cell properties.. CellProperties off\nTable properties.. TableProperties off\n");
  EXPECT_EQ(items(*cursor),
            "To single paragraph ToPara off\nSplit cell.. SplitCell\n"
            "Cell properties.. CellProperties\nTable properties.. TableProperties\n");
  (void)text;
}

TEST(RichEditBars, GroupsAndKeys) {
  auto e = MakeEditor("text\u00bb");
  String font = Entries([&](Bar& b) { e->FontTools(b); });
  // Control widths pass through Zx, while gap widths are printed as given.
  EXPECT_EQ(font,
            "ctrl " + std::to_string(Zx(130)) + "\ngap 4\nctrl " + std::to_string(Zx(50)) +
                "\ngap 8\nBold Bold Ctrl+B [ ]\nItalic Italic Ctrl+I [ ]\nUnderline Underline Ctrl+U [ ]\n"
                "Strikeout Strikeout [ ]\nCapitals Capitals [ ]\nSuperscript SuperScript [ ]\n"
                "Subscript SubScript [ ]\n");
  String para = Entries([&](Bar& b) { e->ParaTools(b); });
  EXPECT_EQ(para,
            "Left Left Ctrl+L [x]\nCenter Center Ctrl+E [ ]\nRight Right Ctrl+R [ ]\n"
            "Justify Justify Ctrl+J [ ]\ngap 8\nRound bullet RoundBullet [ ]\n"
            "White round bullet RoundWhiteBullet [ ]\nBox bullet BoxBullet [ ]\n"
            "White box bullet BoxWhiteBullet [ ]\nText bullet TextBullet [ ]\ngap 8\n"
            "To single paragraph ToPara Ctrl+K off\ngap 8\nParagraph format.. ParaFormat\n");
  String table = Entries([&](Bar& b) { e->TableTools(b); });
  EXPECT_EQ(table,
            "Insert table.. InsertTable Ctrl+F12\nTable properties.. TableProperties Shift+F12 off\n"
            "Insert row TableInsertRow off\nRemove row TableRemoveRow off\n"
            "Insert column TableInsertColumn off\nRemove column TableRemoveColumn off\n"
            "Split cell.. SplitCell off\nCell properties.. CellProperties off\n");
  // The key scan: Ctrl+B runs Bold; Alt+Backspace and the caller's key run Undo.
  auto k = MakeEditor("\u00abword\u00bb");
  // Bar::Scan builds the bar and runs the entry whose keys include the given key, returning true
  // when one matched. The undo count then goes 1, 0, 1, 0: Ctrl+B bolds, Alt+Backspace undoes, and
  // the caller's keys F6 and F5 redo and undo.
  EXPECT_TRUE(Bar::Scan([&](Bar& b) { k->FontTools(b); }, K_CTRL | KeyLetter('B')));
  EXPECT_TRUE(k->Core().GetFormatInfo().IsBold());
  EXPECT_EQ(k->GetUndoCount(), 1);
  EXPECT_TRUE(Bar::Scan([&](Bar& b) { k->UndoTool(b, K_F5); }, K_ALT | K_BACKSPACE));
  EXPECT_EQ(k->GetUndoCount(), 0);
  EXPECT_TRUE(Bar::Scan([&](Bar& b) { k->RedoTool(b, K_F6); }, K_F6));
  EXPECT_EQ(k->GetUndoCount(), 1);
  EXPECT_TRUE(Bar::Scan([&](Bar& b) { k->UndoTool(b, K_F5); }, K_F5));
  EXPECT_EQ(k->GetUndoCount(), 0);
}

} // namespace
} // namespace quibo
