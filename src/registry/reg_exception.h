// The registry library's one failure type: a typed value operation on a value
// of another type, a stored size that does not fit, or a creating key
// constructor that could not create its key.
#pragma once

#include <stdexcept>
#include <string>

namespace vexnor {

class RegException : public std::runtime_error {
 public:
  explicit RegException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vexnor
