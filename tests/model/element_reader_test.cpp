/*
 * Exercises the document root that owns the bar list: inserting and removing bars, spreading a
 * changed time signature or key over the bars that follow, and turning position records into the
 * cell, node, part or box they address. Fixture helpers build the document in a fixed order, rows
 * first and then bars, because a bar gets its cells from the rows present when it is inserted.
 * Most checks compare node addresses, not contents, so they prove that events are moved and not
 * rebuilt. The position tests add hand-set boxes after the layout has run, which makes the
 * expected edges independent of layout metrics.
 */
#include "model/element_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "foundation/numbers.h"
#include "layout/connector_painter.h"
#include "layout/element_painter.h"
#include "layout/text_block.h"
#include "model/bar_change_range.h"
#include "model/bar_layout_fixture.h"
#include "model/document_root_fixture.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "model/position_record.h"
#include "model/span_shape_list.h"

namespace vexnor {
namespace {

// Codes for event lengths, not lengths themselves. In the units of measureLength a quarter is 128
// and a half 256, since a 3/4 bar measures 384; the event counts expected below follow from these
// sizes.
constexpr int kQuarter = 0;
constexpr int kHalf = -1;

// Supplies the builders and snapshots that the tests share. The row list and the text blocks come
// from the base fixtures, and the bars live in root_, so a test that rebuilds its document has to
// clear these itself.
class ElementReaderTest : public test_support::WithDocumentRoot<test_support::BarLayoutTest> {
 protected:
  // Rows of the type, added before any bar so that each bar gets their cells.
  void appendRows(int count, int type = -1) {
    for (int i = 0; i < count; ++i) {
      // The same call also puts the row's name block into blocks_, which the record box test
      // relies on.
      const int index = rows_.insertDefaultItem(ElementBuilder::kAppend, blocks_);
      rows_.getItem(index)->type = type;
    }
  }

  // Appends a bar whose row-0 cell holds events of the value codes, laid out.
  ElementOps& appendBar(TextView timeSignature, const std::vector<int>& codes = {}) {
    // The reference stays usable while other bars are inserted around this one, because the root
    // holds its bars through owning pointers; the multi-bar rest test depends on that.
    ElementOps& bar = *root_->getPart(root_->insertPart(ElementReader::kAppend, timeSignature));
    for (int code : codes) {
      // The events go into cell 0, so a bar given codes needs at least one row appended
      // beforehand.
      EXPECT_NE(bar.addNodeDefault(0, ElementOps::kAppend, code, 0, 0, 0, 0, u"5", Text(), rows_), nullptr);
    }
    // Layout runs even for a bar without codes, and it gives such a bar's empty cells their
    // placeholder. Row 0 of a bar appended without codes is therefore not necessarily free of
    // nodes.
    bar.layout(rows_);
    return bar;
  }

  // Row 0's events of every bar, bar by bar.
  std::vector<std::vector<const LayoutNode*>> rowEvents() const {
    // Raw addresses serve as identities here. A snapshot taken before an operation can be compared
    // with one taken after it, but its pointers should not be dereferenced once events may have
    // been destroyed. Every bar must have a cell 0.
    std::vector<std::vector<const LayoutNode*>> out;
    for (int b = 0; b < root_->getPartCount(); ++b) {
      std::vector<const LayoutNode*> events;
      for (const auto& event : root_->getPart(b)->getRecord(0)->events) events.push_back(event.get());
      out.push_back(events);
    }
    return out;
  }

  // Dropping the bar boundaries leaves the plain order of events, which a pour must preserve even
  // though it changes how many events each bar holds.
  static std::vector<const LayoutNode*> flatten(const std::vector<std::vector<const LayoutNode*>>& bars) {
    std::vector<const LayoutNode*> all;
    for (const auto& bar : bars) all.insert(all.end(), bar.begin(), bar.end());
    return all;
  }

  // Copies the texts, so a result stays valid after bars are removed or their signatures change.
  std::vector<Text> timeSignatures() const {
    std::vector<Text> out;
    for (int b = 0; b < root_->getPartCount(); ++b) out.push_back(root_->getPart(b)->timeSignature.text);
    return out;
  }

  // An index left at -1 means that level is not addressed: at(0, 0) is a whole cell and at(0, 0,
  // 1) its second event. The row and event arguments also accept the special PositionRecord
  // constants. Shape and text block indexes keep their defaults and are set by the one test that
  // needs them.
  static PositionRecord at(int bar, int row, int event = -1, int part = -1, int subPart = -1) {
    PositionRecord position;
    position.barIndex = bar;
    position.rowIndex = row;
    position.eventIndex = event;
    position.partIndex = part;
    position.subPartCode = subPart;
    return position;
  }
};

// ---- The bar list ----

TEST_F(ElementReaderTest, NewBarHasOneCellPerRowAndTheCellWidth) {
  appendRows(3);
  EXPECT_EQ(root_->insertPart(ElementReader::kAppend, u"3/4"), 0);
  const ElementOps* bar = root_->getPart(0);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->cellCount(), 3);
  // Three quarters of 128 units each.
  EXPECT_EQ(bar->measureLength, 384);
}

TEST_F(ElementReaderTest, InsertPositionsAppendFrontAndClamp) {
  struct Case {
    int position;
    int expected;
  };
  // With two bars present the valid places are 0 to 2. The append constant gives 2, while another
  // negative number such as -7 is clamped to the front, so the two must be told apart before
  // clamping; 99 is clamped to the end.
  for (const Case c : {Case{ElementReader::kAppend, 2}, Case{ElementReader::kFront, 0}, Case{-7, 0},
                       Case{99, 2}, Case{1, 1}}) {
    root_->clearParts();
    root_->insertPart(ElementReader::kAppend, u"4/4");
    root_->insertPart(ElementReader::kAppend, u"4/4");
    EXPECT_EQ(root_->insertPart(c.position, u"2/4"), c.expected) << c.position;
    // The inserted bar is the only one in 2/4, so the length 256 shows that it really sits at the
    // returned index.
    EXPECT_EQ(root_->getPart(c.expected)->measureLength, 256) << c.position;
  }
}

TEST_F(ElementReaderTest, TimeSignatureTextReadsUpToTheFirstSpace) {
  struct Case {
    TextView text;
    int measureLength;
  };
  // The length is numerator times 512 divided by denominator: 3/4 gives 384 and 6/8 gives 384 as
  // well. Text with no slash, or with either side missing or not a number, falls back to 512, the
  // length of 4/4.
  for (const Case c : {Case{u"3/4 and more", 384}, Case{u"34", 512}, Case{u"3/x", 512}, Case{u"a/4", 512},
                       Case{u"6/8", 384}, Case{u"/4", 512}}) {
    root_->clearParts();
    root_->insertPart(ElementReader::kAppend, c.text);
    EXPECT_EQ(root_->getPart(0)->measureLength, c.measureLength) << toUtf8(c.text);
  }
}

TEST_F(ElementReaderTest, BarLikeTheOneBeforeTakesItsTimeSignature) {
  appendBar(u"4/4");
  appendBar(u"6/8");
  // There is no bar before place 0, and place 5 lies past the end, so neither call inserts
  // anything. Both still return the position passed in, which means the return value does not tell
  // whether a bar was made; the count does.
  EXPECT_EQ(root_->insertPartLike(0), 0);
  EXPECT_EQ(root_->insertPartLike(5), 5);
  EXPECT_EQ(root_->getPartCount(), 2);
  // A place equal to the count is valid and appends, here copying 6/8 from the bar at 1.
  EXPECT_EQ(root_->insertPartLike(2), 2);
  EXPECT_EQ(timeSignatures(), (std::vector<Text>{u"4/4", u"6/8", u"6/8"}));
}

TEST_F(ElementReaderTest, GetPartOutsideTheListIsNone) {
  root_->insertPart(ElementReader::kAppend, u"4/4");
  EXPECT_EQ(root_->getPart(-1), nullptr);
  EXPECT_EQ(root_->getPart(1), nullptr);
  EXPECT_NE(root_->getPart(0), nullptr);
}

TEST_F(ElementReaderTest, RemovePartKeepsTheLastBar) {
  root_->insertPart(ElementReader::kAppend, u"4/4");
  root_->insertPart(ElementReader::kAppend, u"3/4");
  // Indexes outside the list are ignored, not clamped, unlike those given to insertPart.
  root_->removePart(5);
  root_->removePart(-1);
  EXPECT_EQ(root_->getPartCount(), 2);
  root_->removePart(0);
  ASSERT_EQ(root_->getPartCount(), 1);
  // The 3/4 length identifies the survivor as the former second bar.
  EXPECT_EQ(root_->getPart(0)->measureLength, 384);
  root_->removePart(0);
  EXPECT_EQ(root_->getPartCount(), 1);
}

// The page layout learns from the root which bars changed, without going through the bars.
TEST_F(ElementReaderTest, BarsReportTheirChangesToTheRoot) {
  appendRows(1);
  for (int b = 0; b < 6; ++b) appendBar(u"4/4");
  // Taking the changes also resets them, so the second call finds nothing. The inserts above must
  // be drained like this before a narrower range can be observed.
  EXPECT_TRUE(root_->takeChanges().reordered);
  EXPECT_TRUE(root_->takeChanges().empty());

  // A layout and a break code, each on its own bar: the range spans both.
  root_->getPart(4)->layout(rows_);
  // The range is one interval, so bars 2 and 3 fall inside it although nothing happened to them.
  // The order of the two reports does not matter: the later one, for the lower bar, extends the
  // range downwards.
  root_->getPart(1)->setKeyedNumber(2);
  const BarChangeRange changed = root_->takeChanges();
  EXPECT_FALSE(changed.reordered);
  EXPECT_EQ(changed.first, 1);
  EXPECT_EQ(changed.last, 4);

  // Bars that moved report their new places.
  root_->removePart(0);
  EXPECT_TRUE(root_->takeChanges().reordered);
  // This is the bar that was at 4 before the removal. Had it kept its old index, the range would
  // name a place past the five remaining bars' last valid index of 4 or simply the wrong bar.
  root_->getPart(3)->layout(rows_);
  const BarChangeRange moved = root_->takeChanges();
  EXPECT_EQ(moved.first, 3);
  EXPECT_EQ(moved.last, 3);

  // Bars handed over report nowhere.
  std::vector<std::unique_ptr<ElementOps>> taken = root_->takeParts();
  EXPECT_TRUE(root_->takeChanges().reordered);
  // The bars now belong to the local vector and outlive their place in the root, so a layout on
  // one of them must not mark a bar in the emptied list.
  taken.front()->layout(rows_);
  EXPECT_TRUE(root_->takeChanges().empty());
}

TEST_F(ElementReaderTest, MovedEventsFollowTheTargetsOwn) {
  appendRows(2);
  appendBar(u"4/4", {kQuarter, kQuarter});
  appendBar(u"4/4", {kHalf});
  const auto before = rowEvents();
  // A target with fewer cells takes the rows both have.
  ElementOps narrow(*state_, *hub_, u"4/4");
  // A bar constructed directly, outside the root, gets its single cell here, against the two cells
  // of the bars in the root.
  narrow.insertRecord(0);
  ElementReader::moveBarEvents(*root_->getPart(0), *root_->getPart(1));
  const auto after = rowEvents();
  EXPECT_TRUE(after[0].empty());
  // The target's half stays in front and the source's two quarters follow in their own order.
  // Equal addresses show that the nodes changed owner and were not copied.
  EXPECT_EQ(after[1], (std::vector<const LayoutNode*>{before[1][0], before[0][0], before[0][1]}));
  ElementReader::moveBarEvents(*root_->getPart(1), narrow);
  EXPECT_EQ(narrow.getRecord(0)->events.size(), 3u);
  EXPECT_TRUE(root_->getPart(1)->getRecord(0)->events.empty());
}

// ---- Time signature ----

TEST_F(ElementReaderTest, ShorterTimeSignaturePoursTheRunIntoMoreBars) {
  appendRows(1);
  // The three bars hold twelve quarters in total, 1536 units, which is exactly four bars of 384.
  // The pour therefore has to add one bar to the run.
  appendBar(u"4/4", {kQuarter, kQuarter, kQuarter, kQuarter});
  appendBar(u"4/4", {kQuarter, kQuarter, kHalf});
  appendBar(u"4/4", {kQuarter, kHalf, kQuarter});
  const std::vector<const LayoutNode*> order = flatten(rowEvents());

  root_->applyBarPropertiesText(0, 0, u"time=3/4");

  EXPECT_EQ(timeSignatures(), (std::vector<Text>(4, u"3/4")));
  const auto bars = rowEvents();
  EXPECT_EQ(flatten(bars), order);
  const std::vector<std::size_t> counts = {bars[0].size(), bars[1].size(), bars[2].size(), bars[3].size()};
  // In order the values are six quarters, a half, a quarter, a half and a quarter. Bars one and
  // two take three quarters each; the others take a half and a quarter, 256 + 128 = 384.
  EXPECT_EQ(counts, (std::vector<std::size_t>{3, 3, 2, 2}));
  for (int b = 0; b < root_->getPartCount(); ++b) {
    EXPECT_LE(root_->getPart(b)->contentLength, 384) << b;
  }
}

TEST_F(ElementReaderTest, RowsArePouredEachOnItsOwn) {
  // Row 1 holds only the placeholder the layout fills an empty cell with: it
  // stays empty in every bar of the new length.
  appendRows(2);
  appendBar(u"4/4", {kQuarter, kQuarter, kQuarter, kQuarter});
  ASSERT_TRUE(root_->getPart(0)->getRecord(1)->isEmpty);

  root_->applyBarPropertiesText(0, 0, u"time=3/4");

  ASSERT_EQ(root_->getPartCount(), 2);
  // Row 0 splits into three quarters and one left over, which is what calls for the second bar.
  // The placeholder in row 1 must not count as content to be poured.
  EXPECT_EQ(rowEvents()[0].size(), 3u);
  EXPECT_EQ(rowEvents()[1].size(), 1u);
  for (int b = 0; b < 2; ++b) EXPECT_TRUE(root_->getPart(b)->getRecord(1)->isEmpty) << b;
}

TEST_F(ElementReaderTest, LongerTimeSignatureRemovesTheRunsUnusedBars) {
  appendRows(1);
  // Four bars of three quarters make twelve, which fill three bars of 4/4, so the fourth becomes
  // surplus. The 2/4 bar has a different signature, which ends the run and protects it from both
  // the pour and the removal.
  for (int b = 0; b < 4; ++b) appendBar(u"3/4", {kQuarter, kQuarter, kQuarter});
  appendBar(u"2/4", {kHalf});
  const std::vector<const LayoutNode*> order = flatten(rowEvents());

  root_->applyBarPropertiesText(0, 0, u"time=4/4");

  EXPECT_EQ(timeSignatures(), (std::vector<Text>{u"4/4", u"4/4", u"4/4", u"2/4"}));
  EXPECT_EQ(flatten(rowEvents()), order);
  EXPECT_EQ(rowEvents()[2].size(), 4u);
}

TEST_F(ElementReaderTest, MultiBarRestTakesTheTimeSignatureButNoEvents) {
  appendRows(1);
  appendBar(u"4/4", {kQuarter, kQuarter, kQuarter, kQuarter});
  ElementOps& rest = appendBar(u"4/4");
  // The rest count is set before the change of signature, because it is what makes the pour treat
  // this bar as a barrier to events.
  rest.applyProperties(Text(texts::kBarKeyRestCount) + u"=3");
  appendBar(u"4/4", {kHalf, kHalf});

  root_->applyBarPropertiesText(0, 0, u"time=3/4");

  // The left-over quarter gets a bar of its own before the rest; the bar
  // after the rest keeps its time signature and its events.
  ASSERT_EQ(root_->getPartCount(), 4);
  EXPECT_EQ(timeSignatures(), (std::vector<Text>{u"3/4", u"3/4", u"3/4", u"4/4"}));
  // Comparing addresses shows that the rest was shifted from place 1 to 2 by the new bar and was
  // not replaced.
  EXPECT_EQ(root_->getPart(2), &rest);
  EXPECT_EQ(rest.restCount, 3);
  EXPECT_EQ(rowEvents()[1].size(), 1u);
  EXPECT_EQ(rowEvents()[3].size(), 2u);
}

TEST_F(ElementReaderTest, TimeSignatureValuesThatPourNothing) {
  struct Case {
    TextView item;
    std::vector<Text> signatures;
  };
  const Case cases[] = {
      // Taken as they are, by the changed bar alone.
      {u"time=\uE08A", {u"\uE08A", u"4/4", u"2/4"}},
      {u"time=\uE08B", {u"\uE08B", u"4/4", u"2/4"}},
      // Not a fraction, or the blank text: ignored.
      {u"time=34", {u"3/4", u"4/4", u"2/4"}},
      {u"time=/4", {u"3/4", u"4/4", u"2/4"}},
      {u"time= ", {u"3/4", u"4/4", u"2/4"}},
      // The same length: the run takes the text, no event moves.
      {u"time=6/8", {u"6/8", u"4/4", u"2/4"}},
  };
  for (const Case& c : cases) {
    // Bars and rows are both rebuilt for each case; without clearing the rows, every pass would
    // add another row to the bars. The three different signatures make bar 0 a run of its own, so
    // any change in bars 1 or 2 would mean the value spread too far.
    root_->clearParts();
    rows_.clear();
    appendRows(1);
    appendBar(u"3/4", {kQuarter, kQuarter, kQuarter});
    appendBar(u"4/4", {kHalf});
    appendBar(u"2/4");
    const auto before = rowEvents();
    root_->applyBarPropertiesText(0, 0, c.item);
    EXPECT_EQ(timeSignatures(), c.signatures) << toUtf8(c.item);
    // The comparison is by bar as well as by address, so an event that slid into a neighbouring
    // bar would be noticed.
    EXPECT_EQ(rowEvents(), before) << toUtf8(c.item);
  }
}

TEST_F(ElementReaderTest, PouringEndsForABarLengthOfZero) {
  appendRows(1);
  appendBar(u"4/4", {kQuarter, kQuarter});
  root_->applyBarPropertiesText(0, 0, u"time=0/4");
  // No event fits a bar of length zero, so a pour that went on until everything fitted would add
  // bars without end. Two quarters must finish in two bars with neither lost.
  EXPECT_EQ(root_->getPartCount(), 2);
  EXPECT_EQ(flatten(rowEvents()).size(), 2u);
}

// ---- Key, key text, bar-line symbol, other keys ----

TEST_F(ElementReaderTest, NewKeyCarriesToTheFollowingBarsWithTheOldKey) {
  appendRows(2);
  for (int b = 0; b < 4; ++b) appendBar(u"4/4");
  // A different key in the middle of the list marks where carrying has to stop. Bar 3 still has
  // the old key but lies behind it, so it must stay untouched.
  root_->getPart(2)->label.keyName = u"F";
  const Text untouched = root_->getPart(3)->label.keyName;

  root_->applyBarPropertiesText(0, 0, u"key=256,D");

  EXPECT_EQ(root_->getPart(0)->label.keyName, u"D");
  // The number before the comma is an offset in length units: 256 / 128 gives beat 2. The
  // following bars take the key from their start, hence beat 0 and the cell text 0,D.
  EXPECT_EQ(root_->getPart(0)->label.beat, 2);
  EXPECT_EQ(root_->getPart(1)->label.keyName, u"D");
  EXPECT_EQ(root_->getPart(1)->label.beat, 0);
  EXPECT_EQ(root_->getPart(1)->getRecord(0)->extraText, u"0,D");
  EXPECT_EQ(root_->getPart(2)->label.keyName, u"F");
  EXPECT_EQ(root_->getPart(3)->label.keyName, untouched);
}

TEST_F(ElementReaderTest, KeyTextCarriesAlongTheRowWhileTheOldOneLasts) {
  appendRows(2);
  for (int b = 0; b < 4; ++b) appendBar(u"4/4");
  root_->getPart(2)->getRecord(1)->extraText = u"0,F";

  root_->applyBarPropertiesText(0, 1, u"keytext=0,G");

  std::vector<Text> keys;
  for (int b = 0; b < 4; ++b) keys.push_back(root_->getPart(b)->getRecord(1)->extraText);
  // The old text here is empty, and bar 1 matches it and takes the new one. Bar 2 differs and
  // stops the carrying, so bar 3 stays empty although it would match too.
  EXPECT_EQ(keys, (std::vector<Text>{u"0,G", u"0,G", u"0,F", Text()}));
  EXPECT_EQ(root_->getPart(1)->getRecord(0)->extraText, Text());
  // A row past the cells changes nothing.
  root_->applyBarPropertiesText(0, 7, u"keytext=0,A");
  EXPECT_EQ(root_->getPart(0)->getRecord(1)->extraText, u"0,G");
}

// The number after the equals sign is the index of the source bar, not of the bar the text is
// applied to. An index past the list, such as 9 with three bars, leaves the symbols as they are.
TEST_F(ElementReaderTest, GroupCopyGivesEveryBarTheSymbolOfOne) {
  appendRows(1);
  for (int b = 0; b < 3; ++b) appendBar(u"4/4");
  ElementPainter& source = root_->getPart(1)->openingGroup.symbolPart;
  source.nameText = u"||";
  // A size is set along with the name so that a copy of the text alone would fail.
  source.size = 50.0f;
  root_->applyBarPropertiesText(0, 0, u"copysymbol=1");
  for (int b = 0; b < 3; ++b) {
    EXPECT_EQ(root_->getPart(b)->openingGroup.symbolPart.nameText, u"||") << b;
    EXPECT_EQ(root_->getPart(b)->openingGroup.symbolPart.size, 50.0f) << b;
  }
  root_->applyBarPropertiesText(0, 0, u"copysymbol=9");
  EXPECT_EQ(root_->getPart(0)->openingGroup.symbolPart.nameText, u"||");
}

TEST_F(ElementReaderTest, OtherKeysGoToTheBarAndEmptyValuesAreSkipped) {
  appendRows(1);
  appendBar(u"4/4");
  appendBar(u"4/4");
  // Items are separated by semicolons. The empty item and the key without a value are passed over
  // and do not stop the parsing, as the rest count behind them shows.
  root_->applyBarPropertiesText(1, 0, u"numbered=0;;linemode=;multirest=2");
  EXPECT_EQ(root_->getPart(1)->showNumber, 0);
  EXPECT_EQ(root_->getPart(1)->lineMode, 0);
  EXPECT_EQ(root_->getPart(1)->restCount, 2);
  // With two bars, index 2 is past the end; bar 0 is checked to show that the call is not
  // redirected to another bar.
  root_->applyBarPropertiesText(2, 0, u"numbered=0");
  EXPECT_EQ(root_->getPart(0)->showNumber, 1);
}

// ---- Row text ----

TEST_F(ElementReaderTest, RowTextSpreadsOverTheBarsAndReadsBack) {
  appendRows(1, 0);
  appendBar(u"2/4", {kQuarter, kQuarter});
  appendBar(u"2/4", {kQuarter, kQuarter});
  // One word goes to each event in bar order. Two bars of two quarters take four words, and the
  // fifth is dropped without adding a bar, so reading back returns four.
  root_->distributeText(0, u"one two three four five");
  EXPECT_EQ(root_->getPart(1)->getRecord(0)->events[1]->mainPart->nameText, u"four");
  EXPECT_EQ(root_->collectRowText(0), u"one two three four");
  root_->distributeText(3, u"ignored");
  // A row that does not exist is ignored when writing and reads as empty text.
  EXPECT_EQ(root_->collectRowText(3), Text());
}

// ---- After an import ----

TEST_F(ElementReaderTest, CellsOfFillersOnlyAreClearedAfterAnImport) {
  // An import leaves rests of the filler text that fill the bar in row 0 and
  // a note in row 1.
  appendRows(2, 0);
  ElementOps& bar = appendBar(u"4/4");
  for (int i = 0; i < 4; ++i) {
    // The nodes are inserted straight into the cell, with no layout afterwards. Four quarters of
    // 128 units fill the 512 of the bar.
    bar.getRecord(0)->insertNode(0, ElementRecord::kAppend, kQuarter, 0, 0, 0, 0, 0, texts::kFillerText,
                                 Text(), 1);
  }
  bar.getRecord(1)->insertNode(0, ElementRecord::kAppend, kQuarter, 0, 0, 0, 0, 0, u"5", Text(), 1);

  root_->clearFillerCells();

  EXPECT_TRUE(bar.getRecord(0)->events.empty());
  EXPECT_FALSE(bar.getRecord(1)->events.empty());
}

// ---- Positions ----

class ElementReaderPositionTest : public ElementReaderTest {
 protected:
  // Leaves bar 0 with two rows and three events that fill it: two quarters and a half.
  void SetUp() override {
    ElementReaderTest::SetUp();
    appendRows(2);
    appendBar(u"4/4", {kQuarter, kQuarter, kHalf});
    cell_ = root_->getPart(0)->getRecord(0);
    cell_->box.set(0.0f, 0.0f, 100.0f, 40.0f);
    float x = 10.0f;
    // Boxes are written after the layout, and a further layout could replace them. The events
    // start at 10, 30 and 50 and are 5 wide, leaving gaps for the stretching test.
    for (const auto& event : cell_->events) {
      event->box.set(x, 0.0f, x + 5.0f, 40.0f);
      x += 20.0f;
    }
    ElementPainter& part = *firstEvent().mainPart;
    part.bounds.set(11.0f, 1.0f, 14.0f, 4.0f);
    // Link list 2 gets one connector, which a position addresses with sub-part code 2000: the list
    // number times 1000 plus the item index. Code 2005 thus means item 5 of the same list.
    part.editLinks(2).insertItem(ConnectorPainter::kAppend, 1, 0, 0, u"x", Text(), u"20");
    part.links(2).item(0)->bounds.set(12.0f, 2.0f, 13.0f, 3.0f);
  }

  LayoutNode& firstEvent() const { return *cell_->events[0]; }
  // Looks the index up, so that the positions built from it do not depend on where the main part
  // sits among the event's parts.
  int mainIndex() const { return firstEvent().findMainPart(); }

  // Borrowed from bar 0, which the root owns. It would dangle if that bar were removed, so tests
  // here remove only other bars.
  ElementRecord* cell_ = nullptr;
};

TEST_F(ElementReaderPositionTest, HeaderPositionsOfAnImpliedHeaderKeepTheirMeaning) {
  // A header part's box is answered without making the node; the part is made when asked
  // for, and part n is header item n, whose box that was.
  ElementRecord& cell = *cell_;
  ASSERT_EQ(cell.headerNode, nullptr);
  // The box is written while no header node exists, so it has to be kept by the cell itself and
  // carried over when the node is made.
  cell.headerItemBox(ElementRecord::kKeyAnchorItem).set(30.0f, 5.0f, 40.0f, 15.0f);
  const PositionRecord anchor = at(0, 0, PositionRecord::kHeaderNode, ElementRecord::kKeyAnchorItem);
  const BoxValue* box = root_->resolveBox(anchor);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->x1, 30.0f);
  // Asking for a part the header does not have returns nothing and must not make the node as a
  // side effect, which the next check confirms.
  EXPECT_EQ(root_->findElement(at(0, 0, PositionRecord::kHeaderNode, 6)), nullptr);
  EXPECT_EQ(cell.headerNode, nullptr);

  ElementPainter* part = root_->findElement(anchor);
  ASSERT_NE(part, nullptr);
  ASSERT_NE(cell.headerNode, nullptr);
  EXPECT_EQ(cell.headerNode->getPart(ElementRecord::kKeyAnchorItem), part);
  EXPECT_EQ(part->level, ElementRecord::kKeyAnchorItem);
  EXPECT_EQ(part->bounds.x1, 30.0f);
  // From here the position resolves to the box inside the part, no longer to the address obtained
  // before the node existed. A caller should resolve again after asking for the part.
  EXPECT_EQ(root_->resolveBox(anchor), &part->bounds);
  EXPECT_EQ(root_->resolveNode(anchor), cell.headerNode.get());
}

TEST_F(ElementReaderPositionTest, PositionsResolveToTheirObjects) {
  ElementOps& bar = *root_->getPart(0);
  ElementRecord& cell = *cell_;
  // The header is made up front because the expected values below need the addresses of its node
  // and part.
  ElementPainter* header = cell.ensureHeaderNode().getPart(0);
  // A line-start node, as the span layout makes one where spans are carried into the cell.
  cell.firstNode = std::make_unique<LayoutNode>(cell.model, cell.graphics);
  ElementPainter* firstNodePart = &cell.firstNode->addMainPart(0, 0, Text());
  const ElementRecord& otherCell = *bar.getRecord(1);
  struct Case {
    PositionRecord position;
    const ElementRecord* record;
    const LayoutNode* node;
    const ElementPainter* element;
    const BoxValue* box;
  };
  // Each row gives the expected object per level, compared by address. An event without a part
  // index yields its main part as element but the event's own box as box; naming the part switches
  // the box to the part's bounds. A part given with event -1 belongs to the line-start node, yet
  // the node stays null and the box is the cell's.
  const Case cases[] = {
      {at(0, PositionRecord::kWholeBar), nullptr, nullptr, nullptr, &bar.secondBox},
      {at(0, PositionRecord::kClosingGroup), nullptr, nullptr, nullptr, &bar.closingGroup.box},
      {at(0, PositionRecord::kOpeningGroup, 1), nullptr, nullptr, bar.openingGroup.part(1),
       &bar.openingGroup.part(1)->bounds},
      {at(0, PositionRecord::kOpeningGroup, PositionRecord::kGlyphBoxes, 0), nullptr, nullptr, nullptr,
       &bar.secondBox},
      {at(0, 0), &cell, nullptr, nullptr, &cell.box},
      {at(0, 0, -1, 0), &cell, nullptr, firstNodePart, &cell.box},
      // A cell without a line-start node has no part there.
      {at(0, 1, -1, 0), &otherCell, nullptr, nullptr, &otherCell.box},
      {at(0, 0, PositionRecord::kHeaderNode), &cell, cell.headerNode.get(), nullptr, &cell.box},
      {at(0, 0, PositionRecord::kHeaderNode, 0), &cell, cell.headerNode.get(), header, &header->bounds},
      {at(0, 0, 1), &cell, cell.events[1].get(), cell.events[1]->mainPart, &cell.events[1]->box},
      {at(0, 0, 0, mainIndex()), &cell, &firstEvent(), firstEvent().mainPart, &firstEvent().mainPart->bounds},
      {at(0, 0, 0, mainIndex(), 2000), &cell, &firstEvent(), firstEvent().mainPart,
       &firstEvent().mainPart->links(2).item(0)->bounds},
      // A connector item past its list gives the part's box.
      {at(0, 0, 0, mainIndex(), 2005), &cell, &firstEvent(), firstEvent().mainPart,
       &firstEvent().mainPart->bounds},
  };
  for (const Case& c : cases) {
    // The sub-part code is added to the name so that the cases differing only in it can be told
    // apart in a failure message.
    const Text name = c.position.toText() + u"," + numbers::formatInt(c.position.subPartCode);
    EXPECT_EQ(root_->resolveRecord(c.position), c.record) << toUtf8(name);
    EXPECT_EQ(root_->resolveNode(c.position), c.node) << toUtf8(name);
    EXPECT_EQ(root_->resolveElement(&c.position), c.element) << toUtf8(name);
    EXPECT_EQ(root_->findElement(c.position), c.element) << toUtf8(name);
    EXPECT_EQ(root_->resolveBox(c.position), c.box) << toUtf8(name);
  }
}

TEST_F(ElementReaderPositionTest, PositionsThatNoLongerExistResolveToNothing) {
  struct Case {
    PositionRecord position;
    bool record;  // what still exists of the address
    bool node;
    bool box;
  };
  // The address is cut off at the first level that is missing, and the levels above it still
  // resolve. A missing row loses everything, a missing event keeps the cell, and a missing part
  // keeps the cell and the node but has no box.
  const Case cases[] = {
      {at(-1, 0), false, false, false},
      {at(1, 0, 0), false, false, false},                              // a bar past the list
      {at(0, 2, 0), false, false, false},                              // a row past the cells
      {at(0, 0, 3), true, false, false},                               // an event past the cell
      {at(0, 0, 0, 9), true, true, false},                             // a part past the event
      {at(0, 0, 0, 9, 2000), true, true, false},                       // an item of a missing part
      {at(0, 0, PositionRecord::kHeaderNode, 40), true, true, false},  // a header part past the list
      {at(0, 0, -1, 40), true, false, true},                           // a first-node part: the cell's box
  };
  for (const Case& c : cases) {
    const std::string name = toUtf8(c.position.toText());
    EXPECT_EQ(root_->resolveRecord(c.position) != nullptr, c.record) << name;
    EXPECT_EQ(root_->resolveNode(c.position) != nullptr, c.node) << name;
    EXPECT_EQ(root_->resolveElement(&c.position), nullptr) << name;
    EXPECT_EQ(root_->findElement(c.position), nullptr) << name;
    EXPECT_EQ(root_->resolveBox(c.position) != nullptr, c.box) << name;
  }
  // This lookup takes a pointer, and null means that nothing is addressed.
  EXPECT_EQ(root_->resolveElement(nullptr), nullptr);

  // The selection still holds an event of a bar that an undo took away.
  const PositionRecord selected = at(1, 0, 0, 0);
  root_->insertPart(ElementReader::kAppend, u"4/4");
  root_->getPart(1)->addNodeDefault(0, ElementOps::kAppend, kQuarter, 0, 0, 0, 0, u"5", Text(), rows_);
  // The position stores indexes and no pointers, so the same record starts to resolve when bar 1
  // appears and stops when it is removed.
  ASSERT_NE(root_->resolveElement(&selected), nullptr);
  root_->removePart(1);
  EXPECT_EQ(root_->resolveElement(&selected), nullptr);
  EXPECT_EQ(root_->resolveBox(selected), nullptr);
  EXPECT_FALSE(root_->hasExtent(selected));
}

TEST_F(ElementReaderPositionTest, NodeByPathNeedsExactlySevenLevels) {
  // The first three numbers are bar, row and event. A path with six or eight numbers is refused
  // outright, even though its leading levels are valid.
  EXPECT_EQ(root_->resolveNodeByPath(std::array{0, 0, 1, -1, -1, -1, -1}), cell_->events[1].get());
  EXPECT_EQ(root_->resolveNodeByPath(std::array{0, 0, 1, -1, -1, -1}), nullptr);
  EXPECT_EQ(root_->resolveNodeByPath(std::array{0, 0, 1, -1, -1, -1, -1, -1}), nullptr);
}

TEST_F(ElementReaderPositionTest, GroupPartPastTheListIsAddedOnce) {
  // The requested index lies several places past the end on purpose, to show that the gap is not
  // filled with parts.
  ElementGroup& group = root_->getPart(0)->openingGroup;
  const int count = group.partCount();
  const PositionRecord position = at(0, PositionRecord::kOpeningGroup, count + 4);
  // Finding leaves the group alone.
  EXPECT_EQ(root_->findElement(position), nullptr);
  EXPECT_EQ(group.partCount(), count);
  // This is where the two lookups differ: resolveElement may change the group, findElement does
  // not. The new part lands at index count, not at count + 4, so the index in the position is not
  // the index of the part.
  ElementPainter* made = root_->resolveElement(&position);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(group.partCount(), count + 1);
  EXPECT_EQ(group.part(count), made);
  const PositionRecord wholeGroup = at(0, PositionRecord::kOpeningGroup);
  // Without an event index no part is named, so nothing is returned for the group as a whole.
  EXPECT_EQ(root_->resolveElement(&wholeGroup), nullptr);
}

TEST_F(ElementReaderPositionTest, EventBoxesStretchToTheNextEventAndTheCellEnd) {
  // Events at 10..15, 30..35, 50..55 in a cell reaching to 100.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(root_->resolveBox(at(0, 0, 0))->x2, 30.0f) << pass;
    EXPECT_EQ(root_->resolveBox(at(0, 0, 2))->x2, 100.0f) << pass;
  }
  // An event already reaching past the next one keeps its edge.
  cell_->events[1]->box.x2 = 70.0f;
  // The next event starts at 50, which is left of 70. Between events the edge is only ever moved
  // outwards, whereas the last event is set to the cell's edge in either direction.
  EXPECT_EQ(root_->resolveBox(at(0, 0, 1))->x2, 70.0f);
  // The last event's edge follows the cell even when it lies beyond it.
  cell_->events[2]->box.x2 = 120.0f;
  EXPECT_EQ(root_->resolveBox(at(0, 0, 2))->x2, 100.0f);
}

TEST_F(ElementReaderPositionTest, ExtentOfTheAddressedCell) {
  // A position that names no bar at all counts as having extent, while one whose row is missing
  // does not, as the last check shows.
  EXPECT_TRUE(root_->hasExtent(at(-1, 0)));
  EXPECT_TRUE(root_->hasExtent(at(0, PositionRecord::kWholeBar)));
  EXPECT_TRUE(root_->hasExtent(at(0, 0)));
  root_->getPart(0)->getRecord(1)->box.set(5.0f, 5.0f, 5.0f, 5.0f);
  EXPECT_FALSE(root_->hasExtent(at(0, 1)));
  // Zero width with a height of 1 is enough; only a box that is empty in both directions has no
  // extent.
  root_->getPart(0)->getRecord(1)->box.set(5.0f, 5.0f, 5.0f, 6.0f);
  EXPECT_TRUE(root_->hasExtent(at(0, 1)));
  EXPECT_FALSE(root_->hasExtent(at(0, 5)));
}

TEST_F(ElementReaderPositionTest, RecordBoxTakesTheShapeThenTheBlockThenTheGrid) {
  // Each row's name block is in the list.
  ASSERT_GT(blocks_.size(), 0);
  blocks_.at(0)->box.set(1.0f, 2.0f, 3.0f, 4.0f);
  const int pastBlocks = blocks_.size() + 5;
  SpanShapeList shapes;
  // The shape's edges differ from those of the block and the cell, so the numbers alone reveal
  // which source was used.
  ASSERT_NE(shapes.addShape(*root_, 1, at(0, 0, 0), at(0, 0, 2), 5.0f, 6.0f, 7.0f, 8.0f), nullptr);
  struct Case {
    int shape;
    int block;
    bool withShapes;
    bool withBlocks;
    std::array<float, 4> edges;
    bool set;
  };
  // An index is considered only if its list was passed in; otherwise the next source is tried.
  // Once a list is there, an index past its end does not fall through: the box becomes -1 on every
  // edge and is marked as not set.
  const Case cases[] = {
      {-1, -1, true, true, {0.0f, 0.0f, 100.0f, 40.0f}, true},            // the cell
      {-1, 0, true, true, {1.0f, 2.0f, 3.0f, 4.0f}, true},                // the block goes first
      {-1, 0, true, false, {0.0f, 0.0f, 100.0f, 40.0f}, true},            // without a list, the grid
      {-1, pastBlocks, true, true, {-1.0f, -1.0f, -1.0f, -1.0f}, false},  // a block past the list
      {0, 0, true, true, {5.0f, 6.0f, 7.0f, 8.0f}, true},                 // the shape goes before both
      {0, 0, false, true, {1.0f, 2.0f, 3.0f, 4.0f}, true},                // without its list, the block
      {1, 0, true, true, {-1.0f, -1.0f, -1.0f, -1.0f}, false},            // a shape past the list
      {-1, -1, false, false, {0.0f, 0.0f, 100.0f, 40.0f}, true},          // no lists at all
  };
  for (const Case& c : cases) {
    PositionRecord position = at(0, 0);
    position.shapeIndex = c.shape;
    position.textBlockIndex = c.block;
    // Starts from a box that matches no expected result, so a call that left it alone would fail
    // the comparison.
    position.box.set(7.0f, 7.0f, 7.0f, 7.0f);
    position.resolveBox(root_.get(), c.withShapes ? &shapes : nullptr, c.withBlocks ? &blocks_ : nullptr);
    const BoxValue& box = position.box;
    EXPECT_EQ((std::array{box.x1, box.y1, box.x2, box.y2}), c.edges) << c.shape << " " << c.block;
    EXPECT_EQ(box.isSet, c.set) << c.shape << " " << c.block;
  }
  PositionRecord gone = at(3, 0);
  // The position has no shape or block index, so the lookup goes to the grid, where bar 3 does not
  // exist. A null root likewise leaves the box not set.
  gone.resolveBox(root_.get(), &shapes, nullptr);
  EXPECT_FALSE(gone.box.isSet);
  gone.resolveBox(nullptr, nullptr, nullptr);
  EXPECT_FALSE(gone.box.isSet);
}

}  // namespace
}  // namespace vexnor
