#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/prerequisites.h"

namespace vexnor {
namespace {

// The editing area needs a display, a click and keys typed on it: the probe runs under a
// private Xvfb server and types with xdotool.
TEST(TextEntryUnderXvfb, AClickTakesTheKeysAndEnterHandsTheTextOver) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0) {
    VEXNOR_MISSING_PREREQUISITE(
        "xvfb-run or xdotool is not installed (Debian packages xvfb, xauth and xdotool); the editing area "
        "is not tested");
  }
  // GTK's own allocations outlive main; leak checking is for our code. No session bus here.
  const std::string command =
      std::string(
          "ASAN_OPTIONS=detect_leaks=0 GSETTINGS_BACKEND=memory "
          "GTK_IM_MODULE=gtk-im-context-simple GDK_SCALE=1 "
          "NO_AT_BRIDGE=1 timeout 120 xvfb-run -a -n 300 -s '-screen 0 1024x768x24' '") +
      VEXNOR_TEXT_ENTRY_PROBE + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the probe's messages above";
}

}  // namespace
}  // namespace vexnor
