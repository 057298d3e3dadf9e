// An action the handle reaper runs once, after the object it was registered
// for has gone.
#pragma once

namespace vexnor {

class RegReleasable {
 public:
  virtual ~RegReleasable() = default;
  virtual void release() = 0;
};

}  // namespace vexnor
