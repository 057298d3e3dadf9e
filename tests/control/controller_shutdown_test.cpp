/*
 * Checks how the controller ends the program: what it saves, which stop signals it sends and when
 * it calls the exit callback. Shutdown posts the stop code to the request and timer queues, hands
 * the end command to an idle playback and then exits. Closing the window takes the same road,
 * unless unsaved changes hold it back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "control/controller_fixture.h"
#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "foundation/stored_text_list.h"
#include "support/diagnostic_capture.h"

namespace vexnor::test_support {
namespace {

using ControllerShutdownTest = ControllerTest;

Text entryName(int i) { return u"/scores/piece-" + numbers::formatInt(i) + u".vxa"; }

TEST_F(ControllerShutdownTest, StoresTheFirstElevenRecentDocuments) {
  // Each call puts its name in front, so counting down from 13 leaves piece-0 first. Of the 14
  // names, 11 to 13 fall off the stored list.
  for (int i = 13; i >= 0; --i) items_->storedTexts().moveToFront(entryName(i));
  controller_->shutdown();
  std::vector<Text> expected;
  for (int i = 0; i < 11; ++i) expected.push_back(entryName(i));
  EXPECT_EQ(StoredTextList(*state_).entries(), expected);
  EXPECT_TRUE(exited);
}

TEST_F(ControllerShutdownTest, AnUnwritableRecentListStopsNothingElse) {
  DiagnosticCapture diagnostics;
  items_->storedTexts().moveToFront(u"abc");
  // A directory in the place of the list's file makes writing it fail.
  std::filesystem::create_directories(userPath(texts::kStoredTextListFileName));
  playback.command = u'(';  // a start not yet taken stays
  controller_->shutdown();
  EXPECT_TRUE(std::filesystem::is_regular_file(userPath(texts::kSettingsBoxUserName)));
  EXPECT_TRUE(std::filesystem::is_regular_file(userPath(texts::kSettingsFileName)));
  EXPECT_EQ(drain(requestQueue), std::vector<int>{CommandController::kStopCode});
  EXPECT_EQ(drain(timerQueue), std::vector<int>{CommandController::kStopCode});
  EXPECT_EQ(playback.command, u'(');
  EXPECT_TRUE(exited);
  EXPECT_FALSE(diagnostics.messages().empty());
}

TEST_F(ControllerShutdownTest, IdlePlaybackGetsTheEndCommandAndShutdownRunsOnce) {
  controller_->shutdown();
  EXPECT_EQ(playback.command, CommandController::kPlaybackEndCommand);
  // Cleared so that a second exit call would show. The single stop code in front of the 7 proves
  // that the second shutdown posted nothing.
  exited = false;
  requestQueue.post(7);
  controller_->shutdown();
  EXPECT_FALSE(exited);
  EXPECT_EQ(drain(requestQueue), (std::vector<int>{CommandController::kStopCode, 7}));
}

TEST_F(ControllerShutdownTest, ASaveUnderWayCompletesBeforeTheExit) {
  constexpr int kSlowSave = 4;
  std::atomic<bool> saveStarted{false};
  std::atomic<bool> saveDone{false};
  engine_->setHandler(kSlowSave, [&](const WorkMessage&) {
    saveStarted = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    saveDone = true;
  });
  std::atomic<bool> doneAtExit{false};
  // This controller's exit callback samples saveDone at the moment of exit; reading it after
  // closeWindow would not prove the order.
  controller_ = std::make_unique<CommandController>(CommandController::Links{
      window, *state_, *engine_, requestQueue, entryBox, timerQueue, *overlay_, *layouts_, playback, *panel_,
      *boxes_, *items_, immediate_, [&] { doneAtExit = saveDone.load(); }});
  engine_->start();
  engine_->postCode(kSlowSave);
  while (!saveStarted) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  controller_->closeWindow();
  EXPECT_TRUE(doneAtExit);
}

TEST_F(ControllerShutdownTest, CloseWithUnsavedChangesKeepsRunning) {
  // A refused close must leave the queues untouched too, as a stop code would end their readers.
  engine_->setModified(true);
  controller_->closeWindow();
  EXPECT_FALSE(exited);
  EXPECT_TRUE(drain(requestQueue).empty());
}

}  // namespace
}  // namespace vexnor::test_support
