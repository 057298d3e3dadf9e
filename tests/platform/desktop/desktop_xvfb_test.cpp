#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/prerequisites.h"

namespace vexnor {
namespace {

// The real clipboard and file dialogs need a display: the probe runs under a
// private Xvfb server.
TEST(GtkDesktopUnderXvfb, ClipboardRoundTripAndAnsweredDialogs) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
    VEXNOR_MISSING_PREREQUISITE(
        "xvfb-run is not installed (Debian packages xvfb and xauth); the real clipboard and dialogs are not "
        "tested");
  }
  // GTK's own allocations outlive main; leak checking is for our code, which
  // the other tests cover. Settings stay in memory: there is no session bus. Each test binary
  // searches displays from a number of its own (-n): binaries run side by side, and two that
  // search from the same number can both take one display.
  const std::string command =
      std::string("ASAN_OPTIONS=detect_leaks=0 GSETTINGS_BACKEND=memory timeout 200 xvfb-run -a -n 200 '") +
      VEXNOR_DESKTOP_PROBE + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the probe's messages above";
}

}  // namespace
}  // namespace vexnor
