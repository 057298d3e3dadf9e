// The panel refresh over real panels laid out from the shipped layout files and the engine's
// fixture score: which items each refresh lights, the page setup the entry list applies, the
// item table's and the settings boxes' items, and the lit items as the painted panel shows them.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "control/command_words.h"
#include "control/commands/command_state.h"
#include "control/commands/page_setup_texts.h"
#include "control/controller_fixture.h"
#include "control/input/key_input_handler.h"
#include "control/panel/entry_list_panel.h"
#include "control/panel/panel_texts.h"
#include "control/panel/text_bar.h"
#include "control/panel_item_changes.h"
#include "control/panel_refresh_texts.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "layout/area_list.h"
#include "layout/area_record.h"
#include "layout/element_painter.h"
#include "layout/text_block.h"
#include "model/element_ops.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/text_block_list.h"
#include "platform/graphics/raster_image.h"

namespace vexnor::test_support {
namespace {

namespace fs = std::filesystem;

// Drives a controller, its engine and a panel through one pattern: show a layout, arrange a
// selection or a state value, run the refresh, then compare item states, text bar and entry list
// with what the score holds. The score is changed through the engine and the switches through
// state_, while the panel changes when a refresh copies those values into it, so expectations
// follow a refresh. Table-driven tests restart the fixture for cases that would otherwise inherit
// a selection or an edit. Layouts come from the shipped data or are written by the test, and must
// exist before they are shown. Painting tests dock the panel first, since only then does it have a
// drawing context.
class PanelRefreshTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    useShippedData();
    state_->viewWidth = 900;
    state_->viewHeight = 700;
    layouts_->loadStyles(*state_);
    panel_->setTextEntryArea(&entryBox);
    // The width matches viewWidth, and dockPanel sets the same geometry again, so items are laid
    // out alike whether or not a test paints.
    panel_->setGeometry(900.0f, 200.0f, 6, false);
    entryBox.mode = 0;
  }
  // Appends an event of the value code to the cell and selects it alone.
  void selectNewEvent(int bar, int row, int valueCode) {
    // The event goes to the end of the cell, so its index is the event count less one. With two
    // events already there, the new one is the third and index 2 is selected. The count is read
    // back after the append, so callers need not know what the cell held. The earlier selection is
    // cleared first, which makes the new event the anchor the refresh looks at.
    engine_->change([&](ScoreDocument& doc) {
      doc.root.getPart(bar)->addNode(row, ElementOps::kAppend, valueCode, 0, 0, 0, 0, u"x", Text(), doc.rows,
                                     1);
    });
    layOut();
    clearSelection();
    select(bar, row, engine_->read([&](const ScoreDocument& doc) {
      return doc.root.getPart(bar)->getRecord(row)->eventCount() - 1;
    }));
  }
  void show(TextView layout) { layouts_->showLayout(layout, *panel_); }
  // A layout of the given buttons (one name each, labelled by it), under the test's base folder.
  void writeLayout(TextView key, const std::vector<Text>& names) {
    // A key of rowsize gives data/layout-rowsize.def. The data folder must already exist, as the
    // stream creates no folders. An empty name list still writes the two heading lines, which
    // gives a layout without buttons for tests that only look at the text bar or the entry list.
    // The stream closes on return, so the layout can be shown right after.
    std::ofstream file(fs::path(toUtf8(state_->baseDir)) / "data" / ("layout-" + toUtf8(key) + ".def"));
    file << "#columns-4,,2\n#list-4,,1\n";
    for (const Text& name : names) file << toUtf8(name) << "," << toUtf8(name) << ",2\n";
  }
  // The anchor on a whole row (no event).
  void selectRow(int row) {
    clearSelection();
    // An unset event index makes the anchor stand for the row in bar 0 rather than for one of its
    // events.
    select(0, row, PositionRecord::kUnset);
  }
  Text barText() const { return panel_->textBar().getText(); }
  // The panel docked over a window of the view's size, drawing into its own context.
  GraphicsHub& dockPanel() {
    drawing_ = std::make_unique<GraphicsHub>(*registry_);
    // Turns the view's pixel size into the millimetres the context is given. At 254 dpi this is 10
    // pixels per millimetre, so 900 pixels become 90 mm and 700 become 70 mm.
    const float perMm = static_cast<float>(state_->dpi.load()) / 25.4f;
    drawing_->setSizeForState(*state_, 900.0f / perMm, 700.0f / perMm);
    panel_->attach(*state_, *drawing_);
    panel_->setGeometry(900.0f, 200.0f, 6, false);
    panel_->setDocked(true);
    // The context stays owned by the fixture. The reference is good until TearDown or until
    // another call replaces it.
    return *drawing_;
  }
  void TearDown() override {
    ControllerTest::TearDown();
    // Released after the base teardown, because the panel was attached to this context and may
    // refer to it until then.
    drawing_.reset();
  }
  // Null unless the test called dockPanel.
  std::unique_ptr<GraphicsHub> drawing_;
  // 1 means lit and 0 means off in the tests below.
  int state(TextView name) const { return panel_->getItemState(name); }
  // Runs the three passes in one go: the panel's own items and text bar, the settings entries, and
  // the item table's values. Tests that need one pass call it directly, so that the others cannot
  // account for the result.
  void refresh() {
    controller_->refreshPanel();
    controller_->refreshSettingsEntries();
    controller_->refreshPanelValues();
  }
};

TEST_F(PanelRefreshTest, EachCaseLightsItsItems) {
  struct Case {
    const char* what;
    // Runs after restart, so it has to reach the fixture through this. A reference to the
    // controller or panel taken while the table is built could be out of date by then.
    std::function<void()> arrange;
    std::vector<Text> lit;
    std::vector<Text> off;
  };
  const std::vector<Case> cases = {
      {"no selection: the preset values still light their items",
       [this] { clearSelection(); },
       {u"barChoice-0", u"rowChoiceFirst-0", u"cellSetFirst-0", u"groupTargetPreset"},
       {u"eventPlaced-0", u"eventPlaced-1", u"eventValueCode_0", u"eventValueCode_1", u"eventFlagToggle",
        u"clickModeAny"}},
      {"click mode 2",
       [this] { state_->pointerMode = 2; },
       {u"clickModeSecond", u"clickModeAny"},
       {u"clickModeFirst", u"clickModeThird"}},
      {"click mode 0 lights none",
       [this] { state_->pointerMode = 0; },
       {},
       {u"clickModeAny", u"clickModeFirst", u"clickModeSecond", u"clickModeThird"}},
      {"a selected quarter: its first value is 0",
       [this] { selectNewEvent(0, 0, 0); },
       {u"eventPlaced-0"},
       {u"eventValueCode_0", u"eventPlaced-1"}},
      {"a selected eighth lights its value code items",
       [this] { selectNewEvent(0, 0, 1); },
       {u"eventValueCode_1", u"eventPlaced-1"},
       {u"eventValueCode_0", u"eventPlaced-0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh fixture keeps one case's selection, click mode and appended events from lighting
    // items in the next.
    restart();
    show(u"edit");
    // Lit by an earlier refresh that no longer holds.
    for (const Text& name : c.off) panel_->setItemState(name, 1);
    c.arrange();
    refresh();
    for (const Text& name : c.lit) EXPECT_EQ(state(name), 1) << toUtf8(name);
    for (const Text& name : c.off) EXPECT_EQ(state(name), 0) << toUtf8(name);
  }
}

TEST_F(PanelRefreshTest, ASelectedEventSetsThePlacementValues) {
  selectNewEvent(1, 1, 2);
  show(u"edit");
  controller_->refreshPanel();
  // The refresh also writes back: the selected event's value code 2 becomes the window's placement
  // value, besides lighting the two items that end in 2.
  EXPECT_EQ(window.placementX(), 2);
  EXPECT_EQ(state(u"eventValueCode_2"), 1);
  EXPECT_EQ(state(u"eventPlaced-2"), 1);
}

TEST_F(PanelRefreshTest, ThePageSizeItemFollowsThePaper) {
  struct Case {
    const char* what;
    float width;
    float height;
    Text lit;
    bool landscape;
  };
  // Size items are named by this prefix, then the short side and the long side. Both 210 x 297 and
  // 297 x 210 therefore lead to 210_297, and only the orientation items tell them apart.
  const Text prefix = PanelItemChanges::groupPrefix(words::kPageSizeSet);
  const Case cases[] = {
      {"297 x 210 lies across: the short side first", 297, 210, prefix + u"210_297", true},
      {"a portrait A5", 148, 210, prefix + u"148_210", false},
      {"a paper without an item", 300, 200, texts::kPageSizeOther, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine_->setPageArea(c.width, c.height, 20, 20, 20, 20, 0);
    show(u"pagesetup");
    // Without the mark the refresh would leave the form's entries alone, and the second and third
    // cases would still read the first paper's values.
    panel_->entryList().setRefill(true);
    controller_->refreshPanel();
    for (const PanelItem& item : panel_->items()) {
      // Checks every size item on the panel, not just the expected one, so a size left lit from
      // the previous case fails here. The 300 x 200 paper has no item of its own and lights the
      // one for other sizes.
      if (!item.name.starts_with(prefix) && item.name != texts::kPageSizeOther) continue;
      EXPECT_EQ(item.state, item.name == c.lit ? 1 : 0) << toUtf8(item.name);
    }
    EXPECT_EQ(state(words::kPageLandscape), c.landscape ? 1 : 0);
    EXPECT_EQ(state(words::kPagePortrait), c.landscape ? 0 : 1);
    // The form is filled once from the paper and its area, then left to the user.
    EXPECT_FALSE(panel_->entryList().refillPending());
    // The width is shown as a whole number, while the margin below keeps one decimal: 297 against
    // 20.0.
    EXPECT_EQ(panel_->entryList().getEntryField(page_setup_texts::kWidthEntry, texts::kEntryKeyValue),
              numbers::formatInt(static_cast<int>(c.width)));
    EXPECT_EQ(panel_->entryList().getEntryField(page_setup_texts::kBottomEntry, texts::kEntryKeyValue),
              u"20.0");
  }
}

TEST_F(PanelRefreshTest, PageSetupWithEmptyEntriesTakesTheDefaultsAndTheLitOrientation) {
  show(u"pagesetup");
  // Lit by hand with no refresh in between, so the item's state is the only thing that asks for
  // landscape.
  panel_->setItemState(words::kPageLandscape, 1);
  // Five bars separate six empty values, one for each of the six keys. Empty entries fall back to
  // defaults, and the lit orientation turns the default paper to 297 x 210.
  panel_->entryList().setEntriesFromText(
      u"pageWidth|pageHeight|marginLeft|marginRight|marginTop|marginBottom", u"|||||", true);
  controller_->applyPageSetup(0);
  EXPECT_EQ(paperSize(), (std::array{297, 210}));
  // Looking up the area may create it, so this goes through a change and not a read.
  const AreaRecord area =
      engine_->change([](ScoreDocument& doc) { return doc.areas.getOrCreateArea(297, 210); });
  EXPECT_EQ(area.left, 21.0f);
  EXPECT_EQ(area.right, 21.0f);
  EXPECT_EQ(area.top, 18.0f);
  EXPECT_EQ(area.bottom, 18.0f);
}

// The shipped page-setup layout: a size typed into its text bar for the checked entry is stored
// in the form and applied to the paper, and the refresh shows it in the bar again.
TEST_F(PanelRefreshTest, APaperSizeTypedIntoThePageSetupBarIsApplied) {
  engine_->setPageArea(210, 297, 20, 20, 20, 20, 0);
  show(u"pagesetup");
  panel_->entryList().setRefill(true);
  controller_->refreshPanel();
  // The entry has to be picked before typing, because the commit stores the bar's text in the
  // picked entry.
  pickEntry(page_setup_texts::kWidthEntry);
  panel_->textBar().setText(u"250");
  controller_->dispatch(u"cmd=commitTextBar", 0);
  runEngine();
  // Only the width was typed. The height stays at 297 because the form was filled from the paper
  // before the commit.
  EXPECT_EQ(paperSize(), (std::array{250, 297}));
  EXPECT_EQ(panel_->entryList().getEntryField(page_setup_texts::kWidthEntry, texts::kEntryKeyValue), u"250");
  controller_->refreshPanel();
  EXPECT_EQ(barText(), u"250");
}

TEST_F(PanelRefreshTest, AnEditHoldingTheScoreLeavesThePanelAsItWas) {
  show(u"edit");
  state_->pointerMode = 1;
  // The refresh runs while another edit holds the score, and the time it took is returned. The 200
  // ms limit shows that it gives up rather than waiting for the edit to end.
  const auto waited = whileAnEditHoldsTheScore([&] { refresh(); });
  EXPECT_LT(waited, std::chrono::milliseconds(200));
  // The click mode is a state value and needs nothing from the score, yet its item stays off too:
  // the pass is skipped as a whole, so the panel never shows a half-updated mix.
  EXPECT_EQ(state(words::kClickModeFirst), 0);
  // The next notification's refresh catches up.
  refresh();
  EXPECT_EQ(state(words::kClickModeFirst), 1);
}

TEST_F(PanelRefreshTest, TheItemTableShowsTheSwitchesAndTheBindingSet) {
  fs::create_directories(fs::path(toUtf8(state_->baseDir)) / "data");
  {
    // The stream lives in its own block so that the file is closed, and its text written out,
    // before the item table reads it.
    std::ofstream menu(fs::path(toUtf8(state_->baseDir)) / "data" / "menu-items.def");
    menu << "#menus,,1\n@view,View,,#top\nfullScreenToggle,Full "
            "screen,,view\npageArrangementToggle,Stack,,view\n"
            "bindingSetChoice-default.keys,Default keys,,view\nbindingSetChoice-function.keys,Function "
            "keys,,view\n";
  }
  // The table is built from the file just written, so it must be made anew. The controller goes
  // first because it works on the old table, and is made again once the new one is in place.
  controller_.reset();
  items_ = std::make_unique<PanelItemTable>(*state_);
  makeController(immediate_);
  // Lights the set that is not in use, so the refresh has to turn it off as well as light
  // function.keys.
  items_->setItemState(u"bindingSetChoice-default.keys", 1);
  state_->fullScreen = 1;
  state_->pageArrangement = 0;
  state_->keyBindingName.set(Text(u"function.keys"));
  controller_->refreshPanelValues();
  // Dereferences the lookup unchecked, so a name asked for here must be one of the items in the
  // file above.
  const auto stateOf = [&](TextView name) { return items_->findItem(name)->state; };
  EXPECT_EQ(stateOf(u"fullScreenToggle"), 1);
  EXPECT_EQ(stateOf(u"pageArrangementToggle"), 0);
  EXPECT_EQ(stateOf(u"bindingSetChoice-function.keys"), 1);
  EXPECT_EQ(stateOf(u"bindingSetChoice-default.keys"), 0);
}

// The Edit menu's Undo shows whether there is anything to undo, and a pick of it while there
// is nothing runs nothing.
TEST_F(PanelRefreshTest, UndoIsUnavailableWhileThereIsNothingToUndo) {
  fs::create_directories(fs::path(toUtf8(state_->baseDir)) / "data");
  // The stream is a temporary and closes at the end of this statement, before the table is rebuilt
  // from the file.
  std::ofstream(fs::path(toUtf8(state_->baseDir)) / "data" / "menu-items.def")
      << "#menus,,1\n@edit,Edit,,#top\nundoFirst,Undo,,edit\n";
  controller_.reset();
  items_ = std::make_unique<PanelItemTable>(*state_);
  makeController(immediate_);
  const auto undoState = [&] { return items_->findItem(words::kUndo)->state; };
  // Empties the history, since building the fixture score may have left steps that could be
  // undone.
  engine_->change([](ScoreDocument& doc) { doc.history.clear(); });
  controller_->refreshPanelValues();
  EXPECT_EQ(undoState(), PanelItem::kUnavailableState);
  engine_->insertBar(1);
  // Confirms that the inserted bar was recorded. Without a step in the history, the item's return
  // to state 0 would have nothing to rest on.
  ASSERT_GT(engine_->read([](const ScoreDocument& doc) { return doc.history.size(); }), 0);
  controller_->refreshPanelValues();
  EXPECT_EQ(undoState(), 0);
}

TEST_F(PanelRefreshTest, LitItemsShowInThePaintedPanel) {
  GraphicsHub& drawing = dockPanel();
  show(u"edit");
  state_->pointerMode = 3;
  // With nothing selected the preset items are lit, which gives several lit items besides the two
  // of the click mode.
  clearSelection();
  refresh();
  // The image holds what was last painted, so painting must follow the refresh.
  panel_->paint();
  const RasterImage& image = *drawing.image();
  // Inside the highlight inset, left of the centred label.
  const auto probe = [&](TextView name) {
    const PanelItem item = *panel_->findItem(name);
    const float stroke = static_cast<float>(state_->dpi.load()) * 3.0f / 240.0f;
    // At 240 dpi a stroke is 3 pixels, so the probe lies 4 x 3 + 1 = 13 pixels right of the item's
    // left edge, halfway down its height.
    return image.pixel(numbers::toInt(item.bounds.x1 + 4.0f * stroke + 1.0f),
                       numbers::toInt((item.bounds.y1 + item.bounds.y2) / 2.0f));
  };
  // The colour of an item known to be lit in click mode 3 serves as the reference, so the test
  // does not depend on the colour the style gives the highlight.
  const ArgbColor highlight = probe(u"clickModeThird");
  for (const char16_t* lit : {u"clickModeAny", u"barChoice-0", u"rowChoiceFirst-0", u"groupTargetPreset"}) {
    EXPECT_EQ(probe(lit), highlight) << toUtf8(lit);
  }
  for (const char16_t* off : {u"clickModeFirst", u"clickModeSecond", u"barChoice-1", u"eventValueCode_0"}) {
    EXPECT_NE(probe(off), highlight) << toUtf8(off);
  }
}

// Each layout's rule: what the text bar shows and which of the layout's own items it lights.
TEST_F(PanelRefreshTest, EachLayoutShowsItsValueAndLightsItsItems) {
  struct Case {
    const char* what;
    Text layout;
    std::function<void()> arrange;
    std::vector<Text> lit;
    std::vector<Text> off;
    Text bar;
    // Items of the layout the refresh only reads.
    std::vector<Text> others = {};
  };
  const auto rowFont = [this] {
    engine_->change([](ScoreDocument& doc) {
      ItemRecord& row = *doc.rows.getItem(0);
      // The row keeps its size in other units than points: 40 stands for 12, a factor of 0.3. That
      // is why sizeSelection-40 is among the items that must stay off.
      row.fontSize = 40.0f;  // 12 points
      // Each part around the colon is matched by itself, so this one value lights both the Serif
      // and the bold item.
      row.fontSpec = u"Serif:bold";
    });
    selectRow(0);
  };
  const std::vector<Case> cases = {
      {"a row's size in whole points and each word of its font",
       u"rowsize",
       rowFont,
       {u"fontSelection-Serif", u"fontSelection-bold"},
       {u"fontSelection-Sans"},
       u"12"},
      {"the anchor's size also lights its size item",
       u"anchorsize",
       rowFont,
       {u"fontSelection-Serif", u"sizeSelection-12"},
       {u"sizeSelection-40"},
       u"12"},
      {"without a selection the font layouts light nothing",
       u"anchorsize",
       [this] { clearSelection(); },
       {},
       {u"fontSelection-Serif", u"sizeSelection-12"},
       u""},
      {"the row pair's clef and program",
       u"rowclef",
       [this] {
         engine_->change([](ScoreDocument& doc) {
           doc.rows.getItem(1)->clef = u"bass";
           doc.rows.getItem(1)->program = u"5";
         });
         selectRow(1);
       },
       {u"rowAttributeFirst-bass", u"rowAttributeSecond-5"},
       {u"rowAttributeFirst-treble"},
       u""},
      {"the row's velocity",
       u"rowsound",
       [this] {
         engine_->change([](ScoreDocument& doc) { doc.rows.getItem(0)->velocity = 100; });
         selectRow(0);
       },
       {u"rowAttributeThird-100"},
       {u"rowAttributeThird-120"},
       u""},
      {"a row scale in percent lights its item without the sign",
       u"rowscale",
       [this] {
         // The bar and the item name both drop the trailing sign: 50% shows as 50 and lights
         // rowScale-50.
         engine_->change([](ScoreDocument& doc) { doc.rows.getItem(0)->lengthTextA = u"50%"; });
         selectRow(0);
       },
       {u"rowScale-50"},
       {},
       u"50",
       {u"scaleModeFirst"}},
      {"a leading percent sign is no percentage",
       u"rowscale",
       [this] {
         // Only a trailing sign marks a percentage. Here the bar keeps %5 as it is, and neither
         // spelling of the item lights up.
         engine_->change([](ScoreDocument& doc) { doc.rows.getItem(0)->lengthTextA = u"%5"; });
         selectRow(0);
       },
       {},
       {u"rowScale-5", u"rowScale-%5"},
       u"%5",
       {u"scaleModeFirst"}},
      {"a plain row scale lights no item",
       u"rowscale",
       [this] {
         // Without a sign the value still reaches the bar, but rowScale-7 stays off although its
         // number matches.
         engine_->change([](ScoreDocument& doc) { doc.rows.getItem(0)->lengthTextA = u"7"; });
         selectRow(0);
       },
       {},
       {u"rowScale-50", u"rowScale-7"},
       u"7",
       {u"scaleModeFirst"}},
      {"no row selected: the row number's preset",
       u"rownumbers",
       [this] { clearSelection(); },
       {u"rowNumberText-0"},
       {},
       u""},
      {"the bars of a line",
       u"pagelines",
       [this] { engine_->change([](ScoreDocument& doc) { doc.renderer.barsPerLine = 4; }); },
       {u"insertNumberedFirst-4"},
       {u"insertNumberedFirst-1"},
       u""},
      {"a selected text block's size and alignment, the preset lit at its alignment",
       u"blocks",
       [this] {
         engine_->change([](ScoreDocument& doc) {
           TextBlock& block = *doc.textBlocks.at(0);
           // A text block's size lights its item unconverted, 12 for 12, unlike a row's font size.
           block.fontSize = 12.0f;
           block.alignment = 1;
           doc.selection.clear();
           // The last argument is the index of the text block. The six -1 values before it leave
           // bar, row and event out of the selection.
           doc.selection.toggle(-1, -1, -1, -1, -1, -1, 0);
         });
       },
       {u"blockNumberFirst-12", u"blockNumberSecond-1", u"textBlockPreset"},
       {u"blockNumberSecond-2"},
       u""},
      {"a text block of another alignment leaves the preset off",
       u"blocks",
       [this] {
         engine_->change([](ScoreDocument& doc) {
           // After a restart the preset agrees with alignment 1, as the case above shows, so 2
           // must turn the preset item off.
           doc.textBlocks.at(0)->alignment = 2;
           doc.selection.clear();
           doc.selection.toggle(-1, -1, -1, -1, -1, -1, 0);
         });
       },
       {u"blockNumberSecond-2"},
       {u"blockNumberSecond-1", u"textBlockPreset"},
       u""},
      {"the selected bar's time signature", u"barsuffix", [this] { selectRow(0); }, {}, {}, u"4/4"},
      {"a flagged cell lights the cell preset",
       u"cellflag",
       [this] {
         selectRow(0);
         // The input acts on the selected cell, so the row has to be selected first.
         engine_->applyInput(u"cellinput;", u"flag=1", false);
       },
       {u"cellPresetFirst"},
       {},
       u""},
      {"no cell selected: the cell preset goes off",
       u"cellflag",
       [this] { clearSelection(); },
       {},
       {u"cellPresetFirst"},
       u""},
      {"the selected text block's text",
       u"blocktext",
       [this] {
         engine_->change([](ScoreDocument& doc) {
           doc.textBlocks.at(0)->templateText = u"Title";
           doc.selection.clear();
           doc.selection.toggle(-1, -1, -1, -1, -1, -1, 0);
         });
       },
       {},
       {},
       u"Title"},
      {"the row's tokens from the selected event on",
       u"lyrics",
       [this] { selectNewEvent(1, 0, 0); },
       {},
       {},
       u"x"},
      {"the flag words and the selected part's level",
       u"chordflags2",
       [this] {
         controller_->commandState().flagText.set(Text(u";sharp;minor;"));
         selectNewEvent(0, 0, 0);
         // Copies the anchor out, because clearing the selection below would take it away. The
         // same event is then selected again with part 0, so that the refresh shows a part's
         // level.
         const PositionRecord anchor =
             engine_->read([](const ScoreDocument& doc) { return *doc.selection.getAnchor(); });
         clearSelection();
         select(anchor.barIndex, anchor.rowIndex, anchor.eventIndex, 0);
         // Looks the part up through the anchor, so it must come after the selection. Level 3 then
         // lights eventNumberSecond-3.
         engine_->change(
             [](ScoreDocument& doc) { doc.root.findElement(*doc.selection.getAnchor())->level = 3; });
       },
       {u"flagTextFirst", u"flagTextThird", u"eventNumberSecond-3"},
       {u"flagTextSecond", u"flagTextFourth", u"eventNumberSecond-0"},
       u""},
      {"a layout without a rule shows an empty bar", u"nosuchrule", [this] { selectRow(0); }, {}, {}, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    std::vector<Text> names = c.lit;
    names.insert(names.end(), c.off.begin(), c.off.end());
    std::vector<Text> layout = names;
    layout.insert(layout.end(), c.others.begin(), c.others.end());
    // The layout file is written after the restart and before the layout is shown, as show reads
    // it.
    writeLayout(c.layout, layout);
    show(c.layout);
    // Stops at a name the layout did not produce, so that a missing button is not mistaken for one
    // with the wrong state.
    for (const Text& name : names) ASSERT_GE(panel_->indexOfItem(name), 0) << toUtf8(name);
    // Lit by an earlier refresh that no longer holds.
    for (const Text& name : c.off) panel_->setItemState(name, 1);
    // Clears what showing the layout or an earlier case left in the entry area, so the expected
    // text has to come from this refresh.
    entryBox.shownText.clear();
    c.arrange();
    controller_->refreshPanel();
    for (const Text& name : c.lit) EXPECT_EQ(state(name), 1) << toUtf8(name);
    for (const Text& name : c.off) EXPECT_EQ(state(name), 0) << toUtf8(name);
    // An empty expected text stands for the bar's default text, which is what a layout without a
    // value shows.
    EXPECT_EQ(toUtf8(barText()), toUtf8(c.bar.empty() ? Text(texts::kTextBarDefaultText) : c.bar));
  }
}

// The lyrics bar keeps its text from one refresh to the next: after an edit before, inside or
// after the bars it shows, and after the edit's undo, it shows what a read of every cell gives,
// and committing it unchanged spreads back the tokens the row holds.
TEST_F(PanelRefreshTest, TheLyricsBarFollowsEveryEditAndItsCommitKeepsTheRow) {
  struct Case {
    const char* what;
    int bar;
    Text tokens;
  };
  const std::vector<Case> cases = {
      {"before the shown bars", 0, u"p q"},
      {"in the anchor's bar", 1, u"p q r"},
      {"after the anchor's bar", 3, u"p"},
  };
  const auto selectAnchor = [this] {
    clearSelection();
    // The anchor sits inside bar 1, on its second event, so the bar's text starts partway through
    // a bar and the edits can fall before it, in its own bar or after it.
    select(1, 0, 1);
  };
  const auto rowTokens = [this] {
    return engine_->read([](const ScoreDocument& doc) { return doc.root.collectRowText(0); });
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    writeLayout(u"lyrics", {});
    show(u"lyrics");
    // Each bar gets three tokens of its own, so the whole row reads la li lo once per bar. The
    // last expectation relies on this.
    for (int bar = 0; bar < kBarCount; ++bar) appendQuarters(bar, 0, {u"la", u"li", u"lo"});
    layOut();
    // The first bar's refresh keeps every bar after it, the anchor's those after the anchor.
    clearSelection();
    select(0, 0, 0);
    refresh();
    selectAnchor();
    refresh();

    clearSelection();
    // The tokens are spread from the selected cell on, so this selection decides which bars the
    // edit touches. The anchor is put back afterwards for the refresh.
    select(c.bar, 0, 0);
    engine_->distributeRowText(nullptr, 0, c.tokens, 0);
    layOut();
    selectAnchor();
    refresh();
    EXPECT_EQ(toUtf8(barText()), toUtf8(engine_->collectRowTextAt(0, 1, nullptr)));
    const Text edited = rowTokens();
    const int steps = historySize();
    controller_->dispatch(u"cmd=commitTextBar", 0);
    runEngine();
    // The commit adds one history step even though the tokens come out unchanged. The two undos
    // below count on that.
    EXPECT_EQ(historySize(), steps + 1);
    EXPECT_EQ(toUtf8(rowTokens()), toUtf8(edited));

    // The first undo takes back the commit and the second the spread tokens, which returns the row
    // to la li lo in each bar.
    undo();
    undo();
    clearSelection();
    select(0, 0, 0);
    refresh();
    EXPECT_EQ(toUtf8(barText()), toUtf8(engine_->collectRowTextAt(0, 1, nullptr)));
    EXPECT_EQ(toUtf8(barText()), "la li lo la li lo la li lo la li lo");
  }
}

// The lists a layout fills when it is shown: once, while the list is marked for it.
TEST_F(PanelRefreshTest, ListLayoutsFillTheEntryListOnceAndShowTheSelectedValue) {
  engine_->applySettingsTextPlain(u"docText0=Night song");
  writeLayout(u"settings", {});
  show(u"settings");
  EntryListPanel& list = panel_->entryList();
  // The mark is used up by the next refresh, which fills the list and clears it.
  list.setRefill(true);
  controller_->refreshPanel();
  EXPECT_FALSE(list.refillPending());
  EXPECT_EQ(toUtf8(list.getEntryField(u"docText0", texts::kEntryKeyValue)), "Night song");
  // An entry is listed under its key even though this test gave it no value.
  EXPECT_EQ(toUtf8(list.getEntryField(u"docText8", texts::kEntryKeyName)), "docText8");
  // Not marked: the list keeps what the user sees.
  engine_->applySettingsTextPlain(u"docText0=Another");
  controller_->refreshPanel();
  EXPECT_EQ(toUtf8(list.getEntryField(u"docText0", texts::kEntryKeyValue)), "Night song");

  // The file-name layout shows the document's title while no entry is selected.
  writeLayout(u"filename", {});
  show(u"filename");
  // Removes the entries so that none is selected. The bar then falls back to the title, which is
  // Another since the second settings text, even though the list above still showed the older one.
  list.clear();
  controller_->refreshPanel();
  EXPECT_EQ(toUtf8(barText()), "Another");
}

// The name-group layout lists the current group's names, each with its pattern.
TEST_F(PanelRefreshTest, TheNameGroupListPairsEachNameWithItsPattern) {
  const int group = state_->currentNameGroup.load();
  const std::vector<Text> names = CommonUtil::split(state_->nameGroups.joinNames(group), u";");
  const std::vector<Text> values = CommonUtil::split(state_->nameGroups.joinValues(group), u";");
  // The loop below reads the first two names and patterns, so shorter lists must stop the test
  // here. Names and patterns pair up by position.
  ASSERT_GE(names.size(), 2u);
  ASSERT_GE(values.size(), 2u);
  writeLayout(u"namegroups", {});
  show(u"namegroups");
  panel_->entryList().setRefill(true);
  controller_->refreshPanel();
  EXPECT_FALSE(panel_->entryList().refillPending());
  for (std::size_t i : {std::size_t{0}, std::size_t{1}}) {
    EXPECT_EQ(toUtf8(panel_->entryList().getEntryField(names[i], texts::kEntryKeyValue)), toUtf8(values[i]));
  }
}

// Each head row's item shows the row's label and carries its id for the shift-group command.
TEST_F(PanelRefreshTest, TheRowListLabelsItsItemsAndGivesThemTheRowIds) {
  const auto [firstId, secondId] = engine_->change([](ScoreDocument& doc) {
    doc.rows.getItem(0)->name = u"Violin";
    // An empty name makes the item fall back to a label built from the row's index, hence Row 1
    // below.
    doc.rows.getItem(1)->name.clear();
    return std::array{doc.rows.getItem(0)->id, doc.rows.getItem(1)->id};
  });
  writeLayout(u"rows", {u"shiftGroupToggle-0", u"shiftGroupToggle-1", u"shiftGroupToggle-2"});
  show(u"rows");
  controller_->refreshPanel();
  const PanelItem first = *panel_->findItem(u"shiftGroupToggle-0");
  const PanelItem second = *panel_->findItem(u"shiftGroupToggle-1");
  EXPECT_EQ(toUtf8(first.text), "Violin");
  EXPECT_EQ(toUtf8(first.groupText), toUtf8(numbers::formatInt(firstId)));
  EXPECT_EQ(toUtf8(second.text), "Row 1");
  EXPECT_EQ(toUtf8(second.groupText), toUtf8(numbers::formatInt(secondId)));
  // The fixture has two rows: the third item names none and is left as it was.
  EXPECT_EQ(toUtf8(panel_->findItem(u"shiftGroupToggle-2")->groupText), "");
  // The item's command toggles its row in the shift-group list.
  controller_->dispatch(u"cmd=shiftGroupToggle-1", 0);
  EXPECT_EQ(toUtf8(engine_->read([](const ScoreDocument& doc) { return doc.settings.shiftGroups; })),
            "," + toUtf8(numbers::formatInt(secondId)) + ",");
}

// A click on a panel item reaches the command the item is named by; a secondary click shows
// the item's key instead.
TEST_F(PanelRefreshTest, APanelItemClickRunsItsCommandOrShowsItsKey) {
  dockPanel();
  show(u"edit");
  // Painting comes before the item is copied, because the click needs bounds that are set.
  panel_->paint();
  KeyInputHandler hints(*state_, KeyInputHandler::Links{});
  controller_->setKeyHints(&hints);
  const PanelItem item = *panel_->findItem(words::kGroupTargetPreset);
  ASSERT_TRUE(item.bounds.isSet);
  struct Case {
    int button;
    bool dispatched;
  };
  // The primary button goes first. Both cases share one key handler, and once the secondary click
  // has it waiting for a key, the primary case could no longer expect it idle.
  for (const Case c : {Case{1, true}, Case{3, false}}) {
    SCOPED_TRACE(c.button);
    window.pressButton = c.button;
    window.pressAt = item.bounds.centerX();
    // Counts insert inputs reaching the engine: one shows that the click ran the item's command,
    // none that it only asked for a key.
    recordCodes({ScoreEngine::kInsertInputCode});
    controller_->handlePointer(0, c.button, item.bounds.centerX(), item.bounds.centerY());
    runEngine();
    EXPECT_EQ(handledCodes().size(), c.dispatched ? 1u : 0u);
    EXPECT_EQ(hints.awaitingKey(), !c.dispatched);
    // The list is shared with the recording side, so it is emptied under its lock. Left as it was,
    // the first click's entry would be counted against the secondary click.
    std::lock_guard lock(handledMutex_);
    handled_.clear();
  }
}

}  // namespace
}  // namespace vexnor::test_support
