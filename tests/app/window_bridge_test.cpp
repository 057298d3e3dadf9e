/*
 * Checks how the bridge routes repaint requests and engine events. The fixture links it to an
 * engine, a recording sink and two callbacks that append "draw" and "refresh" to one list, so both
 * the choice and the order of window calls can be read back. Engine messages are looked at after
 * turns() has run the queue.
 */
#include "app/window_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "control/notification_sink.h"
#include "engine/engine_fixture.h"

namespace vexnor {
namespace {

class RecordingSink : public NotificationSink {
 public:
  void handleNotification(int code) override {
    codes.push_back(code);
    // The thread is kept beside the code so that a test can tell a direct call from one handed to
    // another thread.
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<int> codes;
  std::vector<std::thread::id> threads;
};

class WindowBridgeTest : public test_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    bridge_ = std::make_unique<WindowBridge>(*registry_);
    bridge_->connect(WindowBridge::Links{engine_.get(), &sink_, nullptr, nullptr, nullptr,
                                         [this] { steps_.push_back("draw"); },
                                         [this] { steps_.push_back("refresh"); }, nullptr});
    recordCodes({ScoreEngine::kRepaintCode});
  }

  RecordingSink sink_;
  std::vector<std::string> steps_;
  // Declared last, so it is destroyed before the sink and the step list that its links refer to.
  std::unique_ptr<WindowBridge> bridge_;
};

TEST_F(WindowBridgeTest, TenRequestsDuringAPaintLeaveOneRepaintMessage) {
  {
    const WindowBridge::PaintScope painting(*bridge_);
    EXPECT_TRUE(bridge_->isPainting());
    // Even numbers pass true and odd ones false: five requests of each kind fold into the same
    // single message.
    for (int i = 0; i < 10; ++i) bridge_->requestRepaint(i % 2 == 0);
  }
  EXPECT_FALSE(bridge_->isPainting());
  turns(20);
  EXPECT_EQ(handledCodes(), std::vector<int>{ScoreEngine::kRepaintCode});
  // Neither the panels nor the window were asked while the paint ran.
  EXPECT_TRUE(steps_.empty());
}

TEST_F(WindowBridgeTest, OutsideAPaintThePanelsAreRefreshedBeforeTheDraw) {
  bridge_->requestRepaint(true);
  bridge_->requestRepaint(false);
  EXPECT_EQ(steps_, (std::vector<std::string>{"refresh", "draw", "draw"}));
  turns(5);
  EXPECT_TRUE(handledCodes().empty());
}

TEST_F(WindowBridgeTest, EngineEventsReachTheControllerOnTheEngineThread) {
  std::thread::id engineThread;
  std::thread engine([&] {
    engineThread = std::this_thread::get_id();
    bridge_->onEngineEvent(ScoreEngine::kOpenNotification);
  });
  // The join orders the engine thread's writes before the reads below, which therefore need no
  // lock.
  engine.join();
  EXPECT_EQ(sink_.codes, std::vector<int>{ScoreEngine::kOpenNotification});
  ASSERT_EQ(sink_.threads.size(), 1u);
  EXPECT_EQ(sink_.threads[0], engineThread);
  EXPECT_TRUE(steps_.empty());
}

}  // namespace
}  // namespace vexnor
