/*
 * Converts GDK key presses into the program's key codes, and key codes back into readable names.
 * MakeKeyCode gives fixed codes to a few keys and builds Ctrl and Alt letter and digit codes from
 * the unshifted symbol. Otherwise it yields the typed character, or K_DELTA plus the key symbol,
 * and GetKeyDesc reads that same layout back.
 */
#include "platform/gui/keys.h"

#include <gdk/gdk.h>

namespace quibo {

namespace {

bool IsModifierKeysym(unsigned k) {
  return (k >= GDK_KEY_Shift_L && k <= GDK_KEY_Hyper_R) ||
         (k >= GDK_KEY_ISO_Lock && k <= GDK_KEY_ISO_Level5_Lock) || k == GDK_KEY_Mode_switch ||
         k == GDK_KEY_Num_Lock || k == GDK_KEY_Scroll_Lock;
}

bool IsKeypadKeysym(unsigned k) { return k >= GDK_KEY_KP_Space && k <= GDK_KEY_KP_Equal; }

// The keypad's navigation keys (NumLock off) act as the main keys.
unsigned MainKeyOfKeypad(unsigned k) {
  switch (k) {
    case GDK_KEY_KP_Home: return GDK_KEY_Home;
    case GDK_KEY_KP_End: return GDK_KEY_End;
    case GDK_KEY_KP_Left: return GDK_KEY_Left;
    case GDK_KEY_KP_Up: return GDK_KEY_Up;
    case GDK_KEY_KP_Right: return GDK_KEY_Right;
    case GDK_KEY_KP_Down: return GDK_KEY_Down;
    case GDK_KEY_KP_Page_Up: return GDK_KEY_Page_Up;
    case GDK_KEY_KP_Page_Down: return GDK_KEY_Page_Down;
    case GDK_KEY_KP_Insert: return GDK_KEY_Insert;
    case GDK_KEY_KP_Delete: return GDK_KEY_Delete;
    default: return k;
  }
}

bool IsLatinLetterOrDigit(unsigned k) {
  return (k >= 'a' && k <= 'z') || (k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9');
}

} // namespace

// Zero entries in level0_by_group fail the Latin test, so groups without a symbol are skipped.
unsigned ShortcutKeysym(unsigned level0_current, const std::vector<unsigned>& level0_by_group) {
  if (IsLatinLetterOrDigit(level0_current))
    return level0_current;
  for (unsigned k : level0_by_group)
    if (IsLatinLetterOrDigit(k))
      return k;
  return 0;
}

dword MakeKeyCode(unsigned keysym, unsigned unshifted_keysym, bool shift, bool ctrl, bool alt) {
  // Both symbols are folded first, so KP_Home yields the same code as Home.
  keysym = MainKeyOfKeypad(keysym);
  unshifted_keysym = MainKeyOfKeypad(unshifted_keysym);
  dword mods = (shift ? K_SHIFT : 0) | (ctrl ? K_CTRL : 0) | (alt ? K_ALT : 0);
  switch (keysym) {
    case GDK_KEY_BackSpace: return K_BACKSPACE | mods;
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
    case GDK_KEY_KP_Tab: return K_TAB | mods;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter: return K_ENTER | mods;
    case GDK_KEY_Escape: return K_ESCAPE | mods;
    case GDK_KEY_space:
    case GDK_KEY_KP_Space: return K_SPACE | mods;
    default: break;
  }
  if (keysym == 0 || IsModifierKeysym(keysym))
    return 0;
  if (ctrl || alt) {
    unsigned base = unshifted_keysym ? unshifted_keysym : keysym;
    // Lowercase letters become uppercase: 'c' (99) gives 'C' (67), so Ctrl+c and Ctrl+Shift+C
    // differ only by K_SHIFT.
    if (base >= 'a' && base <= 'z')
      return K_DELTA + (base - 32) + mods;
    if ((base >= 'A' && base <= 'Z') || (base >= '0' && base <= '9'))
      return K_DELTA + base + mods;
  }
  bool keypad = IsKeypadKeysym(keysym);
  // Keypad keys under Ctrl or Alt skip the character path and keep a code of their own, K_DELTA
  // plus their symbol.
  if (!keypad || !(ctrl || alt)) {
    dword uc = gdk_keyval_to_unicode(keysym);
    // Control characters and 127 are left out, and the character must stay below K_DELTA so it
    // cannot be taken for a symbol code. Shift is dropped because the character already carries
    // it: Shift+a gives 'A' without K_SHIFT.
    if (uc >= 32 && uc != 127 && uc < K_DELTA)
      return uc | (mods & ~K_SHIFT);
  }
  if (keysym <= 0xFFFF)
    return K_DELTA + keysym + mods;
  return 0;
}

String GetKeyDesc(dword key) {
  String s;
  if (key & K_CTRL)
    s += "Ctrl+";
  if (key & K_ALT)
    s += "Alt+";
  if (key & K_SHIFT)
    s += "Shift+";
  dword code = key & K_KEYMASK;
  switch (code) {
    case K_BACKSPACE: return s + "Backspace";
    case K_TAB: return s + "Tab";
    case K_ENTER: return s + "Enter";
    case K_ESCAPE: return s + "Esc";
    case K_SPACE: return s + "Space";
    case K_DELETE: return s + "Del";
    case K_INSERT: return s + "Ins";
    case K_ADD: return s + "Num[+]";
    case K_SUBTRACT: return s + "Num[-]";
    default: break;
  }
  // Codes from K_DELTA up hold a key symbol: uppercase letters and digits print as themselves,
  // others by GDK's name, and "?" when GDK has none. Lower codes are characters, written as UTF-8.
  if (code >= K_DELTA) {
    unsigned sym = code - K_DELTA;
    if ((sym >= 'A' && sym <= 'Z') || (sym >= '0' && sym <= '9'))
      return s + static_cast<char>(sym);
    const char* name = gdk_keyval_name(sym);
    return s + (name ? name : "?");
  }
  return s + ToUtf8(static_cast<char32_t>(code));
}

} // namespace quibo
