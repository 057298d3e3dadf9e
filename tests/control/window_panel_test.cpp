#include "control/panel/window_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "control/panel/panel_texts.h"
#include "control/panel_fixture.h"

namespace vexnor {
namespace {

// A panel at 240 dpi, 1200 px wide with six rows of 50 px plus the margins.
struct LaidOutPanel {
  LaidOutPanel() { panel.setGeometry(1200.0f, 320.0f, 6, false); }
  void addGrid(int count) {
    for (int i = 0; i < count; ++i)
      panel.appendItem(u"item" + fromUtf8(std::to_string(i)), texts::kUnsetMarker, u"");
  }
  WindowPanel panel;
};

TEST(WindowPanelGeometry, MarginAndRowHeightFollowTheResolution) {
  LaidOutPanel laid;
  EXPECT_EQ(laid.panel.margin(), 10.0f);
  EXPECT_EQ(laid.panel.rowHeight(), 50.0f);  // (320 - 2 x 10) / 6
  EXPECT_EQ(laid.panel.height(), 20.0f);     // no row yet: the margins alone
}

TEST(WindowPanelGeometry, ThirteenItemsMakeRowsOfSixSixAndOne) {
  LaidOutPanel laid;
  laid.addGrid(13);
  laid.panel.layoutItems();
  const auto items = laid.panel.items();
  EXPECT_FLOAT_EQ(items[5].x, 5 * 1180.0f / 6.0f);
  EXPECT_EQ(items[5].y, 0.0f);
  EXPECT_EQ(items[6].x, 0.0f);
  EXPECT_EQ(items[6].y, 50.0f);
  EXPECT_EQ(items[12].x, 0.0f);
  EXPECT_EQ(items[12].y, 100.0f);
  EXPECT_TRUE(items[6].firstInRow);
  EXPECT_TRUE(items[12].firstInRow);
  EXPECT_FALSE(items[7].firstInRow);
  // The last, unfinished row adds no height.
  EXPECT_EQ(laid.panel.completedRowsHeight(), 100.0f);
  EXPECT_EQ(laid.panel.height(), 120.0f);
}

TEST(WindowPanelGeometry, NoMoreThanSevenRowsAreLaidOut) {
  LaidOutPanel laid;
  laid.addGrid(6 * 7 + 2);
  laid.panel.layoutItems();
  const auto items = laid.panel.items();
  EXPECT_EQ(items[41].y, 300.0f);
  EXPECT_EQ(items[42].w, 0.0f);  // never placed
  EXPECT_EQ(laid.panel.completedRowsHeight(), 350.0f);
}

TEST(WindowPanelGeometry, AColumnCountBelowOneCountsAsTheDefault) {
  LaidOutPanel laid;
  laid.addGrid(7);
  laid.panel.setColumnsPerRow(0);
  laid.panel.layoutItems();
  const auto items = laid.panel.items();
  EXPECT_FLOAT_EQ(items[0].w, 1180.0f / 6.0f);
  EXPECT_EQ(items[6].y, 50.0f);
}

TEST(WindowPanelGroups, MembersRunRightOfTheHead) {
  LaidOutPanel laid;
  laid.panel.appendItem(u"head", u",B,C,", u"");
  laid.panel.appendItem(u"B", u"", u"");
  laid.panel.appendItem(u"C", u"", u"");
  laid.panel.appendItem(u"next", texts::kUnsetMarker, u"");
  laid.panel.layoutItems();
  const auto items = laid.panel.items();
  const float cell = 1180.0f / 6.0f;
  EXPECT_FALSE(items[1].visible);
  EXPECT_FLOAT_EQ(items[1].x, cell);
  EXPECT_FLOAT_EQ(items[2].x, 2 * cell);
  EXPECT_EQ(items[2].y, 0.0f);
  EXPECT_FLOAT_EQ(items[3].x, cell);  // members take no grid cell
}

TEST(WindowPanelGroups, AHeadInTheLastColumnTurnsItsRunDownAndLeftOnce) {
  LaidOutPanel laid;
  laid.addGrid(5);
  laid.panel.appendItem(u"head", u",B,C,D,", u"");
  for (const char16_t* name : {u"B", u"C", u"D"}) laid.panel.appendItem(name, u"", u"");
  laid.panel.layoutItems();
  const auto items = laid.panel.items();
  const float cell = 1180.0f / 6.0f;
  EXPECT_FLOAT_EQ(items[5].x, 5 * cell);
  EXPECT_FLOAT_EQ(items[6].x, 5 * cell);  // one row down, in the head's column
  EXPECT_EQ(items[6].y, 50.0f);
  EXPECT_FLOAT_EQ(items[7].x, 4 * cell);
  EXPECT_FLOAT_EQ(items[8].x, 3 * cell);
  EXPECT_EQ(items[8].y, 50.0f);
}

TEST(WindowPanelItems, LookupsTakeTheFirstOrTheLastMatch) {
  WindowPanel panel;
  panel.appendItem(u"twin", texts::kUnsetMarker, u"first");
  panel.appendItem(u"twin", texts::kUnsetMarker, u"second");
  panel.setItemState(u"twin", 1);
  panel.addItem(u"twin", texts::kUnsetMarker, u"third", u"view", 0, 10, false, u"", u"", u"", u"");
  panel.setItemState(u"twin", 0);
  panel.setItemText(u"other", u"never");  // no such item: nothing changes

  EXPECT_EQ(panel.indexOfItem(u"twin"), 0);
  EXPECT_EQ(panel.getItemText(u"twin"), u"third");
  EXPECT_EQ(panel.findItem(u"twin")->viewName, u"view");
  EXPECT_EQ(panel.getItemState(u"missing"), 0);
  EXPECT_EQ(panel.getItemText(u"missing"), u"");
  EXPECT_FALSE(panel.findItem(u"missing"));
  EXPECT_EQ(panel.indexOfItem(u"missing"), -1);
}

TEST(WindowPanelItems, GroupTextDecidesVisibility) {
  WindowPanel panel;
  panel.appendItem(u"plain", texts::kUnsetMarker, u"");
  panel.appendItem(u"member", u"", u"");
  panel.appendItem(u"head", u",member,", u"");
  const auto items = panel.items();
  EXPECT_TRUE(items[0].visible);
  EXPECT_EQ(items[0].groupText, u"");
  EXPECT_FALSE(items[1].visible);
  EXPECT_TRUE(items[2].visible);
  EXPECT_EQ(items[0].keyCode, -1);
}

TEST(WindowPanelItems, ClearItemStateResetsNamesBeginningWithThePrefix) {
  WindowPanel panel;
  for (const char16_t* name : {u"mode", u"modeA", u"theMode"})
    panel.appendItem(name, texts::kUnsetMarker, u"");
  for (const char16_t* name : {u"mode", u"modeA", u"theMode"}) panel.setItemState(name, 1);
  panel.clearItemState(u"mode");
  EXPECT_EQ(panel.getItemState(u"mode"), 0);
  EXPECT_EQ(panel.getItemState(u"modeA"), 0);
  EXPECT_EQ(panel.getItemState(u"theMode"), 1);
}

TEST(WindowPanelItems, ClearItemsEmptiesThePanelAndHidesBarAndEntry) {
  WindowPanel panel;
  test_support::FakeTextEntryArea area;
  panel.setTextEntryArea(&area);
  area.setText(u"typed", false);
  panel.openTextBar(1, 1, u"Caption");
  panel.appendItem(u"a", texts::kUnsetMarker, u"");
  panel.setColumnsPerRow(3);
  CommonUtil::labelHeight = 12.0f;

  panel.clearItems();
  EXPECT_TRUE(panel.items().empty());
  EXPECT_FALSE(panel.textBar().visible());
  EXPECT_FALSE(area.shown);
  EXPECT_EQ(area.text(), u"");
  EXPECT_EQ(panel.columnsInRow(6), 6);
  EXPECT_EQ(CommonUtil::labelHeight.load(), -1.0f);
}

TEST(WindowPanelViews, PopViewWithOneViewFollowsTheSelection) {
  WindowPanel panel;
  panel.showView(u"first");
  EXPECT_EQ(panel.requestedView(), u"first");
  panel.popView();
  EXPECT_EQ(panel.requestedView(), u"");
  EXPECT_TRUE(panel.viewOpen());
}

TEST(WindowPanelViews, ShowViewClearsPressedFlagsAndTheExpandedGroup) {
  WindowPanel panel;
  panel.setExpandedGroup(u",a,");
  panel.showView(u"v");
  EXPECT_EQ(panel.expandedGroup(), u"");
  panel.setViewAnchor(10.7f, 20.2f, true);
  EXPECT_TRUE(panel.viewOpen());
  panel.setViewAnchor(0, 0, false);
  EXPECT_FALSE(panel.viewOpen());
}

TEST(WindowPanelTextBar, OpeningTheBarReservesItsHeight) {
  LaidOutPanel laid;
  test_support::FakeTextEntryArea area;
  laid.panel.setTextEntryArea(&area);
  laid.panel.textBar().setHeight(40.0f, 2.0f);
  EXPECT_EQ(laid.panel.height(), 20.0f);  // hidden: no share
  laid.panel.openTextBar(1, 0, u"Find");
  EXPECT_EQ(laid.panel.height(), 20.0f + 81.0f);
  EXPECT_EQ(area.mode, 1);
  EXPECT_EQ(area.fontChoice, 0);
  EXPECT_TRUE(area.shown);
  EXPECT_EQ(laid.panel.textBar().caption(), u"Find");
}

}  // namespace
}  // namespace vexnor
