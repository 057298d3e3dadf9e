// The real program under a private X server, where something the user asked for fails: a file
// that is no document, an empty one, a document cut short, a save into a read-only folder and
// a print with no printing system. Each time the window tells the user what failed and why (the
// program reports the overlay's texts to a file the test names), and the document and the
// window's title stay as they were.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/prerequisites.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;
using test_support::fileText;

bool toolsThere() {
  return std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") == 0;
}

// Runs the script on the document; the script's status.
int runFailing(const test_support::TestFolder& out, const std::string& document, const std::string& expected,
               const std::string& key, const std::string& environment = "") {
  const std::string command =
      environment + " ASAN_OPTIONS=detect_leaks=0 GSETTINGS_BACKEND=memory GDK_SCALE=1 " +
      "NO_AT_BRIDGE=1 timeout 300 xvfb-run -a -n 300 -s '-screen 0 1024x768x24' '" +
      VEXNOR_RUN_FAILING_PROGRAM + "' '" + VEXNOR_PROGRAM + "' '" + VEXNOR_SHIPPED_BASE_DIR + "' '" +
      (out / "run").string() + "' '" + document + "' '" + expected + "' '" + key + "'";
  return std::system(command.c_str());
}

std::string firstLine(const fs::path& file) {
  const std::string text = fileText(file);
  return text.substr(0, text.find('\n'));
}

void expectRanAndShowed(const test_support::TestFolder& out, int status, const std::string& expected) {
  const fs::path run = out / "run";
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << fileText(run / "failure.txt") << "\nshown:\n"
                                    << fileText(run / "shown.txt") << "\n"
                                    << fileText(run / "program.log");
  EXPECT_NE(fileText(run / "shown.txt").find(expected), std::string::npos) << fileText(run / "shown.txt");
  EXPECT_EQ(fileText(run / "status.txt"), "0\n") << fileText(run / "program.log");
}

TEST(FailuresUnderXvfb, AFileThatCannotOpenIsNamedAndTheNewDocumentStays) {
  if (!toolsThere())
    VEXNOR_MISSING_PREREQUISITE(
        "xvfb-run or xdotool is not installed (Debian packages xvfb, xauth and xdotool)");
  const std::string melody = fileText(std::string(VEXNOR_TEST_DATA) + "/app/melody.vxa");
  ASSERT_FALSE(melody.empty());
  struct Case {
    const char* name;
    std::string content;
    const char* shown;
  };
  const Case cases[] = {
      {"picture.png", fileText(std::string(VEXNOR_TEST_DATA) + "/app/golden_program_window.png"),
       "The document was not opened: the file is not a score document."},
      {"empty.vxa", "", "The document was not opened: the file is not a score document."},
      {"cut.vxa", melody.substr(0, melody.size() / 2),
       "The document was not opened: the file ends before the document does"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test_support::TestFolder out("vexnor-failing-open");
    const std::string document = out.file(c.name);
    std::ofstream(document, std::ios::binary) << c.content;
    expectRanAndShowed(out, runFailing(out, document, c.shown, ""), c.shown);
    // The program's new document is still the one shown: no name of the file came to the title.
    const std::string title = firstLine(out / "run" / "title-after.txt");
    const std::string stem = fs::path(c.name).stem().string();
    EXPECT_EQ(title.rfind("Untitled", 0), 0u) << title;
    EXPECT_EQ(title.find(stem), std::string::npos) << title;
  }
}

// A folder nothing can be written into, even by root: a read-only file system where the test
// may mount one, else a folder without write permission.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const fs::path& path) : path_(path) { fs::create_directories(path_); }
  ~ReadOnlyFolder() {
    if (mounted_) ::umount(path_.c_str());
    fs::permissions(path_, fs::perms::owner_all);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  // Puts the file in, then closes the folder to writes; false when it could not.
  bool holdOnly(const fs::path& file) {
    mounted_ = ::geteuid() == 0 && ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=4m") == 0;
    fs::copy_file(file, path_ / file.filename());
    if (mounted_) return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    if (::geteuid() == 0) return false;
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_exec);
    return true;
  }

 private:
  fs::path path_;
  bool mounted_ = false;
};

TEST(FailuresUnderXvfb, ASaveIntoAReadOnlyFolderSaysWhyAndKeepsTheFileAndTheTitle) {
  if (!toolsThere())
    VEXNOR_MISSING_PREREQUISITE(
        "xvfb-run or xdotool is not installed (Debian packages xvfb, xauth and xdotool)");
  const test_support::TestFolder out("vexnor-failing-save");
  ReadOnlyFolder folder(out / "closed");
  if (!folder.holdOnly(std::string(VEXNOR_TEST_DATA) + "/app/melody.vxa"))
    VEXNOR_MISSING_PREREQUISITE("no read-only folder: running as root where no file system may be mounted");
  const fs::path document = out / "closed" / "melody.vxa";
  const std::string before = fileText(document);
  const std::string expected = "The document was not saved to melody.vxa: ";
  expectRanAndShowed(out, runFailing(out, document.string(), expected, "ctrl+s"), expected);
  const std::string shown = fileText(out / "run" / "shown.txt");
  EXPECT_TRUE(shown.find("read-only file system") != std::string::npos ||
              shown.find("permission denied") != std::string::npos)
      << shown;
  EXPECT_EQ(fileText(document), before);
  EXPECT_EQ(firstLine(out / "run" / "title-after.txt"), firstLine(out / "run" / "title-before.txt"));
}

TEST(FailuresUnderXvfb, PrintingWithNoPrintingSystemSaysSo) {
  if (!toolsThere())
    VEXNOR_MISSING_PREREQUISITE(
        "xvfb-run or xdotool is not installed (Debian packages xvfb, xauth and xdotool)");
  const test_support::TestFolder out("vexnor-failing-print");
  const fs::path document = out / "melody.vxa";
  fs::copy_file(std::string(VEXNOR_TEST_DATA) + "/app/melody.vxa", document);
  const std::string expected = "Nothing was printed: no printer is available.";
  // Port 9 on this machine: nothing listens there.
  expectRanAndShowed(out, runFailing(out, document.string(), expected, "F9", "CUPS_SERVER=127.0.0.1:9"),
                     expected);
  EXPECT_EQ(firstLine(out / "run" / "title-after.txt"), firstLine(out / "run" / "title-before.txt"));
}

}  // namespace
}  // namespace vexnor
