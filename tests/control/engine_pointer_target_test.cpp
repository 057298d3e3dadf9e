/*
 * Checks the pointer target against the fixture's engine: which posted messages still reach the
 * handlers after a removal, and what its queries answer when called directly from the test's
 * thread.
 */
#include "control/panel/engine_pointer_target.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine_fixture.h"

namespace vexnor {
namespace {

class EnginePointerTargetTest : public test_support::EngineTest {};

TEST_F(EnginePointerTargetTest, ADropCancelsTheQueuedFirstStepOfItsDrag) {
  recordCodes({2, 6, 68});
  EnginePointerTarget target(*engine_);
  target.postMessage(2, u"event;", u"dx=1.0;");
  target.postMessage(6, u"event;", u"dx=2.0;");
  // Code 2 is removed while still queued, before the first turn, so the handlers see 6 and 68, in
  // posting order.
  target.removeQueued(2);
  target.postMessage(68, u"", u"event;");
  turns(3);
  EXPECT_EQ(handledCodes(), (std::vector<int>{6, 68}));
}

TEST_F(EnginePointerTargetTest, TheHitTestsRunOnTheCallersThread) {
  layOut();
  EnginePointerTarget target(*engine_);
  EXPECT_GT(target.zoom(), 0.0f);
  EXPECT_GT(target.documentScale(), 0.0f);
  EXPECT_FALSE(target.hitsSelection(-5000.0f, -5000.0f));
  engine_->change([](ScoreDocument& doc) { doc.selection.clear(); });
  EXPECT_EQ(target.selectionCount(), 0);
  EXPECT_FALSE(target.draggedSelection());
}

}  // namespace
}  // namespace vexnor
