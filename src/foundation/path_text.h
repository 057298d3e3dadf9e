// Operating-system paths from program text and back. Linux paths are bytes;
// the system writes and reads them as UTF-8.
#pragma once

#include <filesystem>
#include <optional>

#include "foundation/text.h"

namespace vexnor {

// No value when the text holds a NUL character: no file can have such a path,
// and the OS would silently cut the path short at it.
std::optional<std::filesystem::path> toPath(TextView text);

// Bytes that are not UTF-8 become U+FFFD, so such a text may not lead back to
// the same path; isTextPath tells whether it does.
Text fromPath(const std::filesystem::path& path);
bool isTextPath(const std::filesystem::path& path);

}  // namespace vexnor
