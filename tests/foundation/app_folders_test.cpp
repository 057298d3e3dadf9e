/*
 * Checks which user data folder and base folder FileUtil returns for given environment variables
 * and a given working folder. The paths lie below the fixture's folder_, and ScopedVariable puts
 * the old environment back at the end of each scope. Returned folders are expected to end in a
 * slash, because sub-folder names are appended to them directly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app_state_fixture.h"
#include "foundation/file_util.h"
#include "foundation/foundation_texts.h"
#include "foundation/path_text.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;
using test_support::ScopedVariable;

class AppFoldersTest : public ::testing::Test {
 protected:
  test_support::TestFolder folder_{"vexnor-app-folders"};
};

TEST_F(AppFoldersTest, UserDataFolderFollowsTheXdgConvention) {
  const std::string root = folder_.string();
  // The override wins over XDG_DATA_HOME, which wins over HOME, and "vexnor/" is appended for the
  // latter two but not for the override.
  struct Case {
    const char* what;
    std::optional<std::string> override, xdgDataHome, home;
    std::string expected;
  } cases[] = {
      {"override", root + "/own", root + "/xdg", root + "/home", root + "/own/"},
      {"override ending in /", root + "/own2/", std::nullopt, root + "/home", root + "/own2/"},
      {"XDG_DATA_HOME", std::nullopt, root + "/xdg", root + "/home", root + "/xdg/vexnor/"},
      {"relative XDG_DATA_HOME is ignored", std::nullopt, "rel/xdg", root + "/home",
       root + "/home/.local/share/vexnor/"},
      {"empty XDG_DATA_HOME", std::nullopt, "", root + "/home", root + "/home/.local/share/vexnor/"},
      {"HOME", std::nullopt, std::nullopt, root + "/home", root + "/home/.local/share/vexnor/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A nullopt unsets the variable, so a value from the developer's own shell cannot decide a
    // row.
    ScopedVariable override("VEXNOR_USER_DATA_DIR", c.override);
    ScopedVariable xdg("XDG_DATA_HOME", c.xdgDataHome);
    ScopedVariable home("HOME", c.home);
    const Text folder = FileUtil::getUserDataDir();
    EXPECT_EQ(toUtf8(folder), c.expected);
    for (const char16_t* sub : texts::kUserSubFolders) EXPECT_TRUE(fs::is_directory(*toPath(folder + sub)));
    // Asking again leaves the folders alone.
    EXPECT_EQ(FileUtil::getUserDataDir(), folder);
  }
}

TEST_F(AppFoldersTest, UnmakeableSubFoldersArePassedOver) {
  // A regular file stands where the folder should be, so no sub-folder can be made below it; the
  // call must still return the path. The temporary stream closes the file at the end of this
  // statement.
  std::ofstream(folder_ / "file") << "x";
  ScopedVariable override("VEXNOR_USER_DATA_DIR", (folder_ / "file").string());
  EXPECT_EQ(toUtf8(FileUtil::getUserDataDir()), (folder_ / "file").string() + "/");
}

TEST_F(AppFoldersTest, BaseFolderIsFoundFromTheExecutableNotTheWorkingFolder) {
  ScopedVariable noOverride("VEXNOR_BASE_DIR", std::nullopt);
  const fs::path working = fs::current_path();
  fs::current_path(folder_);
  fs::create_directories(folder_ / "data");  // a data folder in the working folder must not count
  const Text base = FileUtil::getBaseDir();
  // Restored before the assertions, since a failing ASSERT would return and leave the process in
  // the test folder.
  fs::current_path(working);

  const std::string executable = fs::read_symlink("/proc/self/exe").string();
  const std::string baseText = toUtf8(base);
  ASSERT_FALSE(baseText.empty());
  EXPECT_EQ(baseText.back(), '/');
  // The closing slash makes this prefix test stop at a folder boundary: "/a/b/" does not match
  // "/a/bc/x".
  EXPECT_EQ(executable.rfind(baseText, 0), 0u) << baseText << " is not above " << executable;
  const bool isExecutableFolder = baseText == fs::path(executable).parent_path().string() + "/";
  EXPECT_TRUE(isExecutableFolder || fs::is_directory(*toPath(base + texts::kShippedSubPath)));

  // Set while noOverride is still alive: this one is destroyed first and unsets the variable
  // again, then noOverride restores the original. The second call must see the new value, not
  // repeat the first answer.
  ScopedVariable override("VEXNOR_BASE_DIR", folder_.string());
  EXPECT_EQ(toUtf8(FileUtil::getBaseDir()), folder_.string() + "/");
}

}  // namespace
}  // namespace vexnor
