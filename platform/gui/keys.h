// Key codes from GDK's key symbols, and their readable names. The codes themselves are
// in platform/core/keys.h, below the GUI, so the editing core and the model's tests use
// them without GTK.
#pragma once

#include "platform/core/keys.h"

#include <vector>

namespace quibo {

// The code of a key press, from its key symbol, the key symbol of the same key without
// Shift (for the letter and digit forms under Ctrl and Alt; pass 0 when unknown) and the
// modifiers. Returns 0 for keys that have no code (modifier keys alone, unknown symbols).
dword MakeKeyCode(unsigned keysym, unsigned unshifted_keysym, bool shift, bool ctrl, bool alt);

// The key symbol that Ctrl and Alt shortcuts use for a key: its symbol at level 0 of the
// current group when that is a Latin letter or digit, else the first such symbol of the
// key in another group (`level0_by_group`, in group order; 0 where a group has none), so
// that Ctrl+C works on a Russian or Greek layout. 0 when no group has one.
unsigned ShortcutKeysym(unsigned level0_current, const std::vector<unsigned>& level0_by_group);

// Readable name of a key code, such as "Ctrl+Shift+Z" or "F3", for menus and messages.
String GetKeyDesc(dword key);

} // namespace quibo
