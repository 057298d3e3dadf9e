#include "foundation/write_refusal.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "foundation/path_text.h"

namespace vexnor {
namespace {

// The system's text with its first letter in lower case, to follow a colon.
Text wordsOf(int error) {
  std::string words = std::generic_category().message(error);
  if (!words.empty() && words[0] >= 'A' && words[0] <= 'Z')
    words[0] = static_cast<char>(words[0] - 'A' + 'a');
  return fromUtf8(words);
}

}  // namespace

Text WriteRefusal::reason(TextView path) {
  const std::optional<std::filesystem::path> target = toPath(path);
  if (!target || target->filename().empty()) return wordsOf(EINVAL);
  std::error_code error;
  if (std::filesystem::is_directory(*target, error)) return wordsOf(EISDIR);
  const std::filesystem::path folder = target->has_parent_path() ? target->parent_path() : ".";
  const std::filesystem::file_status found = std::filesystem::status(folder, error);
  if (!std::filesystem::exists(found)) return wordsOf(ENOENT);
  if (!std::filesystem::is_directory(found)) return wordsOf(ENOTDIR);
  // access() asks with the real user's rights, which are the program's own here.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return wordsOf(errno);
  return Text();
}

}  // namespace vexnor
