// The desktop's view of the program: its launcher entry and the document type it opens.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/prerequisites.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

// The base folder must end in a slash, since the rest is appended to it directly.
const std::string kDesktopFolder = std::string(VEXNOR_SHIPPED_BASE_DIR) + "data/desktop/";

// The command's exit status and its standard output.
std::pair<int, std::string> runCommand(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, output};
  // A line longer than 255 characters arrives in pieces, which the loop joins again.
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // This is a wait status and not an exit code, so it is unpacked below. A shell ended by a signal
  // gives -1, as does a pipe that could not be opened.
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(DesktopEntryTest, TheEntryIsValid) {
  if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0) {
    VEXNOR_MISSING_PREREQUISITE("desktop-file-validate is not installed (Debian package desktop-file-utils)");
  }
  const auto [status, output] =
      runCommand("desktop-file-validate '" + kDesktopFolder + "vexnor.desktop' 2>&1");
  EXPECT_EQ(status, 0) << output;
  // The validator can print warnings and still exit with 0, so the output, which includes its
  // error stream, must be empty too.
  EXPECT_EQ(output, "");
}

TEST(DesktopEntryTest, TheDocumentTypeIsKnownByNameAndByContent) {
  if (std::system("command -v update-mime-database >/dev/null 2>&1 && command -v gio >/dev/null 2>&1") != 0) {
    VEXNOR_MISSING_PREREQUISITE(
        "update-mime-database or gio is not installed (Debian packages shared-mime-info and libglib2.0-bin)");
  }
  const test_support::TestFolder data("vexnor-mime");
  // The database tool reads the packages folder below the one it is given and writes its results
  // beside it; working on a copy leaves the shipped data and the user's own database alone.
  std::filesystem::create_directories(data / "mime" / "packages");
  std::filesystem::copy_file(kDesktopFolder + "vexnor-mime.xml",
                             data / "mime" / "packages" / "vexnor-mime.xml");
  ASSERT_EQ(runCommand("update-mime-database '" + (data / "mime").string() + "' 2>&1").first, 0);
  const std::string fixture = std::string(VEXNOR_TEST_DATA) + "/app/melody.vxa";
  // By its name, and by its first bytes under a name that says nothing.
  std::filesystem::copy_file(fixture, data / "Song.VXA");
  // With no extension to go by, only the file's content can identify this copy.
  std::filesystem::copy_file(fixture, data / "song-without-extension");
  // Both variables name the test folder, so gio looks in the database just built; /usr/share stays
  // for the system's own types. The settings stand before the command and so hold for that one
  // command only.
  const std::string environment =
      "XDG_DATA_HOME='" + data.string() + "' XDG_DATA_DIRS='" + data.string() + ":/usr/share' ";
  for (const char* name : {"Song.VXA", "song-without-extension"}) {
    const auto [status, output] =
        runCommand(environment + "gio info -a standard::content-type '" + (data / name).string() + "' 2>&1");
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("standard::content-type: application/x-vexnor-score"), std::string::npos)
        << name << ": " << output;
  }
}

}  // namespace
}  // namespace vexnor
