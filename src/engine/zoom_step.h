// The zoom one step takes the view to, for the wheel's notches and the zoom-in and zoom-out
// commands alike: one notch changes the zoom by a fifth, in or out.
#pragma once

#include <cstdlib>

namespace vexnor {

class ZoomStep {
 public:
  ZoomStep() = delete;

  static constexpr double kStep = 0.2;

  // Notches at or below 0 zoom in, above 0 out; in double, rounded once to float, so that
  // 100 x 1.2 gives 120.0 rather than 120.00001.
  static float after(double current, int notches) {
    const double factor = 1.0 + kStep * std::abs(notches);
    return static_cast<float>(notches <= 0 ? current * factor : current / factor);
  }
};

}  // namespace vexnor
