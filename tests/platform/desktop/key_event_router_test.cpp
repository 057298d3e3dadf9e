/*
 * Sends hand-made key strokes through a KeyEventRouter placed between a scripted input method and
 * a sink that records what reaches it. The input method sees a stroke first and may take it,
 * reporting committed or pre-edit text from inside filterKey. The router then has to deliver
 * either key calls (press, typed character, release) or input method text. The tests compare the
 * sink's whole list, so the order of the calls counts as much as their content.
 */
#include "platform/desktop/key_event_router.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/text.h"

namespace vexnor {
namespace {

// An input method driven by the test: each key runs the test's script for it, which may take
// the key, start or end a composition and report text.
class ScriptedInputMethod : public InputMethodContext {
 public:
  // commit and setPreedit call straight through this pointer, so a listener has to be set before
  // either is used.
  void setListener(InputMethodListener* listener) override { listener_ = listener; }
  // With no script set the key is declined, which leaves it to the router as an ordinary key.
  bool filterKey(const KeyStroke& key) override { return script ? script(key) : false; }
  bool composing() const override { return !preedit.empty(); }
  void focusIn() override {}
  void focusOut() override {}
  void setCursorArea(int, int, int, int) override {}

  void commit(const Text& text) { listener_->onCommit(text); }
  // The new text is stored before the listener hears of it, so composing() already gives the new
  // answer if it is asked during the callback.
  void setPreedit(const Text& text) {
    preedit = text;
    listener_->onPreeditChanged(text);
  }

  // Returns true to take the key. A script may call commit or setPreedit before it returns.
  std::function<bool(const KeyStroke&)> script;
  Text preedit;

 private:
  InputMethodListener* listener_ = nullptr;
};

// Turns each call into a line of text in one shared list, with modifiers before the key number:
// "press 1 49" is key 49 with Shift.
class RecordingSink : public KeyEventSink {
 public:
  void keyPressed(int modifiers, int keyCode) override {
    events.push_back("press " + std::to_string(modifiers) + " " + std::to_string(keyCode));
  }
  void keyReleased(int modifiers, int keyCode) override {
    events.push_back("release " + std::to_string(modifiers) + " " + std::to_string(keyCode));
  }
  // One UTF-16 unit is enough for the characters typed here; one above U+FFFF would be cut.
  void keyTyped(char32_t character) override {
    Text text;
    text.push_back(static_cast<char16_t>(character));
    events.push_back("typed " + toUtf8(text));
  }
  // An empty pre-edit leaves nothing between the two spaces, hence the expected "im  0".
  void inputMethodTextChanged(TextView text, int committedCount) override {
    events.push_back("im " + toUtf8(text) + " " + std::to_string(committedCount));
  }

  std::vector<std::string> events;
};

// keyval is what the key gives under the held modifiers and unshifted what it gives without Shift:
// Shift+1 is GDK_KEY_exclam with GDK_KEY_1.
KeyStroke stroke(unsigned keyval, unsigned unshifted, unsigned state, bool press) {
  return KeyStroke{keyval, unshifted, state, press, nullptr};
}

class KeyEventRouterTest : public ::testing::Test {
 protected:
  ScriptedInputMethod im_;
  RecordingSink sink_;
  // Declared last because it is built on the two members above, which must exist before it and
  // outlive it.
  KeyEventRouter router_{im_, sink_};
};

// The number comes from the unshifted value (49 for the 1 key) and the character from the shifted
// one ("!"). Shift's own press already carries bit 1 although its state is still 0.
TEST_F(KeyEventRouterTest, AKeyTheInputMethodIgnoresGivesPressCharacterRelease) {
  router_.route(stroke(GDK_KEY_Shift_L, GDK_KEY_Shift_L, 0, true));
  router_.route(stroke(GDK_KEY_exclam, GDK_KEY_1, GDK_SHIFT_MASK, true));
  router_.route(stroke(GDK_KEY_exclam, GDK_KEY_1, GDK_SHIFT_MASK, false));
  router_.route(stroke(GDK_KEY_Shift_L, GDK_KEY_Shift_L, GDK_SHIFT_MASK, false));
  EXPECT_EQ(sink_.events, (std::vector<std::string>{"press 1 16", "press 1 49", "typed !", "release 1 49",
                                                    "release 0 16"}));
}

// The commit arrives while filterKey is still running, yet the press must be recorded before the
// character, and the taken key must still count as a key.
TEST_F(KeyEventRouterTest, AnOrdinaryKeyTheInputMethodCommitsAtOnceStaysAKeyStroke) {
  im_.script = [this](const KeyStroke& key) {
    if (key.press) im_.commit(u"a");
    return key.press;
  };
  router_.route(stroke(GDK_KEY_a, GDK_KEY_a, 0, true));
  router_.route(stroke(GDK_KEY_a, GDK_KEY_a, 0, false));
  EXPECT_EQ(sink_.events, (std::vector<std::string>{"press 0 65", "typed a", "release 0 65"}));

  // A Tab committed as a control character is a key stroke too, with no character typed.
  sink_.events.clear();
  im_.script = [this](const KeyStroke& key) {
    if (key.press) im_.commit(u"\t");
    return key.press;
  };
  router_.route(stroke(GDK_KEY_Tab, GDK_KEY_Tab, 0, true));
  router_.route(stroke(GDK_KEY_Tab, GDK_KEY_Tab, 0, false));
  EXPECT_EQ(sink_.events, (std::vector<std::string>{"press 0 9", "release 0 9"}));
}

// The script takes presses only, so the release of 3 still arrives as "release 0 51" while no
// press does. Pre-edit changes carry a committed count of 0, the final commit a count of 1.
TEST_F(KeyEventRouterTest, CompositionKeysNeverReachTheKeyRoad) {
  // Compose by code: Ctrl+Shift+U starts it, the digits show in the pre-edit, Space commits.
  im_.script = [this](const KeyStroke& key) {
    if (!key.press) return false;
    if (key.keyval == GDK_KEY_U) {
      im_.setPreedit(u"u");
      return true;
    }
    if (im_.preedit.empty()) return false;
    if (key.keyval == GDK_KEY_space) {
      im_.setPreedit(u"");
      im_.commit(u"1");
      return true;
    }
    // GDK's values for Latin-1 keys equal the character codes, so GDK_KEY_3 appends "3".
    im_.setPreedit(im_.preedit + static_cast<char16_t>(key.keyval));
    return true;
  };
  const unsigned held = GDK_CONTROL_MASK | GDK_SHIFT_MASK;
  router_.route(stroke(GDK_KEY_U, GDK_KEY_u, held, true));
  router_.route(stroke(GDK_KEY_3, GDK_KEY_3, 0, true));
  router_.route(stroke(GDK_KEY_3, GDK_KEY_3, 0, false));
  router_.route(stroke(GDK_KEY_1, GDK_KEY_1, 0, true));
  router_.route(stroke(GDK_KEY_space, GDK_KEY_space, 0, true));
  EXPECT_EQ(sink_.events,
            (std::vector<std::string>{"im u 0", "im u3 0", "release 0 51", "im u31 0", "im  0", "im 1 1"}));
}

// The committed character differs from the key's own "e", so it goes out as input method text with
// no press or typed call. A key taken without any text leaves no event.
TEST_F(KeyEventRouterTest, ACommitOfAnotherCharacterIsInputMethodText) {
  // A dead key and its letter: the dead key shows nothing, the letter commits another character.
  im_.script = [this](const KeyStroke& key) {
    if (!key.press) return false;
    if (key.keyval == GDK_KEY_dead_acute) return true;
    im_.commit(u"\u00E9");
    return true;
  };
  router_.route(stroke(GDK_KEY_dead_acute, GDK_KEY_dead_acute, 0, true));
  router_.route(stroke(GDK_KEY_e, GDK_KEY_e, 0, true));
  EXPECT_EQ(sink_.events, (std::vector<std::string>{"im \xC3\xA9 1"}));
}

// No stroke is routed here: the calls come from outside filterKey, and each must reach the sink
// without waiting for a key.
TEST_F(KeyEventRouterTest, TextTheInputMethodSendsOnItsOwnArrivesAtOnce) {
  im_.setPreedit(u"ni");
  im_.setPreedit(u"");
  im_.commit(u"\u4F60");
  EXPECT_EQ(sink_.events, (std::vector<std::string>{"im ni 0", "im  0", "im \xE4\xBD\xA0 1"}));
}

// The key table gives -1 for this letter, so press and release are left out and only the character
// is delivered.
TEST_F(KeyEventRouterTest, AKeyWithoutNumberStillTypesItsCharacter) {
  router_.route(stroke(GDK_KEY_adiaeresis, GDK_KEY_adiaeresis, 0, true));
  router_.route(stroke(GDK_KEY_adiaeresis, GDK_KEY_adiaeresis, 0, false));
  EXPECT_EQ(sink_.events, (std::vector<std::string>{"typed \xC3\xA4"}));
}

// Ctrl+S would otherwise type an "s"; Tab and Alt+F1 have no printable character. The presses
// still arrive, with modifier sums 2, 0 and 8.
TEST_F(KeyEventRouterTest, ControlKeysTypeNothing) {
  router_.route(stroke(GDK_KEY_s, GDK_KEY_s, GDK_CONTROL_MASK, true));
  router_.route(stroke(GDK_KEY_Tab, GDK_KEY_Tab, 0, true));
  router_.route(stroke(GDK_KEY_F1, GDK_KEY_F1, GDK_MOD1_MASK, true));
  EXPECT_EQ(sink_.events, (std::vector<std::string>{"press 2 83", "press 0 9", "press 8 112"}));
}

}  // namespace
}  // namespace vexnor
