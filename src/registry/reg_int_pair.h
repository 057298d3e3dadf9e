// An ordered pair of ints.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class RegIntPair {
 public:
  RegIntPair(int first, int second) : first_(first), second_(second) {}

  int getFirst() const { return first_; }
  int getSecond() const { return second_; }
  // By first, then by second: -1, 0 or 1, without overflow at the ends of
  // the int range.
  int compareTo(const RegIntPair& other) const;
  bool equals(const RegIntPair& other) const { return first_ == other.first_ && second_ == other.second_; }
  int hashCode() const { return first_ ^ second_; }
  Text toString() const;

 private:
  int first_;
  int second_;
};

}  // namespace vexnor
