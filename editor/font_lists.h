// The face and height controls of the editor's tool bar (and the style manager's face
// list): face indexes painted as their names, each row in its own face, and the height
// field in points with its list of common sizes.
//
// Until the GUI floor has its value painters and a field with a drop-down list of
// choices, the painters here stand alone (the same Paint the floor's Display will call)
// and FontHeight is an EditField that keeps its choices and steps through them itself.
#pragma once

#include <vector>

#include "platform/draw/draw.h"
#include "platform/gui/widgets.h"

namespace quibo {

// Paints a face index as the face's name in that face, sized to the row.
class DisplayFont {
 public:
  virtual ~DisplayFont() = default;
  virtual void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const;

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

// Makes a drop list show face indexes as face names: the rows through DisplayFont, the
// closed box through ValueDisplayFont.
void SetupFaceList(DropList& list);

// The font-height field: a number of points from 1 to 72 with the common sizes to choose
// from. It shows any height set by the program (a document may hold 960 points); Enter
// applies (fires the action) only a height within the range.
class FontHeight : public EditField {
 public:
  FontHeight();
  bool Key(dword key, int count) override;
  // The points typed, Null when the text is not a number.
  double GetPoints() const;
  // True when the text is a height the field accepts.
  bool IsValidHeight() const;

  const std::vector<double>& GetList() const { return choices_; }

 private:
  // The drop-down part: Up and Down step to the neighbouring common size.
  bool DropKey(dword key);
  std::vector<double> choices_;
};

} // namespace quibo
