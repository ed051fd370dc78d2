/*
 * Paints the group frame, the face panel and the entry frame with Draw calls. Only DrawEditFrame
 * reaches GTK, and only for a screen target; every other target gets the plain fallback.
 */
#include "platform/gui/widgets/static_ctrls.h"

#include "platform/draw/cairo_draw.h"
#include "platform/draw/draw.h"
#include "platform/draw/font.h"
#include "platform/draw/image_draw.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/widgets/dialog_controls.h"

#include <gtk/gtk.h>

namespace quibo {

namespace {
constexpr int kTitleInset = 8; // layout units from the frame's left edge to the title
constexpr int kTitleGap = 2;   // pixels cleared on each side of the title
} // namespace

// The box only paints behind the controls placed over it, so it is transparent and never takes the
// focus.
LabelBox::LabelBox() {
  Transparent();
  NoWantFocus();
}

LabelBox& LabelBox::SetLabel(const String& label) {
  label_ = label;
  Refresh();
  return *this;
}

void LabelBox::Paint(Draw& w) {
  const Size sz = GetSize();
  const Color line = SGray();
  const String title = StripAccessKeys(label_);
  // Without a title, only a one-pixel rule at half the height is drawn; in a 20-pixel-tall box it
  // lies at y = 10.
  if (title.empty()) {
    w.DrawRect(0, sz.cy / 2, sz.cx, 1, line);
    return;
  }
  const Font font = StandardFont();
  // The top border runs through the middle of the title's line, so the title sits on it.
  const int mid = font.GetCy() / 2;
  w.DrawRect(0, mid, sz.cx, 1, line);
  w.DrawRect(0, sz.cy - 1, sz.cx, 1, line);
  w.DrawRect(0, mid, 1, sz.cy - mid, line);
  w.DrawRect(sz.cx - 1, mid, 1, sz.cy - mid, line);
  // The inset is in layout units and goes through Zx; the gap around the title is in raw pixels.
  const int x = Zx(kTitleInset);
  const WString text = FromUtf8(title);
  // A face-coloured block, kTitleGap wider than the text on each side, hides the top border behind
  // the title before the text is drawn.
  w.DrawRect(x - kTitleGap, 0, font.GetTextWidth(text) + 2 * kTitleGap, font.GetCy(), SFaceColor());
  w.DrawText(x, 0, text, font, IsEnabled() ? STextColor() : SGray());
}

StaticRect& StaticRect::Background(Color c) {
  background_ = c;
  Refresh();
  return *this;
}

void StaticRect::Paint(Draw& w) {
  const Size sz = GetSize();
  w.DrawRect(0, 0, sz.cx, sz.cy, GetBackground());
}

void DrawEditFrame(Draw& w, const Rect& r) {
  // The theme's frame is used only for a Cairo target that is not an image or a printer, while the
  // GUI runs and the rectangle is not empty.
  auto* screen = dynamic_cast<CairoDraw*>(&w);
  if (screen && !dynamic_cast<ImageDraw*>(&w) && !w.IsPrinter() && IsGuiStarted() && r.Width() > 0 &&
      r.Height() > 0) {
    // The style of an entry, as GTK's own entries draw their border.
    GtkWidgetPath* path = gtk_widget_path_new();
    gtk_widget_path_append_type(path, GTK_TYPE_ENTRY);
    gtk_widget_path_iter_set_object_name(path, -1, "entry");
    GtkStyleContext* style = gtk_style_context_new();
    gtk_style_context_set_path(style, path);
    gtk_render_frame(style, screen->GetCairo(), r.left, r.top, r.Width(), r.Height());
    g_object_unref(style);
    gtk_widget_path_unref(path);
    return;
  }
  // A shadow at the top and left with light at the bottom and right gives the sunken look.
  const Color shadow = SGray();
  const Color light = SPaperColor();
  w.DrawRect(r.left, r.top, r.Width(), 1, shadow);
  w.DrawRect(r.left, r.top, 1, r.Height(), shadow);
  w.DrawRect(r.left, r.bottom - 1, r.Width(), 1, light);
  w.DrawRect(r.right - 1, r.top, 1, r.Height(), light);
}

} // namespace quibo
