/*
 * Plays key events and input-method text into an InputFieldHandler wired to recording fakes and
 * checks what comes out. A test first builds the handler with field(), which also loads the
 * bindings, and then feeds it through run() or directly. Bound keys end up in commands_, single
 * punctuation characters in engine_.inputs, and committed text in engine_.queue. The fakes keep
 * what they receive, so the loops over cases clear them between cases.
 */
#include "control/input/input_field_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/key_input_fixture.h"
#include "engine/engine_texts.h"
#include "foundation/text_codec.h"

namespace vexnor {
namespace {

using test_support::FakeInputEngine;
using test_support::FakeInputWindow;
using test_support::PostedMessage;
using test_support::RecordingCommands;

// Message codes of the engine queue. A kProperty message carries a key and its value, while
// kRelayout comes with both texts empty.
constexpr int kRelayout = 1;
constexpr int kProperty = 66;

// One key event of a sequence: 'p' press, 'r' release, 't' a typed character.
struct KeyEvent {
  char kind;
  // A sum of the modifiers held after the event, 1 for Shift and 2 for Ctrl: pressing Shift itself
  // reports 1 and letting it go reports 0.
  int modifiers;
  // A key number for presses and releases, a character for 't'.
  int code;
};

class InputFieldHandlerTest : public test_support::KeyInputTest {
 protected:
  // Replaces both the key handler and the field handler, so no key sequence carries over from an
  // earlier call. The fakes stay as they are.
  InputFieldHandler& field(const std::string& bindings) {
    KeyInputHandler& keys = keysWith(bindings, {.overlay = &makeWorker()});
    field_ = std::make_unique<InputFieldHandler>(*state_, keys, window_, engine_, &commands_);
    return *field_;
  }
  // Needs an earlier call of field(), since it uses field_ unchecked.
  void run(const std::vector<KeyEvent>& events) {
    for (const KeyEvent& e : events) {
      if (e.kind == 'p') field_->keyPressed(e.modifiers, e.code);
      if (e.kind == 'r') field_->keyReleased(e.modifiers, e.code);
      if (e.kind == 't') field_->keyTyped(static_cast<char32_t>(e.code));
    }
  }
  // The field handler refers to the key handler, which the base class destroys, so it has to go
  // first.
  void TearDown() override {
    field_.reset();
    KeyInputTest::TearDown();
  }

  FakeInputWindow window_;
  FakeInputEngine engine_;
  RecordingCommands commands_;
  std::unique_ptr<InputFieldHandler> field_;
};

using Commands = std::vector<std::pair<Text, int>>;

TEST_F(InputFieldHandlerTest, KeyStrokesRunTheirBindings) {
  // Each line is an action, its modifiers and its key number. Keypad keys have no lines of their
  // own: 101 is looked up as 53, 109 as 45 and 110 as 46.
  const std::string bindings =
      "five,0,53\nminus,0,45\npoint,0,46\nplainA,0,65\nshiftOne,1,49\ntab,0,9\nhelp,0,112\ndel,0,127\n"
      "undo,2,90\nzoomOut,2,45\n";
  const struct {
    const char* what;
    std::vector<KeyEvent> events;
    // The number beside each command is the modifiers at the press, not at the release. With Ctrl
    // let go first, the Z is released with 0, yet undo still arrives with 2.
    Commands commands;
  } cases[] = {
      {"keypad 5 is 5", {{'p', 0, 101}, {'t', 0, '5'}, {'r', 0, 101}}, {{u"item=five", 0}}},
      {"keypad minus", {{'p', 0, 109}, {'r', 0, 109}}, {{u"item=minus", 0}}},
      {"keypad decimal point", {{'p', 0, 110}, {'r', 0, 110}}, {{u"item=point", 0}}},
      {"Shift+A falls back to A",
       {{'p', 1, 16}, {'p', 1, 65}, {'t', 0, 'A'}, {'r', 1, 65}, {'r', 0, 16}},
       {{u"item=plainA", 1}}},
      {"Shift+1",
       {{'p', 1, 16}, {'p', 1, 49}, {'t', 0, '!'}, {'r', 1, 49}, {'r', 0, 16}},
       {{u"item=shiftOne", 1}}},
      {"Tab, F1 and Delete",
       {{'p', 0, 9}, {'r', 0, 9}, {'p', 0, 112}, {'r', 0, 112}, {'p', 0, 127}, {'r', 0, 127}},
       {{u"item=tab", 0}, {u"item=help", 0}, {u"item=del", 0}}},
      {"a release whose press was not seen", {{'r', 0, 65}}, {}},
      {"Ctrl+Z with the Z let go first",
       {{'p', 2, 17}, {'p', 2, 90}, {'r', 2, 90}, {'r', 0, 17}},
       {{u"item=undo", 2}}},
      {"Ctrl+Z with Ctrl let go first",
       {{'p', 2, 17}, {'p', 2, 90}, {'r', 0, 17}, {'r', 0, 90}},
       {{u"item=undo", 2}}},
      {"Ctrl+- with Ctrl let go first runs the chord, not the minus",
       {{'p', 2, 17}, {'p', 2, 45}, {'r', 0, 17}, {'r', 0, 45}},
       {{u"item=zoomOut", 2}}},
      {"an unbound key", {{'p', 0, 66}, {'r', 0, 66}}, {}},
      {"a character typed on its own since the press",
       {{'p', 0, 65}, {'t', 0, 'a'}, {'t', 0, 'b'}, {'r', 0, 65}},
       {}},
  };
  for (const auto& c : cases) {
    field(bindings);
    run(c.events);
    EXPECT_EQ(commands_.commands, c.commands) << c.what;
    // A release that runs nothing asks for no re-layout. Three commands in a row still leave one,
    // because each request replaces the one already waiting.
    EXPECT_EQ(engine_.count(kRelayout), c.commands.empty() ? 0 : 1) << c.what;
    commands_.commands.clear();
    engine_.queue.clear();
  }
}

TEST_F(InputFieldHandlerTest, AReleaseLeavesExactlyOneRelayoutQueued) {
  field("plainA,0,65\n");
  // Two re-layouts are already waiting around a foreign message. Both must go and a new one must
  // join at the end, while message 9 stays.
  engine_.queue = {{kRelayout, u"", u""}, {9, u"", u""}, {kRelayout, u"", u""}};
  run({{'p', 0, 65}, {'r', 0, 65}});
  EXPECT_EQ(engine_.queue, (std::vector<PostedMessage>{{9, u"", u""}, {kRelayout, u"", u""}}));
}

TEST_F(InputFieldHandlerTest, WhileTheOverlayIsUpKeysGoToIt) {
  InputFieldHandler& input = field("plainA,0,65\nplainB,0,66\n");
  window_.overlay = true;
  run({{'p', 0, 65}, {'r', 0, 65}});
  EXPECT_TRUE(commands_.commands.empty());
  EXPECT_TRUE(window_.repaints.empty());
  // With the overlay up but no action hinted, the key is swallowed: no command, no repaint, no new
  // binding.
  EXPECT_EQ(keys_->bindings()[0], (KeyBinding{u"plainA", 0, 65}));

  // Awaiting a key, the release gives it to the hinted action, keypad folded.
  keys_->showActionHint(u"plainA", u"A");
  run({{'p', 0, 97}, {'r', 0, 97}});
  EXPECT_TRUE(commands_.commands.empty());
  // Key 97 is the keypad's 1 and is stored as 49, so the binding answers to either key.
  EXPECT_EQ(keys_->bindings()[0], (KeyBinding{u"plainA", 0, 49}));
  EXPECT_FALSE(keys_->awaitingKey());
  // The sequence state has to move on even when the overlay takes the key, or the next press would
  // be judged against a stale one.
  EXPECT_EQ(input.keySequenceState(), InputFieldHandler::kAfterRelease);
}

TEST_F(InputFieldHandlerTest, ACharacterTypedOnItsOwnTogglesPunctuation) {
  InputFieldHandler& input = field("");
  const struct {
    const char* what;
    Text before;
    char32_t typed;
    Text input;
  } cases[] = {
      {"front mark added", u"word", U'(', u"text=(word;"},
      {"front mark removed", u"(word", U'(', u"text=word;"},
      {"back mark added", u"word", U'!', u"text=word!;"},
      {"every occurrence removed", u"a!b!", U'!', u"text=ab;"},
      {"nothing selected", u"", U'.', u"text=.;"},
  };
  for (const auto& c : cases) {
    engine_.inputs.clear();
    engine_.queue.clear();
    // The fake answers with this text when the handler asks for the selection's current one. A
    // mark found anywhere in it is removed throughout, so "a!b!" becomes "ab"; otherwise it is
    // added at the front or the back, depending on the mark.
    engine_.selectedValue = c.before;
    input.keyTyped(c.typed);
    ASSERT_EQ(engine_.inputs.size(), 1u) << c.what;
    // The input has the form text=...; for the event selector, and the ending shows that it was
    // applied with recording on.
    EXPECT_EQ(engine_.inputs[0], Text(texts::kEventSelector) + u"|" + c.input + u"|recorded") << c.what;
    EXPECT_EQ(engine_.count(kRelayout), 1) << c.what;
    EXPECT_EQ(input.lastKeyKind(), InputFieldHandler::kTypedAlone) << c.what;
  }

  // Outside both sets: nothing; with its own key press: nothing.
  engine_.inputs.clear();
  input.keyTyped(U'x');
  // The character after a press belongs to that key, so it toggles nothing. Key 57 stays down
  // here, and the release further below ends that press before the next character.
  run({{'p', 0, 57}, {'t', 0, '('}});
  EXPECT_TRUE(engine_.inputs.empty());

  // An encoded value is read decoded and written encoded again.
  const Text special = u"a;b";
  // The semicolon in the sample would end the text= value early if written as it is. This makes
  // sure the sample really needs the encoding.
  ASSERT_TRUE(TextCodec::holdsSpecialText(special));
  engine_.selectedValue = TextCodec::encodeIfSpecial(special, u"UTF-8");
  run({{'r', 0, 57}, {'t', 0, '('}});
  ASSERT_EQ(engine_.inputs.size(), 1u);
  EXPECT_EQ(engine_.inputs[0], Text(texts::kEventSelector) + u"|text=" +
                                   TextCodec::encodeIfSpecial(u"(a;b", u"UTF-8") + u";|recorded");
}

TEST_F(InputFieldHandlerTest, TypingAFrontMarkTwiceAddsAndRemovesIt) {
  InputFieldHandler& input = field("");
  // The fake does not apply inputs to its selected text, so the result of the first toggle is set
  // by hand before the second.
  engine_.selectedValue = u"do";
  input.keyTyped(U'(');
  engine_.selectedValue = u"(do";
  input.keyTyped(U'(');
  EXPECT_EQ(engine_.inputs, (std::vector<Text>{Text(texts::kEventSelector) + u"|text=(do;|recorded",
                                               Text(texts::kEventSelector) + u"|text=do;|recorded"}));
}

TEST_F(InputFieldHandlerTest, CommittedTextBecomesInputRecords) {
  InputFieldHandler& input = field("");
  const struct {
    const char* what;
    Text text;
    // How many leading characters are final. The rest is still being composed and yields no
    // record: "12" with 1 gives only the symbol 1.
    int committed;
    // One record per symbol, six fields and a semicolon, with the symbol last. In "z8!5;3" the z,
    // the 8 and the ! fill the first three fields of the 5, and the join puts 1 in the fifth field
    // of both the 5 and the 3. A join with no symbol before it, as in ";2", marks nothing.
    Text records;
  } cases[] = {
      {"two plain symbols", u"1 2", 3, u"0,0,0,0,0,1;0,0,0,0,0,2;"},
      {"letter, shift, mark and join", u"z8!5;3", 6, u"1,1,1,0,1,5;0,0,0,0,1,3;"},
      {"lower letters and shifts", u"v4m6(7", 6, u"1,-1,0,0,0,4;1,-2,0,0,0,6;0,-2,0,0,0,7;"},
      {"a colon is a minus", u"x:", 2, u"2,0,0,0,0,-;"},
      {"8 and 9 set the shift only", u"89*", 3, u""},
      {"marks cleared", u"#0@1", 4, u"0,0,0,0,2,0;0,0,0,0,0,1;"},
      {"a composition still running", u"12", 0, u""},
      {"only the committed part", u"12", 1, u"0,0,0,0,0,1;"},
      {"a join before any symbol of the text", u";2", 2, u"0,0,0,0,0,2;"},
  };
  for (const auto& c : cases) {
    engine_.queue.clear();
    input.inputMethodTextChanged(c.text, c.committed);
    // Both messages are posted even when there are no records, and the property comes before the
    // re-layout.
    EXPECT_EQ(engine_.queue, (std::vector<PostedMessage>{{kProperty, texts::kInputRecordsKey, c.records},
                                                         {kRelayout, u"", u""}}))
        << c.what;
  }
}

}  // namespace
}  // namespace vexnor
