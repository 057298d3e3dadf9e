/*
 * Keeps the click count set by the presses and a drag mark that only a single press clears;
 * release() withholds the count while it is set.
 */
#include "app/click_counter.h"

namespace vexnor {

bool ClickCounter::press(Press kind) {
  switch (kind) {
    case Press::kSingle:
      count_ = 1;
      dragged_ = false;
      return true;
    case Press::kDouble:
      count_ = 2;
      return false;
    case Press::kTriple:
      count_ = 3;
      return false;
  }
  return false;
}

std::optional<int> ClickCounter::release() {
  if (count_ == 0 || dragged_) return std::nullopt;
  return count_;
}

}  // namespace vexnor
