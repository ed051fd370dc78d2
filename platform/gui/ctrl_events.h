// GTK signal handlers of painted controls (internal to platform/gui).
#pragma once

#include "platform/gui/ctrl.h"

#include <gtk/gtk.h>

namespace quibo {

struct CtrlEvents {
  // Connects the drawing area's signals to the control.
  static void Connect(Ctrl* c);
  // Routes a key press of a window: the focused control and its parents, then the window.
  static bool WindowKeyPress(GtkWindow* window, GdkEventKey* e);
  // Key releases go to the input method of a focused painted control.
  static bool WindowKeyRelease(GtkWindow* window, GdkEventKey* e);
  static void AreaDraw(Ctrl* c, cairo_t* cr) { c->AreaDraw(cr); }
  static void ChangeFocus(Ctrl* c) { Ctrl::ChangeFocus(c); }
  static GtkWidget* Area(Ctrl* c) { return c->area_; }
};

// Makes a drawing area a drop target (ctrl_dnd.cpp).
void ConnectDragAndDrop(Ctrl* c);
// Makes a window's own box a drop target (its view and its frames).
void ConnectWindowDragAndDrop(TopWindow* w);

// Paints a control through the cairo drawing target (ctrl_paint.cpp).
void PaintCairo(Ctrl& c, cairo_t* cr);

// A key to the parents of a control (not the control itself), then the window.
bool InputKeyFromParent(Ctrl& c, dword key);

// The modal window other than `window` (a dialog's run, a progress window, a file dialog)
// that holds the input of its window group, null when none does: the keys of `window` go to
// that modal window.
GtkWindow* ModalWindowOver(GtkWindow* window);

// Modifier and button bits of a GDK state.
dword KeyFlagsFromState(guint state);

} // namespace quibo
