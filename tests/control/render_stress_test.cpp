// The overlay under load: the worker's thread turns without pausing while one thread posts,
// removes and resizes the canvas and another paints the published frames as the window does.
// Every frame the window gets must be complete; run under the sanitizers this also shows
// that the threads share nothing unguarded.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "control/render_fixture.h"
#include "platform/graphics/cairo_draw_surface.h"
#include "platform/graphics/raster_image.h"

namespace vexnor {
namespace {

constexpr ArgbColor kBackground = 0xFF336699u;
constexpr ArgbColor kWhite = 0xFFFFFFFFu;

// A complete frame has its background in the corners that no button or code covers, and
// white text in the band of the text line.
bool isWhole(const RasterImage& image) {
  const int w = image.width();
  const int h = image.height();
  if (w < 10 || h < 10) return false;
  if (image.pixel(0, 0) != kBackground || image.pixel(0, h - 1) != kBackground) return false;
  for (int y = h / 5; y < 2 * h / 5; ++y) {
    for (int x = 0; x < w; ++x) {
      if (image.pixel(x, y) == kWhite) return true;
    }
  }
  return false;
}

class RenderStress : public test_support::RenderTest {};

TEST_F(RenderStress, PostsRemovalsAndResizesWhileTheWindowPaints) {
  // 10 pixels a millimetre: canvas sizes of whole millimetres give frames of exactly that size.
  state_->dpi = 254;
  RenderWorker& worker = makeWorker();
  clock_.onPause = [] { std::this_thread::yield(); };
  worker.start();

  std::atomic<bool> posting{true};
  std::atomic<int> painted{0};
  std::atomic<int> broken{0};
  std::thread window([&] {
    RasterImage screen(1200, 600);
    const auto surface = screen.createSurface();
    while (posting.load() || painted.load() == 0) {
      owner_->painting = true;
      worker.paint(*surface);
      if (const auto frame = worker.frame()) {
        if (!isWhole(frame->image())) ++broken;
        ++painted;
      }
      owner_->painting = false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });

  for (int i = 0; i < 300; ++i) {
    worker.setCanvasSize(static_cast<float>(200 + (i % 7) * 50), static_cast<float>(80 + (i % 5) * 20));
    worker.setCanvasOrigin(static_cast<float>(i % 100), 10.0f);
    switch (i % 4) {
      case 0:
        worker.postItems(u"Plain");
        break;
      case 1:
        worker.postRequest(u"Choose", i % 8 == 1 ? u"a|A;b|B;" : u"c|C;", u"code-text");
        break;
      case 2:
        worker.removeRequest(u"Plain");
        break;
      default:
        worker.removeRequest(u"no such text");
        break;
    }
    if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  worker.postItems(u"Done");
  posting = false;
  window.join();
  worker.postCode(RenderWorker::kEndCode);
  worker.join();

  EXPECT_GT(painted.load(), 0);
  EXPECT_EQ(broken.load(), 0);
}

}  // namespace
}  // namespace vexnor
