// Stand-ins for tool-bar pieces the GUI floor does not offer yet: a button that shows a
// value and is pushed to edit it (the hyperlink, label and index-entry fields), a small
// image button (the style list's two buttons, the go-to buttons), and the pop-up list of
// labels or index entries that the go-to buttons open. Replace them with the floor's
// DataPusher, tool button and PopUpTable when those land.
#pragma once

#include "platform/draw/image.h"
#include "platform/gui/widgets.h"

#include <functional>
#include <vector>

namespace quibo {

// Shows its value as text; a push fires the action (the owner edits the value there).
class TextPusher : public Button {
 public:
  TextPusher();
  void SetData(const Value& v) override; // Null shows empty
  Value GetData() const override { return value_; }

 private:
  Value value_;
};

// A painted button showing an image; a click fires the action. Takes no keyboard focus.
class ImageButton : public Ctrl {
 public:
  ImageButton();
  ImageButton& SetImage(const Image& img);
  void Paint(Draw& w) override;
  void LeftDown(Point p, dword keyflags) override;
  Size GetMinSize() const override;
  // As if clicked.
  void Push();

 private:
  Image image_;
};

// Puts a button at the right end of a control, as one of its frames (the style list's
// "Style manager" and "Store as style" buttons beside its drop arrow).
class ButtonFrame : public CtrlFrame {
 public:
  explicit ButtonFrame(Ctrl& button) : button_(button) {}
  void FrameLayout(Rect& r) override;
  void FrameAddSize(Size& sz) override { sz.cx += button_.GetMinSize().cx; }
  Ctrl* GetFrameCtrl() override { return &button_; }

 private:
  Ctrl& button_;
};

// The platform's stock "smallleft" arrow, until the floor offers its stock images.
const Image& SmallLeftImage();

// A list of targets (a text and a range of the document) popped up under a control; the
// chosen row stays the cursor until the next Clear.
class TargetList {
 public:
  struct Row {
    String text;
    int start = 0;
    int end = 0;
  };
  void Clear();
  void Add(const String& text, int start, int end) { rows_.push_back(Row{text, start, end}); }
  int GetCount() const { return static_cast<int>(rows_.size()); }
  const Row& Get(int i) const { return rows_[i]; }
  // The chosen row, -1 when none.
  int GetCursor() const { return cursor_; }
  // Shows the rows as a pop-up menu; a chosen row becomes the cursor and fires WhenSelect.
  void PopUp();
  // As if the user chose row i.
  void UserChoose(int i);
  std::function<void()> WhenSelect;

 private:
  std::vector<Row> rows_;
  int cursor_ = -1;
};

} // namespace quibo
