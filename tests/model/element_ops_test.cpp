/*
 * Exercises one bar, an ElementOps, through its cells, property text, XML form, break codes,
 * widths and events. The fixture keeps the row list and the bar's cells in step: appendBarRow adds
 * a row and then a cell at the same index, so one number addresses both. Tests put a bar into bar_
 * before using the helpers, since these work on it directly; fill then gives a cell its events and
 * codesOf reads them back. Table-driven tests build a new bar for each case, and those that add
 * rows per case clear the row list first, so indexes start again at 0.
 */
#include "model/element_ops.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/foundation_texts.h"
#include "layout/element_painter.h"
#include "model/attribute_table.h"
#include "model/element_builder.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "model/xml_node.h"
#include "row_list_fixture.h"
#include "support/attribute_round_trip.h"

namespace vexnor {
namespace {

// The base fixture supplies state_, hub_ and rows_; this class adds the bar under test and the id
// that ties member rows to their head.
class ElementOpsTest : public test_support::RowListTest {
 protected:
  void TearDown() override {
    // The bar was built on the fixture's state and hub, so it is destroyed before the base class
    // takes its own parts down.
    bar_.reset();
    RowListTest::TearDown();
  }

  // The default 4/4 signature gives a measure length of 512, the room that the event tests below
  // fill up.
  std::unique_ptr<ElementOps> makeBar(TextView timeSignature = u"4/4") {
    return std::make_unique<ElementOps>(*state_, *hub_, timeSignature);
  }

  // Appends a row of the type with a cell in the bar; a member (type 1 or 3)
  // joins the last head row before it.
  int appendBarRow(int type) {
    // A row that is not a member becomes the head for the members after it. A list must therefore
    // start with a head row, or its first member would join whatever head was appended earlier.
    const int index = appendRow(type);
    ItemRecord& row = *rows_.getItem(index);
    if (ItemRecord::isTypeOneOrThree(type)) {
      row.groupId = headId_;
      row.kind = ItemRecord::kAttachedKind;
    } else {
      headId_ = row.id;
    }
    // The cell goes in at the row's own index. insertRecord clamps an index past the end, so a row
    // without a cell would shift later cells out of step with their rows.
    bar_->insertRecord(index);
    return index;
  }

  // A cell holding events of the value codes whose layout has given them
  // their durations.
  void fill(int row, const std::vector<int>& codes) {
    // The codes are added in order and each one halves the length: in a 512 bar, -2 fills it
    // alone, 0 takes 128 and 1 takes 64. A failed assertion leaves this helper but not the test
    // that called it.
    for (int code : codes) {
      LayoutNode* event = bar_->addNodeDefault(row, ElementOps::kAppend, code, 0, 0, 0, 0,
                                               texts::kSpecialHeadText, Text(), rows_);
      ASSERT_NE(event, nullptr);
      // No layout runs in these tests, so the duration is set by hand. The next add can then see
      // how much of the bar is taken.
      event->effectiveDuration = LayoutNode::durationOf(bar_->measureLength, code, 0, false);
    }
  }

  std::vector<int> codesOf(int row) const {
    std::vector<int> codes;
    // The row must have a cell; a missing one would be dereferenced as null here.
    const ElementRecord& cell = *bar_->getRecord(row);
    for (int i = 0; i < cell.eventCount(); ++i) codes.push_back(cell.getNode(i)->valueCode);
    return codes;
  }

  Text valueOf(TextView name) {
    // One slot is enough because getPropertyValues also returns the first answer. An unanswered
    // name gives empty text, which can't be told from an empty value.
    std::array<Text, 1> out;
    return bar_->getPropertyValues(name, out);
  }

  // Id of the latest row that is not a member. Clearing the row list does not reset it.
  std::int64_t headId_ = 0;
  std::unique_ptr<ElementOps> bar_;
};

// ---- Construction and cells ----

TEST_F(ElementOpsTest, NewBarTakesTheNextSerialAndItsDefaults) {
  // The counter is raised before it is taken: from 41 the first bar gets 42 and the second 43, and
  // the state keeps 43 as the last number given out.
  state_->barSerial = 41;
  bar_ = makeBar(u"3/4");
  const auto second = makeBar();
  EXPECT_EQ(bar_->serial, 42);
  EXPECT_EQ(second->serial, 43);
  EXPECT_EQ(state_->barSerial.load(), 43);

  EXPECT_EQ(bar_->cellCount(), 0);
  // Three quarters of the 512 that a 4/4 bar lasts.
  EXPECT_EQ(bar_->measureLength, 384);
  EXPECT_EQ(bar_->showNumber, 1);
  EXPECT_EQ(bar_->markIncomplete, 1);
  EXPECT_EQ(bar_->countSecond, 0);
  EXPECT_EQ(bar_->hideHeader, 0);
  EXPECT_EQ(bar_->restCount, 0);
  EXPECT_EQ(bar_->unit, 1.0f);
  EXPECT_TRUE(bar_->relaidOut);
  EXPECT_FALSE(bar_->endsLine);
}

TEST_F(ElementOpsTest, CellsAreInsertedAtClampedIndexes) {
  bar_ = makeBar();
  // The list is empty, so 5 is brought down to 0; with one cell present, -3 is brought up to 0.
  // Both calls report the index really used, and the two prepended cells then make four.
  EXPECT_EQ(bar_->insertRecord(5), 0);
  EXPECT_EQ(bar_->insertRecord(-3), 0);
  bar_->prependRecords(2);
  EXPECT_EQ(bar_->cellCount(), 4);
  const ElementRecord* cell = bar_->getRecord(3);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->width, 200.0f);
  EXPECT_EQ(cell->height, 40.0f);
  EXPECT_EQ(cell->lowerHeight, 0.0f);
  EXPECT_EQ(cell->model, state_.get());
  // An index outside the cells answers null instead of being clamped as it is on insertion.
  EXPECT_EQ(bar_->getRecord(4), nullptr);
  EXPECT_EQ(bar_->getRecord(-1), nullptr);
}

// ---- Property text ----

TEST_F(ElementOpsTest, TimeSignatureKeys) {
  // Expected signature text, its number and the measure length after one property text is applied
  // to a 4/4 bar.
  struct Case {
    const char16_t* text;
    const char16_t* signature;
    int number;
    int measureLength;
  };
  // The time key sets the text alone, sigflag the number alone, and meter both, split at the
  // backquote. The length follows the fraction, so 6/8 is 6 times 64, or 384, while free gives -1.
  // A sigflag that is not a number leaves the number at 0.
  const Case cases[] = {
      {u"time=3/4", u"3/4", 0, 384},
      // A typed line break is dropped.
      {u"time=6/\n8", u"6/8", 0, 384},
      {u"meter=2/2`1", u"2/2", 1, 512},
      {u"time=free;sigflag=1", u"free", 1, -1},
      {u"time=\uE08A", u"\uE08A", 0, 512},
      {u"sigflag=x", u"4/4", 0, 512},
  };
  for (const Case& c : cases) {
    bar_ = makeBar();
    bar_->applyProperties(c.text);
    EXPECT_EQ(bar_->timeSignature.text, c.signature) << toUtf8(c.text);
    EXPECT_EQ(bar_->timeSignature.number, c.number) << toUtf8(c.text);
    EXPECT_EQ(bar_->measureLength, c.measureLength) << toUtf8(c.text);
  }
}

TEST_F(ElementOpsTest, SwitchesToggleSetAndClear) {
  // The four switches do not start alike: a new bar has the number and incomplete switches at 1
  // and the other two at 0. The first step therefore sets a known value before anything is
  // toggled.
  const char16_t* keys[] = {texts::kBarKeyShowNumber, texts::kBarKeyCountSecond, texts::kBarKeyMarkIncomplete,
                            texts::kBarKeyHideHeader};
  for (const char16_t* key : keys) {
    // One bar serves all four steps of a key, because each toggle works on the value the step
    // before it left.
    bar_ = makeBar();
    // Writes through the property text and reads back through the same key, so both directions
    // must agree on the name.
    const auto apply = [&](TextView value) {
      bar_->applyProperties(Text(key) + u'=' + Text(value));
      return valueOf(key);
    };
    SCOPED_TRACE(toUtf8(key));
    EXPECT_EQ(apply(texts::kTruthWord), u"1");
    EXPECT_EQ(apply(texts::kToggleWord), u"0");
    EXPECT_EQ(apply(texts::kToggleWord), u"1");
    // A word that is neither the truth word nor the toggle word clears the switch.
    EXPECT_EQ(apply(u"yes"), u"0");
  }
}

TEST_F(ElementOpsTest, WidthAdjustmentForms) {
  // Bar width and ratio before the value is applied, the value as typed, and the ratio expected
  // afterwards.
  struct Case {
    float width;
    float ratio;
    const char16_t* value;
    float expected;
  };
  // A plain number is a width divided by the bar's own: 50 / 200 = 0.25. A plus sign adds to the
  // present ratio: 0.25 + 50 / 200 = 0.5. A leading # gives the ratio itself. Results are held
  // between -1 and 2, so -400 / 200 = -2 becomes -1, and 1.9 + 0.5 becomes 2. Text that is no
  // number changes nothing.
  const Case cases[] = {
      {200.0f, 0.0f, u"50", 0.25f},
      {200.0f, 0.25f, u"+50", 0.5f},
      {200.0f, 0.0f, u"#3", 2.0f},
      {200.0f, 0.0f, u"#-4", -1.0f},
      {200.0f, 0.0f, u"-400", -1.0f},
      {200.0f, 1.9f, u"+100", 2.0f},
      {200.0f, 0.5f, u"wide", 0.5f},
      // No width yet: a width gives no ratio, and the ratio stays.
      {0.0f, 0.5f, u"50", 0.5f},
      {0.0f, 0.5f, u"+50", 0.5f},
      {0.0f, 0.5f, u"0", 0.5f},
      {0.0f, 0.5f, u"#0.75", 0.75f},
  };
  for (const Case& c : cases) {
    bar_ = makeBar();
    // Width and ratio are set directly, as no layout has measured this bar; the key reads both
    // when it is applied.
    bar_->width = c.width;
    bar_->widthRatio = c.ratio;
    bar_->applyProperties(Text(texts::kBarKeyWidthAdjustment) + u'=' + c.value);
    EXPECT_EQ(bar_->widthRatio, c.expected) << c.width << " " << toUtf8(c.value);
  }
}

TEST_F(ElementOpsTest, EndingAMultiBarRestEmptiesTheCells) {
  bar_ = makeBar();
  // Cells are emptied on the step from a count above zero down to 0, not by the value 0 itself:
  // the first 0 finds no count and keeps both events, and setting 3 keeps them too.
  const int row = appendBarRow(0);
  fill(row, {0, 0});
  bar_->applyProperties(u"multirest=0");
  EXPECT_EQ(bar_->getRecord(row)->events.size(), 2u) << "no count to end";
  bar_->applyProperties(u"multirest=3");
  EXPECT_EQ(bar_->restCount, 3);
  EXPECT_EQ(bar_->getRecord(row)->events.size(), 2u);
  // Whatever the unreadable value does, the 0 after it in the same text must still end the count
  // and empty the cell.
  bar_->applyProperties(u"multirest=x;multirest=0");
  EXPECT_EQ(bar_->restCount, 0);
  EXPECT_TRUE(bar_->getRecord(row)->events.empty());
}

TEST_F(ElementOpsTest, PropertyValuesFillSlotsForKnownNamesOnly) {
  bar_ = makeBar();
  bar_->applyProperties(u"meter=6/8`1;linemode=2;widen=#0.5;multirest=4");
  // Eight names are asked for but six slots suffice: bogus is unknown and meter can be set but not
  // read back, so neither uses up a slot and later answers move forward.
  std::array<Text, 6> out;
  const Text first =
      bar_->getPropertyValues(u"time;bogus;sigflag;linemode;widen;meter;multirest;numbered", out);
  EXPECT_EQ(first, u"6/8");
  EXPECT_EQ(out, (std::array<Text, 6>{u"6/8", u"1", u"2", u"0.5", u"4", u"1"}));

  // The combined tonality key is likewise not answered, while its last two fields are read under
  // names of their own. So true lands in the first slot, 2 in the second, and the third stays
  // empty.
  bar_->applyProperties(u"tonality=1`F`C|G`true`2");
  std::array<Text, 3> label;
  bar_->getPropertyValues(u"tonality;unshown;placement;key", label);
  EXPECT_EQ(label, (std::array<Text, 3>{u"true", u"2", u""}));
}

// ---- Element ----

TEST_F(ElementOpsTest, AttributesRoundTrip) {
  using Case = test_support::AttributeCase<ElementOps>;
  // Each row gives a key, the value typed, the value stored and a way to read the field. The two
  // toggle rows rely on a new bar's defaults, 1 turning to 0 and 0 to 1. The width row uses the #
  // form, which needs no measured width.
  const Case cases[] = {
      {texts::kBarKeyTime, u"3/4", u"3/4", [](const ElementOps& b) { return b.timeSignature.text; }},
      {texts::kBarKeyLabel, u"256,G", u"2`G`G`false`0",
       [](const ElementOps& b) { return b.label.fieldsText(); }, false},
      {texts::kBarKeyBreakList, u"print=2|", u"print=2|", &test_support::fieldText<&ElementOps::breakList>},
      {texts::kBarKeyShowNumber, u"0", u"0", &test_support::fieldText<&ElementOps::showNumber>},
      {texts::kBarKeyMarkIncomplete, u"toggle", u"0", &test_support::fieldText<&ElementOps::markIncomplete>},
      {texts::kBarKeyCountSecond, u"1", u"1", &test_support::fieldText<&ElementOps::countSecond>},
      {texts::kBarKeyRestCount, u"3", u"3", &test_support::fieldText<&ElementOps::restCount>},
      {texts::kBarKeyHideHeader, u"toggle", u"1", &test_support::fieldText<&ElementOps::hideHeader>},
      {texts::kBarKeyWidthAdjustment, u"#0.5", u"0.5", &test_support::fieldText<&ElementOps::widthRatio>},
      {texts::kBarKeyLineMode, u"2", u"2", &test_support::fieldText<&ElementOps::lineMode>},
  };
  // Tells the shared round-trip check how to make, set, query, write and read a bar. Reading uses
  // the program's own version, as the text was just written by it.
  test_support::AttributeOperations<ElementOps> ops{
      .make = [this] { return makeBar(); },
      .apply = [](ElementOps& b, TextView key,
                  TextView value) { b.applyProperties(Text(key) + u'=' + Text(value)); },
      .get = [](const ElementOps& b, TextView key) -> std::optional<Text> {
        // Unanswered keys leave the slot as it was.
        std::array<Text, 1> out{u"\x01"};
        // The cast is needed because getPropertyValues is not a const method. As it returns the
        // first slot, a marker that comes back unchanged means the key was not answered, which an
        // empty starting slot could not show.
        const Text answer = const_cast<ElementOps&>(b).getPropertyValues(key, out);
        return answer == u"\x01" ? std::nullopt : std::optional<Text>(answer);
      },
      .write = [](const ElementOps& b) { return b.toPropertyText(); },
      .writeEvery = [](const ElementOps& b) { return b.toPropertyText(attributes::WrittenForm::kEvery); },
      .read =
          [](ElementOps& b, TextView element) {
            XmlNode node(element, texts::kBarTag);
            b.readElement(node, texts::kProgramVersion);
          },
  };
  test_support::checkAttributeRoundTrip<ElementOps>(cases, ops);
}

TEST_F(ElementOpsTest, BarStartTagsReadEachAttributeByItsWholeName) {
  // A start tag and the four values that must be read from it.
  struct Case {
    const char16_t* element;
    int restCount;
    int hideHeader;
    int countSecond;
    const char16_t* breakList;
  };
  // In the quoted case the entities are decoded into the break list as plain text, and the rest
  // count is still 3, from the real attribute. With single quotes around the value, the double
  // quotes inside do not end it, so the count stays 0. The last tag, left open, reads as one
  // without attributes.
  const Case cases[] = {
      {u"<bar multirest=\"2\" noheader=\"1\"/>", 2, 1, 0, texts::kDefaultValueText},
      // Order does not matter.
      {u"<bar noheader=\"1\" secondcount=\"1\" multirest=\"4\"/>", 4, 1, 1, texts::kDefaultValueText},
      // The first of two attributes of one name counts.
      {u"<bar multirest=\"2\" multirest=\"5\"/>", 2, 0, 0, texts::kDefaultValueText},
      // A name inside another attribute's value is not an attribute.
      {u"<bar breaks=\"multirest=&quot;7&quot;\" multirest=\"3\"/>", 3, 0, 0, u"multirest=\"7\""},
      {u"<bar breaks=' multirest=\"7\"'/>", 0, 0, 0, u" multirest=\"7\""},
      // Longer and shorter names are other attributes.
      {u"<bar multirests=\"4\" noheade=\"1\"/>", 0, 0, 0, texts::kDefaultValueText},
      {u"<bar>", 0, 0, 0, texts::kDefaultValueText},
  };
  for (const Case& c : cases) {
    bar_ = makeBar();
    // Read over a bar holding other values, as an undo does: a missing value takes its default.
    bar_->restCount = 9;
    // Each value set here differs from its default, so one that survives the reading shows up in
    // the checks.
    bar_->hideHeader = 1;
    bar_->countSecond = 1;
    bar_->breakList = u"print=2|";
    XmlNode node(c.element, texts::kBarTag);
    bar_->readElement(node, texts::kProgramVersion);
    EXPECT_EQ(bar_->restCount, c.restCount) << toUtf8(c.element);
    EXPECT_EQ(bar_->hideHeader, c.hideHeader) << toUtf8(c.element);
    EXPECT_EQ(bar_->countSecond, c.countSecond) << toUtf8(c.element);
    EXPECT_EQ(bar_->breakList, c.breakList) << toUtf8(c.element);
  }
}

TEST_F(ElementOpsTest, BarsRoundTripWithGroupsAndCells) {
  // One bar to write and read back: its rows, property text, both groups and the events of its
  // first row.
  struct Case {
    const char16_t* name;
    // Row types: 0 numbered, 1 a member of the head before it, -3 staff.
    std::vector<int> rowTypes;
    const char16_t* properties;
    const char16_t* openingGroup;
    const char16_t* closingGroup;
    // Value codes added to the first row.
    std::vector<int> events;
  };
  const Case cases[] = {
      {u"plain", {0}, u"", u"", u"", {}},
      {u"time and key change, two layouts' breaks",
       {0, 1, -3},
       u"time=6/8;key=128,D|D|Bb;breakcode=2;linemode=1",
       u"barline=3;through=1",
       u"above=Fine",
       {0, 1, 1}},
      {u"hidden key shown above the rows, switches",
       {-3, 0, 1},
       u"meter=3/4`1;tonality=1`F`C|G`true`2;numbered=0;incomplete=0;noheader=1;widen=#-0.25;multirest=2",
       u"below=dolce",
       u"barline=5",
       {-1, 0}},
      // A time text that begins with a space leaves the bar without a signature of its own.
      {u"empty time signature", {0}, u"time= /4", u"", u"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.name));
    // Rows from the previous case must go, or the new bar's cells would no longer share their
    // indexes.
    rows_.clear();
    bar_ = makeBar();
    for (int type : c.rowTypes) appendBarRow(type);
    // Break codes are kept per layout key. A 4 is stored under print first, then the key returns
    // to the default before the case's own properties, so a breakcode there makes a second entry
    // beside the first.
    state_->currentLayoutKey.set(u"print");
    bar_->applyProperties(u"breakcode=4");
    state_->currentLayoutKey.set(Text(texts::kDefaultLayoutKey));
    bar_->applyProperties(c.properties);
    bar_->openingGroup.applyAttributes(c.openingGroup);
    bar_->closingGroup.applyAttributes(c.closingGroup);
    for (int code : c.events) {
      // Events go into row 0. When that row is a head with members, as in the second case, their
      // cells receive matching events too, so more than one cell is checked.
      ASSERT_NE(bar_->addNodeDefault(0, ElementOps::kAppend, code, 0, 0, 0, 0, u"1", Text(), rows_), nullptr);
    }
    const Text written = bar_->toPropertyText();

    // Built with the default fraction, so the signature and length compared below have to come
    // from the text that was read.
    ElementOps back(*state_, *hub_, texts::kDefaultFraction);
    // Reading fills cells that exist but adds none, so the new bar needs as many as the written
    // one beforehand.
    back.prependRecords(bar_->cellCount());
    XmlNode node(written, texts::kBarTag);
    back.readElement(node, texts::kProgramVersion);
    EXPECT_EQ(back.toPropertyText(), written);
    EXPECT_EQ(back.timeSignature.text, bar_->timeSignature.text);
    EXPECT_EQ(back.measureLength, bar_->measureLength);
    EXPECT_EQ(back.getKeyedNumber(), bar_->getKeyedNumber());
    // The key is looked up in the shared state at the time of the call, so switching it lets the
    // same bar answer with its print entry.
    state_->currentLayoutKey.set(u"print");
    EXPECT_EQ(back.getKeyedNumber(), 4);
    // Equal counts are required before the loop uses one index on both bars.
    ASSERT_EQ(back.cellCount(), bar_->cellCount());
    for (int row = 0; row < back.cellCount(); ++row) {
      EXPECT_EQ(back.getRecord(row)->extraText, bar_->getRecord(row)->extraText) << row;
      EXPECT_EQ(back.getRecord(row)->eventCount(), bar_->getRecord(row)->eventCount()) << row;
    }
  }
}

TEST_F(ElementOpsTest, ReadingFillsOnlyTheBarsCells) {
  bar_ = makeBar();
  appendBarRow(0);
  appendBarRow(0);
  // The event is in the second cell and the first stays empty. The one-cell bar read below must
  // take the first cell's emptiness and drop the rest, neither growing nor moving the event
  // forward.
  ASSERT_NE(bar_->addNodeDefault(1, ElementOps::kAppend, 0, 0, 0, 0, 0, u"3", Text(), rows_), nullptr);
  const Text written = bar_->toPropertyText();
  ElementOps back(*state_, *hub_, texts::kDefaultFraction);
  back.insertRecord(0);
  XmlNode node(written, texts::kBarTag);
  back.readElement(node, texts::kProgramVersion);
  EXPECT_EQ(back.cellCount(), 1);
  EXPECT_EQ(back.getRecord(0)->eventCount(), 0);
}

// ---- Break codes ----

TEST_F(ElementOpsTest, BreakCodesPerLayoutKey) {
  // One action under a layout key, with the stored list and the code read that must follow it.
  struct Step {
    const char16_t* layoutKey;
    // Set this code (none: only read).
    std::optional<int> set;
    const char16_t* list;
    int read;
  };
  // Steps run in order on a single bar, so each starts from the list the one before it left.
  struct Case {
    const char16_t* name;
    const char16_t* list;
    std::vector<Step> steps;
  };
  // A key with no entry reads as 0. Setting a key replaces its entry in place, as print=3 becomes
  // print=5, or appends one, first closing a list that lacks its last separator. A bare 4 is
  // rewritten as main=4| by reading alone. An empty layout key is stored as none.
  const Case cases[] = {
      {u"empty list", u"", {{u"main", 2, u"main=2|", 2}, {u"print", std::nullopt, u"main=2|", 0}}},
      {u"legacy single code",
       u"4",
       {{u"main", std::nullopt, u"main=4|", 4}, {u"print", 1, u"main=4|print=1|", 1}}},
      {u"two layouts",
       u"main=1|print=3|",
       {{u"print", 5, u"main=1|print=5|", 5}, {u"main", std::nullopt, u"main=1|print=5|", 1}}},
      // Keys are whole: neither key may read or overwrite the other's entry.
      {u"key inside a longer key",
       u"mainwide=7|",
       {{u"main", std::nullopt, u"mainwide=7|", 0},
        {u"main", 2, u"mainwide=7|main=2|", 2},
        {u"mainwide", std::nullopt, u"mainwide=7|main=2|", 7}}},
      {u"last entry wins", u"main=1|main=6|", {{u"main", std::nullopt, u"main=1|main=6|", 6}}},
      {u"typed list without its last separator", u"main=1", {{u"print", 2, u"main=1|print=2|", 2}}},
      {u"unnamed layout", u"", {{u"", 3, u"none=3|", 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.name));
    bar_ = makeBar();
    bar_->breakList = c.list;
    for (const Step& step : c.steps) {
      state_->currentLayoutKey.set(Text(step.layoutKey));
      if (step.set) bar_->setKeyedNumber(*step.set);
      // The code is read before the list is compared, because the reading itself can rewrite an
      // old single code into the keyed form.
      EXPECT_EQ(bar_->getKeyedNumber(), step.read) << toUtf8(step.layoutKey);
      EXPECT_EQ(bar_->breakList, step.list) << toUtf8(step.layoutKey);
    }
  }
}

TEST_F(ElementOpsTest, BreakCodeKeyClearsTheLineEndEvenWhenNotANumber) {
  bar_ = makeBar();
  state_->currentLayoutKey.set(u"print");
  // Set by hand so that the key has something to clear; the flag falls although x is no number and
  // no entry is stored.
  bar_->endsLine = true;
  bar_->applyProperties(u"breakcode=x");
  EXPECT_FALSE(bar_->endsLine);
  EXPECT_EQ(bar_->breakList, u"");
  bar_->applyProperties(u"breakcode=-2");
  EXPECT_EQ(valueOf(texts::kBarKeyBreakCode), u"-2");
  // A bare code with no key. Reading it under the default layout answers 9 and leaves the list as
  // main=9|, which the last check sees.
  bar_->breakList = u"9";
  state_->currentLayoutKey.set(Text(texts::kDefaultLayoutKey));
  EXPECT_EQ(valueOf(texts::kBarKeyBreakCode), u"9");
  EXPECT_EQ(valueOf(texts::kBarKeyBreakList), u"main=9|");
}

// ---- Widths ----

TEST_F(ElementOpsTest, WidthSumsTheColumnsAndGroups) {
  bar_ = makeBar();
  // The five columns without the name add up to 8 + 100.5 + 12 + 10 + 20.25 = 150.75. The name
  // column counts in the full width alone, giving 180.75, and both groups are added to either sum.
  bar_->leadGap = 8.0f;
  bar_->contentWidth = 100.5f;
  bar_->timeSignatureColumn = 12.0f;
  bar_->tailGap = 10.0f;
  bar_->labelWidth = 20.25f;
  bar_->nameColumn = 30.0f;
  // The width is a stored sum, so it must be updated after the columns change and before it is
  // read.
  bar_->updateWidth();
  const float groups = bar_->openingGroup.width + bar_->closingGroup.width;
  EXPECT_FLOAT_EQ(bar_->width, 150.75f + groups);
  EXPECT_FLOAT_EQ(bar_->fullWidth(), 180.75f + groups);
  bar_->widthRatio = 0.5f;
  EXPECT_FLOAT_EQ(bar_->widthAdjustment(), bar_->width * 0.5f);
}

// ---- Events ----

TEST_F(ElementOpsTest, AddedEventsFitTheRoomLeft) {
  // What already fills the cell, the event asked for, and the value code that really goes in.
  struct Case {
    const char16_t* name;
    int rowType;
    std::vector<int> filled;
    int valueCode;
    int zeroKind;
    int freeDuration;
    // The value code added; none when refused.
    std::optional<int> added;
  };
  // With 0, 0, 0, 1 in the cell, 128 * 3 + 64 = 448 of 512 is taken. The 64 left shorten a 0 to a
  // 1, while a -1 is put in as asked. An event of zero duration is accepted in a full bar and gets
  // code 2, and an event in a type 2 row gets code 6.
  const Case cases[] = {
      {u"fits", 0, {0, 0}, 0, 0, 0, 0},
      {u"shortened to what is left", 0, {0, 0, 0, 1}, 0, 0, 0, 1},
      {u"free duration keeps the value", 0, {0, 0, 0, 1}, 0, 0, 1, 0},
      {u"longer values are not shortened", 0, {0, 0, 0, 1}, -1, 0, 0, -1},
      {u"full bar refuses", 0, {-2}, 0, 0, 0, std::nullopt},
      {u"full staff bar refuses", -3, {-2}, 2, 0, 0, std::nullopt},
      {u"a grace takes no time", 0, {-2}, 0, 1, 0, 2},
      {u"a text row is never full", 2, {-2}, 0, 0, 0, 6},
      {u"free duration lets the bar overflow", 0, {-2}, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.name));
    rows_.clear();
    bar_ = makeBar();
    const int row = appendBarRow(c.rowType);
    fill(row, c.filled);
    // Set anew for each case, since the state outlives the bar and would carry the flag over.
    state_->freeDuration = c.freeDuration;
    const LayoutNode* event =
        bar_->addNode(row, ElementOps::kAppend, c.valueCode, 0, 0, 0, c.zeroKind, u"5", Text(), rows_, 1);
    ASSERT_EQ(event != nullptr, c.added.has_value());
    // A refused event is null, so there is nothing further to look at.
    if (event == nullptr) continue;
    EXPECT_EQ(event->valueCode, *c.added);
    EXPECT_EQ(event->zeroDuration, c.zeroKind);
  }
}

TEST_F(ElementOpsTest, RowsOutsideTheListTakeNoEvent) {
  bar_ = makeBar();
  // The list has row 0 alone; indexes past it or below it are refused with null by both ways of
  // adding.
  appendBarRow(0);
  EXPECT_EQ(bar_->addNodeDefault(1, ElementOps::kAppend, 0, 0, 0, 0, 0, u"1", Text(), rows_), nullptr);
  EXPECT_EQ(bar_->addNodeDefault(-1, ElementOps::kAppend, 0, 0, 0, 0, 0, u"1", Text(), rows_), nullptr);
  EXPECT_EQ(bar_->addImportedNode(3, 0, 0, 0, u"1", Text(), rows_), nullptr);
}

TEST_F(ElementOpsTest, HeadEventsGiveTheMemberRowsTheirRhythm) {
  bar_ = makeBar();
  const int head = appendBarRow(0);
  const int lyrics = appendBarRow(1);
  const int chords = appendBarRow(3);
  // The font is set before the head gets its events, because the member's events take it from the
  // row as they are created.
  rows_.getItem(lyrics)->fontSpec = u"serif";
  rows_.getItem(lyrics)->fontSize = 30.0f;

  // A member row takes no events of its own while its cell is empty.
  EXPECT_EQ(bar_->addNodeDefault(lyrics, ElementOps::kAppend, 0, 0, 0, 0, 0, u"la", Text(), rows_), nullptr);

  // The dotted 1 is appended first, then a 0 is put in front of it, so the order becomes 0, 1. The
  // members must follow the position as well as the value.
  ASSERT_NE(bar_->addNodeDefault(head, ElementOps::kAppend, 1, 0, 1, 0, 0, u"1", Text(), rows_), nullptr);
  ASSERT_NE(bar_->addNodeDefault(head, ElementOps::kFront, 0, 0, 0, 0, 0, u"2", Text(), rows_), nullptr);
  EXPECT_EQ(codesOf(head), (std::vector<int>{0, 1}));
  for (int member : {lyrics, chords}) {
    SCOPED_TRACE(member);
    EXPECT_EQ(codesOf(member), (std::vector<int>{0, 1}));
    // The event at index 1 is the dotted one, which the later insertion pushed back.
    const LayoutNode& second = *bar_->getRecord(member)->getNode(1);
    EXPECT_EQ(second.dots, 1);
    ASSERT_NE(second.mainPart, nullptr);
    // Members copy the rhythm but not the text: they hold the default glyph text, not the head's
    // 1.
    EXPECT_EQ(second.mainPart->nameText, texts::kDefaultGlyphText);
  }
  const ElementPainter& lyric = *bar_->getRecord(lyrics)->getNode(0)->mainPart;
  EXPECT_EQ(lyric.fontSpec, u"serif");
  EXPECT_EQ(lyric.size, 30.0f);

  // Typed into the member row, an event stays there.
  ASSERT_NE(bar_->addNodeDefault(lyrics, ElementOps::kAppend, 0, 0, 0, 0, 0, u"la", Text(), rows_), nullptr);
  // The cell is no longer empty, so the member takes the event this time; neither the head nor its
  // sibling is the source, and the chords stay at two.
  EXPECT_EQ(codesOf(lyrics).size(), 3u);
  EXPECT_EQ(codesOf(chords).size(), 2u);
}

TEST_F(ElementOpsTest, RemovalKeepsMatchingMemberRowsInStep) {
  bar_ = makeBar();
  const int head = appendBarRow(0);
  const int lyrics = appendBarRow(1);
  const int chords = appendBarRow(3);
  // Filling the head also gives both members 0, 1, 2, which is the matching state the removals
  // start from.
  fill(head, {0, 1, 2});
  // The chord row gets an extra event: it no longer matches its head.
  ASSERT_NE(bar_->addNodeDefault(chords, ElementOps::kAppend, 3, 0, 0, 0, 0, u"C", Text(), rows_), nullptr);

  // The lyrics have the head's rhythm, so index 1 goes from both. The chords hold four events
  // against the head's three and are left alone.
  bar_->removeNodeInGroup(head, 1, rows_);
  EXPECT_EQ(codesOf(head), (std::vector<int>{0, 2}));
  EXPECT_EQ(codesOf(lyrics), (std::vector<int>{0, 2}));
  EXPECT_EQ(codesOf(chords), (std::vector<int>{0, 1, 2, 3}));

  // Removal does not travel upwards: taken from a member, the event stays in the head.
  bar_->removeNodeInGroup(lyrics, 0, rows_);
  EXPECT_EQ(codesOf(head), (std::vector<int>{0, 2}));
  EXPECT_EQ(codesOf(lyrics), (std::vector<int>{2}));

  // An index past a member's events touches only the head.
  bar_->removeNodeInGroup(head, 5, rows_);
  // There is no row 7, and the call must pass without effect.
  bar_->removeNodeInGroup(7, 0, rows_);
  EXPECT_EQ(codesOf(head), (std::vector<int>{0, 2}));
}

TEST_F(ElementOpsTest, ImportedDurationsSplitIntoPlainValues) {
  // One event expected from the split; later pieces of a note carry the continuation text instead
  // of the note's own.
  struct Piece {
    int valueCode;
    int dots;
    const char16_t* text;
  };
  struct Case {
    int valueCode;
    int dots;
    const char16_t* text;
    std::vector<Piece> pieces;
  };
  const char16_t* tie = texts::kContinuationText;
  // Values longer than a 0 are cut into 0s of 128: -2 gives 512 / 128 = 4 pieces and a dotted -1
  // gives 384 / 128 = 3. A 0 or shorter stays whole, dot included. The whole-bar rest fills 7/8,
  // so 448 = 128 + 128 + 192, the last piece being a dotted 0. Pieces of a rest all keep the rest
  // text.
  const Case cases[] = {
      {-2, 0, u"5", {{0, 0, u"5"}, {0, 0, tie}, {0, 0, tie}, {0, 0, tie}}},
      {-1, 1, u"5", {{0, 0, u"5"}, {0, 0, tie}, {0, 0, tie}}},
      {0, 1, u"5", {{0, 1, u"5"}}},
      {1, 1, u"5", {{1, 1, u"5"}}},
      {ElementOps::kWholeBarCode,
       0,
       texts::kRestText,
       {{0, 0, texts::kRestText}, {0, 0, texts::kRestText}, {0, 1, texts::kRestText}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.valueCode);
    rows_.clear();
    bar_ = makeBar(u"7/8");
    const int row = appendBarRow(0);
    // The call returns the first of the events it made, not the last.
    const LayoutNode* first = bar_->addImportedNode(row, c.valueCode, c.dots, 3, c.text, Text(), rows_);
    const ElementRecord& cell = *bar_->getRecord(row);
    // The counts must agree before the pieces are indexed by event.
    ASSERT_EQ(cell.eventCount(), static_cast<int>(c.pieces.size()));
    EXPECT_EQ(first, cell.getNode(0));
    for (int i = 0; i < cell.eventCount(); ++i) {
      const LayoutNode& event = *cell.getNode(i);
      EXPECT_EQ(event.valueCode, c.pieces[i].valueCode) << i;
      EXPECT_EQ(event.dots, c.pieces[i].dots) << i;
      EXPECT_EQ(event.mainPart->nameText, c.pieces[i].text) << i;
    }
  }
}

TEST_F(ElementOpsTest, ImportIntoAFullBarAddsNothing) {
  bar_ = makeBar();
  const int row = appendBarRow(0);
  // A single -2 takes all 512, so the import must be turned away before it adds even its first
  // piece.
  fill(row, {-2});
  EXPECT_EQ(bar_->addImportedNode(row, -2, 0, 0, u"1", Text(), rows_), nullptr);
  EXPECT_EQ(codesOf(row), std::vector<int>{-2});
}

TEST_F(ElementOpsTest, MatchingCellCopiesTheRhythm) {
  bar_ = makeBar();
  const int head = appendBarRow(0);
  const int lyrics = appendBarRow(1);
  rows_.getItem(lyrics)->fontSpec = u"serif";
  fill(head, {0, 1, 1});
  // The tuplet marks are set after the fill, which had already given the lyrics plain events.
  // Finding them at the lyrics index therefore shows that a new cell was put there, copied from
  // the head.
  bar_->getRecord(head)->getNode(1)->tupletCode = 3;
  bar_->getRecord(head)->getNode(2)->setGroupEndMark(LayoutNode::kClosesTupletRun);

  EXPECT_EQ(bar_->insertMatchingCell(lyrics, *bar_->getRecord(head), rows_), lyrics);
  const ElementRecord& copy = *bar_->getRecord(lyrics);
  EXPECT_EQ(codesOf(lyrics), (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(copy.getNode(1)->tupletCode, 3);
  EXPECT_EQ(copy.getNode(2)->groupEndMark(), LayoutNode::kClosesTupletRun);
  EXPECT_EQ(copy.getNode(0)->mainPart->nameText, texts::kDefaultGlyphText);
  EXPECT_EQ(copy.getNode(0)->mainPart->fontSpec, u"serif");
  // There are now three cells, two from the rows and one inserted, so index 9 is clamped to 3, the
  // old end.
  const int end = bar_->cellCount();
  EXPECT_EQ(bar_->insertMatchingCell(9, *bar_->getRecord(head), rows_), end);
}

TEST_F(ElementOpsTest, ResetTextGivesTheDefaultGlyphText) {
  bar_ = makeBar();
  const int row = appendBarRow(0);
  fill(row, {0});
  bar_->resetNodeText(row, 0);
  // Neither an event past the end nor a row without a cell may disturb anything; the calls are
  // simply ignored.
  bar_->resetNodeText(row, 1);
  bar_->resetNodeText(4, 0);
  EXPECT_EQ(bar_->getRecord(row)->getNode(0)->mainPart->nameText, texts::kDefaultGlyphText);
}

}  // namespace
}  // namespace vexnor
