// Settings items on the engine's small score: the fields they leave in the
// settings line, the refused area value, and settings applied from another
// thread while the engine thread edits.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/engine_texts.h"
#include "engine/recording_overlay.h"
#include "engine/score_engine.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "model/document_settings.h"
#include "model/element_ops.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

using test_support::EngineTest;

// Replaces the engine the base fixture builds with one that also has an overlay, so that tests can
// read the status texts shown. Checks go through three views: the settings line split into fields,
// the parameter list under a paper size, and the overlay's texts.
class SettingsItemsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The overlay belongs to the fixture, not to the engine, so texts of an earlier engine would
    // stay in it without this.
    overlay_.clear();
    // The same score, on an engine that shows status texts.
    engine_ = std::make_unique<ScoreEngine>(*state_, *settings_, *registry_,
                                            ScoreEngine::Links{&window_, &commands_, &overlay_}, clock_);
    // Rows go in before the bars because adding a node and laying out a bar both take the row
    // list. Each bar gets four nodes in row 0, the number the bar insertion test counts later.
    engine_->change([](ScoreDocument& doc) {
      for (int i = 0; i < 2; ++i) doc.rows.insertDefaultItem(ElementBuilder::kAppend, doc.textBlocks);
      for (int bar = 0; bar < kBarCount; ++bar) {
        doc.root.insertPart(ElementReader::kAppend, u"4/4");
        ElementOps& target = *doc.root.getPart(bar);
        for (int i = 0; i < 4; ++i) {
          target.addNodeDefault(0, ElementOps::kAppend, 0, 0, 0, 0, 0, u"1", Text(), doc.rows);
        }
        target.layout(doc.rows);
      }
    });
    // The first two numbers decide the key of an area value: 210 and 297 give 210.0x297.0, which
    // areaValue reads.
    engine_->setPageArea(210.0f, 297.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    layOut();
  }
  // A fresh score for the next case of a table.
  // The field at the position of the settings line as written.
  Text field(int position) {
    // The settings are written out anew and split at each call, so the check covers what would be
    // stored. A position past the last field gives an empty text, which then fails the comparison
    // instead of reading out of range.
    const std::vector<Text> fields = TextHelpers::split(settings_->toText(), texts::kSettingsFieldSeparator);
    return position < static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(position)] : Text();
  }
  // The key is fixed to the fixture's first paper size, so after a change of page area this still
  // reads the old paper's entry.
  Text areaValue() { return TextHelpers::getListParam(settings_->paramList, u"210.0x297.0"); }

  test_support::RecordingOverlay overlay_;
};

// The closing separator is part of the result, so items can be joined with + and are then applied
// from left to right.
Text item(int position, TextView value) {
  return texts::kSettingsPositionPrefix + numbers::formatInt(position) + u"=" + Text(value) +
         texts::kPropertyItemSeparator;
}

TEST_F(SettingsItemsTest, EachPositionKeySetsItsField) {
  // One engine serves the whole loop, so earlier sevens stay set while the next position is tried.
  // Position 2 is a switch, as the table in the next test shows, yet it keeps 7 as written: a
  // numeric value is not reduced to 0 or 1.
  for (const int position : {0, 2, 6, 8, 9, 10, 11, 12, 13, 14, 15, 20, 21, 22, 23, 26, 28}) {
    SCOPED_TRACE(position);
    engine_->applySettingsItems(item(position, u"7"));
    EXPECT_EQ(field(position), u"7");
  }
}

TEST_F(SettingsItemsTest, ItemsAndTheSettingsTheyLeave) {
  struct Case {
    const char* name;
    Text items;
    int position;
    Text expected;
  };
  // Where an item is ignored, the expected text is the value the field already had: position 8
  // stays at 75 under the toggle word, and settings-09 leaves position 9 at 100 instead of 50. In
  // joined items the second sees the result of the first, so two toggles of position 22 end at 0.
  const std::vector<Case> cases = {
      {"the toggle word sets a clear switch", item(2, texts::kSettingsToggleWord), 2, u"1"},
      {"toggled twice a switch is back", item(22, texts::kSettingsToggleWord) + item(22, u"toggle"), 22,
       u"0"},
      {"the toggle word sets the other switches too", item(26, texts::kSettingsToggleWord), 26, u"1"},
      {"a toggled set switch clears", item(23, u"1") + item(23, texts::kSettingsToggleWord), 23, u"0"},
      {"no toggle for a number setting", item(8, texts::kSettingsToggleWord), 8, u"75"},
      {"a negative number", item(6, u"-3"), 6, u"-3"},
      {"a number that is not an integer", item(21, u"1.5"), 21, u"0"},
      {"a word", item(6, u"abc"), 6, u"-1"},
      {"a position outside the table", item(7, u"5") + item(5, u"5"), 5, u"70"},
      {"a key with a leading zero", u"settings-09=50;", 9, u"100"},
      {"an item without a value and the filler item pass", u"0;settings-9=;settings-9;" + item(10, u"50"), 10,
       u"50"},
      {"later items win", item(13, u"1") + item(13, u"2"), 13, u"2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    engine_->applySettingsItems(c.items);
    EXPECT_EQ(field(c.position), c.expected);
    // The three flags are expected in every case, also where the item was ignored and no field
    // changed.
    EXPECT_TRUE(engine_->isModified());
    EXPECT_TRUE(engine_->isLayoutDirty());
    EXPECT_TRUE(engine_->isMidiStale());
  }
}

TEST_F(SettingsItemsTest, ClearsTheSelection) {
  engine_->selectEvent(1, 0, 2);
  // The anchor has to exist first, or the null checks below would pass without the settings having
  // cleared it.
  ASSERT_NE(engine_->read([](const ScoreDocument& doc) { return doc.selection.getAnchor(); }), nullptr);
  engine_->applySettingsItems(item(13, u"1"));
  engine_->read([&](const ScoreDocument& doc) {
    EXPECT_EQ(doc.selection.getAnchor(), nullptr);
    EXPECT_EQ(doc.selection.get(0), nullptr);
  });
}

// A width of -1 serves as a mark that layout overwrites. Positions 12 and 14 must replace it in
// every bar, while 13 and 9 must leave it in every bar.
TEST_F(SettingsItemsTest, OnlySpacingSettingsLayEveryBarOutAgain) {
  struct Case {
    int position;
    bool laidOut;
  };
  for (const Case& c : {Case{12, true}, Case{14, true}, Case{13, false}, Case{9, false}}) {
    SCOPED_TRACE(c.position);
    // The mark is set again for each case because the engine is shared, and a bar laid out for
    // position 12 would otherwise still have a real width when 13 is checked.
    engine_->change([](ScoreDocument& doc) {
      for (int bar = 0; bar < kBarCount; ++bar) doc.root.getPart(bar)->width = -1.0f;
    });
    engine_->applySettingsItems(item(c.position, u"1"));
    engine_->read([&](const ScoreDocument& doc) {
      for (int bar = 0; bar < kBarCount; ++bar) {
        EXPECT_EQ(doc.root.getPart(bar)->width != -1.0f, c.laidOut) << "bar " << bar;
      }
    });
  }
}

TEST_F(SettingsItemsTest, AreaValueGoesUnderThePaperSize) {
  engine_->applySettingsItems(u"settings-area-value=4;");
  EXPECT_EQ(settings_->paramList, u"210.0x297.0=4|");
  engine_->applySettingsItems(u"settings-area-value=6;");
  EXPECT_EQ(areaValue(), u"6");
  // Turning the paper changes the key to 297.0x210.0, so the value 3 gets its own entry and the 6
  // of the upright paper must survive.
  engine_->setPageArea(297.0f, 210.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
  engine_->applySettingsItems(u"settings-area-value=3;");
  EXPECT_EQ(areaValue(), u"6");
  EXPECT_EQ(TextHelpers::getListParam(settings_->paramList, u"297.0x210.0"), u"3");
  EXPECT_TRUE(overlay_.texts().empty());
}

TEST_F(SettingsItemsTest, TheLayoutReadsTheAreaValueOfItsPaper) {
  // The widths cover a whole and a fractional number. Settings and layout each derive the key from
  // the page size, and if they formatted it differently the layout would miss the entry and not
  // arrive at two bars per line.
  for (const float width : {210.0f, 215.9f}) {
    SCOPED_TRACE(width);
    restart();
    engine_->setPageArea(width, 279.4f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    engine_->applySettingsItems(u"settings-area-value=2;");
    engine_->change([](ScoreDocument& doc) { doc.renderer.layoutPages(u"4/4", u""); });
    engine_->read([](const ScoreDocument& doc) { EXPECT_EQ(doc.renderer.barsPerLine, 2); });
  }
}

// The list at the area value's position is the layout's: bar insertion does
// not read it as a list of row groups to shift, and a row-group edit keeps it.
TEST_F(SettingsItemsTest, AnAreaValueLeavesBarInsertionAndRowGroupsAlone) {
  engine_->applySettingsItems(u"settings-area-value=4;");
  engine_->selectEvent(1, 0, -1);
  engine_->applyProperty(texts::kInsertBarKey, u"0");
  ASSERT_EQ(barCount(), kBarCount + 1);
  // The new bar takes index 1, the selected one, and has no events. The old bar 1 moves to index 2
  // with its four events.
  engine_->read([&](const ScoreDocument& doc) {
    EXPECT_EQ(doc.root.getPart(1)->getRecord(0)->eventCount(), 0);
    EXPECT_EQ(doc.root.getPart(2)->getRecord(0)->eventCount(), 4);
  });
  engine_->applyProperty(texts::kInsertRowGroupKey, u"after-staff");
  EXPECT_EQ(rowCount(), 6);
  EXPECT_EQ(areaValue(), u"4");
}

TEST_F(SettingsItemsTest, AnAreaValueWithAListSeparatorIsRefused) {
  // Each value holds a character with a meaning in the list. Written as it stands, the first would
  // close its own entry and add a second one for the same paper with the value 9.
  for (const Text& value : {Text(u"5|210.0x297.0=9"), Text(u"5=9"), Text(u"5\t9")}) {
    SCOPED_TRACE(toUtf8(value));
    restart();
    engine_->applySettingsItems(u"settings-area-value=4;");
    // A copy of the whole list, so that an extra entry is noticed as well as a changed value.
    const Text list = settings_->paramList;
    engine_->applySettingsItems(u"settings-area-value=" + value + u";" + item(8, u"80"));
    EXPECT_EQ(settings_->paramList, list);
    EXPECT_EQ(areaValue(), u"4");
    // The other items still apply; the refusal shows on the overlay.
    EXPECT_EQ(field(8), u"80");
    EXPECT_EQ(overlay_.texts(), std::vector<Text>{texts::kAreaValueRefusedText});
  }
}

// Settings applied on another thread while the engine thread applies posted
// edits: every edit is recorded whole, so undoing all of them, with the
// settings set back, gives the starting document.
TEST_F(SettingsItemsTest, SettingsFromAnotherThreadBesideTheEngineThread) {
  constexpr int kEdits = 10;
  constexpr int kSettings = 40;
  // These are the values the other thread ends on: its last round, i = 39, writes 40 - 1 - 39 = 0
  // to both. Position 22 is toggled once a round, so kSettings must stay even for that switch to
  // return to its start.
  engine_->applySettingsItems(u"settings-area-value=0;" + item(12, u"0"));
  engine_->selectEvent(0, 0, 0);
  const Text start = engine_->serialiseState();
  handleDrainMarker();
  engine_->start();

  std::thread settingsThread([this] {
    for (int i = 0; i < kSettings; ++i) {
      const Text value = numbers::formatInt(kSettings - 1 - i);
      engine_->applySettingsItems(item(22, texts::kSettingsToggleWord) + item(12, value) +
                                  u"settings-area-value=" + value + u";");
      // The next posted input edit has an event to go to.
      engine_->selectEvent(i % kBarCount, 0, i % 4);
    }
  });
  for (int i = 0; i < kEdits; ++i) {
    engine_->postEdit(u"event;", i % 2 == 0 ? u"dots=1" : u"tuplet=3", true);
    engine_->postProperty(Text(texts::kInsertTextBlockKey) + texts::kPropertyFieldSeparator + u"0" +
                          texts::kPropertyFieldSeparator + u"text=x");
  }
  // The join comes before the assertion, which returns from the test on failure; destroying a
  // thread that is still joinable would end the whole program.
  settingsThread.join();
  ASSERT_TRUE(drainAndStop());

  engine_->read([&](const ScoreDocument& doc) {
    // Twenty edits are posted but only ten records are required, since an input edit can arrive
    // between the settings clearing the selection and the next selectEvent. The size must stay
    // below the capacity so that undoing can reach the first edit.
    EXPECT_GE(doc.history.size(), kEdits);
    EXPECT_LT(doc.history.size(), EditHistory::kCapacity);
  });
  undoAll();
  EXPECT_EQ(engine_->serialiseState(), start);
}

}  // namespace
}  // namespace vexnor
