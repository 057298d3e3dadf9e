/*
 * Posts codes and messages to an engine and checks which are handled, in what order, and what they
 * leave in the flags, the window's notifications and the commands. Most tests run the loop by
 * hand: they register recording handlers with recordCodes, post, call turn or turns and compare
 * the results, so nothing depends on timing. Handlers have to be in place before the turn that
 * takes their code. Tests that share one engine between cases clear handled_ first, while others
 * rebuild the fixture. One test calls run directly, and only the last starts the engine's thread.
 */
#include "engine/score_engine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/edit_record.h"
#include "engine/engine_fixture.h"
#include "engine/engine_texts.h"
#include "support/diagnostic_capture.h"

namespace vexnor {
namespace {

using test_support::EngineTest;

// A step of a case: post a code alone, or a message with texts.
struct Post {
  int code;
  Text value = {};
  Text a = {};
};

TEST_F(EngineTest, CoalescedCodesWaitOnceBehindEverythingPostedBefore) {
  struct Case {
    std::vector<Post> posts;
    std::vector<int> handled;
  };
  // Codes 1, 9 and 74 are coalesced: a new post removes the waiting one and joins the end of the
  // queue. So 74, 9, 74, 40, 9 is handled as 74, 40, 9. Codes 2 and 106 keep every post, even with
  // equal texts.
  const std::vector<Case> cases = {
      {{{2}, {1}, {2}, {1}}, {2, 2, 1}},
      {{{1}, {9}, {1}}, {9, 1}},
      {{{2}, {2}}, {2, 2}},
      {{{74, u"1", u"2"}, {9}, {74, u"3", u"4"}, {40}, {9}}, {74, 40, 9}},
      {{{106, u"x"}, {106, u"y"}}, {106, 106}},
  };
  for (const Case& c : cases) {
    handled_.clear();
    recordCodes({1, 2, 9, 40, 74, 106});
    for (const Post& p : c.posts) engine_->postMessage(p.code, p.value, p.a);
    // More turns than the longest case has posts, so a duplicate left in the queue would be
    // handled and recorded too.
    turns(8);
    EXPECT_EQ(handledCodes(), c.handled);
  }
  // The coalesced scroll kept the newest texts.
  handled_.clear();
  engine_->postMessage(74, u"1", u"2");
  engine_->postMessage(74, u"3", u"4");
  turns(2);
  ASSERT_EQ(handled_.size(), 1u);
  EXPECT_EQ(handled_[0].value, u"3");
  EXPECT_EQ(handled_[0].a, u"4");
}

TEST_F(EngineTest, PostingOperationsBuildTheirMessages) {
  struct Case {
    std::function<void(ScoreEngine&)> post;
    std::vector<Handled> handled;
  };
  // The flag of postEdit chooses the code: true gives 2, the same message as postApplyInput, and
  // false gives 6. A property travels under code 66 with a marker as its value and the property
  // text in the second field.
  const std::vector<Case> cases = {
      {[](ScoreEngine& e) { e.postApplyInput(u"sel", u"in"); }, {{2, u"sel", u"in"}}},
      {[](ScoreEngine& e) { e.postEdit(u"sel", u"in", true); }, {{2, u"sel", u"in"}}},
      {[](ScoreEngine& e) { e.postEdit(u"sel", u"in", false); }, {{6, u"sel", u"in"}}},
      {[](ScoreEngine& e) { e.postProperty(u"size=3"); }, {{66, texts::kPropertyMarker, u"size=3"}}},
      // Input edits are never merged.
      {[](ScoreEngine& e) {
         e.postApplyInput(u"a", u"1");
         e.postApplyInput(u"a", u"1");
       },
       {{2, u"a", u"1"}, {2, u"a", u"1"}}},
      {[](ScoreEngine& e) { e.postCode(9); }, {{9, u"", u""}}},
  };
  for (const Case& c : cases) {
    handled_.clear();
    recordCodes({2, 6, 9, 66});
    c.post(*engine_);
    turns(3);
    EXPECT_EQ(handled_, c.handled);
  }
}

TEST_F(EngineTest, TheStopCodeEndsTheLoopAtOnceAndLeavesLaterMessagesQueued) {
  recordCodes({2});
  engine_->postCode(2);
  engine_->postCode(100);
  engine_->postCode(2);
  // This runs on the test's own thread and returns only because the stop code is already queued.
  engine_->run();
  EXPECT_EQ(handledCodes(), std::vector<int>{2});
  EXPECT_EQ(clock_.pauses.load(), 1);  // the stop turn has no pause
  EXPECT_EQ(engine_->runningCode(), 100);
  // The message behind the stop code was not discarded: one more turn takes it, which gives the
  // second 2.
  EXPECT_TRUE(engine_->turn());
  EXPECT_EQ(handledCodes(), (std::vector<int>{2, 2}));
}

// With unsaved changes a deferred command waits for the next save (see the documents tests)
// without coming round the queue again: turn after turn it neither runs nor spins, even once
// the flag is cleared some other way.
TEST_F(EngineTest, ADeferredCommandRunsAtOnceOnlyWithoutUnsavedChanges) {
  for (const bool unsaved : {false, true}) {
    SCOPED_TRACE(unsaved);
    // The fixture is rebuilt by hand so that neither the commands recorded nor the command held
    // back in one pass reaches the other.
    TearDown();
    SetUp();
    engine_->setModified(unsaved);
    engine_->postMessage(106, u"open-next", Text());
    EXPECT_TRUE(engine_->turn());
    if (!unsaved) {
      EXPECT_EQ(commands_.commands(), std::vector<Text>{Text(texts::kDeferredCommandPrefix) + u"open-next"});
      continue;
    }
    EXPECT_TRUE(commands_.commands().empty());
    EXPECT_TRUE(engine_->turn());
    // A command put back in the queue would show here as 106; 0 means the second turn found
    // nothing to handle.
    EXPECT_EQ(engine_->runningCode(), 0) << "the command came round again";
    engine_->setModified(false);
    turns(3);
    EXPECT_TRUE(commands_.commands().empty());
  }
}

// Every turn adds one to the tick count, and reaching the limit runs the autosave and sets the
// count to 0. With a limit of 5, nine turns save once at the fifth and leave 4; with a limit of 1
// each turn saves.
TEST_F(EngineTest, AutosaveRunsOnceEveryLimitOfTurns) {
  struct Case {
    std::int64_t limit;
    int turns;
    int autosaves;
    std::int64_t tickCount;
  };
  for (const Case& c :
       {Case{5, 4, 0, 4}, Case{5, 5, 1, 0}, Case{5, 9, 1, 4}, Case{5, 10, 2, 0}, Case{1, 3, 3, 0}}) {
    TearDown();
    SetUp();
    int autosaves = 0;
    engine_->setAutosaveLimit(c.limit);
    engine_->setAutosave([&autosaves] { ++autosaves; });
    turns(c.turns);
    EXPECT_EQ(autosaves, c.autosaves) << c.limit << " " << c.turns;
    EXPECT_EQ(engine_->autosaveTicks(), c.tickCount) << c.limit << " " << c.turns;
  }
}

TEST_F(EngineTest, TheDefaultAutosaveComesAfterEighteenThousandIdleTurns) {
  int autosaves = 0;
  engine_->setAutosave([&autosaves] { ++autosaves; });
  // No limit is set here, so the default applies. The check stands on both sides of the boundary:
  // nothing after 17999 turns, one save on the next.
  turns(17999);
  EXPECT_EQ(autosaves, 0);
  engine_->turn();
  EXPECT_EQ(autosaves, 1);
  EXPECT_EQ(engine_->autosaveTicks(), 0);
}

TEST_F(EngineTest, UndoMarksTheDocumentChangedNotifiesAndAsksForALayout) {
  recordCodes({1});
  const auto barText = [this] {
    return engine_->read([](const ScoreDocument& doc) { return doc.root.getPart(2)->toPropertyText(); });
  };
  const Text before = barText();
  // The edit is recorded by hand: the history gets the index of bar 2 and its text from before the
  // node was added, which is what the undo puts back.
  engine_->change([&](ScoreDocument& doc) {
    EditSlots slots;
    EditSlots::addIndex(slots.barIndices, 2);
    EditSlots::addItem(slots.barTexts, before);
    doc.history.record(EditKind::kBarsChanged, slots, doc.selection);
    doc.root.getPart(2)->addNodeDefault(0, ElementOps::kAppend, 0, 0, 0, 0, 0, u"1", Text(), doc.rows);
  });
  ASSERT_NE(barText(), before);
  // Cleared so that the flag found set after the undo comes from the undo itself.
  engine_->setMidiStale(false);

  engine_->postCode(65);
  engine_->turn();
  EXPECT_EQ(barText(), before);
  EXPECT_TRUE(engine_->isModified());
  EXPECT_TRUE(engine_->isLayoutDirty());
  EXPECT_TRUE(engine_->isMidiStale());
  EXPECT_EQ(window_.events(), std::vector<int>{65});
  // The undo turn only queued code 1; the layout request is handled in the turn after it.
  engine_->turn();
  EXPECT_EQ(handledCodes(), std::vector<int>{1});

  // The second undo code on an empty history still notifies.
  engine_->postCode(75);
  engine_->turn();
  // Code 75 reaches the window as notification 65, the same as the first undo code.
  EXPECT_EQ(window_.events(), (std::vector<int>{65, 65}));
}

TEST_F(EngineTest, RepaintNotifiesAndUnknownCodesAreDropped) {
  // Only code 9 has a visible effect here, and the window receives it as notification 1. The other
  // three are taken without one, and their turns still pause.
  for (int code : {9, 5, 41, 300}) engine_->postCode(code);
  turns(4);
  EXPECT_EQ(window_.events(), std::vector<int>{1});
  EXPECT_EQ(clock_.pauses.load(), 4);
}

TEST_F(EngineTest, ALaterSubsystemReplacesOrRemovesAHandler) {
  int replaced = 0;
  engine_->setHandler(9, [&replaced](const WorkMessage&) { ++replaced; });
  engine_->postCode(9);
  engine_->turn();
  EXPECT_EQ(replaced, 1);
  EXPECT_TRUE(window_.events().empty());
  // An empty function removes the handler and does not bring back the built-in one, so code 9 no
  // longer notifies the window.
  engine_->setHandler(9, {});
  engine_->postCode(9);
  engine_->turn();
  EXPECT_EQ(replaced, 1);
  EXPECT_TRUE(window_.events().empty());
}

TEST_F(EngineTest, AFailingHandlerIsReportedAndTheLoopGoesOn) {
  test_support::DiagnosticCapture reports;
  // The exception must end inside the turn: its text goes to the diagnostics and the message
  // queued behind it is still handled.
  engine_->setHandler(20, [](const WorkMessage&) { throw std::runtime_error("bad mark"); });
  recordCodes({2});
  engine_->postCode(20);
  engine_->postCode(2);
  turns(2);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports.contains("bad mark"));
  EXPECT_EQ(handledCodes(), std::vector<int>{2});
}

TEST_F(EngineTest, MarkChangedAndRelayoutOfAllBars) {
  engine_->setModified(false);
  engine_->setMidiStale(false);
  engine_->markChanged();
  EXPECT_TRUE(engine_->isModified());
  EXPECT_TRUE(engine_->isLayoutDirty());
  EXPECT_TRUE(engine_->isMidiStale());

  // The marks are cleared in every bar first, so a bar that relayoutAllBars skipped would be
  // found.
  engine_->change([](ScoreDocument& doc) {
    for (int i = 0; i < kBarCount; ++i) doc.root.getPart(i)->relaidOut = false;
  });
  engine_->relayoutAllBars();
  engine_->read([](const ScoreDocument& doc) {
    for (int i = 0; i < kBarCount; ++i) EXPECT_TRUE(doc.root.getPart(i)->relaidOut) << i;
  });
}

TEST_F(EngineTest, TheThreadStartsOnlyWhenAskedAndStopsWithinTheBound) {
  recordCodes({2});
  engine_->postCode(2);
  // Gives a thread that had started unasked time to handle the message, which the next check would
  // then find.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(handledCodes().empty());
  engine_->start();
  // The ten seconds are an upper bound, not a wait. The message queued before the start must be
  // handled before the thread ends.
  EXPECT_TRUE(engine_->stop(std::chrono::seconds(10)));
  EXPECT_EQ(handledCodes(), std::vector<int>{2});
}

}  // namespace
}  // namespace vexnor
