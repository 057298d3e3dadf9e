// The key numbers and modifier sums that key bindings store, made from GDK key values and
// state bits, and back for display. The numbering is the one the binding files were first
// written in (8 Backspace, 9 Tab, 10 Enter, 48-57 digits, 65-90 letters, 96-111 keypad,
// 112-123 F1-F12, 127 Delete, ...), so the files stay portable. Pure functions: no display is
// needed, and no GTK type shows in this header.
#pragma once

namespace vexnor {

class GdkKeyTable {
 public:
  GdkKeyTable() = delete;

  // No number: the key makes no press or release.
  static constexpr int kNoKey = -1;

  // The number of the key whose value, read without Shift (Num Lock applied), is keyval:
  // Shift+1 still gives 49 and the keypad's 5 gives 101 with Num Lock on. Letters of either
  // case give the upper-case letter's number.
  static int keyCode(unsigned keyval);
  // The sum of 1 Shift, 2 Ctrl, 4 Meta or Super, 8 Alt held during the event. GDK gives the
  // state from before the event, so a modifier key's own press adds its bit and its release
  // drops it: Shift pressed alone gives 1, its release 0. AltGr is not Alt.
  static int modifiers(unsigned gdkState, unsigned keyval, bool press);
  // The character shown for a key number: the key's own character (192 is the backquote key,
  // 107 the keypad's plus); 0 when the key has no printable one or the number names no key.
  static char32_t characterOf(int keyCode);
};

}  // namespace vexnor
