// What a test does when something it needs from outside is missing: a shipped font, a checking
// tool, a display server. Outside CI it skips with a clear message; in CI, where the test
// command installs every prerequisite first, it fails, so that a green run checked everything.
#pragma once

#include <gtest/gtest.h>

namespace vexnor::test_support {

// True when the environment says CI=true.
bool prerequisitesRequired();

}  // namespace vexnor::test_support

// Ends the test (or the void helper it is in): a failure in CI, a skip elsewhere.
#define VEXNOR_MISSING_PREREQUISITE(message)               \
  do {                                                     \
    if (::vexnor::test_support::prerequisitesRequired()) { \
      GTEST_FAIL() << message << " (required in CI)";      \
    } else {                                               \
      GTEST_SKIP() << message;                             \
    }                                                      \
  } while (false)
