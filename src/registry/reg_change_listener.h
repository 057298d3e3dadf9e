// What a client of change watching implements. Called on the dispatcher's
// thread, one event at a time; a listener that throws is reported and the
// others are still called.
#pragma once

#include "registry/reg_change_event.h"

namespace vexnor {

class RegChangeListener {
 public:
  virtual ~RegChangeListener() = default;
  virtual void onChange(const RegChangeEvent& event) = 0;
};

}  // namespace vexnor
