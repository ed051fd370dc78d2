/*
 * Shows a colour on a GTK button and lets the user pick another from a pop-up palette. A click
 * runs DropPush, which builds the rows in this order: an optional Null entry, an optional void
 * entry, the fixed palette, then "More colours...". It shows them through the pop-up hook or a GTK
 * menu run in a nested event loop, maps the chosen row index back to a colour with FromRow, and
 * may open the GTK colour chooser. UserChooseColor stores the colour, redraws the button through
 * the virtual ColorShown and fires the action. ColorButton overrides ColorShown to compose its
 * three images instead of the plain swatch.
 */
#include "platform/gui/widgets/color_pusher.h"

#include "platform/draw/image_draw.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/image_gtk.h"
#include "platform/gui/dialog_hooks.h"

#include <gtk/gtk.h>

namespace quibo {

namespace {

constexpr int kSwatch = 16; // pixels of a colour in the palette and on the button
// Palette colours per menu line: the 24 palette colours fill three full lines, while text rows
// span all columns.
constexpr int kPaletteColumns = 8;
constexpr const char* kVoidText = "(no change)";
constexpr const char* kMoreText = "More colours...";

// EnsureGui runs before the widget is made, because the constructor creates it in the Ctrl base
// initializer, ahead of any constructor body.
GtkWidget* NewPusherButton() {
  EnsureGui();
  return gtk_button_new();
}

// A grey one-pixel border with the colour filling the inside: for a 16x16 swatch the colour covers
// 14x14.
Image Swatch(Color c, Size sz) {
  ImageDraw w(sz);
  w.DrawRect(Rect(sz), Color(128, 128, 128));
  w.DrawRect(Rect(sz).Deflated(1), c);
  return w.GetImage();
}

// The GtkImage takes its own reference to the pixbuf, so the one from ImageToPixbuf is released
// here; a null pixbuf is not unreferenced.
GtkWidget* SwatchWidget(Color c, Size sz) {
  GdkPixbuf* pb = ImageToPixbuf(Swatch(c, sz));
  GtkWidget* img = gtk_image_new_from_pixbuf(pb);
  if (pb)
    g_object_unref(pb);
  return img;
}

// State shared by the palette menu's signal handlers and the nested loop in DropPush: done ends
// the loop, and chosen is the activated row index, or -1 when no item was activated.
struct PaletteRun {
  bool done = false;
  int chosen = -1;
};

// Reads the row index that DropPush stored on the item under "quibo-row" when building it.
void OnRowActivate(GtkMenuItem* item, gpointer data) {
  static_cast<PaletteRun*>(data)->chosen = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "quibo-row"));
}

// Any closing of the menu ends DropPush's loop, whether or not an item was activated.
void OnPaletteDeactivate(GtkMenuShell*, gpointer data) { static_cast<PaletteRun*>(data)->done = true; }

} // namespace

struct ColorPusherSignals {
  // Forwards the button's clicked signal to DropPush of the ColorPusher given as user data.
  static void Clicked(GtkButton*, gpointer p) { static_cast<ColorPusher*>(p)->DropPush(); }
};

// Built once on first call; this order is the order of the palette rows and of FromRow's indices.
const std::vector<Color>& ColorPusher::GetPalette() {
  static const std::vector<Color> palette = {
      Color(0, 0, 0),       Color(128, 128, 128), Color(128, 0, 0),     Color(128, 128, 0),
      Color(0, 128, 0),     Color(0, 128, 128),   Color(0, 0, 128),     Color(128, 0, 128),
      Color(255, 255, 255), Color(192, 192, 192), Color(255, 0, 0),     Color(255, 255, 0),
      Color(0, 255, 0),     Color(0, 255, 255),   Color(0, 0, 255),     Color(255, 0, 255),
      Color(64, 64, 64),    Color(224, 224, 224), Color(255, 192, 192), Color(255, 255, 192),
      Color(192, 255, 192), Color(192, 255, 255), Color(192, 192, 255), Color(255, 192, 255),
  };
  return palette;
}

ColorPusher::ColorPusher() : Ctrl(WRAPPER, NewPusherButton()) {
  // The handler gets this as its data, and the destructor disconnects by the same data; ColorShown
  // then shows the initial Null colour as the default null text.
  g_signal_connect(GetWidget(), "clicked", G_CALLBACK(ColorPusherSignals::Clicked), this);
  ColorShown();
}

// Disconnects every handler bound to this object, so no signal reaches it after destruction.
ColorPusher::~ColorPusher() { g_signal_handlers_disconnect_by_data(GetWidget(), this); }

// Setting a Null text also turns the Null entry on; NotNull clears it again through
// WithNull(false).
ColorPusher& ColorPusher::NullText(const String& text) {
  null_text_ = text;
  with_null_ = true;
  ColorShown();
  return *this;
}

ColorPusher& ColorPusher::WithNull(bool b) {
  with_null_ = b;
  return *this;
}

ColorPusher& ColorPusher::WithVoid(bool b) {
  with_void_ = b;
  ColorShown();
  return *this;
}

// Anything that does not hold a Color becomes Null; the action does not fire.
void ColorPusher::SetData(const Value& v) {
  color_ = v.Is<Color>() ? v.To<Color>() : Color(Null);
  ColorShown();
}

// Null goes out as an empty Value.
Value ColorPusher::GetData() const { return IsNull(color_) ? Value() : Value(color_); }

// Null and void show text (the null text or "(no change)") and no image. Any other colour shows a
// 48x16 swatch with the label cleared, and always-show-image keeps it visible where settings would
// hide button images.
void ColorPusher::ColorShown() {
  GtkButton* b = GTK_BUTTON(GetWidget());
  if (IsNull(color_) || color_ == VoidColor()) {
    gtk_button_set_image(b, nullptr);
    gtk_button_set_label(b, IsNull(color_) ? null_text_.c_str() : kVoidText);
  } else {
    gtk_button_set_label(b, "");
    gtk_button_set_image(b, SwatchWidget(color_, Size(3 * kSwatch, kSwatch)));
    gtk_button_set_always_show_image(b, TRUE);
  }
}

// FromRow decodes the same order: with both entries on, row 0 is the null text, 1 is "(no
// change)", 2 to 25 are the palette and 26 is "More colours...".
std::vector<String> ColorPusher::GetPaletteRows() const {
  std::vector<String> rows;
  if (with_null_)
    rows.push_back(null_text_);
  if (with_void_)
    rows.push_back(kVoidText);
  for (Color c : GetPalette())
    rows.push_back(c.ToString());
  rows.push_back(kMoreText);
  return rows;
}

// Each enabled leading entry claims index 0 and shifts the rest down: with Null and void both on,
// row 2 becomes palette index 0, and row 26 becomes 24, the palette size, which sets more. Any
// other out-of-range row gives Null with more false.
Color ColorPusher::FromRow(int row, bool& more) const {
  more = false;
  if (with_null_ && row-- == 0)
    return Null;
  if (with_void_ && row-- == 0)
    return VoidColor();
  const auto& palette = GetPalette();
  if (row >= 0 && row < static_cast<int>(palette.size()))
    return palette[row];
  more = row == static_cast<int>(palette.size());
  return Null;
}

// Stores the colour, redraws and fires the action; SetData does not fire it, so user choices come
// through here.
void ColorPusher::UserChooseColor(Color c) {
  color_ = c;
  ColorShown();
  UpdateAction();
}

void ColorPusher::DropPush() {
  // Ignored while disabled or read-only. A pop-up hook, when set, receives the rows and returns
  // the chosen index, and no menu opens.
  if (!IsEnabled() || !IsEditable())
    return;
  std::vector<String> rows = GetPaletteRows();
  int chosen = -1;
  if (const PopUpHook& hook = GetPopUpHook()) {
    chosen = hook(PopUpCall{this, rows});
  } else {
    // Owned by a shared_ptr that the loop's condition captures; handlers get the raw pointer and
    // are disconnected before the menu is destroyed.
    auto run = std::make_shared<PaletteRun>();
    GtkWidget* menu = gtk_menu_new();
    guint top = 0;
    int row = 0;
    // A text row spans all kPaletteColumns on its own grid line; row numbers the items in
    // GetPaletteRows order, and top is the current grid line.
    auto text_row = [&](const String& text) {
      GtkWidget* item = gtk_menu_item_new_with_label(text.c_str());
      g_object_set_data(G_OBJECT(item), "quibo-row", GINT_TO_POINTER(row++));
      g_signal_connect(item, "activate", G_CALLBACK(OnRowActivate), run.get());
      gtk_menu_attach(GTK_MENU(menu), item, 0, kPaletteColumns, top, top + 1);
      ++top;
    };
    if (with_null_)
      text_row(null_text_);
    if (with_void_)
      text_row(kVoidText);
    const auto& palette = GetPalette();
    // Colour i sits in column i % 8 of the current line; the line advances after the eighth column
    // or the last colour, so 24 colours take three lines.
    for (size_t i = 0; i < palette.size(); ++i) {
      GtkWidget* item = gtk_menu_item_new();
      gtk_container_add(GTK_CONTAINER(item), SwatchWidget(palette[i], Size(kSwatch, kSwatch)));
      gtk_widget_set_tooltip_text(item, palette[i].ToString().c_str());
      g_object_set_data(G_OBJECT(item), "quibo-row", GINT_TO_POINTER(row++));
      g_signal_connect(item, "activate", G_CALLBACK(OnRowActivate), run.get());
      guint col = i % kPaletteColumns;
      gtk_menu_attach(GTK_MENU(menu), item, col, col + 1, top, top + 1);
      if (col == kPaletteColumns - 1 || i + 1 == palette.size())
        ++top;
    }
    // "More colours..." comes last, matching the index at which FromRow sets more.
    text_row(kMoreText);
    gtk_widget_show_all(menu);
    // Takes ownership of the floating menu so it lives until the explicit destroy and unref below.
    g_object_ref_sink(menu);
    g_signal_connect(menu, "deactivate", G_CALLBACK(OnPaletteDeactivate), run.get());
    gtk_menu_popup_at_widget(GTK_MENU(menu), GetWidget(), GDK_GRAVITY_SOUTH_WEST, GDK_GRAVITY_NORTH_WEST,
                             nullptr);
    // A menu that could not be shown sends no deactivate, so the loop must not wait for one.
    if (!gtk_widget_get_visible(menu))
      run->done = true;
    RunEventLoop([run] { return run->done; });
    g_signal_handlers_disconnect_by_data(menu, run.get());
    gtk_widget_destroy(menu);
    g_object_unref(menu);
    chosen = run->chosen;
  }
  // A negative index means the menu closed without a choice or the hook returned none.
  if (chosen < 0)
    return;
  bool more = false;
  Color c = FromRow(chosen, more);
  // The chooser starts from the current colour when it is a real one, and its result is scaled to
  // 0-255 with rounding: 0.5 gives int(127.5 + 0.5) = 128.
  if (more) {
    GtkWidget* top = gtk_widget_get_toplevel(GetWidget());
    GtkWidget* dlg = gtk_color_chooser_dialog_new("Colour", GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr);
    if (!IsNull(color_) && color_ != VoidColor()) {
      GdkRGBA rgba{color_.GetR() / 255.0, color_.GetG() / 255.0, color_.GetB() / 255.0, 1};
      gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dlg), &rgba);
    }
    // Any response other than OK, closing the dialog included, leaves the colour unchanged.
    bool ok = gtk_dialog_run(GTK_DIALOG(dlg)) == GTK_RESPONSE_OK;
    GdkRGBA rgba;
    gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(dlg), &rgba);
    gtk_widget_destroy(dlg);
    if (!ok)
      return;
    c = Color(int(rgba.red * 255 + 0.5), int(rgba.green * 255 + 0.5), int(rgba.blue * 255 + 0.5));
  }
  UserChooseColor(c);
}

// ----- ColorButton -----

ColorButton& ColorButton::SetImages(const Image& tinted, const Image& null_image, const Image& over) {
  // Redraws at once with the new images.
  tinted_ = tinted;
  null_image_ = null_image;
  over_ = over;
  ColorShown();
  return *this;
}

// Composes on a canvas as wide and tall as the largest of the three images. Null and void draw the
// null image, any other colour draws the tinted image with c, and the overlay goes on top. Returns
// an empty image when all three are empty.
Image ColorButton::GetButtonImage(Color c) const {
  Size sz = tinted_.GetSize();
  sz = Size(std::max({sz.cx, null_image_.GetSize().cx, over_.GetSize().cx}),
            std::max({sz.cy, null_image_.GetSize().cy, over_.GetSize().cy}));
  if (sz.IsEmpty())
    return Image();
  ImageDraw w(sz);
  if (IsNull(c) || c == VoidColor())
    w.DrawImage(0, 0, null_image_);
  else
    w.DrawImage(0, 0, tinted_, c);
  w.DrawImage(0, 0, over_);
  return w.GetImage();
}

void ColorButton::ColorShown() {
  Image img = GetButtonImage(Get());
  // Without images the plain swatch or text of ColorPusher is shown instead.
  if (img.GetSize().IsEmpty()) {
    ColorPusher::ColorShown();
    return;
  }
  GtkButton* b = GTK_BUTTON(GetWidget());
  gtk_button_set_label(b, "");
  // The composed image replaces label and swatch on a button without relief.
  gtk_button_set_relief(b, GTK_RELIEF_NONE);
  if (GdkPixbuf* pb = ImageToPixbuf(img)) {
    gtk_button_set_image(b, gtk_image_new_from_pixbuf(pb));
    gtk_button_set_always_show_image(b, TRUE);
    // The button's image holds its own pixbuf reference, so this one is released.
    g_object_unref(pb);
  }
}

} // namespace quibo
