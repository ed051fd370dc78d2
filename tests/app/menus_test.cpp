#include "app/main_window.h"
#include "app/quibo_img.h"

#include "platform/core/null.h"
#include "platform/gui/bar.h"
#include "platform/gui/keys.h"
#include "platform/gui/prompt.h"
#include "platform/gui/test_hooks.h"

#include <gtest/gtest.h>

#include <set>

namespace quibo {
namespace {

// The texts a builder puts on a bar (tool bars leave out menu-only items).
std::vector<String> Texts(const std::function<void(Bar&)>& build, bool tool_bar) {
  CollectingBar bar(tool_bar);
  build(bar);
  std::vector<String> texts;
  for (const Bar::Entry& e : bar.GetEntries())
    if ((e.kind == Bar::Entry::ITEM || e.kind == Bar::Entry::SUB) && !(tool_bar && e.menu_only))
      texts.push_back(e.text);
  return texts;
}

bool Has(const std::vector<String>& texts, const char* text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

const Bar::Entry* Find(const Bar& bar, const char* text) {
  for (const Bar::Entry& e : bar.GetEntries())
    if (e.text == text)
      return &e;
  return nullptr;
}

TEST(Menus, SwitchesShowEntriesAndGroupsOnlyAtOneAndCheckTheirItemsWhenNotZero) {
  quibo win;
  for (int v : {0, 1, 2, int(Null)}) {
    win.PDFEXPORT = win.HTMLEXPORT = win.MARKDOWN = win.FILETOOLS = win.COPYPASTE = v;
    std::vector<String> menu = Texts([&](Bar& b) { win.FileMenu(b); }, false);
    EXPECT_EQ(Has(menu, "Export to PDF"), v == 1) << v;
    EXPECT_EQ(Has(menu, "Export to HTML"), v == 1) << v;
    EXPECT_EQ(Has(menu, "Import"), v == 1) << v;
    std::vector<String> tools = Texts([&](Bar& b) { win.MainToolBar(b); }, true);
    EXPECT_EQ(Has(tools, "New"), v == 1) << v;
    EXPECT_EQ(Has(tools, "Copy"), v == 1) << v;
    EXPECT_FALSE(Has(tools, "Import"));
    EXPECT_FALSE(Has(tools, "Exit"));
    CollectingBar toolbar_menu;
    win.ToolbarMenu(toolbar_menu);
    ASSERT_EQ(toolbar_menu.GetEntries().size(), 14u);
    EXPECT_EQ(Find(toolbar_menu, "File Tools")->check, v != 0 ? 1 : 0) << v;
    // Choosing the item: 1 becomes 0, anything else 1.
    Find(toolbar_menu, "File Tools")->action();
    EXPECT_EQ(win.FILETOOLS, v == 1 ? 0 : 1) << v;
  }
}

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

TEST(Menus, ShowCodeAndNoPageBreaksFlip) {
  quibo win;
  CollectingBar bar;
  win.OptionsMenu(bar);
  Find(bar, "Show Code")->action();
  EXPECT_EQ(win.editor.showcodes, Color(0, 0, 128));
  EXPECT_TRUE(win.SHOWCODE);
  Find(bar, "Show Code")->action();
  EXPECT_TRUE(IsNull(win.editor.showcodes));
  win.NOPAGEBREAKS = 2;
  Find(bar, "No PageBreaks")->action();
  EXPECT_EQ(win.NOPAGEBREAKS, 1);
}

TEST(Menus, TheMenuBarHasItsSubmenusAndTheAboutBoxItsOneButton) {
  quibo win;
  EXPECT_EQ(Texts([&](Bar& b) { win.MainMenu(b); }, false),
            (std::vector<String>{"File", "Edit", "Options", "Toolbar", "About"}));
  std::vector<PromptCall> calls;
  SetPromptHook([&calls](const PromptCall& c) {
    calls.push_back(c);
    return 1;
  });
  win.AboutBox();
  SetPromptHook(nullptr);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].title, "About Vellora 1.4.8");
  EXPECT_EQ(calls[0].buttons, std::vector<String>{"OK"});
  EXPECT_EQ(calls[0].image.GetSize(), quiboImg::Get(quiboImg::quibo128).GetSize());
  EXPECT_FALSE(calls[0].image.IsEmpty());
}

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
