// The render overlay tests' world: a fake window (painting flag, the controller's results,
// a font registry), a clock the test moves, and a worker over both with an application state.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "control/fake_worker_clock.h"
#include "control/panel_fixture.h"
#include "control/render/render_owner.h"
#include "control/render/render_worker.h"
#include "foundation/worker_clock.h"
#include "graphics/font_folder.h"
#include "graphics/font_registry.h"
#include "support/fixed_font_source.h"

namespace vexnor::test_support {

class FakeRenderOwner : public RenderOwner {
 public:
  explicit FakeRenderOwner(const FontRegistry& registry) : registry_(registry) {}

  bool isPainting() const override { return painting.load(); }
  void handleWorkerResult(int code, TextView value, TextView text) override {
    std::scoped_lock lock(mutex_);
    if (code == RenderWorker::kResultCode && text.empty()) notifications_.emplace_back(value);
  }
  const FontRegistry& fontRegistry() const override { return registry_; }

  // The notification codes handed to the controller since the last call.
  std::vector<Text> takeNotifications() {
    std::scoped_lock lock(mutex_);
    return std::exchange(notifications_, {});
  }

  std::atomic<bool> painting{false};

 private:
  const FontRegistry& registry_;
  std::mutex mutex_;
  std::vector<Text> notifications_;
};

// A worker on the fixed-metrics fonts (or the registry a test gives), attached to the state.
class RenderTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    state_->defaultStyle.set(u"336699");
  }
  void TearDown() override {
    worker_.reset();
    owner_.reset();
    PanelTest::TearDown();
  }

  RenderWorker& makeWorker(const FontRegistry& registry) {
    owner_ = std::make_unique<FakeRenderOwner>(registry);
    worker_ = std::make_unique<RenderWorker>(*owner_, clock_);
    worker_->attachState(*state_);
    return *worker_;
  }
  RenderWorker& makeWorker() { return makeWorker(fixedRegistry_); }

  FixedFontSource fixedFonts_;
  FontRegistry fixedRegistry_{FontFolder(u"/nonexistent/"), fixedFonts_};
  FakeWorkerClock clock_;
  std::unique_ptr<FakeRenderOwner> owner_;
  std::unique_ptr<RenderWorker> worker_;
};

}  // namespace vexnor::test_support
