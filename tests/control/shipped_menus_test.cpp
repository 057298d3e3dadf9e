// The shipped menus, panel layouts and key sets as a user meets them: every command a musician
// looks for sits in the menu users of score editors expect it in, every entry and button runs a
// command the dispatcher carries out, and each key a menu shows runs that very entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "control/command_call.h"
#include "control/command_word_table.h"
#include "control/key_input_fixture.h"
#include "control/panel/definition_text.h"
#include "control/panel/panel_item_table.h"
#include "control/panel/panel_texts.h"
#include "control/panel_refresh_texts.h"
#include "foundation/text_helpers.h"

namespace vexnor {
namespace {

std::string shippedFile(const std::string& name) {
  std::ifstream in(std::string(VEXNOR_SHIPPED_BASE_DIR) + "data/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Whether a dispatched name runs a command: a word of the table with its argument when it needs one.
bool runsACommand(TextView name) {
  const CommandWordRow* row = CommandWordTable::find(name);
  if (row == nullptr || row->handler == nullptr) return false;
  const CommandCall call{*row, name, false, 0, Text()};
  return row->argument != ArgumentRule::kRequired || !call.argument().empty();
}

class ShippedMenusTest : public test_support::KeyInputTest {
 protected:
  void SetUp() override {
    KeyInputTest::SetUp();
    writeData("item-styles.txt", shippedFile("item-styles.txt"));
    writeData("menu-items.def", shippedFile("menu-items.def"));
    table_ = std::make_unique<PanelItemTable>(*state_);
  }
  void TearDown() override {
    table_.reset();
    KeyInputTest::TearDown();
  }

  // The top menu each entry is reached from, by the entry's name: the groups are followed down
  // from the top bar, so an entry of a group no menu opens is in none.
  std::multimap<Text, Text> topMenuOfEntries() const {
    std::multimap<Text, Text> reached;
    const std::vector<PanelItem> items = table_->items();
    const auto walk = [&](const auto& self, const Text& group, const Text& top, int depth) -> void {
      if (depth > 3) return;
      for (const PanelItem& item : items) {
        if (item.group != group) continue;
        if (item.name.starts_with(texts::kMenuLevelMarker)) {
          self(self, item.name.substr(1), top, depth + 1);
        } else {
          reached.emplace(item.name, top);
        }
      }
    };
    for (const PanelItem& top : table_->rootItems()) walk(walk, top.name.substr(1), top.text, 1);
    return reached;
  }

  std::unique_ptr<PanelItemTable> table_;
};

TEST_F(ShippedMenusTest, EachCommandSitsInTheMenuUsersLookIn) {
  const struct {
    const char16_t* menu;
    const char16_t* command;
  } expected[] = {
      {u"File", u"documentNew"},
      {u"File", u"documentOpen"},
      {u"File", u"openStored1"},
      {u"File", u"importFrom-xml"},
      {u"File", u"importFrom-gpx"},
      {u"File", u"importFrom-text"},
      {u"File", u"documentSave"},
      {u"File", u"saveDocumentAs"},
      {u"File", u"exportAs-pdf"},
      {u"File", u"exportAs-svg"},
      {u"File", u"exportAs-emf"},
      {u"File", u"exportAs-png"},
      {u"File", u"exportAs-jpeg"},
      {u"File", u"exportAs-bmp"},
      {u"File", u"exportAs-midi"},
      {u"File", u"printerList"},
      {u"File", u"layoutShow-pagesetup"},
      {u"File", u"quitChecked"},
      {u"Edit", u"undoFirst"},
      {u"Edit", u"copyScore"},
      {u"Edit", u"pasteScore"},
      {u"Edit", u"deleteNamed"},
      {u"Edit", u"selectAll"},
      {u"Edit", u"barInsert-1"},
      {u"Edit", u"barDelete"},
      {u"Notes", u"layoutShow-typing"},
      {u"Notes", u"eventValueCode_-2"},
      {u"Notes", u"eventValueCode_0"},
      {u"Notes", u"eventValueCode_3"},
      {u"Notes", u"eventSwitch"},
      {u"Notes", u"eventSetFifth-2"},
      {u"Notes", u"pairedMarksMode-slur-pair"},
      {u"Notes", u"eventSetThird-1"},
      {u"Notes", u"eventSetThird-2"},
      {u"Notes", u"eventSetSecond-1"},
      {u"Notes", u"eventSetSecond--1"},
      {u"Rows", u"rowEdit-convert=tostaff"},
      {u"Rows", u"rowEdit-convert=tonumbered"},
      {u"Rows", u"rowEdit-convert=fromtablature"},
      {u"Rows", u"rowInsertEmptyAfter"},
      {u"Rows", u"rowDelete"},
      {u"Rows", u"rowEdit-move=-1"},
      {u"Rows", u"rowEdit-move=1"},
      {u"View", u"zoomTo-in"},
      {u"View", u"zoomTo-out"},
      {u"View", u"zoomTo-fit"},
      {u"View", u"pageNext"},
      {u"View", u"pagePrevious"},
      {u"View", u"layoutShow-main"},
      {u"View", u"bindingSetChoice-default.keys"},
      {u"Play", u"playStart"},
      {u"Play", u"playPause"},
      {u"Play", u"playStop"},
  };
  const std::multimap<Text, Text> reached = topMenuOfEntries();
  for (const auto& entry : expected) {
    const auto [from, to] = reached.equal_range(entry.command);
    const bool inMenu = std::any_of(from, to, [&](const auto& found) { return found.second == entry.menu; });
    EXPECT_TRUE(inMenu) << toUtf8(entry.command) << " is not in " << toUtf8(entry.menu);
  }
}

// An entry whose name no command word matches is drawn and does nothing when picked.
TEST_F(ShippedMenusTest, EveryEntryRunsACommand) {
  for (const auto& [name, top] : topMenuOfEntries()) {
    if (name == texts::kMenuSeparatorName || name.starts_with(texts::kMenuStoredEntryPrefix)) continue;
    EXPECT_TRUE(runsACommand(name)) << toUtf8(top) << " > " << toUtf8(name);
  }
}

// The panel buttons the same: a button that runs nothing is a dead end for a user. The text
// bar's button is the panel's own, and the click-mode light only shows that a mode is on.
TEST(ShippedLayoutsTest, EveryButtonRunsACommandOrThePanelsOwn) {
  const std::set<Text> panelOwn = {texts::kBarButtonName, texts::kClickModeAny};
  for (const auto& file :
       std::filesystem::directory_iterator(std::string(VEXNOR_SHIPPED_BASE_DIR) + "data")) {
    const std::string name = file.path().filename().string();
    if (!name.starts_with("layout-")) continue;
    if (!name.ends_with(".def")) continue;
    for (const Text& line : TextHelpers::splitLines(fromUtf8(shippedFile(name)))) {
      const std::vector<Text> fields = DefinitionText::fields(line);
      if (fields.size() < 3 || fields[0].empty() || fields[0].starts_with(u"#")) continue;
      if (panelOwn.contains(fields[0]) || fields[0].starts_with(texts::kStoredItemPrefix)) continue;
      EXPECT_TRUE(runsACommand(fields[0])) << name << ": " << toUtf8(fields[0]);
    }
  }
}

// With either shipped key set, the key a menu entry shows is one that runs that entry, and the
// conventional keys are shown where users look for them.
TEST_F(ShippedMenusTest, ShownKeysAreTheBoundOnes) {
  const struct {
    const char16_t* command;
    const char16_t* shown;
  } conventional[] = {
      {u"documentNew", u"Ctrl+N"},          {u"documentOpen", u"Ctrl+O"}, {u"documentSave", u"Ctrl+S"},
      {u"saveDocumentAs", u"Ctrl+Shift+S"}, {u"printerList", u"Ctrl+P"},  {u"exportAs-pdf", u"Ctrl+E"},
      {u"quitChecked", u"Ctrl+Q"},          {u"undoFirst", u"Ctrl+Z"},    {u"selectAll", u"Ctrl+A"},
      {u"deleteNamed", u"Delete"},          {u"playStart", u"Space"},     {u"zoomTo-in", u"Ctrl+="},
      {u"zoomTo-out", u"Ctrl+-"},
  };
  for (const char* set : {"default-keys.txt", "function-keys.txt"}) {
    SCOPED_TRACE(set);
    KeyInputHandler& keys = keysWith(shippedFile("user/" + std::string(set)), {.items = table_.get()});
    keys.applyToPanelItems();
    for (const PanelItem& item : table_->items()) {
      if (item.modifiers == PanelItem::kUnboundModifiers) continue;
      EXPECT_EQ(keys.actionForKey(item.modifiers, item.keyCode), item.name)
          << toUtf8(KeyInputHandler::keyName(item.modifiers, item.keyCode));
    }
    if (std::string(set) != "default-keys.txt") continue;
    for (const auto& entry : conventional) {
      const std::optional<PanelItem> item = table_->findItem(entry.command);
      ASSERT_TRUE(item) << toUtf8(entry.command);
      EXPECT_EQ(KeyInputHandler::keyName(item->modifiers, item->keyCode), entry.shown)
          << toUtf8(entry.command);
    }
  }
}

}  // namespace
}  // namespace vexnor
