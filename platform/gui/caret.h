// The blinking caret of the focused painted control (internal to platform/gui).
#pragma once

#include "platform/gui/ctrl.h"

namespace quibo {

// Asks the focused control for its caret and repaints the old and the new place when it
// changed; runs after every dispatched event and timer.
void SyncCaret();
// Draws the caret over a control's Paint when it is that control's and in its shown phase.
void PaintCaret(Ctrl& c, Draw& w);
// The control whose caret is shown now, and its rectangle (Null when none).
Ctrl* GetCaretCtrl();
Rect GetShownCaret();
// The blink phase: true while the caret is drawn.
bool IsCaretBlinkOn();
void ForgetCaretCtrl(Ctrl* c);

} // namespace quibo
