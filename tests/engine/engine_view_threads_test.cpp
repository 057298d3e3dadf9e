// The view beside the running engine: while the engine thread applies posted
// edits and lays the score out again, another thread keeps taking frames,
// painting the view, hit testing and scrolling to pages. Built with
// ThreadSanitizer this shows that the frame, the view state and the model meet
// only under their locks.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/engine_fixture.h"
#include "engine/filled_bars.h"
#include "engine/frame_snapshot.h"
#include "engine/score_engine.h"
#include "foundation/common_util.h"
#include "graphics/graphics_hub.h"
#include "layout/drag_handle.h"

namespace vexnor {
namespace {

using test_support::EngineTest;

constexpr int kDrainedCode = 50;
constexpr int kEdits = 30;

TEST_F(EngineTest, ViewPaintsAndHitTestsWhileTheEngineLaysOut) {
  state_->dpi = 96;
  state_->viewWidth = 400;
  state_->viewHeight = 300;
  engine_->change([](ScoreDocument& doc) { test_support::fillRowZero(doc, kBarCount, 4); });
  engine_->setPageArea(100.0f, 80.0f, 10.0f, 10.0f, 10.0f, 10.0f, 0);
  engine_->initDrawingSurfaces(400, 300);
  engine_->change([](ScoreDocument& doc) { doc.selection.toggle(1, 0, 1, -1, -1, -1, -1); });
  std::atomic<bool> drained{false};
  engine_->setHandler(kDrainedCode, [&drained](const WorkMessage&) { drained = true; });
  engine_->start();

  std::atomic<bool> viewing{true};
  std::atomic<int> paints{0};
  std::atomic<int> framesSeen{0};
  std::thread window([this, &viewing, &paints, &framesSeen] {
    GraphicsHub hub(*registry_);
    ASSERT_TRUE(hub.setSizeForState(*state_, 106.0f, 80.0f));
    DragHandle handle(*state_);
    int turn = 0;
    std::shared_ptr<const FrameSnapshot> previous;
    while (viewing) {
      const std::shared_ptr<const FrameSnapshot> frame = engine_->frame();
      if (frame != previous) ++framesSeen;
      previous = frame;
      if (frame && frame->image) {
        EXPECT_GT(frame->image->width(), 0);
      }
      engine_->paintView(hub, handle);
      engine_->findAt(static_cast<float>(turn % 400), 50.0f);
      engine_->hitsSelection(100.0f, 100.0f);
      engine_->showPage(turn % 3);
      engine_->pageAtViewCentre();
      ++turn;
      ++paints;
    }
  });
  // The edits start once the view is painting.
  while (paints.load() < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  for (int i = 0; i < kEdits; ++i) {
    engine_->postEdit(u"event;", i % 2 == 0 ? u"dots=1" : u"dots=0", true);
    engine_->postCode(ScoreEngine::kRelayoutCode);
  }
  engine_->postCode(kDrainedCode);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!drained && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The view keeps going a few turns after the last draw.
  const int painted = paints.load();
  while (paints.load() < painted + 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  viewing = false;
  window.join();
  EXPECT_TRUE(engine_->stop(std::chrono::seconds(10)));
  ASSERT_TRUE(drained.load());
  const std::shared_ptr<const FrameSnapshot> last = engine_->frame();
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->image.has_value());
  EXPECT_GE(framesSeen.load(), 1);
}

}  // namespace
}  // namespace vexnor
