// ColorPusher: a button that shows a colour and opens a palette to choose another. Its
// value is a Color, Null (when the instance offers a Null entry) or the void colour
// (VoidColor(), "(no change)": differs across a selection). "More colours..." opens the
// GTK colour chooser. The action fires on the user's choice only.
#pragma once

#include "platform/draw/color.h"
#include "platform/draw/image.h"
#include "platform/gui/ctrl.h"

#include <vector>

namespace quibo {

class ColorPusher : public Ctrl {
 public:
  ColorPusher();
  ~ColorPusher() override;

  // Offers a Null entry with this text in the palette ("---" by default, may be empty).
  ColorPusher& NullText(const String& text = "---");
  ColorPusher& NotNull() { return NullText(String()).WithNull(false); }
  ColorPusher& WithNull(bool b = true);
  // Offers the void colour as "(no change)".
  ColorPusher& WithVoid(bool b = true);

  void SetData(const Value& v) override; // a Color; anything else is Null
  Value GetData() const override;
  Color Get() const { return color_; }

  // Opens the palette below the button.
  void DropPush();
  // As if the user chose c in the palette.
  void UserChooseColor(Color c);
  // The rows of the palette as a pop-up hook sees them: the Null entry, the void entry,
  // the colours (their text form), "More colours...".
  std::vector<String> GetPaletteRows() const;
  static const std::vector<Color>& GetPalette();

 protected:
  // The button shows the colour (again).
  virtual void ColorShown();

 private:
  Color FromRow(int row, bool& more) const;
  Color color_ = Null;
  bool with_null_ = false, with_void_ = false;
  String null_text_ = "---";
  GtkWidget* swatch_ = nullptr;
  friend struct ColorPusherSignals;
};

// ColorButton: the tool-bar form: three images, the first tinted with the colour, the
// second shown instead of it while the colour is Null, the third drawn over either.
class ColorButton : public ColorPusher {
 public:
  ColorButton& SetImages(const Image& tinted, const Image& null_image, const Image& over);
  // The image shown for colour c.
  Image GetButtonImage(Color c) const;

 protected:
  void ColorShown() override;

 private:
  Image tinted_, null_image_, over_;
};

} // namespace quibo
