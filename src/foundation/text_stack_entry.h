// One text of a TextStack. Every caller pushes a name (a view, a layout, a settings page),
// never a missing text, so the entry holds a plain Text: the empty text is a text like any
// other and matches only the empty text.
#pragma once

#include "foundation/text.h"

namespace vexnor {

struct TextStackEntry {
  Text text;
};

}  // namespace vexnor
