/*
 * Tests how MakeKeyCode turns a GDK key symbol plus Shift, Ctrl and Alt into the program's dword
 * key code, that the named K_ constants equal those codes, and that GetKeyDesc names them for
 * menus. The expected numbers show the layout. A printable character with no Ctrl or Alt is its
 * own code. Ctrl adds 0x400000, Shift 0x800000 and Alt 0x1000000. A key that is not typed also
 * adds 0x200000 to its code, or to its keysym for the navigation and function keys.
 */
#include "platform/gui/keys.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

namespace quibo {
namespace {

// The row for Shift+Ctrl+'C' gives 0x800000 + 0x400000 + 0x200000 + 0x43 = 0xE00043, and 'z' and
// 'Z' give the same code because the letter is taken as upper case. With Alt, the unshifted symbol
// is used, so '#' typed as Shift+3 yields the digit 0x33.
TEST(KeyCode, FollowsTheEditorsKeyTable) {
  struct Case {
    unsigned sym, unshifted;
    bool shift, ctrl, alt;
    dword code;
  } cases[] = {
      {'a', 'a', false, false, false, 'a'},
      {'A', 'a', true, false, false, 'A'},     // Shift types, adds no bit
      {0xE9, 0xE9, false, false, false, 0xE9}, // é
      {GDK_KEY_BackSpace, 0, false, false, false, 8},
      {GDK_KEY_BackSpace, 0, true, false, false, 0x800008},
      {GDK_KEY_BackSpace, 0, false, true, false, 0x400008},
      {GDK_KEY_Tab, 0, false, false, false, 9},
      {GDK_KEY_ISO_Left_Tab, 0, true, false, false, 0x800009},
      {GDK_KEY_Return, 0, false, false, false, 13},
      {GDK_KEY_KP_Enter, 0, false, false, false, 13},
      {GDK_KEY_Return, 0, false, true, false, 0x40000D},
      {GDK_KEY_Escape, 0, false, false, false, 27},
      {GDK_KEY_space, 0, true, false, false, 0x800020},
      {GDK_KEY_space, 0, false, true, false, 0x400020},
      {GDK_KEY_space, 0, true, true, false, 0xC00020},
      {GDK_KEY_Left, 0, false, false, false, 0x20FF51},
      {GDK_KEY_Home, 0, true, false, false, 0xA0FF50},
      {GDK_KEY_Delete, 0, false, false, false, 0x20FFFF},
      {GDK_KEY_Delete, 0, true, false, false, 0xA0FFFF},
      {GDK_KEY_Delete, 0, false, true, false, 0x60FFFF},
      {GDK_KEY_Insert, 0, false, true, false, 0x60FF63},
      {GDK_KEY_Insert, 0, true, false, false, 0xA0FF63},
      {GDK_KEY_F3, 0, false, false, false, 0x20FFC0},
      {GDK_KEY_F9, 0, false, false, false, 0x20FFC6},
      {'c', 'c', false, true, false, 0x600043},
      {'C', 'c', true, true, false, 0xE00043},
      {'z', 'z', true, true, false, 0xE0005A},
      {'Z', 'z', true, true, false, 0xE0005A},
      {'3', '3', false, false, true, 0x1200033},
      {'#', '3', true, false, true, 0x1A00033}, // Shift+Alt+3 on a US layout
      {GDK_KEY_KP_Add, 0, false, true, false, 0x60FFAB},
      {GDK_KEY_KP_Subtract, 0, false, true, false, 0x60FFAD},
      {GDK_KEY_KP_Add, 0, false, false, false, '+'}, // typed on the keypad
      {GDK_KEY_Down, 0, false, true, false, 0x60FF54},
      {GDK_KEY_Shift_L, 0, true, false, false, 0}, // a modifier alone has no code
      {GDK_KEY_Control_R, 0, false, true, false, 0},
  };
  // The hex keysym goes into the failure message so a failing row can be found.
  for (const Case& c : cases)
    EXPECT_EQ(MakeKeyCode(c.sym, c.unshifted, c.shift, c.ctrl, c.alt), c.code) << std::hex << c.sym;
}

TEST(KeyCode, NamedConstantsMatchTheTable) {
  EXPECT_EQ(K_CTRL_C, 0x600043u);
  EXPECT_EQ(K_CTRL_V, 0x600056u);
  EXPECT_EQ(K_CTRL_Z | K_SHIFT, 0xE0005Au);
  EXPECT_EQ(K_SHIFT_INSERT, 0xA0FF63u);
  EXPECT_EQ(K_CTRL_ENTER, 0x40000Du);
  // OR-ing 3 into K_ALT | K_0 gives the Alt+3 row's code, so K_0 plus a digit offset spells the
  // digit keys.
  EXPECT_EQ(K_ALT | K_0 | 3, 0x1200033u);
  EXPECT_EQ(K_CTRL | K_ADD, 0x60FFABu);
}

TEST(KeyCode, DescriptionsForMenus) {
  EXPECT_EQ(GetKeyDesc(K_CTRL_C), "Ctrl+C");
  // Modifier names come in the order Ctrl, then Shift.
  EXPECT_EQ(GetKeyDesc(K_CTRL_Z | K_SHIFT), "Ctrl+Shift+Z");
  EXPECT_EQ(GetKeyDesc(K_F3), "F3");
  EXPECT_EQ(GetKeyDesc(K_SHIFT_INSERT), "Shift+Ins");
  EXPECT_EQ(GetKeyDesc(K_ENTER), "Enter");
}

} // namespace
} // namespace quibo
