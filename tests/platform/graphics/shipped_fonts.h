// The program's font folder for the tests that read real fonts; they skip when it is missing.
#pragma once

#include <filesystem>
#include <string>

namespace vexnor::test_support {

inline std::string shippedFontFolder() { return VEXNOR_FONT_DIR; }

// The path of a shipped font relative to the font folder, or empty when it is not installed.
inline std::string shippedFont(const std::string& relative) {
  std::filesystem::path path = std::filesystem::path(VEXNOR_FONT_DIR) / relative;
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) ? path.string() : std::string();
}

}  // namespace vexnor::test_support

#define VEXNOR_SKIP_WITHOUT_FONT(path) \
  if ((path).empty())                  \
  GTEST_SKIP() << "font missing from " VEXNOR_FONT_DIR " (scripts/fonts.sh installs the shipped fonts)"
