/*
 * Exercises the row list that the fixture holds as rows_, together with the text blocks in blocks_
 * and the shared state_ and settings_. Rows are added through the list, which gives each one an id
 * and a linked block; tests then change the records directly and call renumberItems or
 * prepareLayout where derived values must catch up. Lookups, groups, filters and list texts are
 * checked by index and by id, with out-of-range indexes tried throughout. Rows are told apart by
 * kind: 0 stands alone or heads a group, 2 is a sub-row and 1 is attached to a group.
 */
#include "model/element_builder.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "foundation/numbers.h"
#include "graphics/font_folder.h"
#include "graphics/font_registry.h"
#include "graphics/graphics_hub.h"
#include "layout/text_block.h"
#include "model/document_settings.h"
#include "model/document_state_fixture.h"
#include "model/element_record.h"
#include "model/model_texts.h"
#include "model/text_block_list.h"
#include "model/xml_node.h"
#include "row_list_fixture.h"
#include "support/fixed_font_source.h"

namespace vexnor {
namespace {

class ElementBuilderTest : public test_support::RowListTest {
 protected:
  // The index must be that of an existing row, because the record is read without a null check.
  std::int64_t idOf(int index) const { return rows_.getItem(index)->id; }
  // Puts a separator before the first id and after each one, so every id is enclosed on both sides
  // and can be matched whole. No ids at all gives a single separator, which is also what filterIds
  // returns when nothing matches.
  static Text listOf(std::initializer_list<std::int64_t> ids) {
    Text list(texts::kIdListSeparator);
    for (std::int64_t id : ids) list += numbers::formatInt(id) + texts::kIdListSeparator;
    return list;
  }
};

// ---- Insertion ----

TEST_F(ElementBuilderTest, InsertPositions) {
  struct Case {
    int existing;
    int position;
    int afterFlag;
    int expected;
  };
  // With the flag set the row goes after the given position, so 1 becomes 2 among three rows;
  // without it the row takes position 1 itself. Results are held between 0 and the row count: -3
  // gives 0 even with the flag, and INT_MAX gives 3, which adding one to it first would spoil by
  // overflow.
  for (const Case& c : {Case{0, 5, 0, 0}, Case{3, 1, 1, 2}, Case{3, 1, 0, 1}, Case{3, -3, 1, 0},
                        Case{3, 2, 1, 3}, Case{3, 3, 1, 3}, Case{3, INT_MAX, 1, 3}}) {
    rows_.clear();
    for (int i = 0; i < c.existing; ++i) rows_.insertDefaultItem(ElementBuilder::kAppend, blocks_);
    const int used = rows_.insertItem(c.position, c.afterFlag, u"New", 0, u"", u"", 25.0f, blocks_);
    EXPECT_EQ(used, c.expected) << c.existing << " " << c.position << " " << c.afterFlag;
    EXPECT_EQ(rows_.getItem(used)->name, u"New");
    EXPECT_EQ(rows_.itemCount(), c.existing + 1);
  }
}

TEST_F(ElementBuilderTest, DefaultRowPositions) {
  struct Case {
    int position;
    int expected;
  };
  for (const Case& c : {Case{ElementBuilder::kAppend, 3}, Case{ElementBuilder::kFront, 0}, Case{-3, 0},
                        Case{10, 3}, Case{1, 1}}) {
    rows_.clear();
    appendRows({0, 0, 0});
    // Remembers the row that stood first, so that an insertion at 0 can be told from the old row
    // being handed back.
    const std::int64_t first = idOf(0);
    const int used = rows_.insertDefaultItem(c.position, blocks_);
    EXPECT_EQ(used, c.expected) << c.position;
    EXPECT_NE(rows_.getItem(used)->id, first);
  }
}

TEST_F(ElementBuilderTest, NewRowTakesItsValuesAnIdAndALinkedBlock) {
  blocks_.insertBlock(0, 0, u"title", texts::kDefaultBlockSettings);
  blocks_.insertBlock(1, 0, u"footer", texts::kDefaultBlockSettings);
  // The name holds a semicolon, a bar and a full stop, characters that could be taken for
  // separators, and has to reach both the record and its block uncut.
  const int at = rows_.insertItem(0, 0, u"Violin; 1st|Vln.", -3, u"40", texts::kTextFontSpec, 30.0f, blocks_);
  const ItemRecord& row = *rows_.getItem(at);
  EXPECT_EQ(row.name, u"Violin; 1st|Vln.");
  EXPECT_EQ(row.type, -3);
  EXPECT_EQ(row.topGapPercent, u"40");
  EXPECT_EQ(row.fontSpec, texts::kTextFontSpec);
  EXPECT_EQ(row.fontSize, 30.0f);
  EXPECT_EQ(row.appState, state_.get());
  // Row ids leave 11 when divided by 100, as 1211 would. Other tests rely on this when they use
  // numbers such as 12345 as ids that no row can have.
  EXPECT_EQ(numbers::remainder(row.id, std::int64_t{100}), 11);
  EXPECT_EQ(CommonUtil::idKind(row.id), texts::kIdKindRow);
  // The font was applied: the staff row has its clef and line height.
  EXPECT_EQ(row.clef, texts::kRowDefaultClefB);
  EXPECT_GT(row.lineHeight, 0.0f);

  // The linked block goes in before the last block and shows the whole name.
  ASSERT_EQ(blocks_.size(), 3);
  const TextBlock& block = *blocks_.at(1);
  EXPECT_EQ(block.name, texts::kLinkedBlockName);
  EXPECT_EQ(block.anchorId, row.id);
  EXPECT_EQ(block.templateText, u"Violin; 1st|Vln.");
  // About 36.67 for a row of size 30, so the block does not simply copy the row's size. The
  // comparison is exact and needs the same float value.
  EXPECT_EQ(block.fontSize, 110.0f / 3.0f);
  EXPECT_EQ(blocks_.findBlockIndex(row.id), 1);
}

TEST_F(ElementBuilderTest, EveryRowGetsItsOwnIdAndBlock) {
  appendRows({0, 2, 0, 1, 0});
  ASSERT_EQ(blocks_.size(), 5);
  for (int i = 0; i < rows_.itemCount(); ++i) {
    EXPECT_EQ(numbers::remainder(idOf(i), std::int64_t{100}), 11) << i;
    EXPECT_EQ(rows_.findIndexById(idOf(i)), i);
    EXPECT_GE(blocks_.findBlockIndex(idOf(i)), 0) << i;
    if (i > 0) {
      // Each id is greater than the one before it, which also proves that no two rows share one.
      EXPECT_GT(idOf(i), idOf(i - 1));
    }
  }
  // The default row.
  const ItemRecord& row = *rows_.getItem(0);
  EXPECT_EQ(row.name, texts::kDefaultRowName);
  EXPECT_EQ(row.topGapPercent, texts::kDefaultRowTopGap);
  EXPECT_EQ(row.fontSize, 12.0f);
}

TEST_F(ElementBuilderTest, LookupsAndRemoval) {
  appendRows({0, 0, 0});
  rows_.getItem(1)->type = -2;
  const ItemRecord* second = rows_.getItem(1);
  EXPECT_EQ(rows_.indexOfItem(second), 1);
  ItemRecord stranger;
  EXPECT_EQ(rows_.indexOfItem(&stranger), -1);
  EXPECT_EQ(rows_.findItemById(idOf(1)), second);
  EXPECT_EQ(rows_.indexOfId(idOf(2)), 2);
  EXPECT_EQ(rows_.findIndexById(12345), -1);
  EXPECT_EQ(rows_.findItemById(12345), nullptr);
  EXPECT_EQ(rows_.getItemType(1), -2);
  // Out of range gives 0, the same answer as for a row whose type is 0, so callers cannot use the
  // type to test whether a row exists.
  EXPECT_EQ(rows_.getItemType(3), 0);
  EXPECT_EQ(rows_.getItem(-1), nullptr);
  EXPECT_EQ(rows_.getItem(3), nullptr);

  rows_.removeItem(-1);
  rows_.removeItem(3);
  EXPECT_EQ(rows_.itemCount(), 3);
  rows_.removeItem(0);
  EXPECT_EQ(rows_.itemCount(), 2);
  // Removing row 0 moves the indexes but not the records: the pointer taken earlier still refers
  // to the same row, now at index 0.
  EXPECT_EQ(rows_.getItem(0), second);
}

// ---- Reading ----

TEST_F(ElementBuilderTest, SetItemValueAppliesAndRenumbers) {
  appendRows({0, 0});
  Text events;
  // The text is a list of key=value pairs. Making row 1 a sub-row of row 0 gives it sequence 1
  // without a separate call to renumber, and of the three values only the font size is reported in
  // events.
  EXPECT_TRUE(
      rows_.setItemValue(1, u"kind=2;group=" + numbers::formatInt(idOf(0)) + u";fontsize=20", &events));
  EXPECT_EQ(rows_.getItem(1)->sequence, 1);
  EXPECT_EQ(events, Text(u"size=20.0;"));
  EXPECT_FALSE(rows_.setItemValue(-1, u"kind=2"));
  EXPECT_FALSE(rows_.setItemValue(2, u"kind=2"));
}

TEST_F(ElementBuilderTest, RowElementReadsIntoARow) {
  appendRows({0, 0});
  ItemRecord& source = *rows_.getItem(0);
  // The quotes in the name would end an attribute value early if they were written as they stand,
  // so the round trip covers them too.
  source.name = u"Bass \"low\"";
  source.kind = 2;
  source.velocity = 77;
  source.lengthTextA = u"10%";
  source.lengthTextB = u"2";
  const Text element = source.toAttributeText();

  rows_.readItemXml(1, element, texts::kProgramVersion);
  EXPECT_EQ(rows_.getItem(1)->toAttributeText(), element);
  // Reading renumbers: both rows are kind 2 without a head before them.
  EXPECT_EQ(rows_.getItem(1)->sequence, 2);

  // Short texts and indexes out of range are ignored.
  const Text before = rows_.getItem(1)->toAttributeText();
  rows_.readItemXml(1, u"<ro", texts::kProgramVersion);
  rows_.readItemXml(2, element, texts::kProgramVersion);
  rows_.readItemXml(-1, element, texts::kProgramVersion);
  EXPECT_EQ(rows_.getItem(1)->toAttributeText(), before);
}

// ---- Groups ----

TEST_F(ElementBuilderTest, RenumberingCountsSubRows) {
  appendRows({0, 2, 2, 1, 2, 0, 5});
  // A head resets the count to 0 and each sub-row takes the next number. Kinds 1 and 5 get -1
  // without disturbing the count, which is why the sub-row after the attached row is 3 and not 1.
  const int expected[] = {0, 1, 2, -1, 3, 0, -1};
  for (int i = 0; i < rows_.itemCount(); ++i) EXPECT_EQ(rows_.getItem(i)->sequence, expected[i]) << i;

  // A sub-row before any head counts on from the last number.
  rows_.clear();
  appendRows({2, 2});
  EXPECT_EQ(rows_.getItem(1)->sequence, 2);
}

TEST_F(ElementBuilderTest, LargestTextSize) {
  state_->zoom = 3.0f;
  setScalePercent(50);
  appendRows({0, 0});
  rows_.getItem(1)->fontSize = 36.0f;
  // The size was set on the record directly, so the largest size has to be worked out again here.
  // The other row, at the default 12, would give only 1.
  rows_.renumberItems();
  // (50 x 36 / 100) x (3 x 2) / 36
  EXPECT_FLOAT_EQ(rows_.largestTextSize, 3.0f);
}

TEST_F(ElementBuilderTest, GroupBoundaries) {
  // 0 alone, 1 a head with the sub-rows 2, 3 and 4, 5 alone.
  appendRows({0, 0, 2, 2, 2, 0});
  struct Case {
    int mode;
    int index;
    int expected;
  };
  // Mode 0 asks for the first row of the group and mode 1 for the last: row 3 gives 1 and 4. Mode
  // 2 returns the index unchanged. Outside the list, -1 gives 0 in mode 0 and 9 stays 9 in mode 1.
  for (const Case& c : {Case{0, 1, 1}, Case{1, 1, 4}, Case{0, 3, 1}, Case{1, 3, 4}, Case{0, 0, 0},
                        Case{1, 5, 5}, Case{0, 5, 5}, Case{0, -1, 0}, Case{1, 9, 9}, Case{2, 3, 3}}) {
    EXPECT_EQ(rows_.groupBoundary(c.mode, c.index), c.expected) << c.mode << " " << c.index;
  }
}

TEST_F(ElementBuilderTest, HeadsAndSubRows) {
  appendRows({0, 0, 2, 2, 0});
  EXPECT_EQ(rows_.groupHeadIndex(3), 1);
  EXPECT_EQ(rows_.groupHead(3), rows_.getItem(1));
  EXPECT_EQ(rows_.groupHeadIndex(0), 0);
  EXPECT_EQ(rows_.groupHeadIndex(5), -1);
  EXPECT_EQ(rows_.groupHead(-1), nullptr);
  // No row has the id 999, so the sub-row is left without a head although one stands right above
  // it: the group id decides, not the position.
  rows_.getItem(2)->groupId = 999;
  EXPECT_EQ(rows_.groupHeadIndex(2), -1);
  EXPECT_EQ(rows_.groupHead(2), nullptr);

  struct Case {
    int index;
    int expected;
  };
  // 0 means that no sub-row follows. Row 3 is a sub-row, but not of the group 999 that row 2 now
  // names; row 0 is followed by a head, and row 4 is the last. For INT_MAX there is no next index
  // to form without overflow.
  for (const Case& c : {Case{2, 0}, Case{0, 0}, Case{4, 0}, Case{-1, 0}, Case{INT_MAX, 0}}) {
    EXPECT_EQ(rows_.nextSubRow(c.index), c.expected) << c.index;
  }
  rows_.getItem(2)->groupId = idOf(1);
  EXPECT_EQ(rows_.nextSubRow(1), 2);
}

// ---- Layout ----

TEST_F(ElementBuilderTest, WithoutAFilterEveryRowIsShown) {
  appendRows({0, 2, 0});
  for (const char16_t* list : {u"", u",", u",1,"}) {
    settings_->shownRows = list;
    // Hidden beforehand, so the check below passes only if prepareLayout sets the flag again.
    // Without a filter the count takes in the sub-row as well, hence 3.
    rows_.getItem(1)->shown = false;
    rows_.prepareLayout();
    EXPECT_FALSE(rows_.filterActive) << toUtf8(list);
    EXPECT_EQ(rows_.shownRowCount, 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(rows_.getItem(i)->shown) << i;
  }
}

TEST_F(ElementBuilderTest, RowNamesComeFromTheFirstCellThatHoldsOne) {
  appendRows({0, 0, 0});
  rows_.getItem(2)->name = u"Own";
  // Owns the cells for the whole test, since the bars hold plain pointers. Growing the vector
  // moves the owners, not the records they point to.
  std::vector<std::unique_ptr<ElementRecord>> owned;
  const auto cellNamed = [&](const char16_t* name) {
    owned.push_back(std::make_unique<ElementRecord>());
    owned.back()->init(state_.get(), hub_.get());
    owned.back()->applyAttributes(Text(u"cellname=") + name, nullptr, false);
    return static_cast<const ElementRecord*>(owned.back().get());
  };
  // The first bar names row 1 only, and is short of row 2; the second names rows 0 and 1.
  const std::vector<std::vector<const ElementRecord*>> bars = {
      {cellNamed(u"-"), cellNamed(u"Alto")},
      {cellNamed(u"Soprano"), cellNamed(u"Later"), cellNamed(u"-")},
  };
  // Row 0 passes over the "-" of the first bar and takes its name from the second, while row 1 is
  // settled by the first bar and ignores "Later".
  rows_.prepareLayout(bars);
  EXPECT_EQ(rows_.getItem(0)->name, u"Soprano");
  EXPECT_EQ(rows_.getItem(1)->name, u"Alto");
  // No cell names row 2: it keeps its own name.
  EXPECT_EQ(rows_.getItem(2)->name, u"Own");
}

TEST_F(ElementBuilderTest, ShownRowsListFiltersByGroupHead) {
  // 0 alone, 1 a head with sub-row 2, 3 alone, 4 a sub-row of a missing head.
  appendRows({0, 0, 2, 0, 2});
  rows_.getItem(4)->groupId = 424242;
  settings_->shownRows = listOf({idOf(1), idOf(3)});
  rows_.prepareLayout();
  EXPECT_TRUE(rows_.filterActive);
  // Row 2 passes through its listed head, row 1. Row 4 has no head that could be looked up and is
  // shown rather than lost. The count of 2 below is rows 1 and 3.
  const bool expected[] = {false, true, true, true, true};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rows_.getItem(i)->shown, expected[i]) << i;
  // Only rows outside groups count.
  EXPECT_EQ(rows_.shownRowCount, 2);
  EXPECT_TRUE(rows_.isRowListed(-1));
  EXPECT_TRUE(rows_.isRowListed(5));

  // A head with a negative id passes.
  rows_.getItem(0)->id = -5;
  EXPECT_TRUE(rows_.isRowListed(0));
}

TEST_F(ElementBuilderTest, ActiveRows) {
  appendRows({0, 2, 2});
  // With the first argument true only the current sub-row is active, so row 1 passes and row 2
  // does not; with false row 2 passes as well.
  state_->currentSubRow = 1;
  EXPECT_FALSE(rows_.isItemActive(true, 3));
  EXPECT_FALSE(rows_.isItemActive(false, -1));
  EXPECT_TRUE(rows_.isItemActive(true, 1));
  EXPECT_FALSE(rows_.isItemActive(true, 2));
  EXPECT_TRUE(rows_.isItemActive(false, 2));
}

TEST_F(ElementBuilderTest, GroupWidthSumsTheGroupsRows) {
  // 0 a head with sub-rows 1 and 2 and the attached row 3, 4 alone.
  appendRows({0, 2, 2, 1, 0});
  // Powers of two, so each sum tells which rows went into it: 7 is 1 + 2 + 4, without the 8 of the
  // attached row. Asked for row 3, the list still gives its group's 7.
  const std::vector<float> sizes = {1.0f, 2.0f, 4.0f, 8.0f, 16.0f};
  struct Case {
    std::vector<bool> emptyCells;
    int index;
    float expected;
  };
  for (const Case& c : {
           Case{{false, false, false, false, false}, 0, 7.0f},
           Case{{false, false, false, false, false}, 2, 7.0f},
           Case{{false, false, true, false, false}, 0, 3.0f},
           Case{{false, false, true, false, false}, 2, 0.0f},
           // A head's own size counts even when its cell is empty.
           Case{{true, false, false, false, false}, 0, 7.0f},
           // The bar has cells for the first two rows only.
           Case{{false, false}, 0, 3.0f},
           Case{{false, false}, 4, 0.0f},
           Case{{false, false, false, false, false}, 4, 16.0f},
           Case{{false, false, false, false, false}, 3, 7.0f},
           Case{{false, false, false, false, false}, 5, 0.0f},
           Case{{false, false, false, false, false}, -1, 0.0f},
       }) {
    EXPECT_EQ(rows_.groupWidth(sizes, c.emptyCells, c.index), c.expected) << c.index;
  }
  // Fewer line sizes than rows: the missing ones add nothing.
  EXPECT_EQ(rows_.groupWidth(std::span<const float>(sizes).first(1), {false, false, false}, 0), 1.0f);
}

// ---- Id and index lists ----

TEST_F(ElementBuilderTest, FilterIdsKeepsListedRowsInRowOrder) {
  appendRows({0, 0, 0});
  const Text idText = numbers::formatInt(idOf(2));
  // The result follows the order of the rows, not of the request, and 77 is dropped because no row
  // has it.
  EXPECT_EQ(rows_.filterIds(listOf({idOf(2), 77, idOf(0)})), listOf({idOf(0), idOf(2)}));
  EXPECT_EQ(rows_.filterIds(u""), Text(texts::kIdListSeparator));
  // Part of an id is no id.
  EXPECT_EQ(rows_.filterIds(Text(u",") + idText.substr(1) + u","), Text(texts::kIdListSeparator));
}

TEST_F(ElementBuilderTest, AddRowsToList) {
  // 0 a head with the sub-row 1 and the attached row 2, 3 alone.
  appendRows({0, 2, 1, 0});
  // These lists hold indexes and have no leading separator. A sub-row or head brings in its whole
  // group, of which only the missing entries are appended: row 0 added to "1," gives "1,0,". An
  // attached row goes in alone. An empty result means that there was nothing to add, not that the
  // list is now empty.
  EXPECT_EQ(rows_.addRowsToList(2, u""), u"2,");
  EXPECT_EQ(rows_.addRowsToList(2, u"2,"), u"");
  EXPECT_EQ(rows_.addRowsToList(1, u""), u"0,1,");
  EXPECT_EQ(rows_.addRowsToList(0, u"1,"), u"1,0,");
  EXPECT_EQ(rows_.addRowsToList(0, u"0,1,"), u"");
  EXPECT_EQ(rows_.addRowsToList(3, u"0,1,"), u"0,1,3,");
  EXPECT_EQ(rows_.addRowsToList(4, u""), u"");
  EXPECT_EQ(rows_.addRowsToList(-1, u""), u"");
  // An entry is found whole: 13 is not 3.
  EXPECT_EQ(rows_.addRowsToList(3, u"13,"), u"13,3,");
  EXPECT_EQ(rows_.addRowsToList(2, u"12,"), u"12,2,");
}

TEST_F(ElementBuilderTest, ItemsTextForList) {
  appendRows({0, 0, 0});
  rows_.getItem(0)->name = u"A";
  rows_.getItem(2)->name = u"C";
  const Text expected = rows_.getItem(2)->toAttributeText() + rows_.getItem(0)->toAttributeText();
  // The texts follow the order of the list, row 2 before row 0. Entries that are no number, out of
  // range or too large for an int are skipped without ending the reading, so the 0 after them
  // still counts.
  EXPECT_EQ(rows_.itemsTextForList(u"2,x,-1,9,0,99999999999,"), expected);
  EXPECT_EQ(rows_.itemsTextForList(u""), u"");
}

}  // namespace
}  // namespace vexnor
