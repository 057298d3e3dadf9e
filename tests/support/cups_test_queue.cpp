#include "support/cups_test_queue.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/external_tool.h"

namespace vexnor::test_support {
namespace {

namespace fs = std::filesystem;

constexpr char kUnderDisplay[] = "VEXNOR_PRINT_UNDER_DISPLAY";

// cups-pdf writes into the PDF folder of the job's user, naming the file after the job.
std::optional<fs::path> printedFile(const std::string& token) {
  const passwd* user = getpwuid(getuid());
  if (user == nullptr) return std::nullopt;
  const fs::path folder = fs::path(user->pw_dir) / "PDF";
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.find(token) != std::string::npos && entry.path().extension() == ".pdf") return entry.path();
  }
  return std::nullopt;
}

}  // namespace

bool runsUnderPrintDisplay() {
  if (std::getenv(kUnderDisplay) != nullptr) return true;
#if defined(__SANITIZE_THREAD__)
  // GTK and GLib are not built for ThreadSanitizer, which reports their own threads' work as
  // races; the other builds print.
  [] { GTEST_SKIP() << "printing through GTK is not tested under ThreadSanitizer"; }();
  return false;
#endif
  // GTEST_SKIP returns from the function it stands in, which must return nothing.
  if (!findProgram("xvfb-run") || !findProgram("lpstat")) {
    [] { GTEST_SKIP() << "xvfb-run or the CUPS client tools are missing: printing is not tested"; }();
    return false;
  }
  if (runTool({"lpstat", "-p", kCupsTestQueue}).exitCode != 0) {
    [] {
      GTEST_SKIP() << "no CUPS server with the cups-pdf queue " << kCupsTestQueue
                   << " (scripts/test.sh starts cupsd and adds it): printing is not tested";
    }();
    return false;
  }
  const std::string filter = std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) +
                             "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // GTK's own allocations outlive main; settings stay in memory without a session bus.
  const std::string command = std::string(kUnderDisplay) +
                              "=1 ASAN_OPTIONS=detect_leaks=0 GSETTINGS_BACKEND=memory timeout 200 "
                              "xvfb-run -a -n 600 '" +
                              fs::read_symlink("/proc/self/exe").string() + "' --gtest_filter=" + filter;
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the printing run's messages above";
  return false;
}

std::optional<fs::path> waitForPrintedFile(const std::string& token) {
  for (int i = 0; i < 300; ++i) {
    if (std::optional<fs::path> file = printedFile(token)) {
      // Written whole once pdfinfo reads it.
      if (runTool({"pdfinfo", file->string()}).exitCode == 0) return file;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return std::nullopt;
}

}  // namespace vexnor::test_support
