// The base folder and the user data folder of FileUtil.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "foundation/diagnostics.h"
#include "foundation/file_util.h"
#include "foundation/path_text.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;

constexpr char kBaseDirVariable[] = "VEXNOR_BASE_DIR";
constexpr char kUserDataDirVariable[] = "VEXNOR_USER_DATA_DIR";
constexpr char kXdgDataHomeVariable[] = "XDG_DATA_HOME";
constexpr char kHomeVariable[] = "HOME";
// From the executable's folder up to this many parents are searched for the
// shipped folder: build/<config>/src/app/ lies four below the source tree.
constexpr int kBaseDirSearchDepth = 5;

// The variable's value, or the empty text when it is unset or empty.
std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

Text folderText(const fs::path& path) {
  Text folder = fromPath(path);
  if (!folder.empty() && folder.back() != u'/') folder += u'/';
  return folder;
}

// HOME, else the password database's home folder; empty when neither is known.
std::string homeFolder() {
  std::string home = environmentValue(kHomeVariable);
  if (!home.empty()) return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return {};
}

}  // namespace

Text FileUtil::getBaseDir() {
  if (const std::string override = environmentValue(kBaseDirVariable); !override.empty()) {
    return folderText(override);
  }
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (error) {
    diagnostics::report("the program's own path cannot be read: " + error.message());
    return {};
  }
  const fs::path shipped = toUtf8(texts::kShippedSubPath);
  const fs::path executableFolder = executable.parent_path();
  fs::path folder = executableFolder;
  const fs::path installed = toUtf8(texts::kInstalledBaseSubPath);
  for (int level = 0; level <= kBaseDirSearchDepth && !folder.empty(); ++level) {
    if (fs::is_directory(folder / shipped, error)) return folderText(folder);
    // An installed tree: <prefix>/bin/vexnor and <prefix>/share/vexnor/data/.
    if (level == 1 && fs::is_directory(folder / installed / shipped, error))
      return folderText(folder / installed);
    if (folder == folder.root_path()) break;
    folder = folder.parent_path();
  }
  return folderText(executableFolder);
}

Text FileUtil::getUserDataDir() {
  fs::path folder = environmentValue(kUserDataDirVariable);
  if (folder.empty()) {
    // XDG: a relative XDG_DATA_HOME is invalid and is ignored.
    const fs::path dataHome = environmentValue(kXdgDataHomeVariable);
    if (dataHome.is_absolute()) {
      folder = dataHome / toUtf8(texts::kUserSubPath);
    } else if (const std::string home = homeFolder(); !home.empty()) {
      folder = fs::path(home) / toUtf8(texts::kXdgDataHomeFallback) / toUtf8(texts::kUserSubPath);
    } else {
      diagnostics::report("no home folder: the user data folder is the working folder");
      return {};
    }
  }
  const Text userDataDir = folderText(folder);
  for (const char16_t* subFolder : texts::kUserSubFolders) {
    std::error_code ignored;
    if (const auto path = toPath(userDataDir + subFolder)) fs::create_directories(*path, ignored);
  }
  return userDataDir;
}

}  // namespace vexnor
