// The GTK container under every control: it asks its control to place frames, the drawing
// area and children on each size allocation, and to paint frame borders.
#pragma once

#include <gtk/gtk.h>

namespace quibo {

class Ctrl;

// A new box owned by `owner` (floating reference, as GTK widgets are).
GtkWidget* NewCtrlBox(Ctrl* owner);
// Cuts the box off its control (before the control goes away).
void DetachCtrlBox(GtkWidget* box);

// What the box asks of its control (implemented in ctrl.cpp).
struct CtrlBoxAccess {
  static void Allocate(Ctrl* c, const GtkAllocation& a);
  static void Draw(Ctrl* c, cairo_t* cr);
  static void MinSize(Ctrl* c, int& cx, int& cy);
};

} // namespace quibo
