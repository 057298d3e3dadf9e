// Whole wheel notches from the platform's scroll events: a discrete step is one notch, smooth
// deltas are summed until they make whole notches (the rest waits for the next event).
// Positive is towards the user (down).
#pragma once

namespace vexnor {

class WheelNotches {
 public:
  // One discrete step: +1 down, -1 up.
  static int step(bool down) { return down ? 1 : -1; }
  // A smooth delta in notches; the whole notches it completes.
  int smooth(double delta);

 private:
  double pending_ = 0.0;
};

}  // namespace vexnor
