// The program's font folder (VEXNOR_FONT_DIR, filled by scripts/fonts.sh) for the tests that
// read real fonts.
#pragma once

#include <filesystem>
#include <string>

#include "platform/graphics/font_files.h"
#include "support/prerequisites.h"

namespace vexnor::test_support {

inline std::string shippedFontFolder() { return VEXNOR_FONT_DIR; }

// The path of a shipped font relative to the font folder, or empty when it is not installed.
inline std::string shippedFont(const std::string& relative) {
  std::filesystem::path path = std::filesystem::path(VEXNOR_FONT_DIR) / relative;
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) ? path.string() : std::string();
}

}  // namespace vexnor::test_support

// Ends the test when the font path is empty (see prerequisites.h).
#define VEXNOR_REQUIRE_FONT(path)                                  \
  if ((path).empty())                                              \
  VEXNOR_MISSING_PREREQUISITE("font missing from " VEXNOR_FONT_DIR \
                              " (scripts/fonts.sh installs the shipped fonts)")

// Ends the test unless the shipped text and music fonts are both installed.
#define VEXNOR_REQUIRE_SHIPPED_FONTS()                                                               \
  VEXNOR_REQUIRE_FONT(::vexnor::test_support::shippedFont(::vexnor::font_files::kFallbackTextFont)); \
  VEXNOR_REQUIRE_FONT(::vexnor::test_support::shippedFont(::vexnor::font_files::kMusicFont))
