/*
 * Reads the CI variable, where only the exact value "true" counts; unset or "1" gives false.
 */
#include "support/prerequisites.h"

#include <cstdlib>
#include <string_view>

namespace vexnor::test_support {

bool prerequisitesRequired() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace vexnor::test_support
