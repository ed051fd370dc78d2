// The face and height controls of the editor's tool bar (and the style manager's face
// list): face indexes painted as their names, each row in its own face, and the height
// field in points with its list of common sizes.
#pragma once

#include "platform/draw/draw.h"
#include "platform/gui/widgets/display.h"
#include "platform/gui/widgets/drop_choice.h"
#include "platform/gui/widgets/dialog_controls.h"

namespace quibo {

// Paints a face (its index, or its name as the face list holds it) as the face's name in
// that face, sized to the row.
class DisplayFont : public Display {
 public:
  void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override;

 protected:
  // The font the name is drawn in, for a row of height cy.
  virtual Font NameFont(int face, int cy) const;
};

// The closed box of a face list: the face's name in the interface font.
class ValueDisplayFont : public DisplayFont {
 protected:
  Font NameFont(int face, int cy) const override;
};

// The two shared painters.
const DisplayFont& GetDisplayFont();
const ValueDisplayFont& GetValueDisplayFont();

// Makes a drop list of face indexes show the face names: the rows through DisplayFont,
// each in its own face, the closed box through ValueDisplayFont.
void SetupFaceList(DropList& list);

// The font-height field: a number of points from 1 to 72 with the common sizes to choose
// from. It shows any height set by the program (a document may hold 960 points); Enter
// (and, with ActionOnCommit, leaving the field after typing) applies (fires the action)
// only a height within the range.
class FontHeight : public WithDropChoice<EditDouble> {
 public:
  FontHeight();
  bool Key(dword key, int count) override;
  // A number shows as "12" or "10.5"; a text (what the user typed, for tests) as it stands.
  void SetData(const Value& v) override;
  Value Format(const Value& v) const override;
  // The points typed, Null when the text is not a number.
  double GetPoints() const;
  // True when the text is a height the field accepts.
  bool IsValidHeight() const;

 protected:
  void Commit() override;

 private:
  // Up and Down choose the neighbouring common size from the list.
  bool DropKey(dword key);
};

} // namespace quibo
