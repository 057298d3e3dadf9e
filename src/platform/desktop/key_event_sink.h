// Where the input field's key road goes: key numbers and modifier sums (GdkKeyTable), typed
// characters and input-method text. The window's key handler implements it above this layer.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class KeyEventSink {
 public:
  virtual ~KeyEventSink() = default;

  virtual void keyPressed(int modifiers, int keyCode) = 0;
  virtual void keyReleased(int modifiers, int keyCode) = 0;
  // A character the key just pressed typed.
  virtual void keyTyped(char32_t character) = 0;
  // Input-method text: the first committedCount characters are committed, the rest is the
  // composition still shown (a pre-edit change commits 0).
  virtual void inputMethodTextChanged(TextView text, int committedCount) = 0;
};

}  // namespace vexnor
