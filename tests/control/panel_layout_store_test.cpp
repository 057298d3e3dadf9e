/*
 * Runs a PanelLayoutStore against a real WindowPanel and checks what definition text turns into:
 * style rows, buttons, the text bar, the entry list and the docked state. A typical test writes a
 * style file and a layout file into the fixture's data folder, calls makeStore, applies or shows a
 * layout, and reads the panel back. The style file has to be there before makeStore, which loads
 * it, while a layout file is needed only when its layout is applied. The last two tests run over
 * the shipped layouts instead, so they also check the data.
 */
#include "control/panel/panel_layout_store.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>

#include "control/panel/definition_text.h"
#include "control/panel/panel_texts.h"
#include "control/panel/window_panel.h"
#include "control/panel_fixture.h"
#include "foundation/path_text.h"
#include "support/diagnostic_capture.h"
#include "support/shipped_fonts.h"

namespace vexnor {
namespace {

class PanelLayoutStoreTest : public test_support::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // Tall enough that the room above the panel does not cut the list heights asked for here; the
    // test of that limit lowers it to 300.
    state_->viewHeight = 2000;
  }
  // A store over the current state with its panel laid out 1200 px wide.
  void makeStore() {
    store_.loadStyles(*state_);
    panel_.setGeometry(1200.0f, 320.0f, 6, false);
    panel_.setTextEntryArea(&area_);
  }

  PanelLayoutStore store_;
  WindowPanel panel_;
  test_support::FakeTextEntryArea area_;
};

// The number before = is the row, and value(row, part) counts from 1 after the label, so value(1,
// 1) is ff0000 and not a. Row 2 stops after one part, and reading past its end is allowed.
TEST_F(PanelLayoutStoreTest, StyleFileRowsFillAsFarAsTheirValuesReach) {
  writeData("panel-styles.txt", "1=a|ff0000|ffffff|00ff00|Serif\n2=b|000000\n");
  makeStore();
  const StyleTable& styles = store_.styles();
  EXPECT_EQ(styles.rowCount(), 2);
  EXPECT_EQ(styles.value(1, 1), u"ff0000");
  EXPECT_EQ(styles.value(1, 4), u"Serif");
  EXPECT_EQ(styles.value(2, 1), u"000000");
  EXPECT_EQ(styles.value(2, 2), u"");
  // Loading also copies style 1's second colour into the state, as both the current and the
  // default style.
  EXPECT_EQ(state_->currentStyle.get(), u"ffffff");
  EXPECT_EQ(state_->defaultStyle.get(), u"ffffff");
}

TEST(StyleTableParse, LinesNamingNoRowAreSkipped) {
  struct Case {
    const char16_t* text;
    int rows;
    Text rowOneText;
  };
  const Case cases[] = {
      {u"5=far|111111|222222\n1=one|aaaaaa|bbbbbb\n", 2, u"aaaaaa"},  // 5 is beyond the 2 rows
      {u"0=zero|111111\n-1=neg|222222\n", 2, u""},
      {u"x=label|111111\n1==|222222\n=1|333333\n", 2, u""},
      {u"1=lonely\n2=two|222222\n# note\n", 2, u""},
      {u"1=a|b", 0, u""},  // ten characters or fewer: no rows
  };
  for (const Case& c : cases) {
    const StyleTable table = StyleTable::parse(c.text);
    EXPECT_EQ(table.rowCount(), c.rows) << toUtf8(c.text);
    EXPECT_EQ(table.value(1, 1), c.rowOneText) << toUtf8(c.text);
  }
}

TEST_F(PanelLayoutStoreTest, WithoutStyleOneTheDefaultStyleStays) {
  writeData("panel-styles.txt", "2=b|000000|cccccc\n");
  // Read before makeStore, because loading the styles is the step that could overwrite it.
  const Text before = state_->defaultStyle.get();
  makeStore();
  EXPECT_EQ(state_->defaultStyle.get(), before);
}

TEST_F(PanelLayoutStoreTest, ALayoutAddsButtonsWithCarriedStyles) {
  writeData("panel-styles.txt",
            "1=a|111111|222222|333333|DejaVu Sans\n2=b|444444|555555|666666|DejaVu Serif\n");
  // The fields are name, text, style and view. Style 1 gives the first button 222222 as fill, and
  // the second button keeps it. The third replaces the first two colours with aaaaaa and bbbbbb
  // and still has 333333 for its state, and inview changes to style 2 and its font.
  writeData("layout-test.def",
            "first,One,1\n"
            "second,~b:VHdv,,secondView\n"  // no style of its own: the previous line's
            "two,fields\n"                  // too short: does not even set the style
            "third,Three,x|aaaaaa|bbbbbb\n"
            "inview,In view,2,someView\n");
  makeStore();
  store_.applyLayout(u"test", panel_, PanelLayoutStore::kReplace);
  const auto items = panel_.items();
  // Five lines give four items, since the short line adds none.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].textColour, u"111111");
  EXPECT_TRUE(items[0].ownColours);
  EXPECT_EQ(items[0].keyCode, -1);
  EXPECT_EQ(items[1].text, u"Two");
  EXPECT_EQ(items[1].fillColour, u"222222");
  EXPECT_EQ(items[2].textColour, u"aaaaaa");
  EXPECT_EQ(items[2].stateColour, u"333333");  // parts not given keep their values
  EXPECT_EQ(items[3].viewName, u"someView");
  // An item that belongs to a view gets 10 here, where the grid button above has -1.
  EXPECT_EQ(items[3].keyCode, 10);
  EXPECT_EQ(items[3].fontText, u"DejaVu Serif");
  EXPECT_EQ(store_.currentLayout(), u"test");
  // With no #columns line the layout ends with 7 columns, not the 6 given to setGeometry.
  EXPECT_EQ(panel_.columnsInRow(0), 7);
}

// The menus hide the panel while they are open, however many presses they take, and give
// back the layout that was there once they close; closing them twice changes nothing more.
TEST_F(PanelLayoutStoreTest, TheMenusGiveThePanelBackWhenTheyClose) {
  store_.showLayout(u"typing", panel_);
  store_.showMenuLayout(panel_);
  // The second call must not remember the menu layout as the one to return to, or leaving would
  // lead back to the menu instead of to typing.
  store_.showMenuLayout(panel_);
  EXPECT_EQ(store_.currentLayout(), texts::kMenuLayoutName);
  EXPECT_FALSE(panel_.docked());
  store_.leaveMenuLayout(panel_);
  EXPECT_EQ(store_.currentLayout(), u"typing");
  EXPECT_TRUE(panel_.docked());
  store_.leaveMenuLayout(panel_);
  EXPECT_EQ(store_.currentLayout(), u"typing");
}

TEST_F(PanelLayoutStoreTest, KeywordLinesSetColumnsBarAndList) {
  writeData("panel-styles.txt", "1=a|111111|222222|333333|DejaVu Sans\n");
  // The numbers after a keyword are its arguments. #entrybar-2-1-0 makes the bar two lines high,
  // sets the entry mode to 1 and the font choice to 0; #list-3 gives a list of three rows.
  writeData("layout-keys.def",
            "#columns-0,,1\n"  // below one: the layout default
            "#labels-own,,1\n"
            "#entrybar-2-1-0,Caption,1\n"
            "#list-3,,1\n");
  makeStore();
  store_.applyLayout(u"keys", panel_, PanelLayoutStore::kReplace);
  EXPECT_EQ(panel_.columnsInRow(3), 7);
  // labelHeight is static, so a layout changes it for the whole process and not just for this
  // panel.
  EXPECT_EQ(CommonUtil::labelHeight.load(), -2.0f);
  EXPECT_TRUE(panel_.textBar().visible());
  EXPECT_EQ(panel_.textBar().height(), 2 * panel_.lineHeight());
  EXPECT_EQ(panel_.textBar().caption(), u"Caption");
  EXPECT_EQ(panel_.textBar().frameColour(), u"222222");
  EXPECT_EQ(area_.mode, 1);
  EXPECT_EQ(area_.fontChoice, 0);
  // The bar's own button is an ordinary panel item that the bar knows by index, so the index has
  // to lead back to it.
  const auto button = panel_.itemAt(panel_.textBar().itemIndex());
  ASSERT_TRUE(button);
  EXPECT_EQ(button->name, texts::kBarButtonName);
  EXPECT_EQ(button->viewName, texts::kTextBarView);
  EXPECT_TRUE(panel_.entryList().visible());
  EXPECT_EQ(panel_.entryList().rows(), 3);
}

TEST_F(PanelLayoutStoreTest, TheListIsNoTallerThanTheRoomAboveThePanel) {
  writeData("layout-list.def", "#list-50,,1\nfirst,One,1\n");
  // Set before the layout is applied, since that is when the list gets its height. Fifty rows
  // would need more than this window has.
  state_->viewHeight = 300;
  makeStore();
  store_.applyLayout(u"list", panel_, PanelLayoutStore::kReplace);
  EXPECT_LE(panel_.entryList().height(), 300.0f);
}

TEST_F(PanelLayoutStoreTest, NamesThatCouldLeaveTheDataFolderReadNothing) {
  writeData("layout-safe.def", "first,One,1\nsecond,Two,1\n");
  std::filesystem::create_directories(folder_->path() / "base" / "data" / "sub");
  writeData("sub/layout-x.def", "first,One,1\nsecond,Two,1\n");
  makeStore();
  // Each name is refused for a path separator or for dots that lead upwards. The backslash counts
  // on every platform, even where it is an ordinary character in file names.
  for (const char16_t* name : {u"../data/layout-safe", u"sub/x", u"..", u"a\\b"}) {
    EXPECT_FALSE(DefinitionText::isSafeName(name));
    store_.applyLayout(name, panel_, PanelLayoutStore::kReplace);
    EXPECT_TRUE(panel_.items().empty()) << toUtf8(name);
  }
  // The same file under its plain name gives both buttons, so it was readable all along.
  store_.applyLayout(u"safe", panel_, PanelLayoutStore::kReplace);
  EXPECT_EQ(panel_.items().size(), 2u);
}

TEST_F(PanelLayoutStoreTest, BackReturnsToThePreviousLayoutOrTheDefault) {
  makeStore();
  store_.showLayout(u"first", panel_);
  EXPECT_TRUE(panel_.nonDefaultLayout());
  // Nothing was shown before first, so back falls to the default layout. After second and third it
  // goes one step, to second.
  store_.back(panel_);
  EXPECT_EQ(store_.currentLayout(), texts::kDefaultLayoutName);
  EXPECT_FALSE(panel_.nonDefaultLayout());
  store_.showLayout(u"second", panel_);
  store_.showLayout(u"third", panel_);
  store_.back(panel_);
  EXPECT_EQ(store_.currentLayout(), u"second");
  // The reset name is a request and does not become the current name itself; the default layout's
  // name does.
  store_.showLayout(texts::kResetLayoutName, panel_);
  EXPECT_EQ(store_.currentLayout(), texts::kDefaultLayoutName);
}

// Each shown layout decides whether the panel sits in its dock: only there is it drawn and
// does the pointer find it and its buttons.
TEST_F(PanelLayoutStoreTest, ALayoutNamedUndockedLeavesThePanelUndrawnAndUnhit) {
  VEXNOR_REQUIRE_SHIPPED_FONTS();
  writeData("layout-tools.def", "first,One,1\n");
  writeData("layout-tools-undocked.def", "first,One,1\n");
  makeStore();
  panel_.attach(*state_, hub(1200.0f, 2000.0f));
  panel_.setGeometry(1200.0f, 320.0f, 6, false);
  struct Step {
    const char* name;
    std::function<void()> show;
    bool docked;
  };
  // The steps share one store and build on each other: back returns to tools only because tools
  // was shown before the undocked layout.
  const Step steps[] = {
      {"a plain layout", [&] { store_.showLayout(u"tools", panel_); }, true},
      {"an undocked layout", [&] { store_.showLayout(u"tools-undocked", panel_); }, false},
      {"back from it", [&] { store_.back(panel_); }, true},
      {"the undocked layout again", [&] { store_.showLayout(u"tools-undocked", panel_); }, false},
      {"the reset name", [&] { store_.showLayout(texts::kResetLayoutName, panel_); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.show();
    EXPECT_EQ(panel_.docked(), step.docked);
    // The bounds and the hit test are judged after a paint. The point used is halfway across and 5
    // px above the window's bottom edge, inside a docked panel.
    panel_.paint();
    const std::optional<PanelItem> first = panel_.findItem(u"first");
    EXPECT_EQ(panel_.bounds().isSet, step.docked);
    EXPECT_EQ(panel_.isOverPanel(600.0f, 1995.0f, false), step.docked);
    // The reset step shows another layout, which need not have a button called first.
    if (first && first->visible) {
      std::array<int, 1> index{};
      const Text command = panel_.commandAt(first->bounds.centerX(), first->bounds.centerY(), index, false);
      EXPECT_EQ(command.empty(), !step.docked);
    }
  }
}

TEST_F(PanelLayoutStoreTest, CurrentLayoutKeyTakesTheSecondPartUpToItsDash) {
  makeStore();
  // The name is split at ~ and the second part is cut at its dash: a~key-1~z gives key-1, then
  // key. A name without ~ is cut as a whole.
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"a~key-1~z", u"key"}, {u"plain-part", u"plain"}, {u"nodash", u"nodash"}};
  for (const auto& [name, key] : cases) {
    store_.applyLayout(name, panel_, PanelLayoutStore::kReplace);
    EXPECT_EQ(store_.currentLayoutKey(), key);
  }
}

TEST_F(PanelLayoutStoreTest, ResetPanelBuildsTheFixedPart) {
  makeStore();
  store_.resetPanel(panel_);
  const auto items = panel_.items();
  // The bar's button is item 0 and takes no place in the grid, which leaves six.
  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(items[0].name, texts::kBarButtonName);
  EXPECT_EQ(panel_.getItemState(texts::kSelectedItemName), 1);
  EXPECT_EQ(items[6].keyCode, 27);
  EXPECT_EQ(items[6].modifiers, 0);
  EXPECT_TRUE(panel_.textBar().visible());
  // The six grid items fill one row.
  EXPECT_EQ(panel_.completedRowsHeight(), panel_.rowHeight());
  EXPECT_EQ(panel_.height(), panel_.textBar().height() + 1.0f + panel_.rowHeight() + 2.0f * panel_.margin());
}

TEST_F(PanelLayoutStoreTest, EveryShippedLayoutAppliesWithoutADiagnostic) {
  useShippedBase();
  state_->viewHeight = 2000;
  // Created before makeStore so that messages from loading the styles are caught too.
  test_support::DiagnosticCapture diagnostics;
  makeStore();
  EXPECT_GT(store_.styles().rowCount(), 0);
  const std::vector<Text> layouts = test_support::shippedDefinitionNames("layout-");
  for (const Text& name : layouts) {
    store_.showLayout(name, panel_);
    EXPECT_FALSE(panel_.items().empty()) << toUtf8(name);
    for (const PanelItem& item : panel_.items()) {
      EXPECT_FALSE(item.textColour.empty()) << toUtf8(name) << " " << toUtf8(item.name);
    }
  }
  // Without a lower bound the loop would pass on an empty list of names.
  EXPECT_GE(layouts.size(), 4u);
  // The message is built only when the check fails, so diagnostics[0] is not read from an empty
  // capture.
  EXPECT_TRUE(diagnostics.empty()) << diagnostics[0];
}

// The docked panel is as high as its completed rows: a button in an unfilled last row would
// be drawn below the window's bottom edge.
TEST_F(PanelLayoutStoreTest, EveryShippedDockedLayoutFillsItsLastRow) {
  useShippedBase();
  makeStore();
  for (const Text& name : test_support::shippedDefinitionNames("layout-")) {
    store_.showLayout(name, panel_);
    // An undocked layout is not drawn, so its last row may stay unfilled. Items of a view are
    // passed over below because they are placed outside the grid.
    if (!panel_.docked()) continue;
    for (const PanelItem& item : panel_.items()) {
      if (!item.visible || !item.viewName.empty()) continue;
      // With 7 columns and 8 buttons, for example, the eighth would end at two row heights while
      // only one row is complete.
      EXPECT_LE(item.y + item.h, panel_.completedRowsHeight()) << toUtf8(name) << " " << toUtf8(item.name);
    }
  }
}

}  // namespace
}  // namespace vexnor
