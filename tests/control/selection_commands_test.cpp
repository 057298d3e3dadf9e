/*
 * Sends command words through a CommandController and checks where they land: in the engine's
 * document and view, in the application state, or in the panel items. Some commands change their
 * target at once; playStart and the undo commands post a code to the engine, so those tests run
 * the engine before they look at the result. The player is a fake that counts its calls, and the
 * play commands tell playing from paused by the states of two panel items.
 */
#include "control/commands/selection_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "control/command_words.h"
#include "control/controller_fixture.h"
#include "engine/document_file_names.h"
#include "layout/element_group.h"
#include "model/element_ops.h"

namespace vexnor::test_support {
namespace {

// Counts what the commands ask of the player.
class CountingPlayback : public FakePlayback {
 public:
  // Pausing and resuming both arrive as a toggle, so two toggles mean one of each.
  void toggle() override { ++toggles; }
  void stopPlayback() override { ++stops; }
  int toggles = 0;
  int stops = 0;
};

class SelectionCommandsTest : public ControllerTest {
 public:
  void SetUp() override {
    ControllerTest::SetUp();
    // Assigned in place: the counts return to zero while the object keeps the address the new
    // controller is linked to.
    player = CountingPlayback();
    controller_ = std::make_unique<CommandController>(
        CommandController::Links{window, *state_, *engine_, requestQueue, entryBox, timerQueue, *overlay_,
                                 *layouts_, player, *panel_, *boxes_, *items_, immediate_, [] {}});
  }
  void run(TextView command, int number = 0) { controller_->dispatch(Text(u"cmd=") + Text(command), number); }
  void addItem(TextView name, int state) {
    panel_->addItem(name, u"", name, u"view", 0, 0, false, u"", u"", u"", u"");
    panel_->setItemState(name, state);
  }
  // Where the view stands after the engine shows the page itself.
  float viewXOfPage(int page) {
    // The whole view is saved and put back because EXPECT_EQ does not fix the order in which its
    // two arguments are evaluated; otherwise the view under test could already have moved to this
    // page.
    const ScoreEngine::ViewState saved = engine_->view();
    engine_->showPage(page);
    const float x = engine_->view().viewX;
    engine_->editView([&saved](ScoreEngine::ViewState& v) { v = saved; });
    return x;
  }
  int pageCount() {
    return engine_->read([](const ScoreDocument& doc) { return doc.renderer.getPageCount(); });
  }
  void addBars(int count) {
    engine_->change([&](ScoreDocument& doc) {
      for (int i = 0; i < count; ++i) doc.root.insertPart(ElementReader::kAppend, u"4/4");
    });
    layOut();
  }
  Text modeText() const {
    return engine_->read([](const ScoreDocument& doc) { return doc.selection.modeText; });
  }
  int selectionSize() const {
    return engine_->read([](const ScoreDocument& doc) { return doc.selection.size(); });
  }

  CountingPlayback player;
};

}  // namespace

TEST_F(SelectionCommandsTest, ClickModeLastsForOneCommand) {
  struct Case {
    const char* name;
    std::vector<const char16_t*> commands;
    int expected;
  };
  const std::vector<Case> cases = {
      {"set", {u"clickModeFirst"}, 1},
      {"set twice clears", {u"clickModeFirst", u"clickModeFirst"}, 0},
      {"set in turn", {u"clickModeFirst", u"clickModeSecond"}, 2},
      {"third set twice", {u"clickModeSecond", u"clickModeThird", u"clickModeThird"}, 0},
      {"another command clears", {u"clickModeThird", u"pageFirst"}, 0},
      {"an unknown command clears", {u"clickModeThird", u"nothingAtAll"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one controller, and "set in turn" ends with mode 2, which must not reach the
    // next case.
    state_->pointerMode = 0;
    for (const char16_t* command : c.commands) run(command);
    EXPECT_EQ(state_->pointerMode.load(), c.expected);
  }
}

TEST_F(SelectionCommandsTest, ModeWordToggledTwiceLeavesTheModeText) {
  select(1, 0, -1);
  const Text before = modeText();
  run(u"selectionModeToggle-w");
  // Each word stands between its own semicolons, so ;w; does not match a longer word that contains
  // w.
  EXPECT_NE(modeText().find(u";w;"), Text::npos);
  run(u"selectionModeToggle-w");
  EXPECT_EQ(modeText(), before);
}

TEST_F(SelectionCommandsTest, PageStepsStayInsideThePages) {
  struct Case {
    const char* name;
    int addedBars;
    // The page shown before the command; -1 the last.
    int from;
    const char16_t* command;
    // From the page at the view's centre p and the last page: where the command goes.
    int (*expected)(int p, int last);
  };
  // These two clamp at the ends: on the only page, next gives min(1, 0) = 0 and previous gives
  // max(-1, 0) = 0.
  const auto next = [](int p, int last) { return std::min(p + 1, last); };
  const auto previous = [](int p, int) { return std::max(p - 1, 0); };
  const std::vector<Case> cases = {
      {"next on the only page", 0, 0, u"pageNext", next},
      {"previous on the only page", 0, 0, u"pagePrevious", previous},
      {"next on the last page", 120, -1, u"pageNext", next},
      {"previous from the last page", 120, -1, u"pagePrevious", previous},
      {"next from the first page", 120, 0, u"pageNext", next},
      {"last", 120, 0, u"pageLast", [](int, int last) { return last; }},
      {"first", 120, -1, u"pageFirst", [](int, int) { return 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    state_->viewWidth = 800;
    state_->viewHeight = 600;
    addBars(c.addedBars);
    const int last = pageCount() - 1;
    ASSERT_GE(last, 0);
    if (c.addedBars > 0) {
      // With a single page the steps would have nowhere to go, and the 120-bar cases would pass
      // without moving.
      ASSERT_GE(last, 1);
    }
    engine_->showPage(c.from < 0 ? last : c.from);
    layOut();
    // The start page is read back from the view rather than taken from the case. For the last page
    // it must match, or next would not meet the upper clamp.
    const int p = engine_->pageAtViewCentre();
    if (c.from < 0) {
      ASSERT_EQ(p, last);
    }
    run(c.command);
    EXPECT_EQ(engine_->view().viewX, viewXOfPage(c.expected(p, last)));
  }
}

TEST_F(SelectionCommandsTest, LastPageWithoutPagesShowsPageZero) {
  // With no pages the last index would be 0 - 1 = -1; the command has to go to page 0 instead.
  engine_->change([](ScoreDocument& doc) { doc.renderer.pages.clear(); });
  engine_->showPage(3);
  run(u"pageLast");
  EXPECT_EQ(engine_->view().viewX, viewXOfPage(0));
}

// Two item states drive the commands. With neither lit, playStart asks the engine for a playback
// file; with the play item lit it does nothing; with the pause item lit it resumes through the
// player and swaps the two.
TEST_F(SelectionCommandsTest, PlayPauseResumeAndStop) {
  addItem(words::kPlayStart, 0);
  addItem(words::kPlayPause, 0);
  recordCodes({ScoreEngine::kPlaybackCode});

  run(u"playStart");
  runEngine();
  ASSERT_EQ(handled_.size(), 1u);
  EXPECT_EQ(handled_[0].value, DocumentFileNames::playbackPath(state_->userDataDir));
  EXPECT_EQ(player.toggles, 0);

  // The controller lights the play item once the piece plays.
  panel_->setItemState(words::kPlayStart, 1);
  run(u"playStart");
  // No request went out either: the engine runs again further down and handled_ still has one
  // entry.
  EXPECT_EQ(player.toggles, 0);

  run(u"playPause");
  EXPECT_EQ(player.toggles, 1);
  EXPECT_EQ(panel_->getItemState(words::kPlayPause), 1);
  EXPECT_EQ(panel_->getItemState(words::kPlayStart), 0);
  run(u"playPause");
  EXPECT_EQ(player.toggles, 1);

  // Resumes instead of writing a new file.
  run(u"playStart");
  runEngine();
  EXPECT_EQ(player.toggles, 2);
  EXPECT_EQ(panel_->getItemState(words::kPlayPause), 0);
  EXPECT_EQ(panel_->getItemState(words::kPlayStart), 1);
  EXPECT_EQ(handled_.size(), 1u);

  run(u"playStop");
  EXPECT_EQ(player.stops, 1);
}

TEST_F(SelectionCommandsTest, PlayStartLeavesTheDocumentPathAndTheEngineWritesTheFileItCarries) {
  addItem(words::kPlayStart, 0);
  addItem(words::kPlayPause, 0);
  const Text path = engine_->documentPath();
  run(u"playStart");
  runEngine();
  // The target path travels with the request, so the document's own path stays as it was.
  EXPECT_EQ(engine_->documentPath(), path);
  EXPECT_EQ(engine_->playbackFile().path, DocumentFileNames::playbackPath(state_->userDataDir));
}

TEST_F(SelectionCommandsTest, ViewSelectSelectsOnlyFromASingleEntry) {
  constexpr int kBarScope = 2;
  struct Entry {
    int bar;
    int row;
    int event;
  };
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    int expectedKind;
  };
  const std::vector<Case> cases = {
      {"several entries keep their selection", {{1, 0, 0}, {1, 1, 0}}, 0},
      {"one entry takes the whole bar", {{1, 0, 0}}, kBarScope},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    for (const Entry& e : c.entries) select(e.bar, e.row, e.event);
    const int count = selectionSize();
    run(u"viewSelect-barview,more");
    EXPECT_EQ(engine_->read([](const ScoreDocument& doc) { return doc.selection.selectionKind; }),
              c.expectedKind);
    // Taking a whole bar may change the number of entries, so the size is compared for the
    // untouched selection alone.
    if (c.expectedKind == 0) {
      EXPECT_EQ(selectionSize(), count);
    }
  }
}

TEST_F(SelectionCommandsTest, SelectionStepSetsTheStepAndClearsTheSelection) {
  struct Case {
    const char16_t* command;
    int expected;
  };
  for (const Case& c : std::vector<Case>{{u"selectionStepSet-3", 3}, {u"selectionStepSet-x", 0}}) {
    SCOPED_TRACE(toUtf8(c.command));
    // 9 differs from both expected values, so a command that leaves the step alone is caught. A
    // value that is no number, such as x, sets 0 and still clears the selection.
    controller_->commandState().selectionStep = 9;
    select(1, 0, 0);
    run(c.command);
    EXPECT_EQ(controller_->commandState().selectionStep.load(), c.expected);
    EXPECT_EQ(selectionSize(), 0);
  }
}

TEST_F(SelectionCommandsTest, UndoCommandsPostTheirCodes) {
  recordCodes({ScoreEngine::kUndoCode, ScoreEngine::kSecondUndoCode});
  run(u"undoFirst");
  run(u"undoSecond");
  runEngine();
  EXPECT_EQ(handledCodes(), (std::vector<int>{ScoreEngine::kUndoCode, ScoreEngine::kSecondUndoCode}));
}

// The drawn bar lines, as the engine selects them, from the command.
TEST_F(SelectionCommandsTest, SelectFlaggedSelectsTheBarLinesThatDrawTheirLines) {
  engine_->change([](ScoreDocument& doc) {
    for (int bar = 0; bar < doc.root.getPartCount(); ++bar) {
      // Bar 1's closing group is the one group left with its lines drawn, so a single entry must
      // replace the selection made below.
      doc.root.getPart(bar)->openingGroup.drawLines = false;
      doc.root.getPart(bar)->closingGroup.drawLines = bar == 1;
    }
  });
  select(0, 0, 0);
  run(u"selectFlagged");
  engine_->read([](const ScoreDocument& doc) {
    ASSERT_EQ(doc.selection.size(), 1);
    EXPECT_EQ(doc.selection.get(0)->barIndex, 1);
    EXPECT_EQ(doc.selection.get(0)->rowIndex, PositionRecord::kClosingGroup);
  });
}

}  // namespace vexnor::test_support
