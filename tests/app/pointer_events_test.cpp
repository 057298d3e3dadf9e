// The window's pointer handlers on the real controller, engine, overlay and panels: the wheel,
// the drag's dead zone, panning, click counts, presses over the overlay, closing the window and
// dropped files; and the small pieces the GTK side feeds them with.
#include "app/pointer_events.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/app_texts.h"
#include "app/click_counter.h"
#include "app/pointer_modifiers.h"
#include "app/wheel_notches.h"
#include "app/window_close.h"
#include "app/window_drop.h"
#include "control/command_sink.h"
#include "control/control_texts.h"
#include "control/controller_fixture.h"
#include "control/render/render_frame.h"
#include "control/workers/timer_thread.h"
#include "foundation/text_codec.h"

namespace vexnor::test_support {
namespace {

// A y inside the 800 x 600 view that the set-up makes. Tests that need a press outside the view
// use y 700.
constexpr float kInView = 300.0f;

// Runs the handlers on the test's own thread. Work for the engine waits in its queue until a test
// runs it, and what the handlers ask of the window shows up in the counters.
class PointerEventsTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    // At 240 dpi a millimetre is 240 / 25.4 = 9.45 pixels, which the dead-zone distances are
    // chosen around.
    state_->dpi = 240;
    entryBox.mode = 0;
    // Zoom 100 with the view at the origin keeps the expected zoom and scroll values easy to
    // derive.
    engine_->editView([](ScoreEngine::ViewState& v) {
      v.zoom = 100.0f;
      v.viewX = 0.0f;
      v.viewY = 0.0f;
      v.viewRectangle.set(0.0f, 0.0f, 800.0f, 600.0f);
    });
    // Made last, because it is linked to the objects the base fixture sets up. The callbacks
    // capture the fixture, so the handlers must not outlive it.
    pointer_ = std::make_unique<PointerEvents>(PointerEvents::Links{
        *state_, *engine_, *overlay_, *items_, *panel_, *layouts_, *boxes_, *controller_, entryBox,
        timerQueue, clock_, [this] { ++repaints; }, [this] { ++commits; }, [this] { ++focusGrabs; },
        [this](int button, float) { pressedButtons.push_back(button); }});
  }
  void TearDown() override {
    // The handlers go before the base tears down the objects they are linked to.
    pointer_.reset();
    ControllerTest::TearDown();
  }

  static PointerEvent at(float x, float y, int button = 1, PointerModifiers modifiers = {}) {
    return PointerEvent{x, y, button, modifiers};
  }
  // Whether a long press waits in the timer's queue (the queue is left empty).
  bool longPressArmed() {
    // Draining takes the codes out, so a second call without a new press in between reports false.
    const std::vector<int> codes = drain(timerQueue);
    return std::find(codes.begin(), codes.end(), TimerThread::kDueCheckCode) != codes.end();
  }
  std::vector<Handled> takeHandled() {
    // The engine has to run first, or the codes still queued would be missed. The exchange leaves
    // the list empty, so each case sees just its own codes.
    runEngine();
    std::lock_guard lock(handledMutex_);
    return std::exchange(handled_, {});
  }

  std::unique_ptr<PointerEvents> pointer_;
  int repaints = 0;
  int commits = 0;
  int focusGrabs = 0;
  // Buttons of the presses that the handlers passed on through their last callback, in order;
  // empty when something like the overlay kept the press.
  std::vector<int> pressedButtons;
};

// The code is that of the highest modifier held and not a sum: 1 with 2 gives 2, and with 8 gives
// 8. The text strings together the marks of those held, so the same keys read `12` and `128`.
TEST(PointerModifiersTest, CodeAndMarks) {
  struct Case {
    PointerModifiers modifiers;
    int code;
    const char16_t* text;
  };
  const Case cases[] = {
      {{}, 0, u""},
      {{true, false, false}, 1, u"1"},
      {{false, true, false}, 2, u"2"},
      {{true, true, false}, 2, u"12"},
      {{false, false, true}, 8, u"8"},
      {{true, true, true}, 8, u"128"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.modifiers.code(), c.code) << toUtf8(c.text);
    EXPECT_EQ(c.modifiers.text(), c.text);
  }
}

// A release reports the highest kind of click reached, and nothing after a drag or without a
// press.
TEST(ClickCounterTest, CountsFromThePlatformsPressKinds) {
  using Press = ClickCounter::Press;
  struct Case {
    std::vector<Press> presses;
    bool dragged;
    std::optional<int> click;
  };
  const Case cases[] = {
      {{Press::kSingle}, false, 1},
      // GDK sends a plain press before each double and triple one.
      {{Press::kSingle, Press::kSingle, Press::kDouble}, false, 2},
      {{Press::kSingle, Press::kSingle, Press::kDouble, Press::kSingle, Press::kTriple}, false, 3},
      {{Press::kSingle}, true, std::nullopt},
      {{}, false, std::nullopt},
  };
  for (const Case& c : cases) {
    ClickCounter counter;
    int gestures = 0;
    // press() returns true for the plain presses alone. The double and triple kinds arrive on top
    // of a plain one, so counting them too would take one press for two.
    for (const Press press : c.presses) gestures += counter.press(press) ? 1 : 0;
    if (c.dragged) counter.dragged();
    EXPECT_EQ(counter.release(), c.click) << c.presses.size();
    EXPECT_EQ(gestures, static_cast<int>(std::count(c.presses.begin(), c.presses.end(), Press::kSingle)));
  }
}

// Fractions add up until a whole notch is reached, and the rest is kept. 0.4 three times makes
// 1.2, giving one notch and leaving 0.2; -1.0 takes that to -0.8; 2.5 brings 1.7, one notch and
// 0.7 left; 0.5 brings 1.2, one more; -0.25 ends near -0.05.
TEST(WheelNotchesTest, SmoothDeltasMakeWholeNotches) {
  WheelNotches wheel;
  const double deltas[] = {0.4, 0.4, 0.4, -1.0, 2.5, 0.5, -0.25};
  const int notches[] = {0, 0, 1, 0, 1, 1, 0};
  for (std::size_t i = 0; i < std::size(deltas); ++i) EXPECT_EQ(wheel.smooth(deltas[i]), notches[i]) << i;
  EXPECT_EQ(WheelNotches::step(true), 1);
  EXPECT_EQ(WheelNotches::step(false), -1);
}

TEST_F(PointerEventsTest, WheelZoomsWithCtrlAloneAndScrollsOtherwise) {
  struct Case {
    PointerModifiers modifiers;
    int notches;
    Handled expected;
  };
  // From zoom 100, n notches divide by 1 + 0.2n and the opposite direction multiplies: 100 / 1.2 =
  // 83.33, 100 * 1.2 = 120, and two notches give 100 / 1.4 = 71.43, not two steps of 1.2.
  // Scrolling moves 50 pixels a notch against its sign. Shift added to Ctrl scrolls.
  const Case cases[] = {
      {{false, true, false}, 1, {ScoreEngine::kZoomCode, u"", u"83.333336,120,80"}},
      {{false, true, false}, -1, {ScoreEngine::kZoomCode, u"", u"120.0,120,80"}},
      {{false, true, false}, 2, {ScoreEngine::kZoomCode, u"", u"71.42857,120,80"}},
      {{true, true, false}, 1, {ScoreEngine::kScrollByCode, u"0.0", u"-50.0"}},
      {{}, -2, {ScoreEngine::kScrollByCode, u"0.0", u"100.0"}},
  };
  recordCodes({ScoreEngine::kZoomCode, ScoreEngine::kScrollByCode, ScoreEngine::kRelayoutCode});
  for (const Case& c : cases) {
    // Opens the entry anew for each case, since any wheel turn is expected to close it.
    entryBox.mode = 1;
    pointer_->wheel(c.notches, at(120.4f, 80.0f, 0, c.modifiers));
    const std::vector<Handled> handled = takeHandled();
    // One action and then one relayout, in that order. The pointer's x of 120.4 reaches the zoom
    // code as 120.
    ASSERT_EQ(handled.size(), 2u) << toUtf8(c.expected.a);
    EXPECT_EQ(handled[0], c.expected) << toUtf8(handled[0].a);
    EXPECT_EQ(handled[1].code, ScoreEngine::kRelayoutCode);
    EXPECT_EQ(entryBox.mode, 0);
  }
}

// Four turns are queued before the engine gets to run: 3 * -50 + 50 = -100. Scroll steps must add
// up, unlike the panning offsets, where a newer value may replace an older one.
TEST_F(PointerEventsTest, NoWheelNotchIsLostWhileTheEngineIsBusy) {
  for (int i = 0; i < 3; ++i) pointer_->wheel(1, at(10, 10, 0));
  pointer_->wheel(-1, at(10, 10, 0));
  runEngine();
  EXPECT_FLOAT_EQ(engine_->view().viewY, -100.0f);
}

TEST_F(PointerEventsTest, DragDeadZoneOfOneMillimetreUnlessAModifierIsHeld) {
  // 240 dpi: a millimetre is 9.45 pixels.
  struct Case {
    float distance;
    PointerModifiers modifiers;
    bool handled;
  };
  const Case cases[] = {
      {8.5f, {}, false},                   // 0.9 mm
      {8.5f, {true, false, false}, true},  // the same with Shift
      {10.4f, {}, true},                   // 1.1 mm
  };
  for (const Case& c : cases) {
    // Clears timer codes left by the case before, so that the check below sees only this press.
    drain(timerQueue);
    pointer_->pressed(at(100, kInView));
    // The pointer moves by the distance on both axes. In the first case that is 12 pixels in a
    // straight line, over a millimetre, and still not a drag, so the limit applies to each axis by
    // itself.
    EXPECT_EQ(pointer_->dragged(at(100 + c.distance, kInView + c.distance, 1, c.modifiers)), c.handled)
        << c.distance;
    // Only a handled drag cancels the long press.
    EXPECT_EQ(longPressArmed(), !c.handled) << c.distance;
  }
}

TEST_F(PointerEventsTest, PanningNeedsAPressInTheViewAndAnotherButtonOrAHandleMode) {
  struct Case {
    int button;
    int handleMode;
    float pressY;
    bool pans;
  };
  // The second button pans in any case shown where the press is in the view; the first does so
  // only with a handle mode set. The last case fails by the place of its press alone.
  const Case cases[] = {
      {2, 0, kInView, true},
      {1, 0, kInView, false},
      {1, 1, kInView, true},
      {2, 0, 700.0f, false},  // below the view
  };
  recordCodes({ScoreEngine::kScrollCode});
  for (const Case& c : cases) {
    panel_->setHandleMode(c.handleMode);
    pointer_->pressed(at(100, c.pressY, c.button));
    // Two moves before the engine runs: 30 and -20, then 10 and -5 more. The code sent must carry
    // the total from the press, 40 and -25, because the earlier offset is dropped.
    pointer_->dragged(at(130, c.pressY - 20, c.button));
    pointer_->dragged(at(140, c.pressY - 25, c.button));
    const std::vector<Handled> handled = takeHandled();
    if (!c.pans) {
      EXPECT_TRUE(handled.empty()) << c.button << " " << c.handleMode;
      continue;
    }
    // Coalesced: the newest offsets only, the sum of both steps.
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0], (Handled{ScoreEngine::kScrollCode, u"40.0", u"-25.0"}));
  }
}

TEST_F(PointerEventsTest, ClickCountsInTheViewSetTheEntryModeOrSelectTheRow) {
  struct Case {
    int count;
    int mode;
    bool rowSelected;
  };
  const Case cases[] = {{1, 0, false}, {2, 1, false}, {3, 0, true}, {4, 0, false}};
  // The selection kind that a triple click is expected to set.
  constexpr int kRowScope = 1;
  for (const Case& c : cases) {
    entryBox.mode = 0;
    // The click handler works from the last press, so a press inside the view has to come first.
    // pageClick() confirms that it counted as one.
    pointer_->pressed(at(790, 590));
    ASSERT_TRUE(pointer_->pageClick());
    // The selection is put back to a single element after the press and before the click, so a
    // kind of 1 afterwards can come only from the click itself.
    engine_->change([](ScoreDocument& doc) {
      doc.selection.clearEntries(true);
      doc.selection.selectionKind = 0;
    });
    select(0, 0, 0);
    pointer_->clicked(c.count);
    EXPECT_EQ(entryBox.mode, c.mode) << c.count;
    EXPECT_EQ(
        engine_->read([](const ScoreDocument& doc) { return doc.selection.selectionKind; }) == kRowScope,
        c.rowSelected)
        << c.count;
  }
  // Clicks after a press outside the view change nothing.
  pointer_->pressed(at(100, 700));
  EXPECT_FALSE(pointer_->pageClick());
  pointer_->clicked(2);
  EXPECT_EQ(entryBox.mode, 0);
}

TEST_F(PointerEventsTest, APressBesideTheOpenEditorCommitsItAndSelectsNothing) {
  // Mode 1 stands for an open in-place editor. The press commits its text once and closes it, and
  // is no page click, so the clicks that follow do not act on the page. The button is still passed
  // on.
  entryBox.mode = 1;
  pointer_->pressed(at(100, kInView));
  EXPECT_EQ(commits, 1);
  EXPECT_EQ(entryBox.mode, 0);
  EXPECT_FALSE(pointer_->pageClick());
  EXPECT_EQ(pressedButtons, std::vector<int>{1});
}

// The keys come back to the score from an editing area (the text bar) by any press on the
// page, hit or not; a press beside the page or on the overlay leaves them where they are.
TEST_F(PointerEventsTest, APressOnThePageTakesTheKeysBack) {
  const struct {
    const char* name;
    float x;
    float y;
    int mode;
    bool overlay;
    int grabs;
  } cases[] = {
      {"beside every element of the page", 790, 20, 0, false, 1},
      {"beside the open in-place editor", 100, kInView, 1, false, 1},
      {"outside the view", 100, 700, 0, false, 0},
      {"with the overlay up", 790, 20, 0, true, 0},
  };
  // The overlay case has to be the last, since nothing here takes the question down again.
  for (const auto& c : cases) {
    focusGrabs = 0;
    entryBox.mode = c.mode;
    if (c.overlay) {
      overlay_->postText(u"Question", u"yes|Yes;no|No;");
      // The question is up only once a turn has been run; without this the press would go to the
      // page.
      ASSERT_TRUE(overlay_->runTurn());
    }
    pointer_->pressed(at(c.x, c.y));
    EXPECT_EQ(focusGrabs, c.grabs) << c.name;
  }
}

TEST_F(PointerEventsTest, APressWithTheOverlayUpOnlyMarksItsButtons) {
  // Each answer is a name and a label, parted by `|` and ended by `;`. The buttons are found below
  // by their names.
  overlay_->postText(u"Question", u"yes|Yes;no|No;");
  ASSERT_TRUE(overlay_->runTurn());
  BoxValue yes;
  for (const PanelItem& button : overlay_->frame()->buttons()) {
    if (button.name == u"yes") yes = button.bounds;
  }
  ASSERT_TRUE(yes.isSet);
  entryBox.mode = 1;
  // Button bounds are relative to the overlay's canvas while presses are in window pixels, so the
  // origin has to be added.
  pointer_->pressed(at(overlay_->originX() + yes.centerX(), overlay_->originY() + yes.centerY()));
  // The press only leaves a mark; the next turn makes the frame in which the button shows as
  // pressed.
  ASSERT_TRUE(overlay_->runTurn());
  for (const PanelItem& button : overlay_->frame()->buttons()) {
    EXPECT_EQ(button.pressed, button.name == u"yes") << toUtf8(button.name);
  }
  // Nothing else took the press.
  EXPECT_TRUE(pressedButtons.empty());
  EXPECT_FALSE(longPressArmed());
  EXPECT_EQ(commits, 0);
  EXPECT_EQ(entryBox.mode, 1);
  EXPECT_FALSE(pointer_->pageClick());
}

// A press that the menus take moves the panel out of its dock and closes its view; the entry
// a release picks runs its action once. A press beside the menus leaves the panel as it was.
TEST_F(PointerEventsTest, AMenuPressUndocksThePanelAndTheReleaseRunsTheEntryOnce) {
  // One bar entry, `@edit`, with a single entry in its drop-down whose action the test can see as
  // an engine code.
  items_->readItems(u"#menus,,1\n@edit,Edit,,#top\neventSetFirst-1,Label 1,,edit\n");
  struct Case {
    const char* name;
    bool dropDownOpen;
    float x, y;
    bool menuTakesIt;
    int actionsRun;
  };
  const Case cases[] = {
      {"top-bar entry", false, 10, 5, true, 0},
      {"drop-down entry", true, 10, 15, true, 1},
      {"beside the open menus", true, 300, kInView, false, 0},
      {"beside the closed menus", false, 300, kInView, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The layout and the view are put back for each case, because a press taken by the menus
    // changes both.
    layouts_->showLayout(u"main", *panel_);
    panel_->setViewAnchor(40, 40, true);
    const auto entries = items_->items();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // No frame is composed here, so bounds are set by hand: `@edit` at y 0 to 10 and its entry
      // at y 10 to 20. The presses at y 5 and y 15 fall in the middle of them.
      const float top = entries[i].name == u"@edit" ? 0.0f : 10.0f;
      items_->placeItem(static_cast<int>(i), BoxValue().set(0, top, 50, top + 10));
    }
    items_->setBox(BoxValue().set(0, 0, 400, 10));
    // Pointing at the bar entry opens its drop-down; without that the entry below could not be
    // picked.
    if (c.dropDownOpen) items_->track(10, 5);
    repaints = 0;
    recordCodes({ScoreEngine::kInsertInputCode, ScoreEngine::kInputCode});

    pointer_->pressed(at(c.x, c.y));
    EXPECT_EQ(panel_->docked(), !c.menuTakesIt);
    // (A press beside the menus may close the view on its own.)
    EXPECT_TRUE(!c.menuTakesIt || !panel_->viewOpen());
    EXPECT_EQ(layouts_->currentLayout() == texts::kMenuPressLayoutName, c.menuTakesIt);
    // The repaint is asked for only when the menus take the press and so change the panel.
    EXPECT_EQ(repaints, c.menuTakesIt ? 1 : 0);
    window.pressButton = 1;
    // The release goes to the controller, not to the pointer handlers. The action must come from
    // here alone; if the press ran it as well, two codes would be counted.
    controller_->handlePointer(0, 1, c.x, c.y);
    EXPECT_EQ(static_cast<int>(takeHandled().size()), c.actionsRun);
    // Closes the menus, or the next case would begin with the drop-down still open.
    items_->reset();
  }
}

// Whether closing quits depends on the question being on the overlay at that moment, not on how
// often closing was asked. After the cancel the count starts over: one close asks, the next quits.
TEST_F(PointerEventsTest, ClosingAsksFirstAndQuitsWhileTheQuestionShows) {
  WindowClose closer(*overlay_, *controller_, *engine_);
  closer.closing();
  EXPECT_EQ(overlay_->lastItemText(), texts::kQuitAnswers);
  EXPECT_FALSE(exited.load());
  // Cancelled: the next close asks again.
  overlay_->removeRequest(texts::kQuitQuestion);
  closer.closing();
  EXPECT_FALSE(exited.load());
  closer.closing();
  EXPECT_TRUE(exited.load());
}

// Keeps the commands it is given instead of running them. Both entry points write to the same
// lists, so the order is kept whichever one the drop uses.
class RecordingSink : public CommandSink {
 public:
  void dispatch(TextView command, int number) override {
    commands.emplace_back(command);
    numbers.push_back(number);
  }
  void runCommandText(TextView command, int number) override { dispatch(command, number); }
  std::vector<Text> commands;
  std::vector<int> numbers;
};

TEST_F(PointerEventsTest, ADropOpensOnlyTheFirstLocalFile) {
  struct Case {
    std::vector<std::string> uris;
    std::optional<Text> path;
  };
  // The first URI decides alone: a web address in front rejects the drop even though a local file
  // follows. An empty host and `localhost` count as local. Escapes are decoded as UTF-8, so
  // `%C3%A9` becomes one letter, while `%FF` is no valid text and gives no path.
  const Case cases[] = {
      {{"file:///tmp/a.vxa", "file:///tmp/b.vxa", "file:///tmp/c.vxa"}, u"/tmp/a.vxa"},
      {{"file://localhost/tmp/a%20b.vxa"}, u"/tmp/a b.vxa"},
      {{"file:///tmp/%C3%A9t%C3%A9.vxa"}, u"/tmp/\u00e9t\u00e9.vxa"},
      {{"http://example.org/a.vxa", "file:///tmp/b.vxa"}, std::nullopt},
      {{"file://elsewhere/tmp/a.vxa"}, std::nullopt},
      {{"file:///tmp/%FF.vxa"}, std::nullopt},  // not UTF-8
      {{"not a uri"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    RecordingSink sink;
    WindowDrop drop(sink, *engine_);
    EXPECT_EQ(WindowDrop::firstLocalPath(c.uris), c.path);
    // The return value tells whether the drop was taken, and a refused one must send no command.
    EXPECT_EQ(drop.drop(c.uris), c.path.has_value());
    if (!c.path) {
      EXPECT_TRUE(sink.commands.empty());
      continue;
    }
    ASSERT_EQ(sink.commands.size(), 1u);
    EXPECT_EQ(sink.commands[0], Text(texts::kDropCommandPrefix) + *c.path);
  }
  // A name holding a separator of the command texts goes marked.
  const Text odd = u"/tmp/a;b|c.vxa";
  EXPECT_EQ(WindowDrop::openCommand(odd),
            Text(texts::kDropCommandPrefix) + TextCodec::encodeIfSpecial(odd, texts::kCharsetUtf8));
  EXPECT_NE(WindowDrop::openCommand(odd).find(texts::kCodecMarker), Text::npos);
}

TEST_F(PointerEventsTest, ADroppedFileWithSeparatorsInItsNameOpensThroughTheController) {
  recordCodes({ScoreEngine::kOpenCode});
  const std::filesystem::path folder = std::filesystem::path(toUtf8(state_->userDataDir)) / "dropped";
  std::filesystem::create_directories(folder);
  // The files really exist here, as the open command passes through the real controller.
  std::ofstream(folder / "x;y,z.vxa") << "x";
  std::ofstream(folder / "second.vxa") << "x";
  WindowDrop drop(*controller_, *engine_);
  // The URI writes the semicolon as `%3B` and the comma as `%2C`. The path goes through two
  // codings, the URI's and the command text's, and must reach the engine as the plain file name.
  // The second file is dropped along but not opened.
  ASSERT_TRUE(drop.drop(
      {"file://" + (folder / "x%3By%2Cz.vxa").string(), "file://" + (folder / "second.vxa").string()}));
  const std::vector<Handled> handled = takeHandled();
  ASSERT_EQ(handled.size(), 1u);
  EXPECT_EQ(handled[0].value, fromUtf8((folder / "x;y,z.vxa").string()));
}

}  // namespace
}  // namespace vexnor::test_support
