/*
 * Orders int pairs by comparing rather than subtracting and writes them as text between fixed
 * delimiters.
 */
#include "registry/reg_int_pair.h"

#include "foundation/numbers.h"
#include "registry/reg_texts.h"

namespace vexnor {

int RegIntPair::compareTo(const RegIntPair& other) const {
  // (1, 9) comes before (2, 0): the second numbers count only when the first are equal.
  if (first_ != other.first_) return first_ < other.first_ ? -1 : 1;
  if (second_ != other.second_) return second_ < other.second_ ? -1 : 1;
  return 0;
}

Text RegIntPair::toString() const {
  return Text(texts::kRegPairOpen) + numbers::formatInt(first_) + texts::kRegPairSeparator +
         numbers::formatInt(second_) + texts::kRegPairClose;
}

}  // namespace vexnor
