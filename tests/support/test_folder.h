// A fresh, empty temporary folder for one test. The name holds the process id and a
// running number, so test executables of several checkouts running at once never share one.
#pragma once

#include <filesystem>
#include <string_view>

namespace vexnor::test_support {

std::filesystem::path freshTestFolder(std::string_view prefix);

}  // namespace vexnor::test_support
