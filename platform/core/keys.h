// Key codes as controls receive them in Ctrl::Key: a character key gives its Unicode code
// (below 0x200000); Backspace, Tab, Enter and Escape give 8, 9, 13 and 27; every other key
// gives 0x200000 plus its X11 key symbol. With Ctrl or Alt, letters and digits arrive in
// the key-symbol form too (0x200041 + letter, 0x200030 + digit). Modifiers add bits:
// Shift 0x800000, Ctrl 0x400000, Alt 0x1000000. Shift is added to the key-symbol forms and
// to the control characters and the space, never to other characters (Shift+A types 'A').
//
// Mouse handlers receive the modifier bits and the held buttons in one `keyflags` word.
#pragma once

#include "platform/core/text.h"

namespace quibo {

constexpr dword K_DELTA = 0x200000;
constexpr dword K_SHIFT = 0x800000;
constexpr dword K_CTRL = 0x400000;
constexpr dword K_ALT = 0x1000000;
constexpr dword K_KEYMASK = K_DELTA - 1 + K_DELTA; // code without modifier bits
// Buttons held, in mouse handlers' keyflags.
constexpr dword K_MOUSELEFT = 0x2000000;
constexpr dword K_MOUSERIGHT = 0x4000000;
constexpr dword K_MOUSEMIDDLE = 0x8000000;

constexpr dword K_BACKSPACE = 8;
constexpr dword K_TAB = 9;
constexpr dword K_ENTER = 13;
constexpr dword K_ESCAPE = 27;
constexpr dword K_SPACE = 32;

constexpr dword K_HOME = K_DELTA + 0xFF50;
constexpr dword K_LEFT = K_DELTA + 0xFF51;
constexpr dword K_UP = K_DELTA + 0xFF52;
constexpr dword K_RIGHT = K_DELTA + 0xFF53;
constexpr dword K_DOWN = K_DELTA + 0xFF54;
constexpr dword K_PAGEUP = K_DELTA + 0xFF55;
constexpr dword K_PAGEDOWN = K_DELTA + 0xFF56;
constexpr dword K_END = K_DELTA + 0xFF57;
constexpr dword K_INSERT = K_DELTA + 0xFF63;
constexpr dword K_DELETE = K_DELTA + 0xFFFF;
constexpr dword K_MENU = K_DELTA + 0xFF67;
constexpr dword K_ADD = K_DELTA + 0xFFAB;      // keypad plus
constexpr dword K_SUBTRACT = K_DELTA + 0xFFAD; // keypad minus
constexpr dword K_F1 = K_DELTA + 0xFFBE;
constexpr dword K_F2 = K_F1 + 1;
constexpr dword K_F3 = K_F1 + 2;
constexpr dword K_F4 = K_F1 + 3;
constexpr dword K_F5 = K_F1 + 4;
constexpr dword K_F6 = K_F1 + 5;
constexpr dword K_F7 = K_F1 + 6;
constexpr dword K_F8 = K_F1 + 7;
constexpr dword K_F9 = K_F1 + 8;
constexpr dword K_F10 = K_F1 + 9;
constexpr dword K_F11 = K_F1 + 10;
constexpr dword K_F12 = K_F1 + 11;

// Letters and digits in their key-symbol form, as they arrive with Ctrl or Alt.
constexpr dword K_A = K_DELTA + 'A';
constexpr dword K_0 = K_DELTA + '0';
constexpr dword KeyLetter(char c) { return K_DELTA + static_cast<dword>(c >= 'a' && c <= 'z' ? c - 32 : c); }

constexpr dword K_CTRL_A = K_CTRL | KeyLetter('A');
constexpr dword K_CTRL_C = K_CTRL | KeyLetter('C');
constexpr dword K_CTRL_V = K_CTRL | KeyLetter('V');
constexpr dword K_CTRL_X = K_CTRL | KeyLetter('X');
constexpr dword K_CTRL_Z = K_CTRL | KeyLetter('Z');
constexpr dword K_CTRL_O = K_CTRL | KeyLetter('O');
constexpr dword K_CTRL_S = K_CTRL | KeyLetter('S');
constexpr dword K_CTRL_P = K_CTRL | KeyLetter('P');
constexpr dword K_CTRL_N = K_CTRL | KeyLetter('N');
constexpr dword K_CTRL_F = K_CTRL | KeyLetter('F');
constexpr dword K_CTRL_H = K_CTRL | KeyLetter('H');
constexpr dword K_CTRL_Q = K_CTRL | KeyLetter('Q');
constexpr dword K_CTRL_Y = K_CTRL | KeyLetter('Y');
constexpr dword K_CTRL_ENTER = K_CTRL | K_ENTER;
constexpr dword K_CTRL_SPACE = K_CTRL | K_SPACE;
constexpr dword K_CTRL_INSERT = K_CTRL | K_INSERT;
constexpr dword K_SHIFT_INSERT = K_SHIFT | K_INSERT;
constexpr dword K_SHIFT_DELETE = K_SHIFT | K_DELETE;

} // namespace quibo
