/*
 * Sends command texts through the controller and checks what they change in the panel items, the
 * layouts, the named boxes, the application state and the fake windows. A test first prepares the
 * layout file, the items or the form its command works on, then calls run, then reads the result
 * from the object concerned. Argument handling differs between commands: some ignore an argument
 * that is not a number, others take it as 0, and the expected values pin down which.
 */
#include "control/commands/panel_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

#include "control/command_window_fake.h"
#include "control/command_words.h"
#include "control/commands/page_setup_texts.h"
#include "control/controller_fixture.h"
#include "control/panel/entry_list_panel.h"
#include "control/panel/panel_texts.h"
#include "foundation/numbers.h"

namespace vexnor::test_support {
namespace {

namespace ps = page_setup_texts;

class PanelCommandsTest : public ControllerTest {
 public:
  void SetUp() override {
    ControllerTest::SetUp();
    commandWindow = std::make_unique<FakeCommandWindow>();
    // The controller is handed a plain pointer while the fixture keeps ownership, so the tests can
    // read the fake's counters afterwards.
    controller_->setCommandWindow(commandWindow.get());
  }
  // Takes the command without its "cmd=" prefix, which is added here.
  void run(TextView command, int number = 0) { controller_->dispatch(Text(u"cmd=") + Text(command), number); }
  void writeLayout(const std::string& name, const std::string& text) {
    const std::filesystem::path data = folder_ / "base" / "data";
    std::filesystem::create_directories(data);
    // The stream is a temporary, so the file is flushed and closed before loadStyles runs. Binary
    // mode keeps the line ends as written.
    std::ofstream(data / ("layout-" + name + ".def"), std::ios::binary) << text;
    layouts_->loadStyles(*state_);
  }
  void addItem(TextView name, int state = 0) {
    panel_->addItem(name, u"", name, u"view", 0, 0, false, u"", u"", u"", u"");
    // The state is set by name, so the item has to be in the panel first.
    panel_->setItemState(name, state);
  }
  // The page-setup form as the page-setup layout shows it.
  void showPageForm(TextView width, TextView height) {
    const Text sep(texts::kEntryListSeparator);
    // Names and values are parallel lists matched by position, so both must keep the same order. A
    // form of 300 and 200 becomes 300, 200 and then 10 for left, top, right and bottom.
    const Text names = Text(ps::kWidthEntry) + sep + ps::kHeightEntry + sep + ps::kLeftEntry + sep +
                       ps::kTopEntry + sep + ps::kRightEntry + sep + ps::kBottomEntry + sep;
    const Text values =
        Text(width) + sep + Text(height) + sep + u"10" + sep + u"10" + sep + u"10" + sep + u"10" + sep;
    panel_->entryList().setEntriesFromText(names, values, true);
  }
  Text formValue(TextView entry) { return panel_->entryList().getEntryField(entry, texts::kEntryKeyValue); }

  std::unique_ptr<FakeCommandWindow> commandWindow;
};

}  // namespace

TEST_F(PanelCommandsTest, LayoutItemsSetOnlyNumberStates) {
  writeLayout("cmdtest", "percentToggle,Percent,1\nscaleModeFirst,First,1\nscaleModeSecond,Second,1\n");
  // Only percentToggle carries a number after its colon and ends at 1. The entry without a colon
  // and the one with "x" stay at 0, and the empty and the unknown entries must not disturb the
  // others.
  run(u"layoutShow-cmdtest,percentToggle:1,scaleModeFirst,scaleModeSecond:x,,unknownItem:1");
  EXPECT_EQ(layouts_->currentLayout(), u"cmdtest");
  EXPECT_EQ(panel_->getItemState(words::kPercentToggle), 1);
  EXPECT_EQ(panel_->getItemState(words::kScaleModeFirst), 0);
  EXPECT_EQ(panel_->getItemState(words::kScaleModeSecond), 0);
}

TEST_F(PanelCommandsTest, SettingsBoxWithAnExistingNameGetsTheCopySuffix) {
  run(u"settingsBoxAdd-Mine");
  // The first add must have made the plain name, or the second would meet no duplicate and the
  // suffix check would prove nothing.
  ASSERT_NE(boxes_->findEntryByName(u"Mine"), nullptr);
  EXPECT_EQ(boxes_->findEntryByName(u"Mine copy"), nullptr);
  run(u"settingsBoxAdd-Mine");
  EXPECT_NE(boxes_->findEntryByName(u"Mine copy"), nullptr);
}

TEST_F(PanelCommandsTest, ItemSwitchesAndPairs) {
  struct Case {
    const char* name;
    std::vector<const char16_t*> commands;
    const char16_t* item;
    int expected;
  };
  const std::vector<Case> cases = {
      {"percent once", {u"percentToggle"}, words::kPercentToggle, 1},
      {"percent twice restores", {u"percentToggle", u"percentToggle"}, words::kPercentToggle, 0},
      {"first switch", {u"appSwitchFirst"}, words::kAppSwitchFirst, 1},
      {"scale mode pair lights its own", {u"scaleModeSecond"}, words::kScaleModeSecond, 1},
      {"scale mode pair puts the other out",
       {u"scaleModeFirst", u"scaleModeSecond"},
       words::kScaleModeFirst,
       0},
      {"entry source pair", {u"entrySourceFirst"}, words::kEntrySourceFirst, 1},
      {"switch by its word", {u"appSwitchByWord-toggle"}, words::kAppSwitchByWord, 1},
      {"switch by another word", {u"appSwitchByWord-other"}, words::kAppSwitchByWord, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from fresh items, all in state 0, so an expected 0 after two commands means
    // the second one undid the first. With scaleModeFirst then scaleModeSecond, the first item
    // goes to 1 and back to 0.
    panel_->clearItems();
    for (const char16_t* item : {words::kPercentToggle, words::kAppSwitchFirst, words::kScaleModeFirst,
                                 words::kScaleModeSecond, words::kEntrySourceFirst, words::kAppSwitchByWord})
      addItem(item);
    for (const char16_t* command : c.commands) run(command);
    EXPECT_EQ(panel_->getItemState(c.item), c.expected);
  }
}

// Each option in the flag text has its own semicolon on both sides, so neighbours meet as ";;".
// Giving flat to ";sharp;;minor;" removes ";sharp;", keeps ";minor;" and appends ";flat;". An
// option that is already present is removed instead of added twice.
TEST_F(PanelCommandsTest, ChordOptionsExcludeTheOtherAccidental) {
  struct Case {
    const char* name;
    const char16_t* before;
    const char16_t* command;
    const char16_t* expected;
  };
  const std::vector<Case> cases = {
      {"flat replaces sharp", u";sharp;;minor;", u"chordOption-flat", u";minor;;flat;"},
      {"given again goes", u";sharp;;minor;", u"chordOption-minor", u";sharp;"},
      {"seventh is added", u";flat;", u"chordOption-seventh", u";flat;;seventh;"},
      {"sharp on nothing", u"", u"chordOption-sharp", u";sharp;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    controller_->commandState().flagText.set(c.before);
    run(c.command);
    EXPECT_EQ(controller_->commandState().flagText.get(), c.expected);
  }
}

TEST_F(PanelCommandsTest, PageOrientationTakesTheFormsTwoSizes) {
  struct Case {
    const char* name;
    const char16_t* width;
    const char16_t* height;
    const char16_t* command;
    const char16_t* expectedWidth;
    const char16_t* expectedHeight;
  };
  // Landscape puts the larger size in the width and portrait the smaller, so 300 by 200 is
  // unchanged by the first and swapped by the second. Sizes that do not read as integers,
  // including 2.5, give way to 297 by 210.
  const std::vector<Case> cases = {
      {"landscape of 300 and 200", u"300", u"200", u"pageLandscape", u"300", u"200"},
      {"landscape of 200 and 300", u"200", u"300", u"pageLandscape", u"300", u"200"},
      {"landscape of non-integers", u"2.5", u"wide", u"pageLandscape", u"297", u"210"},
      {"portrait of 300 and 200", u"300", u"200", u"pagePortrait", u"200", u"300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    showPageForm(c.width, c.height);
    run(c.command);
    EXPECT_EQ(formValue(ps::kWidthEntry), c.expectedWidth);
    EXPECT_EQ(formValue(ps::kHeightEntry), c.expectedHeight);
    // The form and the paper are separate stores, and the command has to leave both with the same
    // sizes.
    const auto [width, height] = paperSize();
    EXPECT_EQ(numbers::formatInt(width), c.expectedWidth);
    EXPECT_EQ(numbers::formatInt(height), c.expectedHeight);
  }
}

// No page form is shown here, so the paper is the only place the size can be read from. With a
// single number only the width is checked.
TEST_F(PanelCommandsTest, PageSizeUnderAnotherLayoutChangesThePaper) {
  run(u"pageSizeSet-148_210");
  EXPECT_EQ(paperSize(), (std::array{148, 210}));
  run(u"pageSizeSet-148");
  EXPECT_EQ(paperSize()[0], 148);
}

TEST_F(PanelCommandsTest, BindingSetNamesThatLeaveTheDataFolderAreRefused) {
  struct Case {
    const char16_t* name;
    bool taken;
  };
  // Both kinds of slash count as a way into another folder, whatever the platform, and a control
  // character is refused as well.
  const std::vector<Case> cases = {
      {u"mine.keys", true},       {u"../mine.keys", false}, {u"sub/mine.keys", false},
      {u"sub\\mine.keys", false}, {u"..", false},           {u"bad\u0007name", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.name));
    // Resetting the name for each case makes a refusal visible: the old value must survive. The
    // load counter keeps running across the cases, so only its difference is compared.
    state_->keyBindingName.set(u"before");
    const int loads = commandWindow->bindingLoads;
    run(Text(u"bindingSetChoice-") + c.name);
    EXPECT_EQ(state_->keyBindingName.get(), c.taken ? Text(c.name) : Text(u"before"));
    EXPECT_EQ(commandWindow->bindingLoads - loads, c.taken ? 1 : 0);
  }
}

TEST_F(PanelCommandsTest, WindowStepsGoThroughTheWindowInterfaces) {
  run(u"viewModeSet_2");
  EXPECT_EQ(commandWindow->viewMode, 2);
  // A mode that is not a number leaves the last one in place, and the cursor side below behaves
  // the same way.
  run(u"viewModeSet_x");
  EXPECT_EQ(commandWindow->viewMode, 2);
  run(u"cursorSideSet-3");
  EXPECT_EQ(window.side, 3);
  run(u"cursorSideSet-x");
  EXPECT_EQ(window.side, 3);
  const int full = state_->fullScreen;
  run(u"fullScreenToggle");
  // The toggle flips between 0 and 1, so the test works from either starting value. The single
  // layout entry also shows that the commands before it asked for none.
  EXPECT_EQ(state_->fullScreen, 1 - full);
  EXPECT_EQ(window.layouts(), std::vector<bool>{true});
  run(u"hintClear");
  run(u"bindingsStore");
  EXPECT_EQ(commandWindow->hintClears, 1);
  EXPECT_EQ(commandWindow->bindingStores, 1);
}

TEST_F(PanelCommandsTest, StartUpSettingsTakeTheArgumentAsInt) {
  run(u"transparencySet-x");
  // Alpha is derived from the argument, so the test compares two runs instead of fixing a number:
  // "x" must give the same alpha as an explicit 0.
  const int alphaOfZero = state_->alpha;
  run(u"startupSettingThird-7");
  EXPECT_EQ(state_->settingsInt1, 7);
  run(u"startupSettingFourth-y");
  EXPECT_EQ(state_->settingsInt2, 0);
  run(u"userDpiSet-300");
  EXPECT_EQ(state_->userDpi, 300);
  // One entry for the whole sequence so far means that the settings before it recorded no layout
  // of their own.
  EXPECT_EQ(window.layouts(), std::vector<bool>{true});
  run(u"transparencySet-0");
  EXPECT_EQ(state_->alpha, alphaOfZero);
}

TEST_F(PanelCommandsTest, EntryListNumberAsksForARefill) {
  // The pending refill is cleared first, so that the flag found later can only come from the
  // command.
  panel_->entryList().setRefill(false);
  run(u"entryListNumberSet-4");
  EXPECT_EQ(state_->currentNameGroup, 4);
  EXPECT_TRUE(panel_->entryList().refillPending());
  run(u"entryListNumberSet-x");
  EXPECT_EQ(state_->currentNameGroup, 0);
}

}  // namespace vexnor::test_support

namespace vexnor::test_support {

TEST_F(PanelCommandsTest, AreaStoredUnderItsPageNumberShowsInTheEntryList) {
  // The "#" in the name is replaced by the page number, which gives "page1" here. The names are
  // searched as a whole because the position of the new entry does not matter.
  run(u"areaStoreToggle-page#");
  std::vector<Text> names;
  for (const EntryListItem& entry : panel_->entryList().entries()) names.push_back(entry.name());
  EXPECT_NE(std::find(names.begin(), names.end(), Text(u"page1")), names.end());
}

}  // namespace vexnor::test_support
