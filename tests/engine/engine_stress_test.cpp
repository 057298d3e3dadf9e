// Posters on three threads and a reader on a fourth against the running
// engine: nothing posted is lost, the queue drains in order, and (built with
// ThreadSanitizer) no access races.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/document_counts.h"
#include "engine/edit_record.h"
#include "engine/engine_fixture.h"
#include "engine/filled_bars.h"
#include "engine/score_engine.h"
#include "foundation/numbers.h"
#include "model/element_ops.h"

namespace vexnor {
namespace {

using test_support::EngineTest;

constexpr int kPosters = 3;
constexpr int kEditsPerPoster = 60;

TEST_F(EngineTest, PostersAndAReaderOnOtherThreadsLoseNothing) {
  std::atomic<int> edits{0};
  std::atomic<int> relayouts{0};
  std::atomic<bool> drained{false};
  // An edit records the bar it changes and changes it, under the model lock.
  engine_->setHandler(2, [this, &edits](const WorkMessage& message) {
    const int bar = numbers::parseInt(message.value).value_or(0);
    engine_->change([&](ScoreDocument& doc) {
      ElementOps& target = *doc.root.getPart(bar);
      EditSlots slots;
      EditSlots::addIndex(slots.barIndices, bar);
      EditSlots::addItem(slots.barTexts, target.toPropertyText());
      doc.history.record(EditKind::kBarsChanged, slots, doc.selection);
      target.showNumber = 1 - target.showNumber;
      engine_->markChanged();
    });
    ++edits;
  });
  engine_->setHandler(1, [&relayouts](const WorkMessage&) { ++relayouts; });
  engine_->setHandler(kDrainedCode, [&drained](const WorkMessage&) { drained = true; });
  engine_->start();

  std::atomic<bool> reading{true};
  std::atomic<int> reads{0};
  std::thread reader([this, &reading, &reads] {
    while (reading) {
      engine_->read([](const ScoreDocument& doc) {
        for (int i = 0; i < doc.root.getPartCount(); ++i)
          EXPECT_FALSE(doc.root.getPart(i)->toPropertyText().empty());
      });
      ++reads;
      // Outside the lock for a moment: a lock that is never free starves the engine thread.
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  });
  std::vector<std::thread> posters;
  for (int p = 0; p < kPosters; ++p) {
    posters.emplace_back([this, p] {
      for (int i = 0; i < kEditsPerPoster; ++i) {
        engine_->postApplyInput(numbers::formatInt((p + i) % kBarCount), Text());
        engine_->postCode(1);
        if (i % 10 == 9) engine_->postCode(65);
      }
    });
  }
  for (std::thread& poster : posters) poster.join();
  const auto waitForDrain = [this, &drained] {
    drained = false;
    engine_->postCode(kDrainedCode);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!drained && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  waitForDrain();
  // An undo handled after the first marker was posted re-posts its re-layout behind that marker;
  // a second marker comes after every such re-layout.
  waitForDrain();
  reading = false;
  reader.join();
  EXPECT_TRUE(engine_->stop(std::chrono::seconds(10)));

  ASSERT_TRUE(drained.load());
  EXPECT_EQ(edits.load(), kPosters * kEditsPerPoster);
  // Coalesced: at least the last re-layout ran, never more than were posted.
  EXPECT_GE(relayouts.load(), 1);
  EXPECT_LE(relayouts.load(), kPosters * kEditsPerPoster + kPosters * kEditsPerPoster / 10);
  // More edits stay recorded than the history keeps; an undo may have come last.
  const int recorded = test_support::documentHistorySize(*engine_);
  EXPECT_GE(recorded, EditHistory::kCapacity - kPosters);
  EXPECT_LE(recorded, EditHistory::kCapacity);
  EXPECT_EQ(window_.events().size(), static_cast<std::size_t>(kPosters * kEditsPerPoster / 10));
  EXPECT_GT(reads.load(), 0);
}

// Typed input on one thread and selection commands on another while the
// engine thread applies posted edits: every edit is recorded whole, so undoing
// all of them gives back the starting document.
TEST_F(EngineTest, TypedInputAndSelectionCommandsBesideTheEngineThread) {
  constexpr int kEdits = 12;
  engine_->change([](ScoreDocument& doc) {
    test_support::fillRowZero(doc, kBarCount, 4);
    doc.selection.toggle(0, 0, 0, -1, -1, -1, -1);
  });
  const Text start = engine_->serialiseState();
  handleDrainMarker();
  engine_->start();

  std::thread typing([this] {
    for (int i = 0; i < kEdits; ++i) engine_->applyInput(u"event;", i % 2 == 0 ? u"dots=1" : u"dots=0", true);
  });
  std::thread commands([this] {
    for (int i = 0; i < 4 * kEdits; ++i) {
      switch (i % 4) {
        case 0:
          engine_->selectWholeBar();
          break;
        case 1:
          engine_->advanceSelection(1);
          break;
        case 2:
          engine_->selectAnchorEvent();
          break;
        default:
          EXPECT_GE(engine_->selectionOffset(), 0);
          engine_->collectRowTextAt(0, 1, nullptr);
          break;
      }
    }
  });
  for (int i = 0; i < kEdits; ++i) engine_->postEdit(u"event;", u"tuplet=3", true);
  typing.join();
  commands.join();
  ASSERT_TRUE(drainAndStop());

  engine_->change([&](ScoreDocument& doc) {
    EXPECT_EQ(doc.history.size(), 2 * kEdits);
    EXPECT_LT(doc.history.size(), EditHistory::kCapacity);
    undoAll();
    EXPECT_EQ(engine_->serialiseState(), start);
  });
}

}  // namespace
}  // namespace vexnor
