/*
 * Checks how text typed in a text entry area is handed over, and how keys are shared between that
 * area, the key bindings and a wider key set. The commit tests pass plain values to static
 * functions, while the fixture tests drive TextEntryKeys over a fake area, window and engine and
 * read what those recorded. An Enter or Space release is judged by the area's mode and the
 * engine's anchor description, and ends as a posted message, as typed text or as nothing; a latch
 * then holds back a second hand-over until clearCommitted. Edge keys run bound commands, and
 * chords leave the area only while setKeySet has supplied a handler.
 */
#include "control/input/text_entry_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/input/input_field_handler.h"
#include "control/input/text_entry_commit.h"
#include "control/key_input_fixture.h"
#include "control/panel_fixture.h"

namespace vexnor {
namespace {

using test_support::FakeInputEngine;
using test_support::FakeInputWindow;
using test_support::FakeTextEntryArea;
using test_support::PostedMessage;

constexpr int kEnter = 10;
constexpr int kSpace = 32;
// Modifiers are bits that combine: Ctrl is 2 in the chord tests, so Ctrl with Shift is 3, the
// value in the binding "saveDocumentAs,3,83".
constexpr int kShift = 1;
// Message codes as the fake engine records them: this one heads each expected hand-over, and
// kRelayout is counted after an edge key's command.
constexpr int kInsertInput = 2;
constexpr int kRelayout = 1;

// Anchor descriptions as the selection gives them.
constexpr char16_t kBlockAnchor[] = u";block;";
// Names bar as well as span, yet the expected target is the span, so a check for bar must not win
// over the one for span.
constexpr char16_t kSpanAnchor[] = u";span;bar;";
// Carries its event next to the part, which is how a part's text can be addressed to "event;" when
// the part is selected alone.
constexpr char16_t kPartAnchor[] = u";bar;row;event;part;";
constexpr char16_t kEventAnchor[] = u";bar;row;event;";
constexpr char16_t kBarAnchor[] = u";bar;";

// Trimming works from the end and stops at the first character it may not drop. Without the spaces
// flag "abc\n \r" loses only the \r, because the space before it ends the trim and shields the \n.
// Leading spaces and a line end inside the text stay in either case.
TEST(TextEntryCommitTest, TrimLineEndDropsLineEndsAndOptionallySpaces) {
  const struct {
    const char16_t* text;
    bool alsoSpaces;
    const char16_t* expected;
  } cases[] = {
      {u"abc \r\n", false, u"abc "},  {u"abc \r\n", true, u"abc"},
      {u"abc\n \r \n", true, u"abc"}, {u"abc\n \r", false, u"abc\n "},
      {u" a b ", true, u" a b"},      {u"\r\n \n", true, u""},
      {u"\r\n", false, u""},          {u"", true, u""},
      {u"a\nb", true, u"a\nb"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextEntryCommit::trimLineEnd(c.text, c.alsoSpaces), Text(c.expected))
        << std::string(toUtf8(c.text)) << " spaces " << c.alsoSpaces;
  }
}

// For an event or a part the scope picks the action: 1 and 3 give typed text, 0 and 2 give an
// input. A bar takes its text on Space as well as Enter, even in scope 1, whereas a block, a span
// or an event alone waits for Enter.
TEST(TextEntryCommitTest, TheAnchorKindTheScopeAndTheKeyDecide) {
  using A = TextEntryCommit::Action;
  const struct {
    const char* name;
    const char16_t* description;
    int scope;
    int key;
    // An empty initialiser here means that nothing is handed over.
    TextEntryCommit expected;
  } cases[] = {
      {"a text block keeps its spaces", kBlockAnchor, 0, kEnter, {A::kInput, true, u"block", u"text=abc "}},
      {"a text block waits for Enter", kBlockAnchor, 0, kSpace, {}},
      {"a span drops its spaces", kSpanAnchor, 0, kEnter, {A::kInput, true, u"span", u"text=abc"}},
      {"a span waits for Enter", kSpanAnchor, 0, kSpace, {}},
      {"an event in a row scope is typed on",
       kEventAnchor,
       1,
       kSpace,
       {A::kTypedText, false, u"", u"abc \r\n"}},
      {"a part in the whole score is typed on",
       kPartAnchor,
       3,
       kEnter,
       {A::kTypedText, false, u"", u"abc \r\n"}},
      {"an event in a bar scope takes its text",
       kEventAnchor,
       2,
       kEnter,
       {A::kInput, true, u"event;", u"text=abc"}},
      {"a part alone takes its text through its event",
       kPartAnchor,
       0,
       kEnter,
       {A::kInput, true, u"event;", u"text=abc"}},
      {"an event alone waits for Enter", kEventAnchor, 0, kSpace, {}},
      {"a bar takes Enter", kBarAnchor, 0, kEnter, {A::kInput, true, u"bar", u"text=abc"}},
      {"a bar takes Space", kBarAnchor, 1, kSpace, {A::kInput, true, u"bar", u"text=abc"}},
      {"nothing selected", u";", 0, kEnter, {}},
  };
  for (const auto& c : cases) {
    // Each row gets the same text, so the results show the trimming: a block keeps the space
    // ("text=abc "), the other inputs lose it ("text=abc"), and typed text goes out whole with its
    // line end.
    EXPECT_EQ(TextEntryCommit::decide(c.description, c.scope, c.key, u"abc \r\n"), c.expected) << c.name;
  }
}

// The key-binding set of these tests: Backspace and Right bound, Left not.
constexpr char kBindings[] = "vexnor-keys,1,0\nback,0,8\nright,0,39\nup,0,38\ndown,0,40\n";

// Records each command with the typing flag as the command saw it.
class TypingProbeCommands : public test_support::RecordingCommands {
 public:
  // The flag is read before the base class records the command, so typingSeen holds its value
  // during the dispatch and not after it.
  void runCommandText(TextView commandText, int number) override {
    if (keys != nullptr) typingSeen.push_back(keys->isTyping());
    RecordingCommands::runCommandText(commandText, number);
  }
  // Not owned. It is null until entry() points it at the object under test, hence the check in
  // runCommandText.
  const TextEntryKeys* keys = nullptr;
  std::vector<bool> typingSeen;
};

class TextEntryKeysTest : public test_support::KeyInputTest {
 protected:
  // Builds a new TextEntryKeys on each call, so the latch and the typing flag start clear for
  // every table row. The area, window, engine and commands are fixture members that live on
  // between calls; only the area's mode is set back here, so loops clear the other records
  // themselves.
  TextEntryKeys& entry(const std::string& bindings = kBindings) {
    KeyInputHandler& keys = keysWith(bindings, {.overlay = &makeWorker()});
    entry_ = std::make_unique<TextEntryKeys>(area_, keys, window_, engine_, &commands_);
    commands_.keys = entry_.get();
    area_.mode = 1;
    return *entry_;
  }
  // The entry was built on the key handler that came from the base fixture, so it is destroyed
  // before the base tears down.
  void TearDown() override {
    entry_.reset();
    KeyInputTest::TearDown();
  }

  FakeTextEntryArea area_;
  FakeInputWindow window_;
  FakeInputEngine engine_;
  TypingProbeCommands commands_;
  std::unique_ptr<TextEntryKeys> entry_;
};

TEST_F(TextEntryKeysTest, EnterAndSpaceReleasedHandTheTextOverAsTheKindAsks) {
  const struct {
    const char* name;
    const char16_t* description;
    int modifiers;
    int key;
    std::vector<PostedMessage> posted;
    int modeAfter;
  } cases[] = {
      {"Enter on an event closes the entry",
       kEventAnchor,
       0,
       kEnter,
       {{kInsertInput, u"event;", u"text=c d"}},
       0},
      {"Space on a bar too", kBarAnchor, 0, kSpace, {{kInsertInput, u"bar", u"text=c d"}}, 0},
      {"Shift+Enter hands nothing over", kEventAnchor, kShift, kEnter, {}, 1},
      {"Space leaves an event's text in the area", kEventAnchor, 0, kSpace, {}, 1},
      {"another key does nothing", kBarAnchor, 0, 65, {}, 1},
  };
  for (const auto& c : cases) {
    // Also puts the mode back to 1, which the row before may have left at 0 by closing the entry.
    TextEntryKeys& keys = entry();
    // Drops the messages of the row before. The description has to be set after this assignment,
    // which would otherwise wipe it.
    engine_ = {};
    engine_.anchorDescription = c.description;
    area_.setText(u"c d\n", true);
    keys.keyReleased(c.modifiers, c.key);
    EXPECT_EQ(engine_.queue, c.posted) << c.name;
    EXPECT_EQ(area_.mode, c.modeAfter) << c.name;
    // The latch must agree with the queue: it is set exactly when something was posted.
    EXPECT_EQ(keys.committed(), !c.posted.empty()) << c.name;
  }
}

TEST_F(TextEntryKeysTest, KeysOutsideAnInPlaceEntryHandNothingOver) {
  TextEntryKeys& keys = entry();
  area_.mode = 0;
  engine_.anchorDescription = kEventAnchor;
  area_.setText(u"c", true);
  keys.keyReleased(0, kEnter);
  // Right with the caret at the end would run its binding in an in-place entry; with mode 0 it
  // dispatches nothing.
  keys.keyPressed(39, {1, 1, 1});
  EXPECT_TRUE(engine_.queue.empty());
  EXPECT_TRUE(commands_.commands.empty());
  // A press in the page still commits whatever the mode.
  keys.commit(0, kEnter);
  EXPECT_EQ(engine_.queue, (std::vector<PostedMessage>{{kInsertInput, u"event;", u"text=c"}}));
}

TEST_F(TextEntryKeysTest, OneEntryIsHandedOverOnceUntilANewOneIsShown) {
  TextEntryKeys& keys = entry();
  engine_.anchorDescription = kEventAnchor;
  // Scope 1 turns the event's hand-over into typed text, which keeps the line end and leaves the
  // area open, so the latch alone prevents a repeat.
  engine_.scope = 1;
  area_.setText(u"1 2 3\n", true);
  keys.keyReleased(0, kEnter);
  // The press in the page that follows finds the entry handed over.
  keys.commit(0, kEnter);
  EXPECT_EQ(engine_.typed, std::vector<Text>{u"1 2 3\n"});
  EXPECT_EQ(area_.mode, 1) << "typing on keeps the entry open";
  EXPECT_EQ(area_.rememberedText(), u"1 2 3\n");
  // Without this the second Enter would be swallowed as a repeat of the first entry.
  keys.clearCommitted();
  area_.setText(u"4\n", true);
  keys.keyReleased(0, kEnter);
  EXPECT_EQ(engine_.typed, (std::vector<Text>{u"1 2 3\n", u"4\n"}));
}

// An empty area still replaces the remembered text "old" with an empty one. The latch stays clear,
// so text typed afterwards can still be handed over.
TEST_F(TextEntryKeysTest, AnEmptyAreaHandsNothingOverAndSetsNoLatch) {
  TextEntryKeys& keys = entry();
  engine_.anchorDescription = kEventAnchor;
  area_.setRememberedText(u"old");
  keys.keyReleased(0, kEnter);
  EXPECT_TRUE(engine_.queue.empty());
  EXPECT_EQ(area_.rememberedText(), u"");
  EXPECT_FALSE(keys.committed());
}

TEST_F(TextEntryKeysTest, EdgeKeysRunTheirBindingsWhileOtherKeysStayInTheText) {
  const struct {
    const char* name;
    int key;
    // The first two numbers are the ends of the selection and the third is the text's length: {0,
    // 3, 3} has all three characters selected, {3, 3, 3} is a bare caret at the end.
    TextEntryKeys::Caret caret;
    const char16_t* command;  // none: nothing dispatched
    // Only an edge key without a binding asks for a repaint, as Left does at the start of the
    // text.
    int repaints;
  } cases[] = {
      {"Backspace at the start", 8, {0, 0, 3}, u"item=back", 0},
      {"Backspace at the start with a selection", 8, {0, 3, 3}, nullptr, 0},
      {"Backspace inside", 8, {2, 2, 3}, nullptr, 0},
      {"Right in the middle", 39, {1, 1, 3}, nullptr, 0},
      {"Right at the end", 39, {3, 3, 3}, u"item=right", 0},
      {"Up anywhere", 38, {1, 1, 3}, u"item=up", 0},
      {"Down anywhere", 40, {1, 1, 3}, u"item=down", 0},
      {"Left at the start without a binding", 37, {0, 0, 3}, nullptr, 1},
      {"Left inside", 37, {2, 2, 3}, nullptr, 0},
      {"a letter", 65, {0, 0, 0}, nullptr, 0},
  };
  for (const auto& c : cases) {
    TextEntryKeys& keys = entry();
    commands_.commands.clear();
    window_.repaints.clear();
    engine_ = {};
    keys.keyPressed(c.key, c.caret);
    std::vector<std::pair<Text, int>> expected;
    if (c.command != nullptr) expected.emplace_back(c.command, 0);
    EXPECT_EQ(commands_.commands, expected) << c.name;
    EXPECT_EQ(static_cast<int>(window_.repaints.size()), c.repaints) << c.name;
    // A relayout is posted once with each dispatched command and not at all otherwise, not even
    // for the unbound key that repaints.
    EXPECT_EQ(engine_.count(kRelayout), c.command != nullptr ? 1 : 0) << c.name;
  }
}

// The flag has to be down while the bound command runs and up again afterwards. The probe sees the
// value during the command, and the check after keyPressed sees it restored.
TEST_F(TextEntryKeysTest, TheTypingFlagLetsAnEdgeKeysStepThrough) {
  TextEntryKeys& keys = entry();
  EXPECT_FALSE(keys.isTyping());
  keys.setFocused(true);
  EXPECT_TRUE(keys.isTyping());
  keys.keyPressed(38, {0, 0, 0});
  EXPECT_EQ(commands_.typingSeen, std::vector<bool>{false});
  EXPECT_TRUE(keys.isTyping()) << "typing again after the key's command";
  keys.setFocused(false);
  EXPECT_FALSE(keys.isTyping());
}

TEST_F(TextEntryKeysTest, WhileTheOverlayWaitsForAKeyAnEdgeKeyIsAssigned) {
  TextEntryKeys& keys = entry();
  KeyInputHandler& bindings = *keys_;
  window_.overlay = true;
  // Up while the overlay shows something else: nothing at all.
  keys.keyPressed(38, {0, 0, 0});
  EXPECT_TRUE(commands_.commands.empty());
  // Asking for a key changes what the next press means: Left is then stored as the key of the
  // action "left" instead of being run, and that one press ends the waiting.
  bindings.showActionHint(u"left", u"Left");
  keys.keyPressed(37, {0, 0, 0});
  EXPECT_TRUE(commands_.commands.empty());
  EXPECT_FALSE(bindings.awaitingKey());
  EXPECT_EQ(bindings.actionForKey(0, 37), u"left");
}

// The shipped set's chords and plain keys, with chords bound on keys the area edits with.
constexpr char kShippedLikeBindings[] =
    "vexnor-keys,1,0\ndocumentSave,2,83\nsaveDocumentAs,3,83\ncopyScore,2,67\npasteScore,2,86\n"
    "quitChecked,2,81\nhelpKeys,8,112\ntypeKey-5,0,53\ncaretStep_left,0,37\ncaretDeleteBackward,0,8\n"
    "wordLeft,2,37\nnextPart,2,9\nallScore,2,65\n";

// A chord passes only if Ctrl or Alt is held, the set binds that exact modifier and key, and the
// area does not edit with it. Ctrl+5 fails the second condition since 5 is bound plain only, and
// Ctrl+C fails the third although it is bound.
TEST_F(TextEntryKeysTest, TheKeySetsChordsGoOnWhileTheAreaKeepsItsEditingKeys) {
  constexpr int kCtrl = 2;
  constexpr int kAlt = 8;
  const struct {
    const char* name;
    int modifiers;
    int key;
    const char16_t* action;  // none: the area keeps the key
  } cases[] = {
      {"the save key", kCtrl, 'S', u"documentSave"},
      {"save as, Ctrl with Shift", kCtrl | kShift, 'S', u"saveDocumentAs"},
      {"the quit key", kCtrl, 'Q', u"quitChecked"},
      {"an Alt chord", kAlt, 112, u"helpKeys"},
      {"a plain letter", 0, 'S', nullptr},
      {"a capital", kShift, 'S', nullptr},
      {"a bound plain digit", 0, '5', nullptr},
      {"a Ctrl chord the set does not bind", kCtrl, 'K', nullptr},
      {"Ctrl with a key only bound plain", kCtrl, '5', nullptr},
      {"Enter", 0, kEnter, nullptr},
      {"Backspace, bound", 0, 8, nullptr},
      {"Left, bound", 0, 37, nullptr},
      {"Ctrl+Left, bound, moves by words", kCtrl, 37, nullptr},
      {"Ctrl+Tab, bound", kCtrl, 9, nullptr},
      {"copy, bound", kCtrl, 'C', nullptr},
      {"paste, bound", kCtrl, 'V', nullptr},
      {"select all, bound", kCtrl, 'A', nullptr},
      {"Ctrl itself", kCtrl, 17, nullptr},
  };
  for (const auto& c : cases) {
    TextEntryKeys& keys = entry(kShippedLikeBindings);
    area_.mode = 0;
    test_support::RecordingCommands keySetCommands;
    InputFieldHandler keySet(*state_, *keys_, window_, engine_, &keySetCommands);
    keys.setKeySet(&keySet);
    const bool pressTaken = keys.passPress(c.modifiers, c.key);
    const bool releaseTaken = keys.passRelease(c.modifiers, c.key);
    EXPECT_EQ(pressTaken, c.action != nullptr) << c.name;
    EXPECT_EQ(releaseTaken, c.action != nullptr) << c.name;
    std::vector<std::pair<Text, int>> expected;
    // One command is expected although both press and release were passed on, and it carries the
    // chord's modifiers as its number.
    if (c.action != nullptr) expected.emplace_back(KeyInputHandler::commandText(c.action), c.modifiers);
    EXPECT_EQ(keySetCommands.commands, expected) << c.name;
    // Chords run through the key set's own commands; the entry's commands are for edge keys.
    EXPECT_TRUE(commands_.commands.empty()) << c.name;
    // The key set is local to this loop turn while the entry lives on, so the pointer is taken
    // back before it dangles.
    keys.setKeySet(nullptr);
  }
}

TEST_F(TextEntryKeysTest, AChordsReleaseFollowsItsPressInEitherEntry) {
  for (const int mode : {0, 1}) {
    TextEntryKeys& keys = entry(kShippedLikeBindings);
    area_.mode = mode;
    test_support::RecordingCommands keySetCommands;
    InputFieldHandler keySet(*state_, *keys_, window_, engine_, &keySetCommands);
    keys.setKeySet(&keySet);
    // Ctrl let go before S: the release still belongs to the key set, which runs the chord
    // that was pressed, the save, not the plain S.
    EXPECT_TRUE(keys.passPress(2, 'S')) << mode;
    EXPECT_TRUE(keys.passRelease(0, 'S')) << mode;
    EXPECT_FALSE(keys.passRelease(0, 'S')) << "one release per press, mode " << mode;
    // A release whose press the area kept stays in the area.
    EXPECT_FALSE(keys.passRelease(2, 'Q')) << mode;
    // The number is 2, the modifiers at the press, although the release came with 0.
    const std::vector<std::pair<Text, int>> saved = {{KeyInputHandler::commandText(u"documentSave"), 2}};
    EXPECT_EQ(keySetCommands.commands, saved) << mode;
    // A key left in this list would still count as held after its release.
    EXPECT_TRUE(keySet.pressedKeys().keys().empty()) << mode;
    keys.setKeySet(nullptr);
    // Without a key road every key stays in the area.
    EXPECT_FALSE(keys.passPress(2, 'S')) << mode;
  }
}

}  // namespace
}  // namespace vexnor
