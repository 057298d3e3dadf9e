/*
 * Converts between UTF-16 program text and the system's byte paths, and tests a path by sending it
 * through both conversions.
 */
#include "foundation/path_text.h"

namespace vexnor {

std::optional<std::filesystem::path> toPath(TextView text) {
  if (text.find(u'\0') != TextView::npos) return std::nullopt;
  return std::filesystem::path(toUtf8(text));
}

Text fromPath(const std::filesystem::path& path) { return fromUtf8(path.native()); }

bool isTextPath(const std::filesystem::path& path) { return toUtf8(fromPath(path)) == path.native(); }

}  // namespace vexnor
