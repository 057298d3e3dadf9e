// The real program's pointer under a private X server (no window manager): the wheel scrolls
// the page, Ctrl with the wheel zooms it, a file dragged in from another program opens, a
// window manager's close message asks first and quits the second time, and a bound quit key
// ends the program with status 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/foundation_texts.h"
#include "foundation/text_codec.h"
#include "platform/graphics/argb_color.h"
#include "platform/graphics/raster_image.h"
#include "support/prerequisites.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

using test_support::fileText;

// The rectangle of a picture's dark pixels (the page's ink). The top bar, the start-up
// settings box in the top right corner and the panel docked at the bottom hold dark text that
// neither scrolls nor zooms, so only the part of the window between the bar and the panel and
// left of the box counts.
constexpr int kPageInkTop = 30;
constexpr int kPageInkRight = 560;
constexpr int kPageInkBottom = 560;
struct InkBox {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;
  int width() const { return right - left + 1; }
  float centreY() const { return static_cast<float>(top + bottom) / 2.0f; }
};

InkBox inkOf(const std::filesystem::path& path) {
  const std::optional<RasterImage> picture = RasterImage::readPng(path.string());
  EXPECT_TRUE(picture.has_value()) << path;
  InkBox box{picture ? picture->width() : 0, picture ? picture->height() : 0, -1, -1};
  if (!picture) return box;
  for (int y = kPageInkTop; y < std::min(picture->height(), kPageInkBottom); ++y) {
    for (int x = 0; x < std::min(picture->width(), kPageInkRight); ++x) {
      const ArgbColor c = picture->pixel(x, y);
      if (argb::red(c) + argb::green(c) + argb::blue(c) >= 3 * 60) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

TEST(ProgramPointerUnderXvfb, WheelZoomDropCloseAndQuitKey) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0) {
    VEXNOR_MISSING_PREREQUISITE(
        "xvfb-run or xdotool is not installed (Debian packages xvfb, xauth and xdotool); the real "
        "program's pointer is not tested");
  }
  const test_support::TestFolder out("vexnor-pointer");
  // Another document to drop, named with a separator of the command texts.
  const std::filesystem::path dropped = out / "dropped;melody.vxa";
  std::filesystem::copy_file(std::string(VEXNOR_TEST_DATA) + "/app/melody.vxa", dropped);
  const std::string command =
      std::string("ASAN_OPTIONS=detect_leaks=0 GSETTINGS_BACKEND=memory GDK_SCALE=1 ") +
      "NO_AT_BRIDGE=1 timeout 400 xvfb-run -a -n 300 -s '-screen 0 1024x768x24' '" +
      VEXNOR_RUN_POINTER_PROGRAM + "' '" + VEXNOR_PROGRAM + "' '" + VEXNOR_ROOT_GRAB + "' '" +
      VEXNOR_DRAG_SOURCE + "' '" + VEXNOR_CLOSE_MESSAGE + "' '" + VEXNOR_TEST_DATA + "/app/melody.vxa' '" +
      dropped.string() + "' '" + VEXNOR_SHIPPED_BASE_DIR + "' '" + out.string() + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << fileText(out / "failure.txt") << "\n" << fileText(out / "program.log");

  // Three notches down move the page up by 150 pixels; the ink may leave the window at the top.
  const InkBox start = inkOf(out / "start.png");
  const InkBox scrolled = inkOf(out / "scrolled.png");
  ASSERT_GE(start.right, 0);
  ASSERT_GE(scrolled.right, 0);
  EXPECT_LT(scrolled.centreY(), start.centreY() - 50.0f);
  // One notch up with Ctrl zooms in by a fifth about the pointer at x 400: the page's left
  // edge (at about 173) moves out by about 45 pixels and the ink left of the cut grows.
  const InkBox zoomed = inkOf(out / "zoomed.png");
  EXPECT_LT(zoomed.left, scrolled.left - 25);
  EXPECT_GT(zoomed.width(), scrolled.width() + 25);

  // The drop opened the dropped file: it leads the recent documents the quit wrote.
  EXPECT_NE(fileText(out / "drag.log").find("drag-end"), std::string::npos) << fileText(out / "drag.log");
  std::istringstream recent(fileText(out / "user-after-close" / toUtf8(texts::kStoredTextListFileName)));
  std::string first;
  std::getline(recent, first);
  if (!first.empty() && first.back() == '\r') first.pop_back();
  EXPECT_EQ(toUtf8(TextCodec::decodeUrlSafe(fromUtf8(first), texts::kCharsetUtf8)), dropped.string());

  EXPECT_EQ(fileText(out / "status-close.txt"), "0\n") << fileText(out / "program.log");
  EXPECT_EQ(fileText(out / "status-key.txt"), "0\n") << fileText(out / "program.log");
}

}  // namespace
}  // namespace vexnor
