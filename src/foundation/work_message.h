// One message between threads: a code and two texts, a and value.
//
// The two arguments are plain owning texts rather than type-erased objects:
// every message the system posts carries texts (paths, property keys, decimal
// numbers), the polling side hands them out as two texts, and a value type keeps
// a wrong cast from ever being a run-time failure. A message owns its texts, so
// it moves across threads with nothing shared behind it.
#pragma once

#include <utility>

#include "foundation/text.h"

namespace vexnor {

struct WorkMessage {
  // A message made from a code alone carries the empty text in both a and value.
  explicit WorkMessage(int code) : code(code) {}
  WorkMessage(int code, Text a, Text value) : code(code), a(std::move(a)), value(std::move(value)) {}

  int code;  // positive; its meaning belongs to the owner of the queue
  Text a;
  Text value;
};

}  // namespace vexnor
