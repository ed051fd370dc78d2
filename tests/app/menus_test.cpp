/*
 * Builds the window's menus and tool bar into a CollectingBar, which records each entry's kind,
 * text, keys, check, enabled state, image and action instead of showing them, and then reads those
 * entries back. Texts, Has and Find turn a recorded bar into texts or single entries. ToolEntries
 * and Describe reduce a tool bar to kind, text, last key and width, and flatten that into one
 * string. Comparing those strings makes a failing check print both sequences whole. Tests that
 * would open a dialog set a prompt hook first and clear it right after the call.
 */
#include "app/main_window.h"
#include "app/quibo_icons.h"

#include "platform/core/null.h"
#include "platform/gui/widgets/bar.h"
#include "platform/gui/gui_start.h"
#include "platform/core/keys.h"
#include "platform/gui/prompt.h"
#include "platform/gui/dialog_hooks.h"

#include <gtest/gtest.h>

#include <set>

namespace quibo {
namespace {

// The texts a builder puts on a bar (tool bars leave out menu-only items).
std::vector<String> Texts(const std::function<void(Bar&)>& build, bool tool_bar) {
  CollectingBar bar(tool_bar);
  build(bar);
  std::vector<String> texts;
  // Only items and submenus count; separators, gaps and controls are dropped, and on a tool bar so
  // are items marked menu_only.
  for (const Bar::Entry& e : bar.GetEntries())
    if ((e.kind == Bar::Entry::ITEM || e.kind == Bar::Entry::SUB) && !(tool_bar && e.menu_only))
      texts.push_back(e.text);
  return texts;
}

bool Has(const std::vector<String>& texts, const char* text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Returns the first entry with exactly this text, or null when there is none; most callers
// dereference it at once and so expect the entry to be there.
const Bar::Entry* Find(const Bar& bar, const char* text) {
  for (const Bar::Entry& e : bar.GetEntries())
    if (e.text == text)
      return &e;
  return nullptr;
}

// Covers 0, 1, 2 and Null. Only exactly 1 shows the groups, but any non-zero value, Null included,
// checks the group's item in the Toolbar menu.
TEST(Menus, SwitchesShowEntriesAndGroupsOnlyAtOneAndCheckTheirItemsWhenNotZero) {
  quibo win;
  for (int v : {0, 1, 2, int(Null)}) {
    // All five switches take the same value, so the File menu and the tool bar change together.
    win.PDFEXPORT = win.HTMLEXPORT = win.MARKDOWN = win.FILETOOLS = win.COPYPASTE = v;
    std::vector<String> menu = Texts([&](Bar& b) { win.FileMenu(b); }, false);
    EXPECT_EQ(Has(menu, "Export to PDF"), v == 1) << v;
    EXPECT_EQ(Has(menu, "Export to HTML"), v == 1) << v;
    EXPECT_EQ(Has(menu, "Import"), v == 1) << v;
    std::vector<String> tools = Texts([&](Bar& b) { win.MainToolBar(b); }, true);
    EXPECT_EQ(Has(tools, "New"), v == 1) << v;
    EXPECT_EQ(Has(tools, "Copy"), v == 1) << v;
    // Import and Exit stay off the tool bar whatever the switches hold.
    EXPECT_FALSE(Has(tools, "Import"));
    EXPECT_FALSE(Has(tools, "Exit"));
    CollectingBar toolbar_menu;
    win.ToolbarMenu(toolbar_menu);
    // The Toolbar menu keeps its 14 entries whether the groups are shown or not.
    ASSERT_EQ(toolbar_menu.GetEntries().size(), 14u);
    EXPECT_EQ(Find(toolbar_menu, "File Tools")->check, v != 0 ? 1 : 0) << v;
    // Choosing the item: 1 becomes 0, anything else 1.
    Find(toolbar_menu, "File Tools")->action();
    // Worked values: 1 becomes 0; 0, 2 and Null all become 1, so a value of 2 that hid the tools
    // shows them after one click.
    EXPECT_EQ(win.FILETOOLS, v == 1 ? 0 : 1) << v;
  }
}

// One entry of a tool bar as the test expects it: an item by text and the key its caller
// gave (the last of its keys, 0 for none), a control or gap by width, or a separator.
struct ToolEntry {
  Bar::Entry::Kind kind;
  String text;
  dword key = 0;
  int width = 0;
};

ToolEntry Tool(const char* text, dword key = 0) { return {Bar::Entry::ITEM, text, key}; }
ToolEntry Control(int width) { return {Bar::Entry::CONTROL, "", 0, width}; }
// A gap is expected to be 8 wide, the width ToolEntries reads from the recorded ctrl_size.cx.
ToolEntry Gap() { return {Bar::Entry::GAP, "", 0, 8}; }
ToolEntry Separator() { return {Bar::Entry::SEPARATOR, ""}; }

// Entries marked menu_only are skipped. Items keep their text and last key, and controls and gaps
// keep their width. Everything else, separators included, keeps only its kind.
std::vector<ToolEntry> ToolEntries(const Bar& bar) {
  std::vector<ToolEntry> out;
  for (const Bar::Entry& e : bar.GetEntries()) {
    if (e.menu_only)
      continue;
    if (e.kind == Bar::Entry::ITEM)
      out.push_back(Tool(e.text.c_str(), e.keys.empty() ? 0 : e.keys.back()));
    else if (e.kind == Bar::Entry::CONTROL || e.kind == Bar::Entry::GAP)
      out.push_back({e.kind, "", 0, e.ctrl_size.cx});
    else
      out.push_back({e.kind, ""});
  }
  return out;
}

// Writes each entry as kind:text:key:width, with the kind as its integer value.
std::string Describe(const std::vector<ToolEntry>& entries) {
  std::string s;
  for (const ToolEntry& e : entries)
    s += std::to_string(e.kind) + ":" + e.text + ":" + std::to_string(e.key) + ":" + std::to_string(e.width) +
         " ";
  return s;
}

// Ctrl('B') is K_CTRL | KeyLetter('B'), the same value the hot-key test sends.
constexpr dword Ctrl(char c) { return K_CTRL | KeyLetter(c); }

TEST(Menus, EachToolGroupAloneGivesItsToolsKeysAndWidths) {
  int face_width = Zx(130), height_width = Zx(50), style_width = Zx(120);
  struct Case {
    // A pointer to an int member of the window, so one loop can switch any group through
    // win.*group.
    int quibo::*group;
    std::vector<ToolEntry> tools;
  };
  const Case cases[] = {
      {&quibo::FILETOOLS,
       {Tool("New", K_CTRL_N), Tool("Open", K_CTRL_O), Tool("Save", K_CTRL_S), Tool("SaveAs"), Gap(),
        Tool("Print", K_CTRL_P), Tool("Export to PDF"), Tool("Export to HTML")}},
      {&quibo::SEARCHREPLACE, {Tool("Find/Replace", K_CTRL_F), Separator()}},
      {&quibo::UNDOREDO, {Tool("Undo", K_CTRL_Z), Tool("Redo", K_SHIFT | K_CTRL_Z)}},
      {&quibo::COPYPASTE, {Gap(), Tool("Copy", K_CTRL_C), Tool("Paste", K_CTRL_V), Tool("Cut", K_CTRL_X)}},
      {&quibo::FONTTOOLS,
       {Separator(), Control(face_width), Gap(), Control(height_width), Gap(), Tool("Bold", Ctrl('B')),
        Tool("Italic", Ctrl('I')), Tool("Underline", Ctrl('U')), Tool("Strikeout"), Tool("Capitals"),
        Tool("Subscript"), Tool("Superscript")}},
      {&quibo::TEXTCOLOUR, {Gap(), Control(-1), Control(-1)}},
      {&quibo::TEXTJUSTIFY,
       {Gap(), Tool("Left", Ctrl('L')), Tool("Center", Ctrl('E')), Tool("Right", Ctrl('R')),
        Tool("Justify", Ctrl('J'))}},
      {&quibo::LISTTOOLS,
       {Separator(), Tool("Box bullet"), Tool("White box bullet"), Tool("Round bullet"),
        Tool("White round bullet"), Tool("Text bullet"), Gap(), Tool("To single paragraph", Ctrl('K')), Gap(),
        Tool("Paragraph format.."), Gap()}},
      {&quibo::STYLETOOLS, {Control(style_width), Gap()}},
      {&quibo::IMAGEINSERT, {Tool("Insert image from file..")}},
      {&quibo::TABLETOOLS,
       {Tool("Insert table..", K_CTRL | K_F12), Tool("Table properties..", K_SHIFT | K_F12),
        Tool("Insert row"), Tool("Remove row"), Tool("Insert column"), Tool("Remove column"),
        Tool("Split cell.."), Tool("Cell properties..")}},
  };
  quibo win;
  // Both exports are switched on so that the file group's case includes its two export buttons.
  win.PDFEXPORT = win.HTMLEXPORT = 1;
  for (const Case& c : cases) {
    // Every group is set to 0 before each case, so the bar can hold only the case's own group.
    for (const Case& other : cases)
      win.*other.group = 0;
    // Only 1 yields the case's tools; 2, 0 and Null each expect an empty bar.
    for (int v : {1, 2, 0, int(Null)}) {
      win.*c.group = v;
      CollectingBar bar(true);
      win.MainToolBar(bar);
      std::vector<ToolEntry> want = v == 1 ? c.tools : std::vector<ToolEntry>{};
      std::vector<ToolEntry> got = ToolEntries(bar);
      // The colour buttons take their own size: only that they are there counts.
      for (size_t i = 0; i < got.size() && i < want.size(); ++i)
        if (want[i].width == -1 && got[i].kind == Bar::Entry::CONTROL)
          got[i].width = -1;
      EXPECT_EQ(Describe(got), Describe(want)) << c.tools.front().text << " at " << v;
    }
  }
}

// Keys go through the window's HotKey, not the tool bar's buttons.
TEST(Menus, ToolKeysReachTheEditorThroughTheWindow) {
  quibo win;
  win.editor.SetQTF("Hello");
  win.editor.Select(0, 5);
  EXPECT_TRUE(win.HotKey(K_CTRL | KeyLetter('B')));
  EXPECT_TRUE(win.editor.Core().GetFormatInfo().IsBold());
  EXPECT_TRUE(win.HotKey(K_CTRL | KeyLetter('E')));
  EXPECT_EQ(win.editor.Core().GetFormatInfo().align, RICH_ALIGN_CENTER);
  // With the group off the bar leaves its buttons out, but its keys still work.
  win.TEXTJUSTIFY = 0;
  // The bar is rebuilt with the justify group off before Ctrl+R is sent.
  win.SetupToolBar();
  EXPECT_TRUE(win.HotKey(K_CTRL | KeyLetter('R')));
  EXPECT_EQ(win.editor.Core().GetFormatInfo().align, RICH_ALIGN_RIGHT);
}

// With all eleven groups at 0 the bar has no items, yet the tool bar frame stays in the window's
// frames at index 2.
TEST(Menus, WithEveryGroupOffTheToolBarIsEmptyButStays) {
  quibo win;
  for (int quibo::*s : {&quibo::FILETOOLS, &quibo::SEARCHREPLACE, &quibo::UNDOREDO, &quibo::COPYPASTE,
                        &quibo::FONTTOOLS, &quibo::TEXTCOLOUR, &quibo::TEXTJUSTIFY, &quibo::LISTTOOLS,
                        &quibo::STYLETOOLS, &quibo::IMAGEINSERT, &quibo::TABLETOOLS})
    win.*s = 0;
  win.SetupToolBar();
  EXPECT_TRUE(Texts([&](Bar& b) { win.MainToolBar(b); }, true).empty());
  ASSERT_EQ(win.GetFrameCount(), 4); // menu bar, separator, tool bar, status bar
  EXPECT_EQ(&win.GetFrame(2), static_cast<CtrlFrame*>(&win.toolbar));
}

// A fresh window's document is unmodified, so Save starts disabled.
TEST(Menus, SaveIsEnabledOnlyWhileTheDocumentIsModified) {
  quibo win;
  auto save_enabled = [&win] {
    CollectingBar bar;
    win.FileMenu(bar);
    return Find(bar, "Save")->enabled;
  };
  EXPECT_FALSE(save_enabled());
  win.editor.SetQTF("x");
  win.editor.SetModify();
  EXPECT_TRUE(save_enabled());
}

TEST(Menus, ClipboardAndUndoItemsShowThePlatformIcons) {
  quibo win;
  CollectingBar edit;
  win.EditMenu(edit);
  CollectingBar tools(true);
  win.MainToolBar(tools);
  // The casts give both pointers one type, so the braced list can be iterated.
  for (const Bar* bar : {static_cast<const Bar*>(&edit), static_cast<const Bar*>(&tools)})
    for (const char* text : {"Copy", "Paste", "Cut"}) {
      ASSERT_NE(Find(*bar, text), nullptr) << text;
      EXPECT_EQ(Find(*bar, text)->image.GetSize(), Size(16, 16)) << text;
    }
  EXPECT_TRUE(Find(edit, "Select All")->image.IsEmpty());
  for (const char* text : {"Undo", "Redo"})
    EXPECT_EQ(Find(tools, text)->image.GetSize(), Size(16, 16)) << text;
}

// Show Code toggles between the colour (0, 0, 128) and Null. Choosing No PageBreaks when it holds
// 2 leaves it at 1.
TEST(Menus, ShowCodeAndNoPageBreaksFlip) {
  quibo win;
  CollectingBar bar;
  win.OptionsMenu(bar);
  Find(bar, "Show Code")->action();
  EXPECT_EQ(win.editor.View().GetShowCodes(), Color(0, 0, 128));
  EXPECT_TRUE(win.SHOWCODE);
  Find(bar, "Show Code")->action();
  EXPECT_TRUE(IsNull(win.editor.View().GetShowCodes()));
  win.NOPAGEBREAKS = 2;
  Find(bar, "No PageBreaks")->action();
  EXPECT_EQ(win.NOPAGEBREAKS, 1);
}

TEST(Menus, TheMenuBarHasItsSubmenusAndTheAboutBoxItsOneButton) {
  quibo win;
  EXPECT_EQ(Texts([&](Bar& b) { win.MainMenu(b); }, false),
            (std::vector<String>{"File", "Edit", "Options", "Toolbar", "About"}));
  std::vector<PromptCall> calls;
  // Records every prompt and answers 1; the hook is cleared straight after AboutBox so it does not
  // outlive the call.
  SetPromptHook([&calls](const PromptCall& c) {
    calls.push_back(c);
    return 1;
  });
  win.AboutBox();
  SetPromptHook(nullptr);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].title, "About Vellora 1.4.8");
  EXPECT_EQ(calls[0].buttons, std::vector<String>{"OK"});
  // The about box carries the same-sized image as quibo128.
  EXPECT_EQ(calls[0].image.GetSize(), quiboImg::Get(quiboImg::quibo128).GetSize());
  EXPECT_FALSE(calls[0].image.IsEmpty());
}

// Ctrl+N sits on both the File menu and the tool bar. With the document modified, New asks one
// question, and the hook's -1 cancels it. A count of 1 shows the key ran only once.
TEST(Menus, AKeyCarriedByMenuAndToolBarRunsOnce) {
  quibo win;
  win.editor.SetQTF("x");
  win.editor.SetModify();
  int questions = 0;
  SetPromptHook([&questions](const PromptCall&) {
    ++questions;
    return -1; // Cancel
  });
  EXPECT_TRUE(win.HotKey(K_CTRL_N));
  SetPromptHook(nullptr);
  EXPECT_EQ(questions, 1);
}

} // namespace
} // namespace quibo
