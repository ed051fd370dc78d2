// The one input-method context of the program (internal to platform/gui): it follows the
// focused painted control, sees its key presses and releases first, places its candidate
// window at the control's GetPreedit and keeps the composition the platform draws there.
#pragma once

#include "platform/core/text.h"
#include "platform/gui/ctrl.h"

#include <gtk/gtk.h>

namespace quibo {

// The focus moved between controls: the context leaves the old painted control (its
// composition ends) and enters the new one.
void InputMethodFocusChanged(Ctrl* old_focus, Ctrl* new_focus);
// Offers a key press or release of the focused painted control; true when consumed.
bool InputMethodFilterKey(Ctrl& c, GdkEventKey* e);
// Moves the candidate window to the focused control's GetPreedit (after a caret change).
void InputMethodFollowCaret();
// Draws the composition in progress over a control's Paint (underlined, at GetPreedit in
// GetPreeditFont) when it is that control's.
void PaintPreedit(Ctrl& c, Draw& w);
// Ends the composition of the focused control without committing it.
void ResetInputMethod();
// The control goes away or loses its GDK window: the context leaves it.
void ForgetPreeditCtrl(Ctrl* c);

// The composition in progress (UTF-8, empty when none) and the control showing it.
String GetPreeditText();
Ctrl* GetPreeditCtrl();

} // namespace quibo
