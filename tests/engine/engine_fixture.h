// A score engine on a small score (two rows, four bars) with fakes for the
// window, the dispatcher and the clock: tests drive it turn by turn.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/deferred_command_sink.h"
#include "engine/engine_window.h"
#include "engine/score_engine.h"
#include "foundation/text.h"
#include "foundation/worker_clock.h"
#include "model/document_state_fixture.h"
#include "model/element_ops.h"

namespace vexnor::test_support {

class FakeEngineWindow : public EngineWindow {
 public:
  void onEngineEvent(int code) override {
    std::lock_guard lock(mutex_);
    events_.push_back(code);
  }
  bool isPlaying() const override { return playing.load(); }
  bool isPainting() const override { return painting.load(); }
  int cursorSide() const override { return side.load(); }
  void setCursorSide(int value) override { side = value; }
  int viewMode() const override { return mode.load(); }
  int panelHeight() const override { return panel.load(); }

  std::vector<int> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
  }

  std::atomic<bool> playing{false};
  std::atomic<bool> painting{false};
  std::atomic<int> side{0};
  std::atomic<int> mode{0};
  std::atomic<int> panel{0};

 private:
  mutable std::mutex mutex_;
  std::vector<int> events_;
};

class FakeCommandSink : public DeferredCommandSink {
 public:
  void dispatch(TextView command, int mode) override {
    std::lock_guard lock(mutex_);
    commands_.emplace_back(command);
    modes_.push_back(mode);
  }
  std::vector<Text> commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    commands_.clear();
    modes_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Text> commands_;
  std::vector<int> modes_;
};

// Pauses only count (and yield, so a running engine thread does not spin hard).
class CountingClock : public WorkerClock {
 public:
  std::int64_t nowMillis() const override { return 1'700'000'000'000 + 10 * pauses.load(); }
  void sleepMillis(int) const override {
    ++pauses;
    std::this_thread::yield();
  }
  mutable std::atomic<int> pauses{0};
};

class EngineTest : public DocumentStateTest {
 protected:
  static constexpr int kBarCount = 4;

  void SetUp() override {
    DocumentStateTest::SetUp();
    // Cases of a table run SetUp again on the same fakes.
    window_.clear();
    commands_.clear();
    clock_.pauses = 0;
    handled_.clear();
    drained_ = false;
    engine_ = std::make_unique<ScoreEngine>(*state_, *settings_, *registry_,
                                            ScoreEngine::Links{&window_, &commands_, nullptr}, clock_);
    engine_->change([](ScoreDocument& doc) {
      for (int i = 0; i < 2; ++i) doc.rows.insertDefaultItem(ElementBuilder::kAppend, doc.textBlocks);
      for (int i = 0; i < kBarCount; ++i) doc.root.insertPart(ElementReader::kAppend, u"4/4");
    });
    // Laid out once, as a document is before anyone edits it: the layout
    // pass completes what it derives into the model (the page-number blocks,
    // the bars' key texts), which would otherwise change in mid-test.
    layOut();
  }
  // Fixtures that build more of the score lay it out again when done.
  void layOut() {
    engine_->setLayoutDirty(true);
    engine_->relayoutAndDraw(false);
  }
  // Counts of the document the tests check after an edit.
  int barCount() const {
    return engine_->read([](const ScoreDocument& doc) { return doc.root.getPartCount(); });
  }
  int rowCount() const {
    return engine_->read([](const ScoreDocument& doc) { return doc.rows.itemCount(); });
  }
  int historySize() const {
    return engine_->read([](const ScoreDocument& doc) { return doc.history.size(); });
  }
  int selectionSize() const {
    return engine_->read([](const ScoreDocument& doc) { return doc.selection.size(); });
  }
  void clearSelection() {
    engine_->change([](ScoreDocument& doc) { doc.selection.clear(); });
  }
  void TearDown() override {
    engine_.reset();
    DocumentStateTest::TearDown();
  }

  // Records the codes handled (with their texts) for the given codes.
  struct Handled {
    int code;
    Text value;
    Text a;
    bool operator==(const Handled&) const = default;
  };
  void recordCodes(const std::vector<int>& codes) {
    for (int code : codes) {
      engine_->setHandler(code, [this](const WorkMessage& m) {
        std::lock_guard lock(handledMutex_);
        handled_.push_back({m.code, m.value, m.a});
      });
    }
  }
  std::vector<int> handledCodes() {
    std::lock_guard lock(handledMutex_);
    std::vector<int> codes;
    for (const Handled& h : handled_) codes.push_back(h.code);
    return codes;
  }
  void turns(int count) {
    for (int i = 0; i < count; ++i) engine_->turn();
  }
  // A fresh engine and score, for the next case of a table.
  void restart() {
    TearDown();
    SetUp();
  }
  // Undo through the queue: its turn, then the re-layout it asks for.
  void undo() {
    engine_->postCode(ScoreEngine::kUndoCode);
    turns(2);
  }
  // Adds one position to the selection (unset fields as PositionRecord's).
  void select(int bar, int row, int event, int part = PositionRecord::kUnset,
              int subPart = PositionRecord::kUnset) {
    engine_->change([&](ScoreDocument& doc) {
      doc.selection.toggle(bar, row, event, part, subPart, PositionRecord::kUnset, PositionRecord::kUnset);
    });
  }
  // Every recorded edit undone, newest first, under the model lock.
  void undoAll() {
    engine_->change([](ScoreDocument& doc) {
      while (doc.history.size() > 0) {
        doc.history.undo(doc.root, doc.rows, doc.selection, doc.textBlocks, doc.indexTable);
      }
    });
  }
  // Before start(): the handler of a marker code whose turn shows that
  // everything posted before it has run.
  static constexpr int kDrainedCode = 50;
  void handleDrainMarker() {
    engine_->setHandler(kDrainedCode, [this](const WorkMessage&) { drained_ = true; });
  }
  // Posts the marker, waits for its turn (a minute at most) and stops the
  // running engine; whether the marker was handled.
  bool drainAndStop() {
    engine_->postCode(kDrainedCode);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!drained_ && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(engine_->stop(std::chrono::seconds(10)));
    return drained_.load();
  }

  FakeEngineWindow window_;
  FakeCommandSink commands_;
  CountingClock clock_;
  std::unique_ptr<ScoreEngine> engine_;
  std::mutex handledMutex_;
  std::vector<Handled> handled_;
  std::atomic<bool> drained_{false};
};

}  // namespace vexnor::test_support
