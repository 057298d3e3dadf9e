// Sets or removes environment variables for the lifetime of one object, then puts every
// variable back as it was, also when an assertion ends the test early. Not for tests that run
// threads reading the environment at the same time.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vexnor::test_support {

class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  void set(const std::string& name, const std::string& value);
  void unset(const std::string& name);
  // Puts back every variable changed so far.
  void restore();

 private:
  void remember(const std::string& name);
  // Each changed variable with its value from before the first change; none when it was unset.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace vexnor::test_support
