// ToolBar: rows of tool buttons (a frame along the top of a window, below the menu bar),
// built by the same builders as menus: items become flat buttons with their image (their
// text when they have none) and tip, check items toggle buttons, separators lines, gaps
// blank room, Break starts a new row, and AddCtrl embeds a control (a list, a field).
// Rebuild with Set whenever the state shown changes.
#pragma once

#include "platform/gui/bar.h"

namespace quibo {

class ToolBar : public Ctrl, public CtrlFrame, public Bar {
 public:
  ToolBar();
  ~ToolBar() override;
  bool IsToolBar() const override { return true; }

  void Set(std::function<void(Bar&)> proc);
  // Accelerators of the tool items.
  bool HotKey(dword key) override;
  // Help text of the item under the pointer ("" when it leaves).
  std::function<void(const String&)> WhenHelp;
  int GetRowCount() const { return rows_; }
  // Runs the enabled item with this text (tests).
  bool Activate(const String& text);

  void FrameLayout(Rect& r) override;
  void FrameAddSize(Size& sz) override;
  Ctrl* GetFrameCtrl() override { return this; }

 private:
  void Clear();
  int Height() const;
  std::function<void(Bar&)> proc_;
  std::vector<GtkWidget*> embedded_;
  int rows_ = 0;
  std::shared_ptr<bool> alive_;
};

} // namespace quibo
