/*
 * Checks GdkKeyTable's three lookups against tables of cases: a GDK key value to its binding
 * number, event state plus key to a sum of modifier bits, and a binding number to the character
 * shown for it. Each test loops over its table with EXPECT, so one wrong row is reported by its
 * label or number and the rest still run. In the results, -1 means a key without a number and 0 a
 * number without a character.
 */
#include "platform/desktop/gdk_key_table.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>

namespace vexnor {
namespace {

struct KeyCase {
  const char* what;
  unsigned keyval;
  int code;
};

// Both cases of a letter give the number of the capital, so GDK_KEY_a gives 65. Keypad digits have
// numbers of their own, 96 to 105, apart from the 48 of the main row's zero. With Num Lock off the
// keypad sends other key values, so its 7 arrives as Home and gives 36.
TEST(GdkKeyTable, KeyValuesWithoutShiftGiveTheBindingNumbers) {
  const KeyCase cases[] = {
      {"digit 1 (Shift+1 is read without Shift)", GDK_KEY_1, 49},
      {"digit 0", GDK_KEY_0, 48},
      {"lower-case letter", GDK_KEY_a, 65},
      {"upper-case letter", GDK_KEY_Z, 90},
      {"keypad 5 with Num Lock on", GDK_KEY_KP_5, 101},
      {"keypad 0", GDK_KEY_KP_0, 96},
      {"keypad 9", GDK_KEY_KP_9, 105},
      {"keypad minus", GDK_KEY_KP_Subtract, 109},
      {"keypad decimal point", GDK_KEY_KP_Decimal, 110},
      {"keypad divide", GDK_KEY_KP_Divide, 111},
      {"keypad 5 with Num Lock off", GDK_KEY_KP_Begin, -1},
      {"keypad 7 with Num Lock off is Home", GDK_KEY_KP_Home, 36},
      {"keypad Enter", GDK_KEY_KP_Enter, 10},
      {"F1", GDK_KEY_F1, 112},
      {"F12", GDK_KEY_F12, 123},
      {"Delete", GDK_KEY_Delete, 127},
      {"Backspace", GDK_KEY_BackSpace, 8},
      {"Tab", GDK_KEY_Tab, 9},
      {"Shift+Tab", GDK_KEY_ISO_Left_Tab, 9},
      {"Enter", GDK_KEY_Return, 10},
      {"Escape", GDK_KEY_Escape, 27},
      {"Space", GDK_KEY_space, 32},
      {"arrows", GDK_KEY_Left, 37},
      {"arrow down", GDK_KEY_Down, 40},
      {"minus", GDK_KEY_minus, 45},
      {"full stop", GDK_KEY_period, 46},
      {"backquote", GDK_KEY_grave, 192},
      {"Shift", GDK_KEY_Shift_L, 16},
      {"right Control", GDK_KEY_Control_R, 17},
      {"Alt", GDK_KEY_Alt_L, 18},
      {"AltGr is no Alt", GDK_KEY_ISO_Level3_Shift, -1},
      {"Num Lock", GDK_KEY_Num_Lock, 144},
      {"a letter without a number", GDK_KEY_adiaeresis, -1},
      {"a dead key", GDK_KEY_dead_acute, -1},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(GdkKeyTable::keyCode(c.keyval), c.code) << c.what;
}

struct ModifierCase {
  const char* what;
  unsigned state;
  // The key of the event itself, needed because a modifier key changes the sum by its own press or
  // release.
  unsigned keyval;
  bool press;
  int modifiers;
};

// The bits are Shift 1, Ctrl 2, Super 4 and Alt 8. GDK's state describes the moment before the
// event, so a modifier key's own bit is added on press and taken away on release: Ctrl pressed
// with Shift held gives 1 + 2 = 3, and its release from that state gives 1.
TEST(GdkKeyTable, ModifierSums) {
  const ModifierCase cases[] = {
      {"no modifier", 0, GDK_KEY_a, true, 0},
      {"Shift held", GDK_SHIFT_MASK, GDK_KEY_1, true, 1},
      {"Ctrl and Shift held", GDK_SHIFT_MASK | GDK_CONTROL_MASK, GDK_KEY_s, true, 3},
      {"Super held", GDK_SUPER_MASK, GDK_KEY_a, true, 4},
      {"Alt held", GDK_MOD1_MASK, GDK_KEY_F1, true, 8},
      {"AltGr (Mod5) is not Alt", GDK_MOD5_MASK, GDK_KEY_q, true, 0},
      {"Num Lock (Mod2) counts for nothing", GDK_MOD2_MASK, GDK_KEY_KP_5, true, 0},
      {"Caps Lock counts for nothing", GDK_LOCK_MASK, GDK_KEY_A, true, 0},
      {"Shift pressed alone carries its bit", 0, GDK_KEY_Shift_L, true, 1},
      {"Shift released alone drops its bit", GDK_SHIFT_MASK, GDK_KEY_Shift_L, false, 0},
      {"Ctrl pressed with Shift held", GDK_SHIFT_MASK, GDK_KEY_Control_R, true, 3},
      {"Ctrl released with Shift held", GDK_SHIFT_MASK | GDK_CONTROL_MASK, GDK_KEY_Control_R, false, 1},
      {"Alt pressed alone", 0, GDK_KEY_Alt_L, true, 8},
      {"Super released alone", GDK_MOD4_MASK | GDK_SUPER_MASK, GDK_KEY_Super_L, false, 0},
      {"a key's release keeps the held modifiers", GDK_CONTROL_MASK, GDK_KEY_s, false, 2},
  };
  for (const ModifierCase& c : cases) {
    EXPECT_EQ(GdkKeyTable::modifiers(c.state, c.keyval, c.press), c.modifiers) << c.what;
  }
}

// A keypad number shows the plain digit, so 101 gives '5'. Tab, Enter and F1 have numbers but
// nothing to show, and numbers outside the table, here -1 and 999, must give 0 as well.
TEST(GdkKeyTable, CharactersShownForKeyNumbers) {
  const struct {
    int code;
    char32_t character;
  } cases[] = {
      {65, U'A'}, {48, U'0'}, {192, U'`'}, {222, U'\''}, {107, U'+'}, {101, U'5'},
      {45, U'-'}, {9, 0},     {10, 0},     {112, 0},     {-1, 0},     {999, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(GdkKeyTable::characterOf(c.code), c.character) << c.code;
}

}  // namespace
}  // namespace vexnor
