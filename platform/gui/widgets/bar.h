// Bar: one builder interface for menu bars, pop-up menus and (later) tool bars, and the
// key scan that makes accelerators work without opening a menu.
//
// A builder is a function that adds items to a Bar:
//
//   void Edit(Bar& bar) {
//     bar.Add(IsSelection(), "Copy", CopyImage(), [this] { Copy(); }).Key(K_CTRL_C);
//     bar.Separator();
//     bar.Sub("Zoom", [this](Bar& b) { ZoomMenu(b); });
//   }
//
// Menus of a menu bar are built each time they open, so they show the state of that moment.
#pragma once

#include "platform/draw/image.h"
#include "platform/gui/ctrl.h"

#include <functional>
#include <memory>
#include <vector>

typedef struct _GtkWidget GtkWidget;

namespace quibo {

class Bar {
 public:
  struct Entry {
    enum Kind { ITEM, SUB, SEPARATOR, GAP, BREAK, CONTROL };
    Kind kind = ITEM;
    String text;
    String help;
    String tip;
    Image image;
    dword key = 0;           // the first key, shown by menus
    std::vector<dword> keys; // every key that runs the item
    bool enabled = true;
    bool menu_only = false; // left out of tool bars
    bool repeat = false;    // a tool button runs again while held
    int check = -1;         // -1: no check mark; 0 or 1: a check item
    bool radio = false;
    std::function<void()> action;
    std::function<void(Bar&)> sub;
    Ctrl* ctrl = nullptr;
    Size ctrl_size;
  };

  // What Add returns: sets further properties of the item just added.
  class Item {
   public:
    Item(Bar* bar, int index) : bar_(bar), index_(index) {}
    // Adds a key; menus show the first, the key scan matches any.
    Item& Key(dword key) {
      if (!key)
        return *this;
      if (!E().key)
        E().key = key;
      E().keys.push_back(key);
      return *this;
    }
    // The tool button runs the action again while it is held.
    Item& Repeat(bool b = true) {
      E().repeat = b;
      return *this;
    }
    Item& Enable(bool b = true) {
      E().enabled = b;
      return *this;
    }
    Item& Check(bool b) {
      E().check = b;
      return *this;
    }
    Item& Radio(bool b) {
      E().check = b;
      E().radio = true;
      return *this;
    }
    Item& Help(const String& text) {
      E().help = text;
      return *this;
    }
    Item& Tip(const String& text) {
      E().tip = text;
      return *this;
    }
    Item& Text(const String& text) {
      E().text = text;
      return *this;
    }
    Item& SetImage(const Image& img) {
      E().image = img;
      return *this;
    }

   private:
    Entry& E() { return bar_->entries_[index_]; }
    Bar* bar_;
    int index_;
  };

  virtual ~Bar() = default;

  Item Add(const String& text, std::function<void()> action);
  Item Add(const String& text, const Image& image, std::function<void()> action);
  Item Add(bool enable, const String& text, std::function<void()> action);
  Item Add(bool enable, const String& text, const Image& image, std::function<void()> action);
  // Items that only menus show (tool bars leave them out).
  Item AddMenu(const String& text, std::function<void()> action);
  Item AddMenu(const String& text, const Image& image, std::function<void()> action);
  Item AddMenu(bool enable, const String& text, const Image& image, std::function<void()> action);
  Item Sub(const String& text, std::function<void(Bar&)> proc);
  Item Sub(bool enable, const String& text, std::function<void(Bar&)> proc);
  void Separator();
  void Gap(int size = 8);
  void Break();
  // A control inside a tool bar (ignored by menus).
  void AddCtrl(Ctrl& ctrl, int cx, int cy = 0);

  virtual bool IsMenuBar() const { return false; }
  virtual bool IsToolBar() const { return false; }

  const std::vector<Entry>& GetEntries() const { return entries_; }
  bool IsEmpty() const { return entries_.empty(); }
  void ClearEntries() { entries_.clear(); }

  // Builds the bar with proc and runs the action of the first enabled item bound to key
  // (submenus included); true when one ran.
  static bool Scan(const std::function<void(Bar&)>& proc, dword key);

 protected:
  std::vector<Entry> entries_;
};

// A bar that only collects entries (for scans and tests); it answers as a menu, or as a
// tool bar when made with `tool_bar` true.
class CollectingBar : public Bar {
 public:
  explicit CollectingBar(bool tool_bar = false) : tool_bar_(tool_bar) {}
  bool IsMenuBar() const override { return !tool_bar_; }
  bool IsToolBar() const override { return tool_bar_; }

 private:
  bool tool_bar_;
};

// MenuBar: the window's menu bar (a frame along the top of a TopWindow) and the pop-up menu.
class MenuBar : public Ctrl, public CtrlFrame, public Bar {
 public:
  MenuBar();
  ~MenuBar() override;

  bool IsMenuBar() const override { return true; }

  // As the window's menu bar: the top level comes from proc; each menu is built by its
  // Sub proc when it opens. Set again to rebuild the top level.
  void Set(std::function<void(Bar&)> proc);
  // Accelerators of the menu bar work while no focused control takes the key.
  bool HotKey(dword key) override;
  // The help text of the item under the pointer ("" when it leaves).
  std::function<void(const String&)> WhenHelp;

  // As a pop-up: shows the entries added to this bar at the pointer, runs until the menu
  // closes, then runs the chosen action. A menu hook (dialog_hooks.h) answers instead.
  void Execute();
  // The same, placed below the rectangle at (screen coordinates), as a menu opened from
  // the keyboard is placed at the caret.
  void ExecuteAt(const Rect& at);
  // Builds a pop-up with proc and executes it.
  static void Execute(const std::function<void(Bar&)>& proc);

  // Runs the enabled item with this text; "Sub/Item" reaches into submenus; access-key
  // marks ('&') of the texts are ignored. For tests and menu hooks.
  bool Activate(const String& path);

  // CtrlFrame: the menu bar along the top.
  void FrameLayout(Rect& r) override;
  void FrameAddSize(Size& sz) override;
  Ctrl* GetFrameCtrl() override { return this; }

 private:
  int BarHeight() const;
  // Execute and ExecuteAt: at the pointer when at is null.
  void Popup(const Rect* at);
  std::function<void(Bar&)> proc_;
  std::shared_ptr<bool> alive_;
};

} // namespace quibo
