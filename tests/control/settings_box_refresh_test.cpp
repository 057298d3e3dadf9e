// The settings boxes' refresh over the shipped box definitions and the engine's small score
// (two rows, four empty bars): which items of each open box the selection, the document
// settings and the application state light, and what a box keeps when the score is held.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "control/command_word_table.h"
#include "control/controller_fixture.h"
#include "control/panel/settings_entry.h"
#include "control/panel/settings_store.h"
#include "control/panel_item_changes.h"
#include "control/panel_refresh_texts.h"
#include "control/settings_box_texts.h"
#include "layout/element_painter.h"
#include "model/document_settings.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"

namespace vexnor::test_support {
namespace {

namespace fs = std::filesystem;

// The tests that read boxes keep one order: the box is open before refreshSettingsEntries runs,
// since a refresh works on the boxes open at that moment, and the items are read afterwards.
class SettingsBoxRefreshTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    useShippedData();
  }
  // Opens the box of the definition name on its main page.
  std::shared_ptr<SettingsEntry> open(TextView definition) {
    // Entries are added under the page name, such as part-main, but looked up by the definition
    // name alone. The tests that walk a table of boxes assert that the result is not null before
    // using it.
    boxes_->addDefaultEntry(Text(definition) + u"-main", false);
    return boxes_->findEntryByName(definition);
  }
  // Appends an event of the value code to the cell, lays the score out, selects the event's
  // main part alone and then makes the test's change to the part and the score, if any.
  void selectNewPart(int bar, int row, int valueCode,
                     const std::function<void(ScoreDocument&, ElementPainter&)>& edit = {}) {
    engine_->change([&](ScoreDocument& doc) {
      doc.root.getPart(bar)->addNode(row, ElementOps::kAppend, valueCode, 0, 0, 0, 0, u"x", Text(), doc.rows,
                                     1);
    });
    // Layout comes before the selection and before edit, and this helper does not lay out again,
    // so the fields set by hand in edit are what the refresh reads.
    layOut();
    clearSelection();
    // The new event is the last in the cell. Indexes leave the read instead of pointers, so the
    // part is looked up again inside the later change and nothing refers into the document between
    // the two.
    const auto [event, part] = engine_->read([&](const ScoreDocument& doc) {
      const ElementRecord& cell = *doc.root.getPart(bar)->getRecord(row);
      return std::array{cell.eventCount() - 1, cell.getNode(cell.eventCount() - 1)->mainPartIndex};
    });
    select(bar, row, event, part);
    if (!edit) return;
    engine_->change([&](ScoreDocument& doc) {
      edit(doc,
           *doc.root.getPart(bar)->getRecord(row)->getNode(event)->parts[static_cast<std::size_t>(part)]);
    });
  }
  // kUnset in place of an event makes the cell itself the anchor, which gives the refresh a bar
  // and a row but no event.
  void selectCell(int bar, int row) {
    clearSelection();
    select(bar, row, PositionRecord::kUnset);
  }
};

// Items start lit, so an expected 0 proves that the refresh switched the item off. Many groups are
// checked with the value that should stay lit next to one that should go out, such as
// eventSetFifth-2 and eventSetFifth-0.
TEST_F(SettingsBoxRefreshTest, EachBoxLightsTheStateItShows) {
  struct Case {
    const char* what;
    const char16_t* box;
    std::function<void()> arrange;
    // Expected states; the items are given state 1 before the refresh.
    std::map<Text, int> states;
  };
  const std::vector<Case> cases = {
      {"part: nothing selected leaves every item off",
       u"part",
       [this] { clearSelection(); },
       {{u"eventPresetSecond", 0},
        {u"eventPresetThird", 0},
        {u"eventSetFifth-2", 0},
        {u"insertNumberedSeventh-1", 0},
        {u"eventValueSwitch", 0}}},
      {"part: a hidden part of style 2",
       u"part",
       [this] {
         // drawFlag 1 means hidden here and 0 shown, the reverse of what the name suggests: 1
         // lights eventPresetThird and 0 lights eventPresetSecond. Style 2 lights eventSetFifth-2.
         selectNewPart(0, 0, 0, [](ScoreDocument&, ElementPainter& part) {
           part.drawFlag = 1;
           part.style = 2;
           part.wholeText = 0;
         });
         settings_->value13 = 1;
       },
       {{u"eventPresetThird", 1},
        {u"eventPresetSecond", 0},
        {u"eventSetFifth-2", 1},
        {u"eventSetFifth-0", 0},
        {u"insertNumberedSeventh-1", 1},
        {u"insertNumberedSeventh-0", 0},
        {u"eventValueSwitch", 0}}},
      {"part: a shown part",
       u"part",
       [this] { selectNewPart(0, 0, 0, [](ScoreDocument&, ElementPainter& part) { part.drawFlag = 0; }); },
       {{u"eventPresetSecond", 1}, {u"eventPresetThird", 0}}},
      {"selection: the words of the selection's mode",
       u"selection",
       [this] {
         // Each word brings its own pair of semicolons, so two words meet with a double one
         // between them. samekind is not in the text and goes out.
         engine_->change([](ScoreDocument& doc) { doc.selection.modeText = u";samerow;;sameflag;"; });
       },
       {{u"selectionModeToggle-samerow", 1},
        {u"selectionModeToggle-sameflag", 1},
        {u"selectionModeToggle-samekind", 0}}},
      {"rowfont: the anchor row's fonts and size in points",
       u"rowfont",
       [this] {
         engine_->change([](ScoreDocument& doc) {
           ItemRecord& row = *doc.rows.getItem(1);
           // One font text lights two items: the name before the colon and the style after it.
           row.fontSpec = u"DejaVu Serif:bold";
           // The row keeps its size in other units than the items: 40 is 12 points, a factor of
           // 0.3, so sizeRows-12 stays lit and sizeRows-10 goes out.
           row.fontSize = 40.0f;
           row.syncName = 1;
         });
         // This box also draws on the document settings and on the command state, not just on the
         // anchor's row.
         settings_->value2 = 1;
         controller_->commandState().selectionStep = 2;
         selectCell(0, 1);
       },
       {{u"fontRows-DejaVu Serif", 1},
        {u"fontRows-bold", 1},
        {u"fontRows-DejaVu Sans", 0},
        {u"sizeRows-12", 1},
        {u"sizeRows-10", 0},
        {u"cellPresetSecond", 1},
        {u"selectionStepSet-2", 1},
        {u"selectionStepSet-0", 0},
        {u"documentSwitch", 1}}},
      {"rowfont: no row",
       u"rowfont",
       [this] { clearSelection(); },
       {{u"fontRows-DejaVu Sans", 0}, {u"sizeRows-12", 0}, {u"documentSwitch", 0}}},
      {"cell: the flag of the anchor's cell",
       u"cell",
       [this] {
         engine_->change([](ScoreDocument& doc) { doc.root.getPart(2)->getRecord(1)->flagValue = 1; });
         selectCell(2, 1);
       },
       {{u"cellPresetFirst", 1}}},
      {"cell: no anchor", u"cell", [this] { clearSelection(); }, {{u"cellPresetFirst", 0}}},
      {"rowtype: the row's type and the bar's rest count",
       u"rowtype",
       [this] {
         engine_->change([](ScoreDocument& doc) {
           // A negative type gives a double dash in the item name, rowChoiceFirst--3: one is the
           // separator, the other the sign.
           doc.rows.getItem(1)->type = -3;
           doc.root.getPart(3)->restCount = 2;
         });
         selectCell(3, 1);
       },
       {{u"rowChoiceFirst--3", 1},
        {u"rowChoiceFirst-0", 0},
        {u"barNumberThird-2", 1},
        {u"barNumberThird-0", 0}}},
      {"event: a selected eighth",
       u"event",
       [this] {
         selectNewPart(1, 0, 1, [](ScoreDocument& doc, ElementPainter& part) {
           part.accidental = 2;
           // The bar was empty, so node 0 is the event the helper has just appended and selected.
           LayoutNode& first = *doc.root.getPart(1)->getRecord(0)->getNode(0);
           first.setSwitchFlag(1);
           first.zeroDuration = 1;
         });
         // The style comes from the application state, not from the event. The items of this box
         // join their values in three ways: eventStyle-slash with a dash, eventValueCode_1 with an
         // underscore and eventChoiceSecond2 with nothing, so the refresh has to build each name
         // with the right one.
         state_->currentStyle.set(Text(u"slash"));
       },
       {{u"eventValueCode_1", 1},
        {u"eventValueCode_0", 0},
        {u"eventPlaced-1", 1},
        {u"eventPlaced-0", 0},
        {u"eventSwitch", 1},
        {u"eventValueToggle", 1},
        {u"eventChoice_3", 1},
        {u"eventChoice_2", 0},
        {u"eventChoiceSecond2", 1},
        {u"eventChoiceSecond0", 0},
        {u"eventStyle-slash", 1},
        {u"eventStyle-plain", 0},
        {u"appSwitchFifth", 0}}},
      {"event: nothing selected shows no event",
       u"event",
       [this] { clearSelection(); },
       {{u"eventValueCode_2", 0},
        {u"eventPlaced-2", 0},
        {u"eventSwitch", 0},
        {u"eventValueToggle", 0},
        {u"eventChoice_3", 0},
        {u"eventChoiceSecond1", 0}}},
      {"kind: the part's kind and choice",
       u"kind",
       [this] {
         selectNewPart(0, 1, 0, [](ScoreDocument&, ElementPainter& part) {
           // A new part whose kind is left alone lights eventChoice_3, as the event case shows; 17
           // moves the light to eventChoice_17.
           part.kind = 17;
           part.accidental = 1;
         });
       },
       {{u"eventChoice_17", 1},
        {u"eventChoice_3", 0},
        {u"eventChoiceSecond1", 1},
        {u"eventChoiceSecond0", 0}}},
      {"bar: the break code, the switches and the document's size",
       u"bar",
       [this] {
         engine_->change([](ScoreDocument& doc) {
           ElementOps& bar = *doc.root.getPart(2);
           bar.setKeyedNumber(2);
           bar.showNumber = 0;
           bar.hideHeader = 1;
         });
         settings_->value6 = 2;
         selectCell(2, 0);
       },
       {{u"barChoice-2", 1},
        {u"barChoice-0", 0},
        {u"barPresetFirst", 0},
        {u"barPresetFourth", 1},
        {u"insertNumberedSecond-2", 1},
        {u"insertNumberedSecond-0", 0}}},
      {"offsets: the cell's key and number",
       u"offsets",
       [this] {
         engine_->change([](ScoreDocument& doc) {
           ElementRecord& cell = *doc.root.getPart(1)->getRecord(0);
           // The letter after the comma picks the item: 0,G keeps barOffsetInputSecond-G lit. The
           // number 3 does the same for cellSetOther-3.
           cell.extraText = u"0,G";
           cell.number = 3;
         });
         selectCell(1, 0);
       },
       {{u"barOffsetInputSecond-G", 1},
        {u"barOffsetInputSecond-C", 0},
        {u"cellSetOther-3", 1},
        {u"cellSetOther-0", 0},
        {u"appSwitchSecond", 0}}},
      {"line: the line count of the anchor's page",
       u"line",
       [this] {
         engine_->change([](ScoreDocument& doc) {
           const int width = doc.paperWidthMm;
           const int height = doc.paperHeightMm;
           // The table keeps its entries by paper size, so the group of the current size is
           // selected before the entry is written.
           doc.indexTable.selectGroup(width, height);
           // The small score's bars stand on its second page.
           doc.indexTable.setEntryAttributes(width, height, 0, texts::kIndexPageKey - 1, 0, u"count=3");
         });
         // Page keys count down from kIndexPageKey, so minus 1 is the page at index 1, where this
         // cell stands. Its count=3 has to light lineNumberSecond-3.
         selectCell(0, 0);
       },
       {{u"lineNumberSecond-3", 1}, {u"lineNumberSecond-1", 0}}},
      {"line: no anchor", u"line", [this] { clearSelection(); }, {{u"lineNumberSecond-1", 0}}},
      {"page: a landscape A4",
       u"page",
       [this] { engine_->setPageArea(297, 210, 20, 20, 20, 20, 0); },
       {{u"pageSizeSet-210_297", 1},
        {u"pageSizeSet-148_210", 0},
        {u"pageLandscape", 1},
        {u"pagePortrait", 0}}},
      {"textsize: a negative shift",
       u"textsize",
       [this] { settings_->value5 = -2; },
       {{u"shiftAmountNegative-2", 1}, {u"shiftAmountPositive-2", 0}, {u"shiftAmountNegative-1", 0}}},
      {"textsize: a positive shift",
       u"textsize",
       [this] { settings_->value5 = 3; },
       {{u"shiftAmountPositive-3", 1}, {u"shiftAmountNegative-3", 0}}},
      {"textsize: the font and size of the anchor's row",
       u"textsize",
       [this] {
         engine_->change([](ScoreDocument& doc) {
           ItemRecord& row = *doc.rows.getItem(1);
           row.fontSpec = u"DejaVu Serif:bold";
           row.fontSize = 40.0f;  // 12 points
         });
         selectCell(0, 1);
       },
       {{u"fontSelection-DejaVu Serif", 1},
        {u"fontSelection-DejaVu Sans", 0},
        {u"sizeSelection-12", 1},
        {u"sizeSelection-10", 0}}},
      {"textsize: no anchor lights no font",
       u"textsize",
       [this] { clearSelection(); },
       {{u"fontSelection-DejaVu Serif", 0}, {u"sizeSelection-12", 0}}},
      {"document: the margins' settings",
       u"document",
       [this] { settings_->value8 = 2; },
       {{u"insertNumberedThird-2", 1}, {u"insertNumberedThird-0", 0}}},
      {"numbers: the start-up numbers",
       u"numbers",
       [this] {
         // The two numbers differ, so a mix-up between them would show in both groups of items.
         state_->settingsInt1 = 1;
         state_->settingsInt2 = 2;
       },
       {{u"startupSettingThird-1", 1},
        {u"startupSettingThird-0", 0},
        {u"startupSettingFourth-2", 1},
        {u"startupSettingFourth-0", 0}}},
      {"overview: bar, event and part together",
       u"overview",
       [this] {
         selectNewPart(2, 0, 1, [](ScoreDocument& doc, ElementPainter& part) {
           // Here level is set and accidental is left alone, and eventChoiceSecond2 is expected to
           // be lit; the event and kind cases set accidental for the same item word.
           part.level = 2;
           doc.root.getPart(2)->setKeyedNumber(1);
         });
         controller_->commandState().selectionStep = 1;
       },
       {{u"barChoice-1", 1},
        {u"barChoice-0", 0},
        {u"eventValueCode_1", 1},
        {u"eventValueCode_0", 0},
        {u"eventChoice_3", 1},
        {u"eventChoiceSecond2", 1},
        {u"eventChoiceSecond0", 0},
        {u"selectionStepSet-1", 1},
        {u"selectionStepSet-0", 0},
        {u"groupTargetPreset", 1},
        {u"appSwitchFirst", 0}}},
      {"overview: nothing selected",
       u"overview",
       [this] { clearSelection(); },
       {{u"barChoice-1", 0},
        {u"eventValueCode_1", 0},
        {u"eventChoice_3", 0},
        {u"eventSwitch", 0},
        {u"percentByAnchor-100", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases change settings, state and selection, so each starts from a fresh set-up with its
    // own box.
    restart();
    const std::shared_ptr<SettingsEntry> box = open(c.box);
    ASSERT_NE(box, nullptr);
    for (const auto& [name, state] : c.states) {
      // Guards the lookups below: a name missing from the shipped definition would otherwise be
      // dereferenced after the refresh.
      ASSERT_TRUE(box->findItem(name).has_value()) << toUtf8(name);
      box->setItemState(name, 1);
    }
    c.arrange();
    controller_->refreshSettingsEntries();
    for (const auto& [name, state] : c.states) EXPECT_EQ(box->findItem(name)->state, state) << toUtf8(name);
  }
}

// An item lights only when its name is the command word, its separator and the value: a name
// the dispatcher would read as another command, or with another separator, is never lit.
TEST_F(SettingsBoxRefreshTest, EveryShippedBoxItemIsACommandOrAShownState) {
  const std::vector<TextView> shownStates = {texts::kEventChoiceSecond, texts::kAppSwitchFifth,
                                             texts::kDocumentSwitch};
  for (const char16_t* name : texts::kRefreshedBoxes) {
    SCOPED_TRACE(toUtf8(name));
    const std::shared_ptr<SettingsEntry> box = open(name);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->items().empty());
    for (const PanelItem& item : box->items()) {
      // Compared by beginning because a value can follow the word. These items show a state rather
      // than send a command, so they are left out of the check against the command table.
      const bool shown =
          std::ranges::any_of(shownStates, [&](TextView s) { return item.name.starts_with(s); });
      if (shown) continue;
      const CommandWordRow* row = CommandWordTable::find(item.name);
      ASSERT_NE(row, nullptr) << toUtf8(item.name);
      const Text word(row->word);
      // barChoice-2 passes because the word's separator follows the word; a name that find matches
      // to barChoice but that goes on with a letter fails.
      EXPECT_TRUE(item.name == word || item.name.starts_with(PanelItemChanges::groupPrefix(word)))
          << toUtf8(item.name) << " reads as " << toUtf8(word);
    }
  }
}

// A box whose definition name begins with another box's name is not that box.
TEST_F(SettingsBoxRefreshTest, ABoxIsFoundByItsWholeDefinitionName) {
  {
    // The block closes the stream, so the definition is on disk before open reads it. Its item has
    // the same name as one in the bar box, and its box name begins with bar.
    std::ofstream file(fs::path(toUtf8(state_->baseDir)) / "data" / "box-barnotes.def");
    file << "#columns-2,,1\nbarChoice-2,Break 2,1,barnotes-main\n";
  }
  // Of the two boxes, barnotes alone is open for the first refresh. A search by the beginning of
  // the name would take it for the bar box and light its item.
  const std::shared_ptr<SettingsEntry> notes = open(u"barnotes");
  engine_->change([](ScoreDocument& doc) { doc.root.getPart(0)->setKeyedNumber(2); });
  selectCell(0, 0);
  controller_->refreshSettingsEntries();
  EXPECT_EQ(notes->findItem(u"barChoice-2")->state, 0);
  const std::shared_ptr<SettingsEntry> bar = open(u"bar");
  controller_->refreshSettingsEntries();
  EXPECT_EQ(bar->findItem(u"barChoice-2")->state, 1);
  EXPECT_EQ(notes->findItem(u"barChoice-2")->state, 0);
}

TEST_F(SettingsBoxRefreshTest, TheSelectedEventAndPartSetThePlacementValues) {
  // No box is opened in this test, and the refresh still hands the event's value code 2 and the
  // part's kind 17 to the window.
  selectNewPart(1, 1, 2, [](ScoreDocument&, ElementPainter& part) { part.kind = 17; });
  controller_->refreshSettingsEntries();
  EXPECT_EQ(window.placementX(), 2);
  EXPECT_EQ(window.placementY(), 17);
}

TEST_F(SettingsBoxRefreshTest, AnEditHoldingTheScoreLeavesTheBoxesAsTheyWere) {
  const std::shared_ptr<SettingsEntry> box = open(u"event");
  selectNewPart(0, 0, 1);
  // Out of step with the event, whose value code is 1. A refresh that got through would change
  // both items, so one altered state is enough to give it away.
  box->setItemState(u"eventValueCode_0", 1);
  // The refresh must give up when it cannot get the score, not wait for the edit to end: hence the
  // limit on the time.
  const auto waited = whileAnEditHoldsTheScore([&] { controller_->refreshSettingsEntries(); });
  EXPECT_LT(waited, std::chrono::milliseconds(200));
  EXPECT_EQ(box->findItem(u"eventValueCode_0")->state, 1);
  EXPECT_EQ(box->findItem(u"eventValueCode_1")->state, 0);
  // The next notification's refresh catches up.
  controller_->refreshSettingsEntries();
  EXPECT_EQ(box->findItem(u"eventValueCode_0")->state, 0);
  EXPECT_EQ(box->findItem(u"eventValueCode_1")->state, 1);
}

}  // namespace
}  // namespace vexnor::test_support
