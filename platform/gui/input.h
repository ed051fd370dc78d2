// Delivery of mouse and key input to controls. The GTK signal handlers call these, and so
// can tests, which then need no real pointer or keyboard. Points are in the view of the
// control that received the event; while a control holds the capture, input goes to it.
//
// Rules kept here: a press within the double-click time and distance of the previous one
// counts as the next click, and the second and third clicks reach the control only as
// LeftDouble and LeftTriple (never also as LeftDown); the capture holds through the
// release that ends it (the control sees HasCapture() in LeftUp) and is released after;
// LeftDrag comes once when the pointer leaves the drag threshold with the left button held;
// LeftRepeat comes while the left button is held, on the GUI clock.
#pragma once

#include "platform/gui/ctrl.h"

namespace quibo {

// button: 1 left, 2 middle, 3 right; time: the event's time stamp in milliseconds.
void InputMousePress(Ctrl& c, int button, Point p, dword keyflags, unsigned time);
void InputMouseRelease(Ctrl& c, int button, Point p, dword keyflags);
void InputMouseMove(Ctrl& c, Point p, dword keyflags);
void InputMouseWheel(Ctrl& c, Point p, int zdelta, dword keyflags);
void InputMouseLeave(Ctrl& c);
// A key to a control, then to its parents, then to the window's key scan; true when used.
bool InputKey(Ctrl& c, dword key, int count = 1);
// Text committed by the input method: each character as a key of its own.
// Control characters other than tab, 127 (the document's object mark), surrogates and
// non-characters are dropped.
void InputText(Ctrl& c, const String& utf8);
// Whether a character from the keyboard or the input method is delivered as typed.
bool IsTypedChar(char32_t ch);

// Timing of the left-button repeat: the first after this many ms, then every period.
constexpr int kMouseRepeatDelay = 400;
constexpr int kMouseRepeatPeriod = 100;

// The pointer shape last asked for (for tests).
Cursor GetLastCursor();

// Ends the mouse mode of the control holding the capture (CancelMode, capture released,
// held buttons forgotten): a pop-up menu opens, a window is deactivated, tracking starts.
void CancelMouseMode();

// Forgets a held button (a drag took the pointer over, so its release never came).
void ForgetMouseButtons();

// Drops every reference of the input state to a control that goes away.
void ForgetInputCtrl(Ctrl* c);

} // namespace quibo
