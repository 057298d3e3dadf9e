// The modifier keys held during a pointer event, and the two forms the handlers pass on: the
// code (8 Alt, else 2 Ctrl, else 1 Shift, else 0) and the text of their marks, joined in the
// order Shift, Ctrl, Alt.
#pragma once

#include "foundation/text.h"

namespace vexnor {

struct PointerModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;

  int code() const;
  Text text() const;
  bool any() const { return shift || ctrl || alt; }
  // Ctrl and nothing else.
  bool onlyCtrl() const { return ctrl && !shift && !alt; }
};

}  // namespace vexnor
