// Key and value names compare without regard to case, unit by unit after
// upper-casing, so enumeration order and lookups agree for every script.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class RegistryNameOrder {
 public:
  static char16_t upper(char16_t unit);
  // Negative, zero or positive.
  static int compare(TextView a, TextView b);
  static bool equal(TextView a, TextView b) { return a.size() == b.size() && compare(a, b) == 0; }
  // Whether `path` is `prefix` itself or lies below it (backslash-separated).
  static bool isWithin(TextView path, TextView prefix);

  // Ordering for maps keyed by name; looks up by view without a copy.
  struct Less {
    using is_transparent = void;
    bool operator()(TextView a, TextView b) const { return compare(a, b) < 0; }
  };
};

}  // namespace vexnor
