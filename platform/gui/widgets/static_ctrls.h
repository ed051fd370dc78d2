// Painted controls that only show: the titled group frame of dialogs (LabelBox), the face
// panel that carries a layout (StaticRect), and the theme's entry frame (DrawEditFrame).
#pragma once

#include "platform/draw/color.h"
#include "platform/gui/ctrl.h"

namespace quibo {

// A titled frame behind the controls placed inside its rectangle (add it before them).
// Without a title it is a dividing rule across its middle. '&' marks in the title are
// not shown ("&&" is one '&').
class LabelBox : public Ctrl {
 public:
  LabelBox();
  explicit LabelBox(const String& label) : LabelBox() { SetLabel(label); }
  LabelBox& SetLabel(const String& label);
  const String& GetLabel() const { return label_; }
  void Paint(Draw& w) override;

 private:
  String label_;
};

// A panel filled with the face colour (or its own), holding the controls of a layout; a
// panel can be embedded in more than one dialog in turn.
class StaticRect : public Ctrl {
 public:
  StaticRect& Background(Color c);
  Color GetBackground() const { return IsNull(background_) ? SFaceColor() : background_; }
  void Paint(Draw& w) override;

 private:
  Color background_ = Null;
};

// The frame of an entry field around r: the theme's frame on the screen; into an image or
// a page, where no theme applies, a one-pixel sunken frame in the theme's colours.
void DrawEditFrame(Draw& w, const Rect& r);

} // namespace quibo
