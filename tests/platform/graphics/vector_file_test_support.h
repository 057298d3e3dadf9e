// Shared by the vector file tests: a fresh temporary folder per test, the reports made
// meanwhile, file reading, and a skip when a Debian checking tool is missing.
// VEXNOR_KEEP_TEST_FILES=1 keeps the written files for a look.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/diagnostic_capture.h"
#include "support/external_tool.h"
#include "support/prerequisites.h"
#include "support/test_folder.h"

namespace vexnor::test_support {

class VectorFileTest : public ::testing::Test {
 protected:
  std::filesystem::path file(const std::string& name) const { return folder_ / name; }

  static std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  TestFolder folder_{"vexnor-vector"};
  DiagnosticCapture reports_;
};

}  // namespace vexnor::test_support

// Ends a test whose checking tool is not installed (see support/prerequisites.h); the test
// command installs them from scripts/packages.txt.
#define VEXNOR_REQUIRE_TOOL(program, package)                                      \
  if (!::vexnor::test_support::findProgram(program))                               \
  VEXNOR_MISSING_PREREQUISITE(program " is not installed (Debian package " package \
                                      ", listed in scripts/packages.txt)")
