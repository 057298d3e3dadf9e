/*
 * Translates GDK key values into the program's key numbers, and those numbers into a character to
 * show. Digits and letters are worked out by arithmetic, and other keys are searched for in one
 * table that serves both directions: keyCode looks for the key value, characterOf for the number.
 * modifiers turns GDK's state mask into a sum of the bits 1, 2, 4 and 8, corrected for the key of
 * the event itself. Nothing is stored between calls.
 */
#include "platform/desktop/gdk_key_table.h"

#include <gdk/gdk.h>

namespace vexnor {
namespace {

// One pair of a GDK key value and the key number it gives; several key values may give the same
// number, as Return and the keypad's Enter both give 10.
struct KeyEntry {
  unsigned keyval;
  int code;
};

// Keys that are not a letter or a digit. Where two values share a number, the first one is the
// key shown for it.
constexpr KeyEntry kKeys[] = {
    {GDK_KEY_BackSpace, 8},     {GDK_KEY_Tab, 9},           {GDK_KEY_ISO_Left_Tab, 9},
    {GDK_KEY_Return, 10},       {GDK_KEY_KP_Enter, 10},     {GDK_KEY_Cancel, 3},
    {GDK_KEY_Clear, 12},        {GDK_KEY_Shift_L, 16},      {GDK_KEY_Shift_R, 16},
    {GDK_KEY_Control_L, 17},    {GDK_KEY_Control_R, 17},    {GDK_KEY_Alt_L, 18},
    {GDK_KEY_Alt_R, 18},        {GDK_KEY_Pause, 19},        {GDK_KEY_Caps_Lock, 20},
    {GDK_KEY_Escape, 27},       {GDK_KEY_space, 32},        {GDK_KEY_Page_Up, 33},
    {GDK_KEY_KP_Page_Up, 33},   {GDK_KEY_Page_Down, 34},    {GDK_KEY_KP_Page_Down, 34},
    {GDK_KEY_End, 35},          {GDK_KEY_KP_End, 35},       {GDK_KEY_Home, 36},
    {GDK_KEY_KP_Home, 36},      {GDK_KEY_Left, 37},         {GDK_KEY_Up, 38},
    {GDK_KEY_Right, 39},        {GDK_KEY_Down, 40},         {GDK_KEY_comma, 44},
    {GDK_KEY_minus, 45},        {GDK_KEY_period, 46},       {GDK_KEY_slash, 47},
    {GDK_KEY_semicolon, 59},    {GDK_KEY_equal, 61},        {GDK_KEY_bracketleft, 91},
    {GDK_KEY_backslash, 92},    {GDK_KEY_bracketright, 93}, {GDK_KEY_KP_0, 96},
    {GDK_KEY_KP_1, 97},         {GDK_KEY_KP_2, 98},         {GDK_KEY_KP_3, 99},
    {GDK_KEY_KP_4, 100},        {GDK_KEY_KP_5, 101},        {GDK_KEY_KP_6, 102},
    {GDK_KEY_KP_7, 103},        {GDK_KEY_KP_8, 104},        {GDK_KEY_KP_9, 105},
    {GDK_KEY_KP_Multiply, 106}, {GDK_KEY_KP_Add, 107},      {GDK_KEY_KP_Separator, 108},
    {GDK_KEY_KP_Subtract, 109}, {GDK_KEY_KP_Decimal, 110},  {GDK_KEY_KP_Divide, 111},
    {GDK_KEY_F1, 112},          {GDK_KEY_F2, 113},          {GDK_KEY_F3, 114},
    {GDK_KEY_F4, 115},          {GDK_KEY_F5, 116},          {GDK_KEY_F6, 117},
    {GDK_KEY_F7, 118},          {GDK_KEY_F8, 119},          {GDK_KEY_F9, 120},
    {GDK_KEY_F10, 121},         {GDK_KEY_F11, 122},         {GDK_KEY_F12, 123},
    {GDK_KEY_Delete, 127},      {GDK_KEY_KP_Delete, 127},   {GDK_KEY_Num_Lock, 144},
    {GDK_KEY_Scroll_Lock, 145}, {GDK_KEY_ampersand, 150},   {GDK_KEY_asterisk, 151},
    {GDK_KEY_quotedbl, 152},    {GDK_KEY_less, 153},        {GDK_KEY_Print, 154},
    {GDK_KEY_Insert, 155},      {GDK_KEY_KP_Insert, 155},   {GDK_KEY_Help, 156},
    {GDK_KEY_Meta_L, 157},      {GDK_KEY_Meta_R, 157},      {GDK_KEY_greater, 160},
    {GDK_KEY_braceleft, 161},   {GDK_KEY_braceright, 162},  {GDK_KEY_grave, 192},
    {GDK_KEY_apostrophe, 222},  {GDK_KEY_KP_Up, 224},       {GDK_KEY_KP_Down, 225},
    {GDK_KEY_KP_Left, 226},     {GDK_KEY_KP_Right, 227},    {GDK_KEY_at, 512},
    {GDK_KEY_colon, 513},       {GDK_KEY_asciicircum, 514}, {GDK_KEY_dollar, 515},
    {GDK_KEY_EuroSign, 516},    {GDK_KEY_exclam, 517},      {GDK_KEY_parenleft, 519},
    {GDK_KEY_numbersign, 520},  {GDK_KEY_plus, 521},        {GDK_KEY_parenright, 522},
    {GDK_KEY_underscore, 523},  {GDK_KEY_Super_L, 524},     {GDK_KEY_Super_R, 524},
    {GDK_KEY_Menu, 525},
};

// Keys that hold a modifier bit of their own.
int modifierOfKey(unsigned keyval) {
  // The bits must be the same as those that modifiers() takes from the state: 1 for Shift, 2 for
  // Control, 4 for Meta or Super and 8 for Alt. Left and right keys share a bit. Lock keys and
  // AltGr fall to the default and hold none.
  switch (keyval) {
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
      return 1;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R:
      return 2;
    case GDK_KEY_Meta_L:
    case GDK_KEY_Meta_R:
    case GDK_KEY_Super_L:
    case GDK_KEY_Super_R:
      return 4;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
      return 8;
    default:
      return 0;
  }
}

}  // namespace

int GdkKeyTable::keyCode(unsigned keyval) {
  // GDK numbers the digits without gaps, so the distance from 0 is enough: the key 3 gives 3 + 48
  // = 51. Keypad digits have other key values and come from the table.
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return static_cast<int>(keyval - GDK_KEY_0) + 48;
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return static_cast<int>(keyval - GDK_KEY_A) + 65;
  // Small letters get the numbers of the capitals, so "a" and "A" both give 65 and Shift shows
  // only in the modifiers.
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return static_cast<int>(keyval - GDK_KEY_a) + 65;
  for (const KeyEntry& entry : kKeys) {
    if (entry.keyval == keyval) return entry.code;
  }
  // Reached for a key value that is neither a digit, a letter from A to Z nor in the table, such
  // as an accented letter.
  return kNoKey;
}

int GdkKeyTable::modifiers(unsigned gdkState, unsigned keyval, bool press) {
  // Mod1 is Alt on every common layout; AltGr is Mod5 (ISO_Level3_Shift) and stays out.
  int sum = 0;
  if ((gdkState & GDK_SHIFT_MASK) != 0) sum |= 1;
  if ((gdkState & GDK_CONTROL_MASK) != 0) sum |= 2;
  // Super may arrive under its own mask or as Mod4, so these masks fold into one bit; using "or"
  // keeps it from being counted twice.
  if ((gdkState & (GDK_SUPER_MASK | GDK_META_MASK | GDK_MOD4_MASK)) != 0) sum |= 4;
  if ((gdkState & GDK_MOD1_MASK) != 0) sum |= 8;
  const int own = modifierOfKey(keyval);
  // GDK's state is the one just before the event, so a modifier key's own bit is missing on its
  // press and still there on its release. With Shift held, pressing Control gives 1 | 2 = 3, and
  // releasing it gives 3 & ~2 = 1.
  return press ? (sum | own) : (sum & ~own);
}

char32_t GdkKeyTable::characterOf(int keyCode) {
  // The numbers of digits and capital letters equal their character codes, so they are returned as
  // they are; a letter is shown as a capital.
  if (keyCode >= 48 && keyCode <= 57) return static_cast<char32_t>(keyCode);
  if (keyCode >= 65 && keyCode <= 90) return static_cast<char32_t>(keyCode);
  for (const KeyEntry& entry : kKeys) {
    // The first entry with the number decides, so moving entries that share one can change what is
    // shown. The number 44 finds the comma key and gives ",".
    if (entry.code != keyCode) continue;
    const char32_t ch = gdk_keyval_to_unicode(entry.keyval);
    // Tab, Enter, Escape and the like have no character to show.
    return ch < 0x20 || ch == 0x7F ? 0 : ch;
  }
  // Zero stands for an unknown number as well as for a key without a character.
  return 0;
}

}  // namespace vexnor
