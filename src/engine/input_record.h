// One symbol of committed input-method text: the symbol character (0 to 7 or -) with the
// letter, shift and mark codes that the characters before it set, and whether a join mark
// followed it.
#pragma once

#include "foundation/text.h"

namespace vexnor {

struct InputRecord {
  // 0, or 1, 2, 3 from a letter character.
  int letterCode = 0;
  // -2 to 2.
  int shift = 0;
  // 1 when a join mark followed the symbol.
  int joined = 0;
  // Always 0; kept for the record text's field count.
  int spare = 0;
  // 0, 1 or 2.
  int markCode = 0;
  Text symbol;

  bool operator==(const InputRecord&) const = default;
};

}  // namespace vexnor
