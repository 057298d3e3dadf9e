/*
 * Checks that XML elements written by model objects can be read back into bars, groups, cells,
 * events and parts, and that a row can be copied across the bars. The pattern is a round trip: the
 * fixture builds a small grid, an object in it is turned into text, that text becomes an XmlNode,
 * and the reader's result is compared with the original text or with the events' main texts. The
 * row list, the block list and the document root are shared by the helpers and the tests, so rows
 * must exist before bars are filled.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "layout/element_group.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/attribute_table.h"
#include "model/document_root_fixture.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "model/row_list_fixture.h"
#include "model/xml_node.h"

namespace vexnor {
namespace {

constexpr TextView kVersion = texts::kProgramVersion;

class ElementReaderXmlTest : public test_support::WithDocumentRoot<test_support::RowListTest> {
 protected:
  // rowCount rows and barCount bars, each of whose cells holds one event per
  // main text.
  void makeGrid(int rowCount, int barCount, std::initializer_list<const char16_t*> texts) {
    // Rows go in first, since addNodeDefault below is given both a row index and the row list.
    for (int i = 0; i < rowCount; ++i) rows_.insertDefaultItem(ElementBuilder::kAppend, blocks_);
    for (int b = 0; b < barCount; ++b) {
      ElementOps& bar = *root_->getPart(root_->insertPart(ElementReader::kAppend, u"4/4"));
      for (int row = 0; row < rowCount; ++row) {
        for (const char16_t* text : texts) {
          // A fatal assertion can only stand in a function returning void, which is why makeGrid
          // hands nothing back.
          ASSERT_NE(bar.addNodeDefault(row, ElementOps::kAppend, 1, 0, 0, 0, 0, text, Text(), rows_),
                    nullptr);
        }
      }
    }
  }

  static std::vector<Text> mainTexts(const ElementRecord& cell) {
    std::vector<Text> out;
    // Follows mainPart without a null check, so each event passed in must already have its main
    // part set.
    for (const auto& event : cell.events) out.push_back(event->mainPart->nameText);
    return out;
  }

  ElementOps& bar(int index) { return *root_->getPart(index); }
};

// ---- Bars, groups and cells ----

TEST_F(ElementReaderXmlTest, BarWithoutGroupsStillReadsItsCellsAndIsLaidOut) {
  makeGrid(1, 2, {u"1", u"2"});
  // The written text is a whole cell element, so it can be set between the bar tags as it is.
  const Text cell = bar(0).getRecord(0)->toAttributeText();
  XmlNode node(u"<bar time=\"Mi80\">" + cell + u"</bar>", texts::kBarTag);
  root_->readBarXml(bar(1), node, u"1.3");
  EXPECT_EQ(bar(1).timeSignature.text, u"2/4");
  // Bar 1 held the same two events before, so a read that added instead of replacing would give 1,
  // 2, 1, 2.
  EXPECT_EQ(mainTexts(*bar(1).getRecord(0)), (std::vector<Text>{u"1", u"2"}));
  // Only bar 0 is laid out here. Bar 1 must have got its length from readBarXml already, and with
  // equal events the two lengths must agree.
  bar(0).layout(rows_);
  EXPECT_GT(bar(1).contentLength, 0);
  EXPECT_EQ(bar(1).contentLength, bar(0).contentLength);
}

TEST_F(ElementReaderXmlTest, GroupReadsOnlyWhenThereIsAnElement) {
  makeGrid(1, 1, {});
  // This group belongs to no bar; it only supplies the text to be read. The first read gets no
  // element and must leave the bar's group different from it.
  ElementGroup written(state_.get(), hub_.get());
  written.applyAttributes(u"barline=5;above=Fine");
  ElementGroup& group = bar(0).openingGroup;
  ElementReader::readGroupXml(group, std::nullopt, kVersion);
  EXPECT_NE(group.toAttributeText(), written.toAttributeText());
  ElementReader::readGroupXml(group, written.toAttributeText(), kVersion);
  EXPECT_EQ(group.toAttributeText(), written.toAttributeText());
}

TEST_F(ElementReaderXmlTest, CellReadsReplaceTheEventsOnlyOfACellThatIsThere) {
  // Every attribute written: the flag put in the cell element stands after the cell's own.
  constexpr auto kEvery = attributes::WrittenForm::kEvery;
  makeGrid(2, 1, {u"1", u"2", u"3"});
  ElementOps& source = bar(0);
  const Text written = source.getRecord(1)->toAttributeText(kEvery);
  // A third cell whose row is not in the row list.
  source.insertRecord(2);
  // One event, so that the count shows whether a read emptied this cell.
  source.getRecord(2)->insertEvent(ElementRecord::kAppend, 0, 0, 0, 0, 0);
  struct Case {
    ElementOps* bar;
    int row;
    std::vector<Text> row0;
    int eventsOfRow2;
  };
  // The cases share one bar and run in order. A null bar, row -1 and row 3, one past the last
  // cell, change nothing. Row 2 has a cell but no row, so its old event goes and none of the three
  // in the element arrive; its count then stays 0 for the last case.
  const Case cases[] = {
      {nullptr, 0, {u"1", u"2", u"3"}, 1}, {&source, -1, {u"1", u"2", u"3"}, 1},
      {&source, 3, {u"1", u"2", u"3"}, 1}, {&source, 2, {u"1", u"2", u"3"}, 0},
      {&source, 0, {u"1", u"2", u"3"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // Replacing zero characters inserts the flag before cellnumber. It is done on a copy, so
    // written stays unchanged for the final comparison, which expects no trace of the added flag.
    XmlNode node(Text(written).replace(written.find(u"cellnumber"), 0, u"flag=\"1\" "), texts::kCellTag);
    root_->readCellXml(c.bar, c.row, node, kVersion);
    EXPECT_EQ(mainTexts(*source.getRecord(0)), c.row0);
    EXPECT_EQ(source.getRecord(2)->events.size(), static_cast<std::size_t>(c.eventsOfRow2));
  }
  // The cell at row 0 read the events and attributes of row 1's cell.
  EXPECT_EQ(source.getRecord(0)->toAttributeText(kEvery), written);
}

TEST_F(ElementReaderXmlTest, ACellReadInPlaceLosesTheTextsItsElementLeavesOut) {
  makeGrid(1, 1, {u"1"});
  ElementRecord& cell = *bar(0).getRecord(0);
  const Text written = cell.toAttributeText();
  // Sets texts that the saved element does not mention. The assertion after it proves they show in
  // the written form, without which the final comparison would prove nothing.
  cell.applyAttributes(u"keytext=0,G;numbertext=7", rows_.getItem(0), false);
  ASSERT_NE(cell.toAttributeText(), written);
  XmlNode node(written, texts::kCellTag);
  root_->readCellXml(&bar(0), 0, node, kVersion);
  EXPECT_EQ(cell.toAttributeText(), written);
}

TEST_F(ElementReaderXmlTest, AppendedBarCellsTakeTheReadHeaderNodeElseTheDefaultOne) {
  makeGrid(3, 1, {u"1"});
  ElementOps& source = bar(0);
  // Must be taken before the clef is set, as the next lines change this same node.
  const Text defaultHeader = source.getRecord(0)->ensureHeaderNode().toPropertyText();
  source.getRecord(0)->getOrCreateHeaderItem(ElementRecord::kClefItem).nameText = u"alto";
  const Text readHeader = source.getRecord(0)->headerNode->toPropertyText();
  ASSERT_NE(readHeader, defaultHeader);
  // Row 0's cell element as written; row 1's without its header node; row 2 has none.
  const Text withHeader = source.getRecord(0)->toAttributeText();
  Text withoutHeader = source.getRecord(1)->toAttributeText();
  // The header is the first event element in a cell, so cutting from the first to the start of the
  // second removes just the header. This relies on the cell holding an event after it.
  const std::size_t headerAt = withoutHeader.find(u"<event");
  withoutHeader.erase(headerAt, withoutHeader.find(u"<event", headerAt + 1) - headerAt);
  XmlNode node(u"<bar time=\"NC80\">" + withHeader + withoutHeader + u"</bar>", texts::kBarTag);
  ElementOps& read = root_->appendBarXml(node, kVersion);

  struct Case {
    int row;
    Text header;
    // Left unchecked when empty: the layout fills an empty cell with placeholders.
    std::vector<Text> events;
  };
  const Case cases[] = {{0, readHeader, {u"1"}}, {1, defaultHeader, {u"1"}}, {2, defaultHeader, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ElementRecord& cell = *read.getRecord(c.row);
    // Only the cell whose header says something holds a node; the others imply the default.
    EXPECT_EQ(cell.headerNode != nullptr, c.header != defaultHeader);
    // Has to follow the null check, because this call makes the node whose absence was just
    // checked.
    EXPECT_EQ(cell.ensureHeaderNode().toPropertyText(), c.header);
    if (!c.events.empty()) {
      EXPECT_EQ(mainTexts(cell), c.events);
    }
  }
}

// ---- Events and parts ----

TEST_F(ElementReaderXmlTest, EventsGoToTheirPositionAndTheHeaderNodeEmptiesTheCell) {
  makeGrid(1, 1, {u"1", u"2"});
  ElementRecord& cell = *bar(0).getRecord(0);
  const Text header = cell.ensureHeaderNode().toPropertyText();
  const Text event = cell.events[0]->toPropertyText();
  struct Case {
    int position;
    std::vector<Text> texts;
  };
  // Each case reads another "1" into the events 1, 2. Position 1 puts it between them, and 99, far
  // past the end, acts as an append.
  for (const Case& c :
       {Case{ElementRecord::kFront, {u"1", u"1", u"2"}}, Case{ElementRecord::kAppend, {u"1", u"2", u"1"}},
        Case{1, {u"1", u"1", u"2"}}, Case{99, {u"1", u"2", u"1"}}}) {
    SCOPED_TRACE(c.position);
    while (cell.events.size() > 2) cell.events.pop_back();
    // Dropping the surplus from the back may leave the wrong pair: after the front case 1, 1, 2
    // shrinks to 1, 1. Renaming both restores 1, 2.
    cell.events[0]->mainPart->nameText = u"1";
    cell.events[1]->mainPart->nameText = u"2";
    XmlNode node(event, texts::kEventTag);
    LayoutNode& read = ElementReader::readEventXml(cell, c.position, node, kVersion);
    EXPECT_EQ(read.mainPart, read.getPart(0));
    EXPECT_EQ(mainTexts(cell), c.texts);
  }
  // Tag and call are the same as for an ordinary event, so the reader must recognise a header by
  // the element's content.
  XmlNode headerNode(header, texts::kEventTag);
  LayoutNode& read = ElementReader::readEventXml(cell, ElementRecord::kAppend, headerNode, kVersion);
  EXPECT_EQ(&read, cell.headerNode.get());
  EXPECT_TRUE(cell.events.empty());
}

TEST_F(ElementReaderXmlTest, EmptyCellDropsItsPlaceholdersForTheFirstEventRead) {
  makeGrid(1, 1, {u"1"});
  const Text event = bar(0).getRecord(0)->events[0]->toPropertyText();
  ElementRecord cell;
  cell.init(state_.get(), hub_.get());
  cell.insertEvent(ElementRecord::kAppend, 0, 0, 0, 0, 0);
  // Set by hand so that the event just inserted counts as a placeholder. Were the flag ignored,
  // the cell would end up with two events.
  cell.isEmpty = true;
  XmlNode node(event, texts::kEventTag);
  ElementReader::readEventXml(cell, ElementRecord::kAppend, node, kVersion);
  EXPECT_FALSE(cell.isEmpty);
  EXPECT_EQ(mainTexts(cell), std::vector<Text>{u"1"});
}

TEST_F(ElementReaderXmlTest, PartIsAppendedWithItsConnectorItems) {
  makeGrid(1, 1, {u"5"});
  LayoutNode& event = *bar(0).getRecord(0)->events[0];
  ElementPainter written(state_.get(), hub_.get());
  written.kind = LayoutNode::kTextKind;
  // Quotes, angle brackets and an ampersand would break the element unless they are escaped on
  // writing and restored on reading.
  written.nameText = u"dolce \"<&>\"";
  written.editLinks(2).insertItem(ConnectorPainter::kAppend, 0, 0, 0, u"(", u"Serif", u"36");
  ElementPainter& read =
      ElementReader::readPartXml(event, XmlNode(written.toAttributeText(), texts::kPartTag), kVersion);
  ASSERT_EQ(event.partCount(), 2);
  EXPECT_EQ(&read, event.getPart(1));
  EXPECT_EQ(event.mainPart, event.getPart(0));
  EXPECT_EQ(read.toAttributeText(), written.toAttributeText());
  EXPECT_EQ(read.links(2).items.size(), 1u);
}

// ---- Copying a row ----

TEST_F(ElementReaderXmlTest, CopiedRowAndItsCellsLandAfterTheTarget) {
  struct Case {
    int source;
    int target;
    std::int64_t groupId;
    int expectedAt;
  };
  // A copy lands one past its target, so target 1 gives index 2. Target 7 is beyond the three rows
  // and gives the end, index 3; target -3 gives the front, index 0.
  const Case cases[] = {{0, 1, 0, 2}, {2, 0, 0, 1}, {1, 7, 0, 3}, {0, -3, 4711, 0}};
  for (const Case& c : cases) {
    // Packs both indices into one number: source 2 with target 0 shows as 200.
    SCOPED_TRACE(c.source * 100 + c.target);
    // makeGrid appends, so bars, rows and blocks left from the previous case would shift the
    // indices.
    root_->clearParts();
    rows_.clear();
    blocks_.clearBlocks();
    makeGrid(3, 2, {});
    for (int row = 0; row < 3; ++row) {
      // Row name and cell text both carry the row number, so a copy shows which row it came from.
      rows_.setItemValue(row, u"name=row " + numbers::formatInt(row));
      for (int b = 0; b < 2; ++b) {
        bar(b).addNodeDefault(row, ElementOps::kAppend, 1, 0, 0, 0, 0, numbers::formatInt(row), Text(),
                              rows_);
      }
    }
    // A bar short of the source's cell gets no copy.
    ElementOps& shortBar = *root_->getPart(root_->insertPart(ElementReader::kAppend, u"4/4"));
    while (shortBar.cellCount() > c.source) shortBar.cells.pop_back();
    // The bar keeps only the cells before the source: none for source 0, two for source 2.
    const int shortCells = shortBar.cellCount();
    // Name and id are saved first because the copy can move the source: with source 2 and target 0
    // it ends up at index 3.
    const Text sourceName = rows_.getItem(c.source)->name;
    const std::int64_t sourceId = rows_.getItem(c.source)->id;
    const int blockCount = blocks_.size();

    const std::int64_t id = rows_.copyRow(c.source, c.target, *root_, blocks_, c.groupId);
    ASSERT_EQ(rows_.itemCount(), 4);
    const ItemRecord& copy = *rows_.getItem(c.expectedAt);
    EXPECT_EQ(copy.id, id);
    EXPECT_NE(id, sourceId);
    EXPECT_EQ(id % 100, 11);
    EXPECT_EQ(copy.name, sourceName);
    EXPECT_EQ(copy.groupId, c.groupId);
    EXPECT_EQ(blocks_.size(), blockCount + 1);
    EXPECT_GE(blocks_.findBlockIndex(id), 0);
    for (int b = 0; b < 2; ++b) {
      ASSERT_EQ(bar(b).cellCount(), 4);
      // For source 2 and target 0, cell 1 of both full bars must show "2".
      EXPECT_EQ(mainTexts(*bar(b).getRecord(c.expectedAt)), std::vector<Text>{numbers::formatInt(c.source)});
    }
    EXPECT_EQ(shortBar.cellCount(), shortCells);
  }
}

TEST_F(ElementReaderXmlTest, CopyOfARowOutOfRangeMakesNothing) {
  makeGrid(2, 1, {u"1"});
  // Rows 0 and 1 exist, so these are the nearest indices outside on either side. The returned id
  // is then 0.
  for (int source : {-1, 2}) {
    EXPECT_EQ(rows_.copyRow(source, 0, *root_, blocks_, 0), 0);
    EXPECT_EQ(rows_.itemCount(), 2);
    EXPECT_EQ(bar(0).cellCount(), 2);
  }
}

}  // namespace
}  // namespace vexnor
