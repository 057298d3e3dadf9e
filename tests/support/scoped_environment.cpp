/*
 * Logs a variable's old value ahead of each change and replays the log backwards to undo them.
 */
#include "support/scoped_environment.h"

#include <cstdlib>

namespace vexnor::test_support {

ScopedEnvironment::~ScopedEnvironment() { restore(); }

void ScopedEnvironment::set(const std::string& name, const std::string& value) {
  remember(name);
  ::setenv(name.c_str(), value.c_str(), 1);
}

void ScopedEnvironment::unset(const std::string& name) {
  remember(name);
  ::unsetenv(name.c_str());
}

void ScopedEnvironment::restore() {
  // Newest first matters for repeated changes: with A unset, setting 1 then 2 logs none and 1, so
  // undoing writes 1, then unsets A.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->second) {
      ::setenv(it->first.c_str(), it->second->c_str(), 1);
    } else {
      ::unsetenv(it->first.c_str());
    }
  }
  saved_.clear();
}

void ScopedEnvironment::remember(const std::string& name) {
  const char* old = std::getenv(name.c_str());
  // Copied into a string because setenv may invalidate getenv's pointer.
  saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
}

}  // namespace vexnor::test_support
