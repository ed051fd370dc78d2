// Keys that arrive in other forms: the keypad without NumLock, Ctrl and Alt on a
// non-Latin keyboard group.
#include "platform/gui/keys.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(KeyCode, KeypadNavigationGivesTheMainKeys) {
  struct Case {
    unsigned sym;
    bool shift, ctrl;
    dword code;
  } cases[] = {
      {GDK_KEY_KP_Home, false, false, 0x20FF50},
      {GDK_KEY_KP_End, false, false, 0x20FF57},
      {GDK_KEY_KP_Up, false, false, 0x20FF52},
      {GDK_KEY_KP_Left, true, false, 0xA0FF51},
      {GDK_KEY_KP_Page_Down, false, true, 0x60FF56},
      {GDK_KEY_KP_Insert, false, false, 0x20FF63},
      {GDK_KEY_KP_Delete, false, false, 0x20FFFF},
      {GDK_KEY_KP_Add, false, true, 0x60FFAB}, // keeps its own code
      {GDK_KEY_KP_5, false, false, '5'},       // NumLock on: the digit
  };
  for (const Case& k : cases)
    EXPECT_EQ(MakeKeyCode(k.sym, k.sym, k.shift, k.ctrl, false), k.code) << std::hex << k.sym;
}

TEST(KeyCode, ShortcutsOfANonLatinGroupTakeTheLatinLetterOfTheKey) {
  const unsigned cyrillic_es = GDK_KEY_Cyrillic_es; // the key of C on a Russian layout
  // Russian first, Latin second: Ctrl+С is Ctrl+C.
  unsigned sym = ShortcutKeysym(cyrillic_es, {cyrillic_es, 'c'});
  EXPECT_EQ(sym, unsigned('c'));
  EXPECT_EQ(MakeKeyCode(cyrillic_es, sym, false, true, false), K_CTRL_C);
  // A Latin group keeps its own symbol; a key with no Latin form in any group gives 0.
  EXPECT_EQ(ShortcutKeysym('q', {'q', GDK_KEY_Cyrillic_shorti}), unsigned('q'));
  EXPECT_EQ(ShortcutKeysym(GDK_KEY_Greek_alpha, {GDK_KEY_Greek_alpha, GDK_KEY_Cyrillic_ef}), 0u);
  // Shift+Alt+3: the digit, not the shifted symbol.
  EXPECT_EQ(MakeKeyCode(GDK_KEY_numbersign, ShortcutKeysym('3', {'3'}), true, false, true),
            K_SHIFT | K_ALT | (K_DELTA + '3'));
}

} // namespace
} // namespace quibo
