// One key binding: an action (the name of a panel item, and the command word sent for it) and
// the key that fires it, as a modifier sum and a key number; -1 and -1 for no key.
#pragma once

#include "foundation/text.h"

namespace vexnor {

struct KeyBinding {
  static constexpr int kNoKey = -1;

  Text action;
  int modifiers = kNoKey;
  int keyCode = kNoKey;

  bool hasAction(TextView name) const { return action == name; }
  bool hasKey(int keyModifiers, int code) const { return modifiers == keyModifiers && keyCode == code; }
  bool operator==(const KeyBinding&) const = default;
};

}  // namespace vexnor
