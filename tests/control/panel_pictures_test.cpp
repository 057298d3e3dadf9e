// Pictures of the docked panel, a pop-up view and a settings box, drawn with the shipped fonts
// and compared with stored PNGs that were checked by eye. VEXNOR_UPDATE_GOLDEN=1 writes the
// pictures over the stored files instead.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "control/panel/panel_layout_store.h"
#include "control/panel/panel_texts.h"
#include "control/panel/settings_entry.h"
#include "control/panel/window_panel.h"
#include "control/panel_fixture.h"
#include "support/diagnostic_capture.h"
#include "support/golden_picture.h"
#include "support/shipped_fonts.h"

namespace vexnor {
namespace {

// The name comes without folder or extension. VEXNOR_TEST_DATA is set by the build, so the path
// does not depend on the working directory.
std::string golden(const std::string& name) {
  return std::string(VEXNOR_TEST_DATA) + "/control/" + name + ".png";
}

class PanelPictures : public test_support::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // Checked in SetUp because each picture depends on the glyph shapes of these fonts.
    VEXNOR_REQUIRE_SHIPPED_FONTS();
    // Sizes in pixels follow the dpi, so it is fixed to keep the drawings comparable with the
    // stored files.
    state_->dpi = 120;
  }
  // A docked panel as wide as the window, over a window of widthPx x heightPx.
  GraphicsHub& dockedPanel(float widthPx, float heightPx) {
    // The state and the image must have the same size: the panel is placed by the state's window
    // and drawn into the image. Both are ready before attach.
    state_->viewWidth = static_cast<int>(widthPx);
    state_->viewHeight = static_cast<int>(heightPx);
    GraphicsHub& drawing = hub(widthPx, heightPx);
    panel_.attach(*state_, drawing);
    panel_.setTextEntryArea(&area_);
    panel_.setSelectionQueries(&selection_);
    panel_.setFontText(texts::kTextFontSpec);
    panel_.setGeometry(widthPx, 170.0f, 6, false);
    // Docked by hand, since no layout store is there to decide it from a layout's name.
    panel_.setDocked(true);
    return drawing;
  }

  WindowPanel panel_;
  test_support::FakeTextEntryArea area_;
  test_support::FakeSelectionQueries selection_;
};

TEST_F(PanelPictures, DockedPanelWithBarListAndGroup) {
  GraphicsHub& drawing = dockedPanel(600, 420);
  panel_.textBar().applyFont(texts::kTextFontSpec);
  panel_.textBar().setStyle(u"000000", u"9bbcff", texts::kTextFontSpec);
  panel_.textBar().setCaptionWidth(90);
  panel_.textBar().setHeight(panel_.lineHeight(), 3);
  // The button belongs to the bar's view and so stays out of the grid. addItem returns its index,
  // which the bar needs to find it.
  const int button = panel_.addItem(texts::kBarButtonName, texts::kUnsetMarker, u"OK", texts::kTextBarView, 0,
                                    10, false, u"", u"", u"", u"");
  panel_.textBar().setItemIndex(button);
  panel_.openTextBar(0, 1, u"Long caption");

  EntryListPanel& list = panel_.entryList();
  list.setFont(texts::kTextFontSpec, 35);
  list.setColours(u"000000", u"ffffff", u"9bbcff");
  // Names and values are parallel lists split at the bars: user goes with ann, pass with secret.
  list.setEntriesFromText(u"user|pass", u"ann|secret", true);
  // Set after setFont, so that the row height read here is the one the list is drawn with.
  list.setHeight(2 * list.rowHeight());
  list.setVisible(true);

  panel_.appendItem(u"open", texts::kUnsetMarker, u"Open");
  panel_.appendItem(u"save", texts::kUnsetMarker, u"Save");
  // A group head lists its members by name between commas. The members are separate items,
  // appended further down.
  panel_.appendItem(u"group", u",red,green,", u"More");
  // A last row that is not full adds no height, so the layout fills it.
  for (const char16_t* name : {u"copy", u"paste", u"quit"}) panel_.appendItem(name, texts::kUnsetMarker, u"");
  panel_.appendItem(u"red", u"", u"Red");
  panel_.appendItem(u"green", u"", u"Green");
  panel_.setItemState(u"save", 1);
  panel_.setExpandedGroup(u",red,green,");
  // Places the appended buttons; without it, paint would have no positions for them.
  panel_.layoutItems();
  panel_.paint();

  const float panelTop = panel_.y();
  // The state-1 button and the expanded members, probed in their corners.
  const auto save = panel_.findItem(u"save")->bounds;
  EXPECT_EQ(drawing.image()->pixel(static_cast<int>(save.x1) + 2, static_cast<int>(save.y1) + 2),
            0xFF444444u);
  const auto red = panel_.findItem(u"red")->bounds;
  EXPECT_EQ(drawing.image()->pixel(static_cast<int>(red.x1) + 2, static_cast<int>(red.y1) + 2), 0xFFFF00FFu);
  // The names come in drawing order. The expanded members are last, so they lie over whatever is
  // beneath them.
  EXPECT_EQ(panel_.drawnNames(), u"textEnter;open;save;group;copy;paste;quit;red;green;");
  EXPECT_EQ(panel_.bounds().y1, panelTop);
  test_support::expectLikeGolden(*drawing.image(), golden("golden_docked_panel"));
}

TEST_F(PanelPictures, AnEightItemViewMakesRowsOfSixAndTwoTheSecondAbove) {
  GraphicsHub& drawing = dockedPanel(600, 300);
  // The panel is six columns wide, so v1 to v6 make the first row and v7 starts the second. The
  // rows of a view grow upwards, which puts v7 one row height above v1.
  for (int i = 1; i <= 8; ++i) {
    panel_.addItem(fromUtf8("v" + std::to_string(i)), texts::kUnsetMarker, fromUtf8(std::to_string(i)),
                   u"context_page", 0, 10, false, u"", u"", u"", u"");
  }
  // Anchoring with true asks for the view; paintOverlay then picks it and places its items. At x =
  // 500 six buttons do not fit into 600 px, which forces the move to the left.
  panel_.setViewAnchor(500, 200, true);
  panel_.paintOverlay();
  const auto first = panel_.findItem(u"v1")->bounds;
  const auto seventh = panel_.findItem(u"v7")->bounds;
  EXPECT_EQ(seventh.x1, first.x1);
  EXPECT_EQ(seventh.y1, first.y1 - panel_.rowHeight());
  EXPECT_LE(panel_.findItem(u"v6")->bounds.x2, 600.0f);  // moved left to end inside the window
  EXPECT_EQ(panel_.viewHistoryTop(), u"context_page");
  test_support::expectLikeGolden(*drawing.image(), golden("golden_panel_view"));
}

TEST_F(PanelPictures, SettingsBox) {
  state_->viewWidth = 600;
  writeData("box-styles.txt", "1=a|000000|e8e8e8|9bbcff|DejaVu Sans\n2=b|ffffff|3a5f8a|9bbcff|DejaVu Sans\n");
  // Five items in four columns leave three free places in the second row, the area probed below.
  // Both files must exist before the entry is made, because its constructor reads them.
  writeData("box-pic.def",
            "#columns-4,,1\n#width-60,,1\na,Open,1,pic-p\nb,Save,,pic-p\nc,Copy,2,pic-p\n"
            "d,Paste,,pic-p\ne,Undo,1,pic-p\n");
  SettingsEntry entry(u"pic", u"pic-p", *state_, 0, 0, true);
  entry.setItemState(u"b", 1);
  GraphicsHub& drawing = hub(320, 90);
  entry.drawItems(drawing, 10, 10);
  // Read after drawItems, which decides where the box ends.
  const BoxValue box = entry.box();
  // The rest of the last row is grey.
  EXPECT_EQ(drawing.image()->pixel(static_cast<int>(box.x2) - 10, static_cast<int>(box.y2) - 10),
            0xFF888888u);
  test_support::expectLikeGolden(*drawing.image(), golden("golden_settings_box"));
}

TEST_F(PanelPictures, TheContextViewFollowsTheSelectionKind) {
  dockedPanel(600, 300);
  struct Case {
    const char16_t* description;
    int mode;
    int count;
    const char16_t* countValue;
    const char16_t* kindValue;
    const char16_t* stored;
    const char16_t* view;
  };
  // The description is a path, and its deepest known part picks the view. A part gets its own
  // view, changed by its count and kind, by a second selected element or by stored text. A path
  // that ends in event gives the bar view, while block and group give the event view. Mode 2 turns
  // the bar view into its area form.
  const Case cases[] = {
      {u";bar;row;event;part;", 0, 1, u"0", u"", u"", u"context_part"},
      {u";bar;row;event;part;", 0, 1, u"2", u"text", u"", u"context_part-text"},
      {u";bar;row;event;part;", 0, 1, u"2", u"glyph", u"", u"context2part"},
      {u";bar;row;event;part;", 0, 2, u"0", u"", u"", u"context_part-paste"},
      {u";bar;row;event;part;", 0, 1, u"0", u"", u"copied", u"context_part-paste"},
      {u";block;", 0, 1, u"", u"", u"", u"context_event"},
      {u";bar;group;", 0, 1, u"", u"", u"", u"context_event"},
      {u";bar;row;event;", 0, 1, u"", u"", u"", u"context_bar"},
      {u";bar;row;event;", 2, 1, u"", u"", u"", u"context_bar-area"},
      {u";span;", 0, 1, u"", u"", u"", u"context_span"},
      {u";", 0, 0, u"", u"", u"", u"context_page"},
  };
  selection_.countKey = texts::kSelectionQueryCount;
  for (const Case& c : cases) {
    selection_.description = c.description;
    selection_.mode = c.mode;
    selection_.count = c.count;
    selection_.countValue = c.countValue;
    selection_.kindValue = c.kindValue;
    // Set in each round, so that the text of the fifth case does not stay for those after it.
    state_->storedText.set(c.stored);
    panel_.setViewAnchor(100, 200, true);
    panel_.paintOverlay();
    // No item belongs to these views: the history records the chosen name even when there is
    // nothing to draw.
    EXPECT_EQ(panel_.viewHistoryTop(), c.view) << toUtf8(c.description) << " " << toUtf8(c.countValue);
  }
}

TEST_F(PanelPictures, AnOpenEntryClosesTheView) {
  dockedPanel(600, 300);
  panel_.addItem(u"v", texts::kUnsetMarker, u"V", u"context_page", 0, 10, false, u"", u"", u"", u"");
  // Stands for an open text entry. The item's view would otherwise be the one shown, so only the
  // entry can keep it hidden. The closed view leaves no trace in the history either.
  area_.mode = 1;
  panel_.setViewAnchor(100, 200, true);
  panel_.paintOverlay();
  EXPECT_FALSE(panel_.viewOpen());
  EXPECT_FALSE(panel_.findItem(u"v")->shown);
  EXPECT_EQ(panel_.viewHistorySize(), 0);
}

TEST_F(PanelPictures, TheCheckedRowIsTheSelection) {
  dockedPanel(600, 400);
  EntryListPanel& list = panel_.entryList();
  list.setFont(texts::kTextFontSpec, 35);
  list.setEntriesFromText(u"a|b|c|d", u"1|2|3|4", true);
  // Row d is beyond this page, yet the lookup by name at the end still finds its value.
  list.setHeight(3 * list.rowHeight());  // rows a to c on the first page
  list.setVisible(true);
  panel_.layoutItems();
  panel_.paint();
  const float rowY = list.listBox().y1 + 1.5f * list.rowHeight();  // the middle of row b
  // hitEntry returns the index of a checked row under the point, otherwise -1. Only a toggling hit
  // changes the check, and at most one row keeps it.
  EXPECT_EQ(list.hitEntry(20, rowY, false), -1);                   // a click without toggle checks nothing
  EXPECT_EQ(list.hitEntry(20, rowY, true), 1);
  EXPECT_EQ(list.getSelectedField(u"name|value"), u"b");
  EXPECT_EQ(list.hitEntry(20, rowY, false), 1);
  EXPECT_EQ(list.hitEntry(20, rowY + list.rowHeight(), true), 2);  // checking c unchecks b
  EXPECT_FALSE(list.entries()[1].checked);
  EXPECT_EQ(list.hitEntry(20, rowY + list.rowHeight(), true), -1);  // unchecking leaves none
  EXPECT_EQ(list.getSelectedField(u"value"), u"");
  // Left of the list there is no row, so even a toggling hit gives -1.
  EXPECT_EQ(list.hitEntry(-5, rowY, true), -1);
  EXPECT_EQ(list.getEntryField(u"d", u"value"), u"4");
}

TEST_F(PanelPictures, PaintAndControllerWritesMeetUnderThePanelLock) {
  GraphicsHub& drawing = dockedPanel(600, 300);
  (void)drawing;
  for (int i = 0; i < 6; ++i) panel_.appendItem(fromUtf8("i" + std::to_string(i)), texts::kUnsetMarker, u"");
  panel_.layoutItems();
  // Atomic because the controller thread sets it while this one reads it between paints.
  std::atomic<bool> stop{false};
  std::thread controller([&] {
    // Each round writes to the items, the list and the bar, the parts that paint reads at the same
    // time. The last round has n = 199, the text expected at the end.
    for (int n = 0; n < 200; ++n) {
      panel_.setItemState(u"i3", n % 2);
      panel_.setItemText(u"i4", fromUtf8(std::to_string(n)));
      panel_.entryList().setEntriesFromText(u"a|b", u"1|2", true);
      panel_.textBar().setText(fromUtf8(std::to_string(n)));
    }
    stop = true;
  });
  while (!stop) panel_.paint();
  // Joined before the text is read, so the check sees the finished writes.
  controller.join();
  EXPECT_EQ(panel_.getItemText(u"i4"), u"199");
}

TEST_F(PanelPictures, EveryShippedBoxDrawsWithoutADiagnostic) {
  useShippedBase();
  state_->dpi = 120;
  state_->viewWidth = 1000;
  // In place before the first box is made, since a definition is already read in the constructor.
  test_support::DiagnosticCapture diagnostics;
  GraphicsHub& drawing = hub(600, 300);
  const std::vector<Text> boxes = test_support::shippedDefinitionNames("box-");
  for (const Text& definition : boxes) {
    SettingsEntry box(definition, definition + u"-none", *state_, 0, 0, true);
    EXPECT_FALSE(box.items().empty()) << toUtf8(definition);
    EXPECT_GT(box.drawItems(drawing, 0, 0), 0.0f) << toUtf8(definition);
    for (const PanelItem& item : box.items()) EXPECT_FALSE(item.fillColour.empty()) << toUtf8(item.name);
  }
  // The main definition once more under the stored list's name, which the loop does not use.
  SettingsEntry stored(u"main", texts::kStoredListBoxName, *state_, 0, 0, true);
  EXPECT_GT(stored.drawItems(drawing, 0, 0), 0.0f);
  // Keeps the loop from passing because it found no boxes.
  EXPECT_FALSE(boxes.empty());
  EXPECT_TRUE(diagnostics.empty()) << diagnostics[0];
}

}  // namespace
}  // namespace vexnor
