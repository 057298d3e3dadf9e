// The pointer release over the overlay, the menus, the panel and the page: what it dispatches,
// answers, hints or applies, on the real controller, engine, overlay and panels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

#include "control/command_words.h"
#include "control/control_texts.h"
#include "control/controller_fixture.h"
#include "control/input/key_input_handler.h"
#include "control/panel_refresh_texts.h"
#include "control/render/render_frame.h"
#include "control/workers/timer_thread.h"
#include "layout/element_painter.h"
#include "model/element_ops.h"
#include "model/item_record.h"
#include "model/position_record.h"

namespace vexnor::test_support {
namespace {

// Feeds releases straight into the controller's handlePointer and then looks at what changed: the
// overlay's requests, the shared state, or the messages the engine handled once its queue was run.
class PointerReleaseTest : public ControllerTest {
 protected:
  // A release on the page, far from every panel.
  void releaseOnPage(int modifier, int button, float x) {
    controller_->handlePointer(modifier, button, x, 300.0f);
  }

  // Posts a request with these buttons, draws it and answers where each button is.
  BoxValue showButtons(TextView text, TextView buttons, TextView name) {
    overlay_->postText(text, buttons);
    // The buttons are looked up in the frame that this turn draws, so the turn has to come between
    // posting and looking.
    EXPECT_TRUE(overlay_->runTurn());
    const auto frame = overlay_->frame();
    for (const PanelItem& button : frame->buttons()) {
      if (button.name == name) return button.bounds;
    }
    // Does not stop the test, so the caller goes on with a default box and its later checks may
    // fail as well; the first message is the one to read.
    ADD_FAILURE() << "no button " << toUtf8(name);
    return BoxValue();
  }
  // Runs the engine's queue and hands over the recorded messages, forgetting them.
  std::vector<Handled> takeHandled() {
    runEngine();
    std::lock_guard lock(handledMutex_);
    // Empties the list while taking it, so the cases of a loop do not see each other's messages.
    return std::exchange(handled_, {});
  }
  void click(const BoxValue& at) {
    // Button bounds are relative to the overlay, while the controller expects window coordinates,
    // hence the added origin.
    controller_->handlePointer(0, 1, overlay_->originX() + at.centerX(), overlay_->originY() + at.centerY());
  }
};

// Twenty pixels still count as a click, in both directions: from 100, both 120 and 80 open the
// view, 121 and 79 do not. The limit applies only if the press was button 3 too; after a press of
// button 1 even 300 pixels make no difference.
TEST_F(PointerReleaseTest, ASecondaryPressStaysAClickUpToTwentyPixelsAside) {
  struct Case {
    int pressButton;
    float pressX;
    float releaseX;
    bool click;
  };
  const Case cases[] = {
      {3, 100.0f, 120.0f, true}, {3, 100.0f, 121.0f, false}, {3, 100.0f, 80.0f, true},
      {3, 100.0f, 79.0f, false}, {1, 100.0f, 400.0f, true},  {2, 100.0f, 121.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pressButton << " at " << c.pressX << ", released at " << c.releaseX);
    window.pressButton = c.pressButton;
    window.pressAt = c.pressX;
    // The cases share one panel, so a drag that follows a click also shows that the view opened
    // before does not stay open.
    releaseOnPage(0, 3, c.releaseX);
    // A secondary click on the page opens the context view at the pointer; a drag does not.
    EXPECT_EQ(panel_->viewOpen(), c.click);
  }
}

TEST_F(PointerReleaseTest, AReleaseCancelsThePendingLongPressAndAsksForOneLayout) {
  // Two due checks with another message between them: both must go, and the unrelated 7 must
  // survive.
  timerQueue.post(TimerThread::kDueCheckCode, u"1000", u"500");
  timerQueue.post(7);
  timerQueue.post(TimerThread::kDueCheckCode, u"2000", u"500");
  releaseOnPage(0, 1, 10.0f);
  EXPECT_EQ(drain(timerQueue), std::vector<int>{7});
  recordCodes({ScoreEngine::kRelayoutCode});
  runEngine();
  // One entry exactly: a second relayout request for the same release would show up here.
  EXPECT_EQ(handledCodes(), std::vector<int>{ScoreEngine::kRelayoutCode});
}

// Buttons are written as "word|Label;", and the word decides what a click does. Keep leaves the
// request up, dismiss takes it down and touches nothing else, any other word is run as a command.
// Unsaved changes are dropped only if the request's text is the unsaved notice: the same command
// under "News" leaves them.
TEST_F(PointerReleaseTest, OverlayButtonsKeepDismissOrAnswer) {
  const Text kNotice = texts::kUnsavedNotice;
  struct Case {
    const char* what;
    Text text;
    Text buttons;
    Text press;
    bool modifiedBefore;
    // After the release.
    bool requestStays;
    bool clickModeCleared;
    bool modifiedAfter;
    std::vector<int> engineCodes;
  };
  const Text keep = texts::kOverlayKeepWord;
  const Text dismiss = texts::kOverlayDismissWord;
  const std::vector<Case> cases = {
      {"keep dispatches its word and leaves the request",
       u"Busy",
       keep + u"|Keep;" + dismiss + u"|Close;",
       keep,
       false,
       true,
       true,
       false,
       {}},
      {"dismiss only takes the request down",
       u"Busy",
       keep + u"|Keep;" + dismiss + u"|Close;",
       dismiss,
       false,
       false,
       false,
       false,
       {}},
      {"the notice's discard answer drops the changes and runs the command",
       kNotice,
       Text(u"eventSetFirst-1|Discard;") + dismiss + u"|Cancel;",
       u"eventSetFirst-1",
       true,
       false,
       true,
       false,
       {ScoreEngine::kInsertInputCode}},
      {"a plain command on any other request keeps the changes",
       u"News",
       Text(u"eventSetFirst-1|Go;") + dismiss + u"|Close;",
       u"eventSetFirst-1",
       true,
       false,
       true,
       true,
       {ScoreEngine::kInsertInputCode}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    engine_->setModified(c.modifiedBefore);
    // Any value but 0 would do; it shows whether the click cleared the mode. Dismiss is the one
    // case that leaves it at 2.
    state_->pointerMode = 2;
    const BoxValue at = showButtons(c.text, c.buttons, c.press);
    recordCodes({ScoreEngine::kInsertInputCode, ScoreEngine::kInputCode});
    click(at);
    EXPECT_EQ(overlay_->requestTexts().size(), c.requestStays ? 1u : 0u);
    EXPECT_EQ(state_->pointerMode.load(), c.clickModeCleared ? 0 : 2);
    EXPECT_EQ(engine_->isModified(), c.modifiedAfter);
    runEngine();
    // With unsaved changes the guarded command shows the notice instead of editing.
    EXPECT_EQ(handledCodes(), c.engineCodes);
  }
}

TEST_F(PointerReleaseTest, TheNoticeSaveAnswerSavesThenRunsTheCommandInTheEngine) {
  engine_->setModified(true);
  // The folder is not meant to exist, so the save fails and the document stays modified. The rest
  // of the test depends on that.
  state_->documentPath.set(Text(u"/nowhere/piece.vxa"));
  // With unsaved changes this posts the notice rather than running the command. The save answer is
  // its first button.
  controller_->checkSaved(u"eventFlagToggle");
  ASSERT_TRUE(overlay_->runTurn());
  const auto frame = overlay_->frame();
  ASSERT_FALSE(frame->buttons().empty());
  const PanelItem save = frame->buttons()[0];
  EXPECT_NE(save.name.find(texts::kEngineCommandMarker), Text::npos);
  recordCodes({ScoreEngine::kSaveCode, ScoreEngine::kDeferredCommandCode});
  click(save.bounds);
  EXPECT_TRUE(overlay_->requestTexts().empty());
  // The save's failure keeps the changes, so the command waits; it is never run unsaved.
  EXPECT_TRUE(engine_->isModified());
  const auto handled = takeHandled();
  // At least two, since other messages may follow; only the first two and their order are fixed.
  // The deferred command is handled ahead of the save.
  ASSERT_GE(handled.size(), 2u);
  EXPECT_EQ(handled[0].code, ScoreEngine::kDeferredCommandCode);
  EXPECT_EQ(handled[0].value, u"eventFlagToggle");
  EXPECT_EQ(handled[1].code, ScoreEngine::kSaveCode);
  // The command never reached the dispatcher, because the changes are still unsaved.
  EXPECT_TRUE(commands_.commands().empty());
}

// The button decides: with 1 the entry's action goes to the engine, with 3 nothing is run and the
// handler waits for a key to bind to that action.
TEST_F(PointerReleaseTest, MenuEntriesDispatchTheirActionOrShowTheirKey) {
  std::filesystem::create_directories(std::filesystem::path(toUtf8(state_->baseDir)) / "data");
  std::ofstream(std::filesystem::path(toUtf8(state_->baseDir)) / "data" / "menu-items.def")
      << "#menus,,1\n@edit,Edit,,#top\neventSetFirst-1,Label 1,,edit\n";
  // The table is built anew after the definition file is written, and no controller is alive while
  // it is swapped.
  controller_.reset();
  items_ = std::make_unique<PanelItemTable>(*state_);
  makeController(immediate_);
  // Without the overlay: a hint shown there would take the next release.
  KeyInputHandler hints(*state_, KeyInputHandler::Links{});
  controller_->setKeyHints(&hints);

  // Lays the entries out by hand: "@edit" takes y 0 to 10 and its entry y 10 to 20. Tracking the
  // pointer at (10, 5) opens the menu under "@edit", so the release at (10, 15) lands on
  // "eventSetFirst-1".
  const auto openMenu = [&] {
    const auto entries = items_->items();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const float top = entries[i].name == u"@edit" ? 0.0f : 10.0f;
      items_->placeItem(static_cast<int>(i), BoxValue().set(0, top, 50, top + 10));
    }
    items_->setBox(BoxValue().set(0, 0, 400, 10));
    items_->track(10, 5);
  };
  struct Case {
    int pressButton;
    bool dispatched;
  };
  for (const Case c : {Case{3, false}, Case{1, true}}) {
    SCOPED_TRACE(c.pressButton);
    openMenu();
    window.pressButton = c.pressButton;
    recordCodes({ScoreEngine::kInsertInputCode, ScoreEngine::kInputCode});
    controller_->handlePointer(2, c.pressButton, 10, 15);
    runEngine();
    EXPECT_EQ(handledCodes().empty(), !c.dispatched);
    EXPECT_EQ(hints.awaitingKey(), !c.dispatched);
    if (!c.dispatched) {
      EXPECT_EQ(hints.pendingAction(), u"eventSetFirst-1");
    }
    // A key still awaited from the button 3 case would spoil the check of the next one.
    hints.clearHint();
  }
}

// Adds a part to a row of type -1, selects it and remembers its position, so that a plain release
// on the page acts on that part as the selection's anchor.
class StyleClickTest : public PointerReleaseTest {
 protected:
  void SetUp() override {
    PointerReleaseTest::SetUp();
    engine_->change([](ScoreDocument& doc) {
      doc.rows.getItem(0)->type = -1;
      doc.root.getPart(0)->addNode(0, ElementOps::kAppend, 0, 0, 0, 0, 0, u"x", Text(), doc.rows, 1);
    });
    layOut();
    engine_->change([this](ScoreDocument& doc) {
      doc.selection.clear();
      doc.selection.toggle(0, 0, 0, 0, -1, -1, -1);
      // Copied, so setGlyph() can find the part again without asking the selection.
      partPosition_ = *doc.selection.getAnchor();
      ElementPainter* part = doc.root.resolveElement(&partPosition_);
      // Inside the lambda a failed ASSERT leaves only the lambda, not SetUp; here it keeps the
      // next line from using a null pointer.
      ASSERT_NE(part, nullptr);
      part->kind = 3;
    });
  }
  void setGlyph(const Text& glyph) {
    engine_->change(
        [&](ScoreDocument& doc) { doc.root.resolveElement(&partPosition_)->setGlyphText(glyph); });
  }
  // Where the clicked part stands.
  PositionRecord partPosition_;
};

// The click compares the part's glyph text with the current style. If they are equal the reset
// value is sent, otherwise the style: "bold" on "x" sends "0=bold", "bold" on "bold" sends the
// reset. The toggle word uses 2 in place of 0 and resets a part unless it already holds the reset
// value.
TEST_F(StyleClickTest, AClickOnASpecialRowPartAppliesTheStyleOrItsReset) {
  struct Case {
    const char* what;
    Text style;
    Text glyph;
    int modifier;
    std::vector<Handled> expected;
    Text styleAfter;
  };
  const Text reset = texts::kStyleResetValue;
  const Text toggle = texts::kStyleToggleWord;
  const Text selector = u"event;";
  const Text prefix = texts::kStyleInputPrefix;
  const std::vector<Case> cases = {
      {"a new style", u"bold", u"x", 0, {{2, selector, prefix + u"0=bold"}}, u"bold"},
      {"the style the part has is reset",
       u"bold",
       u"bold",
       0,
       {{2, selector, prefix + u"0=" + reset}},
       u"bold"},
      {"the toggle word on a styled part resets it",
       toggle,
       u"bold",
       0,
       {{2, selector, prefix + u"2=" + reset}},
       toggle},
      {"the toggle word on a reset part", toggle, reset, 0, {{2, selector, prefix + u"2=" + toggle}}, toggle},
      {"no style: nothing", u"", u"x", 0, {}, u""},
      {"modifier 8 skips the click", u"bold", u"x", 8, {}, u"bold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state_->currentStyle.set(c.style);
    setGlyph(c.glyph);
    recordCodes({ScoreEngine::kInsertInputCode});
    releaseOnPage(c.modifier, 1, 10.0f);
    // A click does not use the style up; it stays current for the next part, even when the click
    // sent a reset or was skipped.
    EXPECT_EQ(state_->currentStyle.get(), c.styleAfter);
    EXPECT_EQ(takeHandled(), c.expected);
  }
}

TEST_F(StyleClickTest, WithoutAnEventAnchorTheStyleIsForgotten) {
  state_->currentStyle.set(Text(u"bold"));
  // Undoes the selection made in SetUp, which leaves the click without an anchor to apply the
  // style to.
  clearSelection();
  recordCodes({ScoreEngine::kInsertInputCode});
  releaseOnPage(0, 1, 10.0f);
  EXPECT_EQ(state_->currentStyle.get(), u"");
  EXPECT_TRUE(takeHandled().empty());
}

}  // namespace
}  // namespace vexnor::test_support
