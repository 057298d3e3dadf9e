/*
 * Drives the command controller through its entry points (worker results, notification codes,
 * command texts and file paths) and reads the effects from the fixture's window, playback and
 * entry box, and from the overlay, panel and engine. Work for the engine is only queued by a call,
 * so a test names the codes to record, makes the call, runs runEngine() and then reads what was
 * handled. Many tests loop over a table on one fixture, so state left by one case has to be reset
 * or allowed for in the next.
 */
#include "control/command_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "control/control_texts.h"
#include "control/controller_fixture.h"
#include "engine/engine_texts.h"
#include "foundation/path_text.h"

namespace vexnor::test_support {
namespace {

class CountingSink : public NotificationSink {
 public:
  void handleNotification(int code) override { codes.push_back(code); }
  std::vector<int> codes;
};

using CommandControllerTest = ControllerTest;

TEST_F(CommandControllerTest, NotificationResultRunsOnlyDecimalCodes) {
  struct Case {
    const char16_t* value;
    bool startsPlayback;
  };
  // Code 38 starts playback. The last value is all digits but too large for an int, and it has to
  // be dropped like the text that is no number.
  const Case cases[] = {{u"38", true}, {u"abc", false}, {u"", false}, {u"99999999999", false}};
  for (const Case& c : cases) {
    // A fresh playback per case, or the start left by "38" would still be seen in the cases after
    // it.
    playback = FakePlayback();
    const std::size_t repaintsBefore = window.repaints().size();
    controller_->handleWorkerResult(CommandController::kNotificationResult, c.value, u"");
    EXPECT_EQ(playback.command == CommandController::kPlaybackStartCommand, c.startsPlayback)
        << toUtf8(c.value);
    EXPECT_EQ(window.repaints().size() - repaintsBefore, c.startsPlayback ? 1u : 0u) << toUtf8(c.value);
  }
}

TEST_F(CommandControllerTest, CommandResultLeavesOneRelayout) {
  recordCodes({ScoreEngine::kRelayoutCode});
  // Two re-layouts already wait when the worker results arrive, so the single code at the end
  // shows that requests fold together in the queue.
  engine_->postCode(ScoreEngine::kRelayoutCode);
  engine_->postCode(ScoreEngine::kRelayoutCode);
  controller_->handleWorkerResult(CommandController::kCommandResult, u"cmd=pageFirst", u"7");
  controller_->handleWorkerResult(105, u"cmd=pageFirst", u"7");
  runEngine();
  EXPECT_EQ(handledCodes(), std::vector<int>{ScoreEngine::kRelayoutCode});
}

TEST_F(CommandControllerTest, NotificationTable) {
  CountingSink web;
  controller_->setWebResultSink(&web);
  struct Case {
    int code;
    bool repaints;
    std::vector<int> engineCodes;
  };
  // Codes 0, 36 and 99 have no effect here. Codes 40 and 41 queue an engine step besides their
  // repaint, and still ask the window only once.
  const std::vector<Case> cases = {
      {0, false, {}},
      {36, false, {}},
      {99, false, {}},
      {50, true, {}},
      {1, true, {}},
      {40, true, {ScoreEngine::kFollowPlaybackCode}},
      {41, true, {ScoreEngine::kShowCurrentPageCode}},
      {65, true, {}},
      {30, true, {}},
      {110, true, {}},
  };
  for (const Case& c : cases) {
    recordCodes(
        {ScoreEngine::kRepaintCode, ScoreEngine::kFollowPlaybackCode, ScoreEngine::kShowCurrentPageCode});
    {
      std::lock_guard lock(handledMutex_);
      handled_.clear();
    }
    // The window's list grows over the whole test, so each case counts the difference.
    const std::size_t repaintsBefore = window.repaints().size();
    controller_->handleNotification(c.code);
    runEngine();
    EXPECT_EQ(window.repaints().size() - repaintsBefore, c.repaints ? 1u : 0u) << c.code;
    EXPECT_EQ(handledCodes(), c.engineCodes) << c.code;
  }
  // Of all the codes in the table only these two are passed on to the web sink, in the order they
  // came.
  EXPECT_EQ(web.codes, (std::vector<int>{30, 110}));
}

TEST_F(CommandControllerTest, RepaintWhilePaintingQueuesOneEngineRepaint) {
  recordCodes({ScoreEngine::kRepaintCode});
  // During a paint the request goes to the engine's queue instead of the window, and two
  // notifications leave one message there.
  window.painting = true;
  controller_->handleNotification(1);
  controller_->handleNotification(1);
  runEngine();
  EXPECT_EQ(handledCodes(), std::vector<int>{ScoreEngine::kRepaintCode});
}

TEST_F(CommandControllerTest, PlaybackProgressAndEnd) {
  playback.progressValue = 4321;
  controller_->handleNotification(40);
  EXPECT_TRUE(window.playing);
  // Code 40 hands the player's progress to the engine unchanged; it also marks the window as
  // playing, which code 41 takes back.
  EXPECT_EQ(engine_->playbackPosition(), 4321);
  controller_->handleNotification(41);
  EXPECT_FALSE(window.playing);
}

TEST_F(CommandControllerTest, LongPressClosesTheEntryBoxOnlyInViewModeOne) {
  // Mode 1 comes last because it puts the panel's markers in use and the panel is not reset
  // between rounds; the entry box is opened again in each.
  for (const int mode : {0, 2, 1}) {
    entryBox.mode = 1;
    window.mode = mode;
    controller_->handleNotification(51);
    EXPECT_EQ(entryBox.mode, mode == 1 ? 0 : 1) << mode;
    EXPECT_EQ(panel_->markersInUse(), mode == 1) << mode;
  }
}

TEST_F(CommandControllerTest, StatusRemovalsMatchTheirNotifications) {
  struct Case {
    int code;
    const char16_t* status;
  };
  const Case cases[] = {{2, texts::kBusyText},        {3, texts::kOpeningStatus},
                        {34, texts::kDownloadStatus}, {61, texts::kExportImportStatus},
                        {65, texts::kUndoStatus},     {38, texts::kPlayStatus}};
  for (const Case& c : cases) {
    overlay_->postText(u"other", u"row-1");
    // The matching status sits between two other texts, so removing simply the first or the newest
    // request would fail.
    overlay_->postText(c.status, u"row-2");
    overlay_->postText(u"newest", u"row-3");
    controller_->handleNotification(c.code);
    EXPECT_EQ(overlay_->requestTexts(), (std::vector<Text>{u"other", u"newest"})) << c.code;
    overlay_->removeRequest(u"other");
    overlay_->removeRequest(u"newest");
  }
}

TEST_F(CommandControllerTest, CheckSavedShowsOneNoticeAndRefuses) {
  EXPECT_TRUE(controller_->checkSaved(u"documentNew"));
  EXPECT_TRUE(overlay_->requestTexts().empty());
  engine_->setModified(true);
  EXPECT_FALSE(controller_->checkSaved(u"documentNew"));
  // The second refusal then meets a notice that is already drawn, not one still waiting, and must
  // not add another.
  overlay_->runTurn();  // the notice is drawn
  EXPECT_FALSE(controller_->checkSaved(u"documentNew"));
  EXPECT_EQ(overlay_->requestTexts(), std::vector<Text>{texts::kUnsavedNotice});
  const Text item = overlay_->lastItemText();
  // The notice's item text carries the refused command word, here behind the engine command
  // marker.
  EXPECT_NE(item.find(Text(texts::kEngineCommandMarker) + u"documentNew|"), Text::npos);
  EXPECT_NE(item.find(u";documentNew|"), Text::npos);
}

TEST_F(CommandControllerTest, DispatchFrameClearsTheClickMode) {
  // Every case starts at click mode 2; the click-mode commands set their own mode (or clear the
  // one they set already), and the frame keeps it.
  struct Case {
    const char16_t* text;
    int expected;
  };
  // A bare word or a "key=" text leaves the mode alone, and so does "cmd=" with nothing after it.
  // An unknown word inside the frame still clears it. The second click mode is already set at the
  // start, so its command switches it off and gives 0.
  const Case cases[] = {
      {u"cmd=pageFirst", 0},
      {u"act=pageFirst", 0},
      {u"pageFirst", 2},
      {u"key=pageFirst", 2},
      {u"cmd=", 2},
      {u"", 2},
      {u"cmd=noSuchWord", 0},
      {u"cmd=layoutShow", 0},
      {u"cmd=clickModeSecond", 0},
      {u"cmd=a=b", 0},
      {u"cmd=clickModeFirst", 1},
  };
  for (const Case& c : cases) {
    state_->pointerMode = 2;
    controller_->dispatch(c.text, 0);
    EXPECT_EQ(state_->pointerMode.load(), c.expected) << toUtf8(c.text);
  }
}

TEST_F(CommandControllerTest, PlaybackFileStartsThePlayerUnderItsLayout) {
  controller_->handleNotification(38);
  // Path and start position are taken over from the engine's playback file as they stand.
  EXPECT_EQ(playback.path, engine_->playbackFile().path);
  EXPECT_EQ(playback.start, engine_->playbackFile().start);
  EXPECT_EQ(playback.command, CommandController::kPlaybackStartCommand);
  EXPECT_EQ(layouts_->currentLayout(), Text(texts::kPlaybackLayoutName));
  // A start not yet taken stays: a second report does not replace it.
  playback.command = u'*';
  controller_->handleNotification(38);
  EXPECT_EQ(playback.command, u'*');
}

TEST_F(CommandControllerTest, SaveIntoADocumentListRefillsIt) {
  panel_->setTextEntryArea(&entryBox);
  std::filesystem::create_directories(userPath(texts::kDocumentsSubFolder));
  std::ofstream(userPath(Text(texts::kDocumentsSubFolder) + u"song" + texts::kListedExtension)) << "x";
  engine_->applySettingsTextPlain(Text(texts::kSavedNameField) + u"=Song title");
  struct Case {
    const char16_t* layout;
    bool lists;
  };
  const Case cases[] = {{u"main", false}, {u"files", true}, {u"templates", true}};
  for (const Case& c : cases) {
    panel_->entryList().clear();
    // The pending flag tells the two outcomes apart: filling the list clears it, while under
    // "main" it stays set and the list stays empty.
    panel_->entryList().setRefill(true);
    entryBox.shownText.clear();
    layouts_->showLayout(c.layout, *panel_);
    controller_->handleNotification(5);
    // The documents folder holds one document, the templates folder none.
    const std::size_t listed = c.lists && TextView(c.layout) == u"files" ? 1u : 0u;
    EXPECT_EQ(panel_->entryList().entries().size(), listed) << toUtf8(c.layout);
    EXPECT_EQ(panel_->entryList().refillPending(), !c.lists) << toUtf8(c.layout);
    EXPECT_EQ(entryBox.shownText, c.lists ? Text(u"Song title") : Text()) << toUtf8(c.layout);
  }
}

TEST_F(CommandControllerTest, RefillOnlyUnderADocumentList) {
  struct Case {
    const char16_t* layout;
    bool marks;
  };
  // The case without a layout has to come first, since later cases leave theirs shown.
  // "templates-2" counts as a document list but "onlineX" does not, so a name that merely begins
  // with a list's name is not enough.
  const Case cases[] = {{nullptr, false},       {u"main", false},  {u"files", true},
                        {u"templates-2", true}, {u"online", true}, {u"onlineX", false}};
  for (const Case& c : cases) {
    if (c.layout != nullptr) layouts_->showLayout(c.layout, *panel_);
    panel_->entryList().setRefill(false);
    controller_->markEntryListForRefill();
    EXPECT_EQ(panel_->entryList().refillPending(), c.marks) << (c.layout ? toUtf8(c.layout) : "none");
  }
  // A set flag stays set under another layout.
  layouts_->showLayout(u"main", *panel_);
  // Marking only ever sets the flag; under a layout that is no document list it leaves the flag as
  // it was.
  panel_->entryList().setRefill(true);
  controller_->markEntryListForRefill();
  EXPECT_TRUE(panel_->entryList().refillPending());
}

TEST_F(CommandControllerTest, OpenPathByExtension) {
  recordCodes({ScoreEngine::kOpenCode, ScoreEngine::kImportCode});
  const std::filesystem::path folder = userPath(u"") / "drop";
  std::filesystem::create_directories(folder);
  // "missing.vxa" from the table below is left out on purpose: its extension is known, yet without
  // a file it leads to neither a request nor the unsupported notice.
  for (const char* name : {"A.VXA", "tune.v1.xml", "song.gpx", "tune.abc", "notes.txt"})
    std::ofstream(folder / name) << "x";
  struct Case {
    const char* name;
    std::vector<Handled> handled;
    bool unsupported;
  };
  auto pathOf = [&](const char* name) { return fromUtf8((folder / name).string()); };
  // The extension is compared without regard to case ("A.VXA") and starts at the last dot
  // ("tune.v1.xml" is XML). An open request carries the path as its first text; an import carries
  // the kind first and the path second.
  const std::vector<Case> cases = {
      {"A.VXA", {{ScoreEngine::kOpenCode, pathOf("A.VXA"), u""}}, false},
      {"tune.v1.xml", {{ScoreEngine::kImportCode, texts::kScoreXmlKind, pathOf("tune.v1.xml")}}, false},
      {"song.gpx", {{ScoreEngine::kImportCode, texts::kGuitarProKind, pathOf("song.gpx")}}, false},
      {"tune.abc", {{ScoreEngine::kImportCode, texts::kTextNotationKind, pathOf("tune.abc")}}, false},
      {"missing.vxa", {}, false},
      {"notes.txt", {}, true},
  };
  for (const Case& c : cases) {
    {
      std::lock_guard lock(handledMutex_);
      handled_.clear();
    }
    const Text documentName = state_->documentPath.get();
    controller_->openPath(pathOf(c.name));
    runEngine();
    std::lock_guard lock(handledMutex_);
    EXPECT_EQ(handled_, c.handled) << c.name;
    // The current document name changes only once a document has loaded.
    EXPECT_EQ(state_->documentPath.get(), documentName) << c.name;
    EXPECT_EQ(overlay_->lastItemText() == texts::kItemRowA, c.unsupported) << c.name;
    // Taken away so that the next case does not start with this notice still requested.
    overlay_->removeRequest(texts::kUnsupportedFileStatus);
  }
  controller_->openPath(u"");
  runEngine();
  std::lock_guard lock(handledMutex_);
  // The list is not cleared before the empty path is tried; this holds because the last case,
  // "notes.txt", queued nothing. A case that queues a request must not become the last one.
  EXPECT_TRUE(handled_.empty());
}

TEST_F(CommandControllerTest, OpenPathWithUnsavedChangesOnlyShowsTheNotice) {
  recordCodes({ScoreEngine::kOpenCode});
  engine_->setModified(true);
  // No such file is needed: unsaved changes are checked before the file is looked for, otherwise
  // this path would end silently like the missing one above.
  controller_->openPath(u"/nowhere/a.vxa");
  runEngine();
  EXPECT_TRUE(handledCodes().empty());
  EXPECT_EQ(overlay_->requestTexts(), std::vector<Text>{texts::kUnsavedNotice});
  // The notice keeps the open word together with the path, so the refused request is not lost.
  EXPECT_NE(overlay_->lastItemText().find(Text(texts::kOpenWord) + u"/nowhere/a.vxa"), Text::npos);
}

}  // namespace
}  // namespace vexnor::test_support
