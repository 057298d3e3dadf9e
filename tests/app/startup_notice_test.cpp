// The start-up notice on the real render overlay and the real timer thread, turned by hand.
#include "app/startup_notice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/app_texts.h"
#include "control/panel_fixture.h"
#include "control/render/render_owner.h"
#include "control/render/render_worker.h"
#include "control/workers/timer_thread.h"
#include "foundation/worker_clock.h"
#include "support/shipped_fonts.h"

namespace vexnor {
namespace {

// Takes the owner's place for both the overlay and the notice, and keeps each result it is handed
// in order of arrival, so the test can see what the notice let through.
class Results : public RenderOwner {
 public:
  explicit Results(const FontRegistry& registry) : registry_(registry) {}
  bool isPainting() const override { return false; }
  void handleWorkerResult(int code, TextView value, TextView) override {
    // Code and value become one string, so code 104 with value "51" is kept as "104:51"; the third
    // argument is dropped.
    received.push_back(std::to_string(code) + ":" + toUtf8(value));
  }
  const FontRegistry& fontRegistry() const override { return registry_; }

  std::vector<std::string> received;

 private:
  const FontRegistry& registry_;
};

// Time stands still and sleeping returns at once, so nothing falls due merely because the test
// runs slowly.
class StoppedClock : public WorkerClock {
 public:
  std::int64_t nowMillis() const override { return 1'700'000'000'000; }
  void sleepMillis(int) const override {}
};

class StartupNoticeTest : public test_support::PanelTest {};

TEST_F(StartupNoticeTest, TheTimersFirstTurnTakesTheNoticeAwayAndNoLaterTurnTakesAnything) {
  VEXNOR_REQUIRE_SHIPPED_FONTS();
  hub(100, 100);
  StoppedClock clock;
  Results results(fonts_->registry);
  RenderWorker overlay(results, clock);
  overlay.attachState(*state_);
  StartupNotice notice(overlay, results);
  // The timer reports to the notice, which stands between it and the results.
  TimerThread timer(notice, clock);
  const auto holds = [&](TextView text) {
    const std::vector<Text> texts = overlay.requestTexts();
    return std::find(texts.begin(), texts.end(), Text(text)) != texts.end();
  };

  notice.show();
  // A second text shows that the turn removes the notice alone instead of emptying the overlay.
  overlay.postText(u"Opening", u"row");
  ASSERT_TRUE(holds(texts::kStartupNotice));
  EXPECT_TRUE(timer.turn());
  EXPECT_FALSE(holds(texts::kStartupNotice));
  EXPECT_TRUE(holds(u"Opening"));

  // Later turns leave the overlay alone; a due long press goes on to the results.
  timer.arm(0, 0);
  EXPECT_TRUE(timer.turn());
  EXPECT_TRUE(timer.turn());
  EXPECT_TRUE(holds(u"Opening"));
  // One entry after three turns: the first turn passed nothing on, and the long press arrived
  // once, not again on the last turn.
  EXPECT_EQ(results.received, std::vector<std::string>{"104:51"});
}

}  // namespace
}  // namespace vexnor
