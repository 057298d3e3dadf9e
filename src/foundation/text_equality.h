// Text equality for hot paths.
#pragma once

#include <cstring>

#include "foundation/text.h"

namespace vexnor {

// Equality compared as memory: the unit-by-unit comparison of char16_t texts costs several
// times more, which shows where texts are compared for every element read or measured. Most
// texts that differ do so in their first unit.
inline bool sameUnits(TextView a, TextView b) {
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  if (a.front() != b.front()) return false;
  return std::memcmp(a.data() + 1, b.data() + 1, (a.size() - 1) * sizeof(char16_t)) == 0;
}

}  // namespace vexnor
