#include "app/wheel_notches.h"

#include <cmath>

#include "foundation/numbers.h"

namespace vexnor {

int WheelNotches::smooth(double delta) {
  if (!std::isfinite(delta)) return 0;
  pending_ += delta;
  // Towards zero, so a turn back first uses up what is pending.
  const double whole = std::trunc(pending_);
  pending_ -= whole;
  return numbers::toInt(whole);
}

}  // namespace vexnor
