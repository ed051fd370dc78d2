// ToolBar: rows of tool buttons (a frame along the top of a window, below the menu bar),
// built by the same builders as menus: items become flat buttons with their image (their
// text when they have none) and tip, check items toggle buttons, separators lines, gaps
// blank room, Break starts a new row, and AddCtrl embeds a control (a list, a field).
// Items added with AddMenu are left out. Items that do not fit the bar's width wrap to
// the next row (the frame grows in height); a separator or gap at a row's end or start
// is not shown.
//
// Set again whenever the state shown changes: when the items have the structure of the
// shown ones, only their enabled state, check, image, tip and action change and the
// widgets stay (an embedded control keeps its focus and its open list); otherwise the
// bar is made anew around the embedded controls, which stay in place.
#pragma once

#include "platform/gui/widgets/bar.h"

#include <memory>

namespace quibo {

struct ToolButtonState;

class ToolBar : public Ctrl, public CtrlFrame, public Bar {
 public:
  // A repeating button (Item::Repeat) runs again after this delay, then every period (ms).
  static constexpr int kRepeatDelay = 400;
  static constexpr int kRepeatPeriod = 100;

  ToolBar();
  ~ToolBar() override;
  bool IsToolBar() const override { return true; }

  void Set(std::function<void(Bar&)> proc);
  // The smallest size of a button (default 24 x 24).
  ToolBar& MinButtonSize(Size sz);
  // Accelerators of the tool items.
  bool HotKey(dword key) override;
  // Help text of the item under the pointer ("" when it leaves).
  std::function<void(const String&)> WhenHelp;
  // Rows of the last layout (before one, the rows Break makes).
  int GetRowCount() const;
  // Where entry i lies in the bar at its last layout; empty when not shown (tests).
  Rect GetItemRect(int i) const;
  // Runs the enabled item with this text (tests).
  bool Activate(const String& text);
  // The button of entry i (null for other entries); for tests.
  GtkWidget* GetButtonWidget(int i) const;

  void FrameLayout(Rect& r) override;
  void FrameAddSize(Size& sz) override;
  Ctrl* GetFrameCtrl() override { return this; }

 private:
  // Where the items lie at one width (0: only Break wraps).
  struct Placement {
    int width = -1;
    int rows = 0;
    int height = 0;
    std::vector<Rect> items; // per entry; empty when not shown
  };
  // Takes the widgets out; embedded controls in `keep` stay where they are.
  void Clear(const std::vector<GtkWidget*>& keep = {});
  void UpdateButton(size_t i, const Entry& e, bool fresh);
  const Placement& Place(int width) const;
  int Height(int width) const;
  static void OnAllocate(GtkWidget* w, void* allocation, void* self); // size-allocate
  std::function<void(Bar&)> proc_;
  std::vector<GtkWidget*> items_; // per entry, null for breaks
  std::vector<GtkWidget*> embedded_;
  std::vector<Entry> shown_;                             // the entries the widgets show
  std::vector<GtkWidget*> buttons_;                      // per entry, null for non-buttons
  std::vector<std::unique_ptr<ToolButtonState>> states_; // per entry, null for non-buttons
  Size min_button_{24, 24};
  int laid_width_ = 0; // the width of the last frame layout
  mutable Placement placement_;
  std::shared_ptr<bool> alive_;
};

} // namespace quibo
