/*
 * Runs a KeyInputHandler over binding sets written to a user folder. The first tests load a set
 * and look at the bindings and the menu items that show them. The next ones change a set:
 * showActionHint starts waiting for a key, and assignKey or storeBindings ends the wait and
 * rewrites the file. The rest look up keys on press and release, with the area start and the
 * pressed button as side effects, and end with the sets the program ships.
 */
#include "control/input/key_input_handler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "control/command_call.h"
#include "control/command_word_table.h"
#include "control/command_words.h"
#include "control/input/input_texts.h"
#include "control/key_input_fixture.h"
#include "control/panel/settings_store.h"
#include "support/diagnostic_capture.h"
#include "support/shipped_fonts.h"

namespace vexnor {
namespace {

using test_support::FakeInputEngine;

class KeyInputHandlerTest : public test_support::KeyInputTest {
 protected:
  // Menu entries named after actions, with key codes of their own before any binding.
  std::unique_ptr<PanelItemTable> itemTable() {
    // Both files have to be in place before the table is built, since no separate load follows.
    writeData("item-styles.txt", "1=a|111111|222222|333333|DejaVu Sans\n");
    writeData("menu-items.def", "open,Open,1,#top\nsave,Save,1,#top\nquit,Quit,1,#top\n");
    return std::make_unique<PanelItemTable>(*state_);
  }
  // Returns a copy, so the tests look an item up again after each change.
  static std::optional<PanelItem> item(const PanelItemTable& table, TextView name) {
    return table.findItem(name);
  }
};

// The modifiers add up: 11 is 8 + 2 + 1 and reads Ctrl+Shift+Alt, in that order. A 4 adds nothing
// to the name, so 6 reads like 2. Keypad numbers take the name of the plain key, and a number
// without a name shows as "Key" and the number.
TEST_F(KeyInputHandlerTest, KeyNames) {
  const struct {
    int modifiers;
    int keyCode;
    Text name;
  } cases[] = {
      {0, 65, u"A"},           {3, 65, u"Ctrl+Shift+A"},
      {8, 112, u"Alt+F1"},     {-999, 65, u""},
      {1, 48, u"Shift+0"},     {2, 83, u"Ctrl+S"},
      {4, 83, u"S"},           {0, 123, u"F12"},
      {0, 8, u"Backspace"},    {0, 9, u"Tab"},
      {0, 27, u"Esc"},         {0, 37, u"Left"},
      {0, 38, u"Up"},          {0, 39, u"Right"},
      {0, 40, u"Down"},        {0, 127, u"Delete"},
      {0, 10, u"Enter"},       {0, 32, u"Space"},
      {0, 192, u"`"},          {0, 222, u"'"},
      {0, 107, u"+"},          {0, 36, u"Key 36"},
      {0, -1, u"Key -1"},      {2, 97, u"Ctrl+1"},
      {9, 83, u"Shift+Alt+S"}, {11, 61, u"Ctrl+Shift+Alt+="},
      {6, 83, u"Ctrl+S"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyInputHandler::keyName(c.modifiers, c.keyCode), c.name) << c.modifiers << " " << c.keyCode;
  }
}

TEST_F(KeyInputHandlerTest, PanelItemsShowTheKeyOfTheFirstBindingOfTheirName) {
  auto table = itemTable();
  const int quitCode = item(*table, u"quit")->keyCode;
  // "open" has two lines and its item must show the first, Ctrl with 79. "save" is bound to
  // nothing by its -1 pair, which the item takes over as it is. "quit" has no line, so its
  // modifiers become the unbound value while its key code stays.
  KeyInputHandler& keys = keysWith("open,2,79\nopen,0,113\nsave,-1,-1\n", {.items = table.get()});
  EXPECT_EQ(keys.bindings().size(), 3u);
  EXPECT_EQ(item(*table, u"open")->modifiers, 2);
  EXPECT_EQ(item(*table, u"open")->keyCode, 79);
  EXPECT_EQ(item(*table, u"save")->modifiers, -1);
  EXPECT_EQ(item(*table, u"save")->keyCode, -1);
  EXPECT_EQ(item(*table, u"quit")->modifiers, PanelItem::kUnboundModifiers);
  EXPECT_EQ(item(*table, u"quit")->keyCode, quitCode);

  // A missing set unbinds every item.
  std::filesystem::remove(userFolder() / "default.keys");
  // Loading replaces the earlier bindings even when there is no file to read.
  keys.loadBindings();
  EXPECT_TRUE(keys.bindings().empty());
  EXPECT_EQ(item(*table, u"open")->modifiers, PanelItem::kUnboundModifiers);
}

TEST_F(KeyInputHandlerTest, TheSetNameIsAPlainNameInTheUserFolder) {
  writeUserFile("function.keys", "save,0,113\n");
  writeUserFile("default.keys", "open,2,79\n");
  const struct {
    Text name;
    Text read;
    Text stored;
  } cases[] = {
      {u"", u"open", u"default.keys"},
      {u"function.keys", u"save", u"function.keys"},
      {u"../user/function.keys", u"open", u"default.keys"},
      {u"..", u"open", u"default.keys"},
      {u"sub/function.keys", u"open", u"default.keys"},
  };
  // The name with "../user/" would lead to an existing file, but it is refused for its form, and
  // the default set is read and stored in its place.
  for (const auto& c : cases) {
    state_->keyBindingName.set(c.name);
    // Has to exist before the handler, which checks the name while it is constructed.
    test_support::DiagnosticCapture reports;
    KeyInputHandler keys(*state_, {});
    ASSERT_EQ(keys.bindings().size(), 1u) << toUtf8(c.name);
    EXPECT_EQ(keys.bindings()[0].action, c.read) << toUtf8(c.name);
    EXPECT_EQ(state_->keyBindingName.get(), c.stored) << toUtf8(c.name);
    // Only a refused name is reported. An empty one falls back to the default set silently.
    EXPECT_EQ(reports.empty(), c.name.empty() || c.name == c.stored) << toUtf8(c.name);
  }
}

TEST_F(KeyInputHandlerTest, AssigningAKeyTakesItFromItsHolderAndKeepsTheVersionLineFirst) {
  auto table = itemTable();
  RenderWorker& overlay = makeWorker();
  KeyInputHandler& keys =
      keysWith("vexnor-keys,1,0\r\nopen,2,79\r\nsave,2,83\r\n", {.items = table.get(), .overlay = &overlay});

  // The label holds characters with a meaning in replacement patterns and escapes. They must reach
  // the hint unchanged.
  keys.showActionHint(u"save", u"Save $1 \\n");
  EXPECT_TRUE(keys.awaitingKey());
  EXPECT_EQ(keys.hintText(), u"Press the new key for Save $1 \\n (now: Ctrl+S)");
  EXPECT_EQ(overlay.requestTexts(), std::vector<Text>{keys.hintText()});

  // Ctrl with 79 belongs to "open". It passes to "save", and "open" keeps its line with -1,-1, so
  // no two actions share the key.
  keys.assignKey(2, 79);
  EXPECT_FALSE(keys.awaitingKey());
  EXPECT_EQ(keys.hintText(), u"");
  EXPECT_TRUE(overlay.requestTexts().empty());
  // The saved file ends with one more line feed after the last CR LF.
  EXPECT_EQ(readUserFile("default.keys"), "vexnor-keys,1,0\r\nopen,-1,-1\r\nsave,2,79\r\n\n");
  EXPECT_EQ(item(*table, u"open")->modifiers, -1);
  EXPECT_EQ(item(*table, u"save")->keyCode, 79);

  // An action without a binding gets a new one at the end.
  keys.showActionHint(u"quit", u"Quit");
  // An action without a binding has no key name to show, so the brackets stay empty.
  EXPECT_EQ(keys.hintText(), u"Press the new key for Quit (now: )");
  keys.assignKey(8, 115);
  EXPECT_EQ(readUserFile("default.keys"), "vexnor-keys,1,0\r\nopen,-1,-1\r\nsave,2,79\r\nquit,8,115\r\n\n");

  // An empty action shows no hint.
  keys.showActionHint(u"", u"Nothing");
  EXPECT_FALSE(keys.awaitingKey());
}

TEST_F(KeyInputHandlerTest, ASetThatLostItsVersionLineGetsTheShippedOneBack) {
  std::filesystem::create_directories(folder_->path() / "base" / "data" / "user");
  // The shipped set is the source of the version line. Only that line is taken from it, and the
  // bindings come from the user's set.
  writeData("user/default-keys.txt", "vexnor-keys,3,1\nopen,2,79\n");
  KeyInputHandler& keys = keysWith("open,2,79\n");
  keys.showActionHint(u"open", u"Open");
  keys.assignKey(0, 112);
  EXPECT_EQ(readUserFile("default.keys"), "vexnor-keys,3,1\r\nopen,0,112\r\n\n");

  // A set of the user's own has no shipped line.
  writeUserFile("mine.keys", "open,2,79\n");
  state_->keyBindingName.set(u"mine.keys");
  // The handler does not follow a changed name by itself, so the set has to be loaded again.
  keys.loadBindings();
  keys.showActionHint(u"open", u"Open");
  keys.assignKey(0, 113);
  EXPECT_EQ(readUserFile("mine.keys"), "open,0,113\r\n\n");
}

TEST_F(KeyInputHandlerTest, StoringClearsTheHintedActionsKey) {
  KeyInputHandler& keys = keysWith("vexnor-keys,1,0\nopen,2,79\nsave,2,83\nopen,0,113\n");
  keys.showActionHint(u"open", u"Open");
  // Removes only the first binding of the hinted action. "open,2,79" disappears from the file,
  // while the later "open,0,113" stays.
  keys.storeBindings();
  EXPECT_FALSE(keys.awaitingKey());
  EXPECT_EQ(readUserFile("default.keys"), "vexnor-keys,1,0\r\nsave,2,83\r\nopen,0,113\r\n\n");
}

TEST_F(KeyInputHandlerTest, AFailedWriteIsReportedAndTheHintEndsAllTheSame) {
  KeyInputHandler& keys = keysWith("open,2,79\n");
  // The folder goes after loading, so the bindings are in memory and only the write can fail.
  std::filesystem::remove_all(userFolder());
  test_support::DiagnosticCapture reports;
  keys.showActionHint(u"open", u"Open");
  keys.assignKey(0, 112);
  EXPECT_TRUE(reports.contains("could not write"));
  EXPECT_FALSE(keys.awaitingKey());
  // The new key holds in memory although it did not reach the file.
  EXPECT_EQ(keys.bindings()[0].keyCode, 112);
  EXPECT_FALSE(keys.saveBindings());
}

TEST_F(KeyInputHandlerTest, ShiftAloneStartsAnAreaAtTheSelectionOrThePointer) {
  WindowPanel panel;
  FakeInputEngine engine;
  // Key 16 is Shift itself. It is bound here so that its release also has an action to find.
  KeyInputHandler& keys = keysWith("open,1,16\n", {.panel = &panel, .engine = &engine});
  EXPECT_TRUE(keys.handleKey(1, 16));
  EXPECT_TRUE(panel.hasAreaStart());
  // A release of a key with Shift drops it; the next Shift takes the selection's box.
  EXPECT_EQ(keys.actionForKey(1, 16), u"open");
  EXPECT_FALSE(panel.hasAreaStart());
  // Gives the engine a selection box, the second place an area can start from.
  engine.box.set(1.0f, 2.0f, 3.0f, 4.0f);
  keys.handleKey(1, 16);
  EXPECT_TRUE(panel.hasAreaStart());
  // These modifiers lack Shift, so the lookup finds no binding and leaves the area start alone.
  EXPECT_EQ(keys.actionForKey(2, 16), u"");
  EXPECT_TRUE(panel.hasAreaStart());
}

TEST_F(KeyInputHandlerTest, ReleasesFallBackToThePlainKey) {
  // A lookup tries the exact modifiers first and then the key with none. Ctrl with 65 finds ctrlA,
  // while Shift with 65 has no line of its own and ends at plainA.
  KeyInputHandler& keys = keysWith("plainA,0,65\nctrlA,2,65\n,1,66\nplainB,0,66\n");
  const struct {
    int modifiers;
    int keyCode;
    Text action;
  } cases[] = {
      {1, 65, u"plainA"}, {2, 65, u"ctrlA"},  {0, 65, u"plainA"},
      {3, 67, u""},       {1, 66, u"plainB"},  // an empty action falls back too
      {1, 0, u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(keys.releaseAction(c.modifiers, c.keyCode), c.action) << c.modifiers << " " << c.keyCode;
  }
}

TEST_F(KeyInputHandlerTest, ABoundKeyShowsItsButtonPressedWhileDown) {
  VEXNOR_REQUIRE_SHIPPED_FONTS();
  std::ofstream(userFolder() / "boxes.txt", std::ios::binary) << "h,1,0\r\nt-p,100.0,100.0,3,4,true,\r\n";
  writeData("box-styles.txt", "1=a|111111|222222|333333|DejaVu Sans\n");
  // The button has the same name as the action bound below, and that is how the key finds it.
  writeData("box-t.def", "#columns-4,,1\n#width-60,,1\nv,Vee,1,t-p\n");
  state_->viewWidth = 2000;
  SettingsStore store(*state_);
  store.load();
  GraphicsHub& drawing = hub(2000, 1000);
  for (const auto& entry : store.entries()) entry->drawItems(drawing, 0.0f, 0.0f);
  store.setVisible(true);
  const auto box = store.findEntryByName(u"t");
  ASSERT_TRUE(box);

  KeyInputHandler& keys = keysWith("v,2,86\n", {.settings = &store});
  keys.handleKey(2, 86);
  EXPECT_TRUE(box->items()[0].pressed);
  // Looking up the action at the release also lets the button up again, so the call is needed for
  // more than its result.
  EXPECT_EQ(keys.actionForKey(2, 86), u"v");
  EXPECT_FALSE(box->items()[0].pressed);
}

// A plain keyboard writes notes with either shipped set: the digits, minus and full stop type
// their note, the arrows step the caret and Backspace deletes before it.
TEST_F(KeyInputHandlerTest, TheShippedSetsBindNoteEntry) {
  const struct {
    int keyCode;
    const char16_t* word;
    const char16_t* argument;
  } keys[] = {
      {48, words::kTypeKey, u"0"},      {49, words::kTypeKey, u"1"},
      {53, words::kTypeKey, u"5"},      {55, words::kTypeKey, u"7"},
      {57, words::kTypeKey, u"9"},      {45, words::kTypeKey, u"-"},
      {46, words::kTypeKey, u"."},      {37, words::kCaretStep, u"left"},
      {38, words::kCaretStep, u"up"},   {39, words::kCaretStep, u"right"},
      {40, words::kCaretStep, u"down"}, {8, words::kCaretDeleteBackward, u""},
  };
  for (const char* set : {"default-keys.txt", "function-keys.txt"}) {
    std::ifstream in(std::string(VEXNOR_SHIPPED_BASE_DIR) + "data/user/" + set, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Either shipped text is loaded under the default name, so both take the same path through the
    // handler.
    KeyInputHandler& handler = keysWith(text.str());
    for (const auto& key : keys) {
      const Text action = handler.actionForKey(0, key.keyCode);
      const CommandWordRow* row = CommandWordTable::find(action);
      // Stops the test here because the row is used right below.
      ASSERT_NE(row, nullptr) << set << " key " << key.keyCode << " action " << toUtf8(action);
      EXPECT_EQ(TextView(row->word), TextView(key.word)) << set << " key " << key.keyCode;
      // The action text holds the command word and its argument together. The row supplies the
      // word and the call cuts out the argument, so key 48 has to give kTypeKey and "0".
      const CommandCall call{*row, action, false, 0, Text()};
      EXPECT_EQ(call.argument(), TextView(key.argument)) << set << " key " << key.keyCode;
    }
  }
}

}  // namespace
}  // namespace vexnor
