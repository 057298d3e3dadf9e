// The panel, a settings box and the menus drawn into a real image, then pressed, dragged and
// released at the drawn items' centres as the window would, with an engine fake that records
// what the pointer asks of it.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "control/panel/panel_item_table.h"
#include "control/panel/panel_pointer_engine.h"
#include "control/panel/panel_texts.h"
#include "control/panel/settings_store.h"
#include "control/panel/window_panel.h"
#include "control/panel_fixture.h"
#include "foundation/numbers.h"
#include "layout/drag_handle.h"
#include "support/shipped_fonts.h"

namespace vexnor {
namespace {

// Uses the program's own float format, which is why the expected calls read 99.0 and not 99.
std::string number(float value) { return toUtf8(numbers::formatFloat(value)); }

// Answers the pointer code from fields that a test sets and writes the calls that ask or change
// something down as text, in order. Plain reads such as zoom and selectionCount are not recorded,
// so they do not disturb the expected lists.
class RecordingEngine : public PanelPointerEngine {
 public:
  float zoom() const override { return zoomPercent; }
  float documentScale() const override { return 100.0f; }
  // Recorded before the answer, so a miss shows up too. A box that was not set is hit by no point.
  bool hitsSelection(float x, float y) override {
    calls.push_back("hitsSelection " + number(x) + " " + number(y));
    return selectionBox.isSet && selectionBox.hitTest(x, y);
  }
  int selectionCount() const override { return count; }
  std::optional<DraggedSelection> draggedSelection() override {
    DraggedSelection dragged;
    dragged.kind = u"event;";
    dragged.box = selectionBox;
    return dragged;
  }
  void targetAt(float x, float y) override { calls.push_back("targetAt " + number(x) + " " + number(y)); }
  bool replacesOnDrop() const override { return false; }
  // Six numbers: the area's two corners, then the x where the drag started and the x where it is
  // now.
  void selectInArea(float x1, float y1, float x2, float y2, float startX, float endX) override {
    calls.push_back("selectInArea " + number(x1) + " " + number(y1) + " " + number(x2) + " " + number(y2) +
                    " " + number(startX) + " " + number(endX));
  }
  void selectOverlapping(float x1, float y1, float x2, float y2) override {
    calls.push_back("selectOverlapping " + number(x1) + " " + number(y1) + " " + number(x2) + " " +
                    number(y2));
  }
  // The parts are joined by single blanks, so a post without a value shows two blanks in a row.
  void postMessage(int code, TextView value, TextView a) override {
    calls.push_back("post " + std::to_string(code) + " " + toUtf8(value) + " " + toUtf8(a));
  }
  void removeQueued(int code) override { calls.push_back("removeQueued " + std::to_string(code)); }

  // The calls whose text starts with one of the prefixes, in order.
  std::vector<std::string> only(std::initializer_list<std::string> prefixes) const {
    std::vector<std::string> kept;
    // A call is added once for each prefix it matches, so no prefix passed in should begin
    // another. "select" covers both selection calls.
    for (const std::string& call : calls) {
      for (const std::string& prefix : prefixes) {
        if (call.starts_with(prefix)) kept.push_back(call);
      }
    }
    return kept;
  }

  // In percent: 200 means that one page point takes two window pixels.
  float zoomPercent = 100.0f;
  int count = 0;
  // In page points, unlike the window pixels that the tests press at.
  BoxValue selectionBox;
  std::vector<std::string> calls;
};

float centreX(const BoxValue& box) { return (box.x1 + box.x2) / 2.0f; }
float centreY(const BoxValue& box) { return (box.y1 + box.y2) / 2.0f; }

// A docked panel 600 x 170 at the bottom of a 600 x 420 window at 120 dpi: a bar, a two-entry
// list, and the grid "open", "save", the group head "more" with its members "red" and "green".
class PanelPointer : public test_support::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    VEXNOR_REQUIRE_SHIPPED_FONTS();
    state_->dpi = 120;
    state_->viewWidth = 600;
    state_->viewHeight = 420;
    drawing_ = &hub(600, 420);
    panel_.attach(*state_, *drawing_);
    panel_.setTextEntryArea(&area_);
    panel_.setSelectionQueries(&selection_);
    panel_.setFontText(texts::kTextFontSpec);
    panel_.setGeometry(600, 170.0f, 6, false);
    panel_.setDocked(true);
    panel_.setPointerEngine(&engine_);
    // Made here and not as a plain member because it needs the state, which exists only once the
    // base SetUp has run. The panel gets a bare pointer and the fixture keeps ownership.
    handle_ = std::make_unique<DragHandle>(*state_);
    panel_.setDragHandle(handle_.get());

    panel_.textBar().applyFont(texts::kTextFontSpec);
    panel_.textBar().setHeight(panel_.lineHeight(), 1);
    panel_.openTextBar(0, 1, u"Text");
    EntryListPanel& list = panel_.entryList();
    list.setFont(texts::kTextFontSpec, 35);
    list.setEntriesFromText(u"user|mail", u"ann|ann@example.org", true);
    list.setHeight(2 * list.rowHeight());
    list.setVisible(true);
    // The order fixes the item indexes that tests check: open 0, save 1, more 2, red 3, green 4,
    // cut 5.
    panel_.appendItem(u"open", texts::kUnsetMarker, u"Open");
    panel_.appendItem(u"save", texts::kUnsetMarker, u"Save");
    panel_.appendItem(u"more", u",red,green,", u"More");
    panel_.appendItem(u"red", u"", u"Red");
    panel_.appendItem(u"green", u"", u"Green");
    // Belongs to the context view, so it takes no grid place and appears only while that view is
    // open.
    panel_.addItem(u"cut", texts::kUnsetMarker, u"Cut", u"context_page", 0, 10, false, u"", u"", u"", u"");
    panel_.layoutItems();
    // Hits are judged by what was drawn, so each test starts from a painted panel.
    paint();
  }
  void paint() {
    panel_.paint();
    panel_.paintOverlay();
  }
  // The name must exist, as the result is used unchecked. The box is a copy and goes stale when a
  // later paint moves the item.
  BoxValue bounds(TextView name) const { return panel_.findItem(name)->bounds; }
  // A click of the main button as the window and the controller deliver it, painting after
  // each step; the panel's command when it took the release.
  Text click(float x, float y, int modifier = 0) {
    // The last argument names the pass. The first pass is for an open view, which lies on top; the
    // panel gets the press only if the view did not take it.
    if (!panel_.onMousePressed(modifier, 1, x, y, true)) panel_.onMousePressed(modifier, 1, x, y, false);
    paint();
    Text command;
    // The second pass runs only when the first one declines. lastCommand is read only after a
    // taken release, so a click on nothing returns no command.
    if (panel_.onMouseReleased(modifier, 1, x, y, true, true) ||
        panel_.onMouseReleased(modifier, 1, x, y, true, false)) {
      command = panel_.lastCommand();
    }
    paint();
    return command;
  }
  Text clickOn(TextView name) { return click(centreX(bounds(name)), centreY(bounds(name))); }

  GraphicsHub* drawing_ = nullptr;
  WindowPanel panel_;
  test_support::FakeTextEntryArea area_;
  test_support::FakeSelectionQueries selection_;
  RecordingEngine engine_;
  std::unique_ptr<DragHandle> handle_;
};

TEST_F(PanelPointer, TheCommandUnderThePointFollowsWhatWasDrawn) {
  // Starts at -2, which is neither an item nor the -1 for no item, so the checks show that the
  // call wrote it.
  std::array<int, 1> index{-2};
  EXPECT_EQ(panel_.commandAt(centreX(bounds(u"open")), centreY(bounds(u"open")), index, false), u"item=open");
  EXPECT_EQ(index[0], 0);
  const BoxValue bar = panel_.textBar().editingBox();
  EXPECT_EQ(panel_.commandAt(centreX(bar), centreY(bar), index, false), texts::kTextBarCommand);
  EXPECT_EQ(panel_.commandAt(5, 5, index, false), u"");
  EXPECT_EQ(index[0], -1);
  EXPECT_FALSE(panel_.isOverPanel(5, 5, false));
  EXPECT_TRUE(panel_.isOverPanel(centreX(bounds(u"open")), centreY(bounds(u"open")), false));
  // With true only an open view counts, and a grid button is not part of one.
  EXPECT_FALSE(panel_.isOverPanel(centreX(bounds(u"open")), centreY(bounds(u"open")), true));

  // An expanded member drawn over a visible button wins over it, though the button comes later.
  panel_.appendItem(u"under", texts::kUnsetMarker, u"Under");
  panel_.layoutItems();
  // Red opens above the fourth grid place, where under has just been laid out after open, save and
  // more.
  panel_.setExpandedGroup(u",red,green,");
  paint();
  const BoxValue red = bounds(u"red");
  // Without a real overlap the next check would say nothing about which of the two wins.
  ASSERT_EQ(bounds(u"under").x1, red.x1);
  ASSERT_EQ(bounds(u"under").y1, red.y1);
  EXPECT_EQ(panel_.commandAt(centreX(red), centreY(red), index, false), u"item=red");
  EXPECT_EQ(index[0], 3);
}

TEST_F(PanelPointer, AButtonReleasedWhereItWasPressedGivesItsCommand) {
  EXPECT_EQ(clickOn(u"open"), u"item=open");
  EXPECT_FALSE(panel_.findItem(u"open")->pressed);

  // Pressed on one button and released on another: the other's command, no local action.
  const BoxValue open = bounds(u"open");
  const BoxValue more = bounds(u"more");
  // Sent straight to the second pass, because no view is open to take the press.
  panel_.onMousePressed(0, 1, centreX(open), centreY(open), false);
  EXPECT_TRUE(panel_.findItem(u"open")->pressed);
  EXPECT_TRUE(panel_.onMouseReleased(0, 1, centreX(more), centreY(more), true, false));
  EXPECT_EQ(panel_.lastCommand(), u"item=more");
  // A group head expands only when the press began on it too, and this one began on open.
  EXPECT_EQ(panel_.expandedGroup(), u"");
}

TEST_F(PanelPointer, AGroupHeadExpandsThenCollapses) {
  EXPECT_EQ(clickOn(u"more"), u"item=more");
  EXPECT_EQ(panel_.expandedGroup(), u",red,green,");
  EXPECT_TRUE(panel_.findItem(u"red")->shown);
  // clickOn reads the bounds when it is called, so it relies on the paint at the end of the
  // previous click to have placed red.
  EXPECT_EQ(clickOn(u"red"), u"item=red");  // a member: the group closes after its command
  EXPECT_EQ(panel_.expandedGroup(), u"");
  // Opens the group again, so that the next click meets an expanded head and closes it.
  clickOn(u"more");
  EXPECT_EQ(clickOn(u"more"), u"item=more");
  EXPECT_EQ(panel_.expandedGroup(), u"");
  EXPECT_FALSE(panel_.findItem(u"red")->shown);
}

TEST_F(PanelPointer, AListEntryGoesIntoTheBarAndTheBarLeavesEntryMode) {
  const BoxValue panelBox = panel_.bounds();
  // The list's second row lies under the bar; find it by its command (a toggling hit checks
  // the entry, the next one clears it again).
  std::array<int, 1> index{-1};
  float entryY = panelBox.y1;
  // Each probe toggles the entry under it, so the pixels of the first row check and clear that
  // entry on the way down. Checking the second entry clears the first, and the loop stops at the
  // first pixel where that happens.
  for (; entryY < panelBox.y2; entryY += 1.0f) {
    if (panel_.commandAt(panelBox.x1 + 40, entryY, index, true) == u"entry=1") break;
  }
  // Stops here if the row was not found, since a click at the panel's lower edge would test
  // something else.
  ASSERT_LT(entryY, panelBox.y2);
  panel_.commandAt(panelBox.x1 + 40, entryY, index, true);
  // The entry's value lands in the text area, not its name.
  EXPECT_EQ(click(panelBox.x1 + 40, entryY), u"entry=1");
  EXPECT_EQ(area_.text(), u"ann@example.org");

  // Puts the area into entry mode by hand, so that the click on the bar has something to end.
  area_.mode = 1;
  const BoxValue bar = panel_.textBar().editingBox();
  EXPECT_EQ(click(centreX(bar), centreY(bar)), texts::kTextBarCommand);
  EXPECT_EQ(area_.mode, 0);
}

TEST_F(PanelPointer, ASecondaryClickOnThePageOpensTheContextViewThere) {
  struct Case {
    const char* what;
    int button;
    bool isClick;
    bool opens;
  };
  // The opening case comes last, as the checks after the loop use the view it leaves open.
  for (const Case& c :
       {Case{"main click", 1, true, false}, Case{"secondary, moved sideways", 3, false, false},
        Case{"secondary click", 3, true, true}}) {
    SCOPED_TRACE(c.what);
    panel_.onMousePressed(0, c.button, 200.5f, 80.7f, true);
    panel_.onMousePressed(0, c.button, 200.5f, 80.7f, false);
    // The release is not taken even when it opens the view, and it gives no command either.
    EXPECT_FALSE(panel_.onMouseReleased(0, c.button, 200.5f, 80.7f, c.isClick, true));
    EXPECT_FALSE(panel_.onMouseReleased(0, c.button, 200.5f, 80.7f, c.isClick, false));
    EXPECT_EQ(panel_.viewOpen(), c.opens);
    EXPECT_EQ(panel_.lastCommand(), u"");
  }
  paint();
  const BoxValue cut = bounds(u"cut");
  EXPECT_TRUE(panel_.findItem(u"cut")->shown);
  // The fraction is dropped: 200.5 becomes 200, and the panel's margin is added.
  EXPECT_EQ(cut.x1, 200.0f + panel_.margin());  // at the click's whole pixel
  // The view's item answers the first pass of the next click.
  EXPECT_TRUE(panel_.isOverPanel(centreX(cut), centreY(cut), true));
}

TEST_F(PanelPointer, ABandDragSelectsTheAreaWidenedThenWhatItOverlaps) {
  // Both modifiers must give the same band.
  for (const int modifier : {0, 1}) {
    SCOPED_TRACE(modifier);
    engine_.calls.clear();
    if (!panel_.onMousePressed(modifier, 1, 100, 50, true))
      panel_.onMousePressed(modifier, 1, 100, 50, false);
    paint();
    EXPECT_TRUE(panel_.onMouseDragged(u"", 1, 160, 90));
    // The band runs from 100, 50 to 160, 90. The first call gets it one pixel wider on each side,
    // 99 to 161 and 49 to 91, with the start and end x as they were. The second gets the plain
    // band.
    EXPECT_EQ(engine_.only({"select"}),
              (std::vector<std::string>{"selectInArea 99.0 49.0 161.0 91.0 100.0 160.0",
                                        "selectOverlapping 100.0 50.0 160.0 90.0"}));
    EXPECT_TRUE(panel_.markers().bandActive);
    paint();
    EXPECT_EQ(panel_.markers().band.x2, 159.0f);  // the centre marker's corner: two pixels square
    // A release ends the drag, so both passes get it before the next round presses again.
    panel_.onMouseReleased(modifier, 1, 160, 90, true, true);
    panel_.onMouseReleased(modifier, 1, 160, 90, true, false);
    EXPECT_FALSE(panel_.markers().bandActive);
    EXPECT_FALSE(panel_.viewOpen());  // a band is no click
    EXPECT_FALSE(panel_.markersInUse());
  }
}

TEST_F(PanelPointer, AnElementDragPostsTheFirstStepThenTheNextThenTheDrop) {
  // The press at 250, 100 is 125, 50 in page points at this zoom, which lies inside this box and
  // so starts an element drag instead of a band.
  engine_.selectionBox.set(100, 40, 140, 60);
  engine_.count = 1;
  engine_.zoomPercent = 200.0f;  // page points are half the window's
  EXPECT_FALSE(panel_.onMousePressed(0, 1, 250, 100, true));
  EXPECT_EQ(engine_.calls.front(), "hitsSelection 125.0 50.0");
  EXPECT_EQ(handle_->getKind(), u"event;");
  // Offsets count from the press and in page points: 260, 104 gives 10 / 2 = 5 and 4 / 2 = 2. The
  // next move gives 20 / 2 = 10 and 10 / 2 = 5, not the 5 and 3 between the two moves.
  panel_.onMouseDragged(u"", 1, 260, 104);
  panel_.onMouseDragged(u"", 1, 270, 110);
  panel_.onMouseDragged(u"", 1, 270, 110);  // not moved since: nothing posted
  EXPECT_TRUE(panel_.onMouseReleased(0, 1, 270, 110, true, true));
  // The first step is posted with another code than the one after it. On release that first code
  // is taken out of the queue before the drop is posted, so a waiting step cannot follow the drop.
  EXPECT_EQ(engine_.only({"post", "removeQueued"}),
            (std::vector<std::string>{"post 2 event; dx=5.0;dy=2.0;", "post 6 event; dx=10.0;dy=5.0;",
                                      "removeQueued 2", "post 68  event;"}));
  EXPECT_EQ(engine_.only({"targetAt"}).size(), 3u);
  EXPECT_TRUE(handle_->isIdle());
  EXPECT_EQ(panel_.lastCommand(), u"");

  // A zoom that is not above 0 leaves the page point as the window's.
  engine_.calls.clear();
  engine_.zoomPercent = 0.0f;
  panel_.onMousePressed(0, 1, 120, 50, true);
  EXPECT_EQ(engine_.calls.front(), "hitsSelection 120.0 50.0");
}

TEST_F(PanelPointer, ALongPressMakesTheReleaseOpenTheContextView) {
  panel_.onMousePressed(0, 1, 300, 90, true);
  panel_.onMousePressed(0, 1, 300, 90, false);
  // Comes between press and release, as a timer would deliver it. Without it a click of the main
  // button on the page opens nothing.
  panel_.setLongPress();
  panel_.onMouseReleased(0, 1, 300, 90, true, true);
  EXPECT_FALSE(panel_.onMouseReleased(0, 1, 300, 90, true, false));
  EXPECT_TRUE(panel_.viewOpen());
  panel_.onMousePressed(0, 1, 100, 60, false);  // the next press off the handle clears the flags
  EXPECT_FALSE(panel_.markersInUse());
}

TEST_F(PanelPointer, WithHandlesShownOnlyALongPressLetsADragSpanABand) {
  // In this mode a plain drag away from the handles selects nothing.
  panel_.setHandleMode(1);
  for (const bool longPress : {false, true}) {
    SCOPED_TRACE(longPress);
    engine_.calls.clear();
    panel_.onMousePressed(0, 1, 300, 90, true);
    panel_.onMousePressed(0, 1, 300, 90, false);
    paint();  // places the handles at the press
    if (longPress) panel_.setLongPress();
    panel_.onMouseDragged(u"", 1, 340, 130);
    // A band makes two calls, one for the area and one for what it overlaps.
    EXPECT_EQ(engine_.only({"select"}).size(), longPress ? 2u : 0u);
    EXPECT_EQ(panel_.markers().bandActive, longPress);
    // Ends the first round's drag, so that the second starts from a released pointer on the same
    // panel.
    panel_.onMouseReleased(0, 1, 340, 130, true, true);
    panel_.onMouseReleased(0, 1, 340, 130, true, false);
    EXPECT_FALSE(panel_.viewOpen());  // a band is no click
  }
}

TEST_F(PanelPointer, ASettingsBoxAndTheMenusAnswerAtTheirDrawnItems) {
  writeData("box-styles.txt", "1=a|000000|e8e8e8|9bbcff|DejaVu Sans\n");
  writeData("box-pic.def", "#columns-4,,1\n#width-60,,1\nv,Vee,1,pic-p\nw,Wee,,pic-p\n");
  writeData("item-styles.txt", "1=a|000000|f4f4f4|9bbcff|DejaVu Sans\n");
  // The last field names the parent: f sits at the top, n and @recent hang below f, and r1 hangs
  // below recent. A parent is named without its @. r1 brings no text of its own and takes it from
  // the stored texts.
  writeData("menu-items.def", "@f,File,1,#top\nn,New,,f\n@recent,Recent,,f\nr1,,,recent\n");
  std::filesystem::create_directories(folder_->path() / "user");
  SettingsStore boxes(*state_);
  boxes.addEntry(u"pic-p", u"300.0", u"40.0", u"3", u"4", u"true", false);
  // Drawing gives the items their bounds, so it has to come before any hit test or press.
  for (const auto& entry : boxes.entries()) entry->drawItems(*drawing_, 0, 0);
  boxes.setVisible(true);
  const auto box = boxes.findEntryByName(u"pic");
  const BoxValue wee = box->items()[1].bounds;
  // The second colour of style 1, found 3 px inside the corner, shows that the item was drawn
  // where its bounds say.
  EXPECT_EQ(drawing_->image()->pixel(static_cast<int>(wee.x1) + 3, static_cast<int>(wee.y1) + 3),
            0xFFE8E8E8u);
  EXPECT_TRUE(boxes.hitTest(centreX(wee), centreY(wee)));
  EXPECT_EQ(boxes.press(centreX(wee), centreY(wee)), u"item=w");
  // The drag starts from the press before it. Moved 250 px to the left, the release is no longer a
  // click on the item, so it returns false.
  EXPECT_EQ(boxes.drag(centreX(wee) - 250, centreY(wee)), texts::kBoxDragText);
  EXPECT_FALSE(boxes.release(centreX(wee) - 250, centreY(wee)));
  EXPECT_EQ(box->alignX(), 0);  // dropped near the left edge

  PanelItemTable menus(*state_);
  // Stored before the menus are painted, so that the recent entry has a text to show.
  menus.storedTexts().moveToFront(u"/score/a.vexnor");
  menus.setTopBarHeight(20);
  menus.paintMenus(*drawing_, {0, 0, 600, 400}, nullptr);
  const BoxValue file = menus.rootItems()[0].bounds;
  EXPECT_EQ(drawing_->image()->pixel(static_cast<int>(file.x1) + 3, static_cast<int>(file.y1) + 3),
            0xFFF4F4F4u);
  EXPECT_EQ(menus.track(centreX(file), centreY(file)), u"item=@f");
  // Opening only sets the state; the paint after it fills the second level.
  menus.setMenuOpen(true);
  menus.paintMenus(*drawing_, {0, 0, 600, 400}, nullptr);
  const auto dropDown = menus.levelTwoItems();
  ASSERT_EQ(dropDown.size(), 2u);
  // Tracking over @recent selects its submenu, and the third level has items only after another
  // paint.
  EXPECT_EQ(menus.track(centreX(dropDown[1].bounds), centreY(dropDown[1].bounds)), u"item=@recent");
  menus.paintMenus(*drawing_, {0, 0, 600, 400}, nullptr);
  const auto recent = menus.levelThreeItems();
  ASSERT_EQ(recent.size(), 1u);
  EXPECT_TRUE(recent[0].shown);
  EXPECT_EQ(recent[0].text, u"/score/a.vexnor");
  // Picks the item as well as finding it, so it must come after the checks on the open levels.
  const auto picked = menus.itemAt(centreX(recent[0].bounds), centreY(recent[0].bounds));
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->fullText, u"/score/a.vexnor");
  EXPECT_TRUE(menus.levelTwoItems().empty());  // the pick closed the menus
}

}  // namespace
}  // namespace vexnor
