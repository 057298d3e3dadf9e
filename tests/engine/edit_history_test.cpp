#include "engine/edit_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/edit_group_scope.h"
#include "engine/history_model_fixture.h"
#include "model/element_reader.h"

namespace vexnor {
namespace {

using test_support::ModelSnapshot;

class EditHistoryTest : public test_support::HistoryModelTest {
 protected:
  // The slot pair of the objects: their indexes and their texts as they are now.
  template <typename TextOf>
  static void addPairs(const std::vector<int>& indices, TextOf textOf, Text& indexSlot, Text& textSlot) {
    for (int i : indices) {
      EditSlots::addIndex(indexSlot, i);
      EditSlots::addItem(textSlot, textOf(i));
    }
  }
  EditSlots barSlots(const std::vector<int>& bars) const {
    EditSlots slots;
    addPairs(
        bars, [this](int i) { return barText(i); }, slots.barIndices, slots.barTexts);
    return slots;
  }
  EditSlots blockSlots(const std::vector<int>& blocks) const {
    EditSlots slots;
    addPairs(
        blocks, [this](int i) { return blocks_.at(i)->toAttributeText(); }, slots.blockIndices,
        slots.blockTexts);
    return slots;
  }
  static EditSlots indexSlots(const std::vector<int>& bars) {
    EditSlots slots;
    for (int i : bars) EditSlots::addIndex(slots.barIndices, i);
    return slots;
  }
  // A recorded edit of one bar in place.
  void editBar(int bar) {
    history_.record(EditKind::kBarsChanged, barSlots({bar}), *selection_);
    addEvent(bar, 1);
  }
  void removeCells(int row) {
    for (int b = 0; b < root_->getPartCount(); ++b) {
      auto& cells = root_->getPart(b)->cells;
      cells.erase(cells.begin() + row);
    }
  }
};

TEST_F(EditHistoryTest, UndoOfEveryKindPutsBackTheTouchedObjectsAndTheSelection) {
  struct Case {
    const char* name;
    std::function<void()> recordAndChange;
  };
  const std::vector<Case> cases = {
      {"bars changed",
       [this] {
         history_.record(EditKind::kBarsChanged, barSlots({1, 3}), *selection_);
         addEvent(1, 1);
         addEvent(3, 0);
       }},
      {"input edit on all four kinds of object",
       [this] {
         EditSlots slots = barSlots({2});
         EditSlots::addIndex(slots.rowIndices, 1);
         EditSlots::addItem(slots.rowTexts, rows_.getItem(1)->toAttributeText());
         EditSlots::addIndex(slots.blockIndices, 0);
         EditSlots::addItem(slots.blockTexts, blocks_.at(0)->toAttributeText());
         EditSlots::addIndex(slots.entryIndices, 1);
         EditSlots::addItem(slots.entryTexts, index_.allEntries()[1]->toAttributeText());
         history_.record(EditKind::kInputEdit, slots, *selection_);
         addEvent(2, 1);
         rows_.getItem(1)->topGap = 77.0f;
         blocks_.at(0)->mainText = u"changed";
         index_.allEntries()[1]->count = 9;
       }},
      {"blocks changed",
       [this] {
         history_.record(EditKind::kBlocksChanged, blockSlots({1}), *selection_);
         blocks_.at(1)->mainText = u"changed";
       }},
      {"bars inserted",
       [this] {
         history_.record(EditKind::kBarsInserted, indexSlots({2, 3}), *selection_);
         root_->insertPart(2, u"3/4");
         root_->insertPart(3, u"3/4");
       }},
      {"bars deleted",
       [this] {
         history_.record(EditKind::kBarsDeleted, barSlots({6, 2}), *selection_);
         root_->removePart(6);
         root_->removePart(2);
       }},
      {"rows inserted",
       [this] {
         Text rowIndex;
         EditSlots::addIndex(rowIndex, 1);
         history_.recordWithAllBars(EditKind::kRowsInserted, *root_, rowIndex, Text(), Text(), Text(),
                                    *selection_);
         const int at = rows_.insertDefaultItem(1, blocks_);
         for (int b = 0; b < root_->getPartCount(); ++b) root_->getPart(b)->insertRecord(at);
         addEvent(4, 1);
       }},
      {"rows deleted with their name block",
       [this] {
         const int block = blocks_.findBlockIndex(rows_.getItem(0)->id);
         ASSERT_GE(block, 0);
         EditSlots slots = barSlots({0, 1, 2, 3, 4, 5, 6, 7});
         EditSlots::addIndex(slots.rowIndices, 0);
         EditSlots::addItem(slots.rowTexts, rows_.getItem(0)->toAttributeText());
         EditSlots::addIndex(slots.blockIndices, block);
         EditSlots::addItem(slots.blockTexts, blocks_.at(block)->toAttributeText());
         history_.record(EditKind::kRowsDeleted, slots, *selection_);
         blocks_.removeBlock(block);
         rows_.removeItem(0);
         removeCells(0);
       }},
      {"blocks inserted",
       [this] {
         EditSlots slots;
         EditSlots::addIndex(slots.blockIndices, 2);
         EditSlots::addIndex(slots.blockIndices, 4);
         history_.record(EditKind::kBlocksInserted, slots, *selection_);
         blocks_.insertDefaultBlock(2);
         blocks_.insertDefaultBlock(4);
       }},
      {"blocks deleted",
       [this] {
         history_.record(EditKind::kBlocksDeleted, blockSlots({5, 1}), *selection_);
         blocks_.removeBlock(5);
         blocks_.removeBlock(1);
       }},
      {"row text changed",
       [this] {
         EditSlots slots;
         EditSlots::addIndex(slots.rowIndices, 0);
         EditSlots::addItem(slots.rowTexts, root_->collectRowText(0));
         history_.record(EditKind::kRowTextChanged, slots, *selection_);
         root_->distributeText(0, u"do re mi fa");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (std::string(c.name) == "row text changed") root_->distributeText(0, u"la li lo");
    const ModelSnapshot before = snapshot();
    c.recordAndChange();
    // The selection moves on after the edit.
    selection_->clear();
    selection_->togglePath(5, 1, 0, -1, -1);
    ASSERT_NE(snapshot(), before);
    undo();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(history_.size(), 0);
  }
}

TEST_F(EditHistoryTest, DeletedBarsComeBackInPlaceWithTheirContents) {
  const std::vector<Text> saved = {barText(5), barText(6), barText(7)};
  history_.record(EditKind::kBarsDeleted, barSlots({7, 6, 5}), *selection_);
  for (int bar : {7, 6, 5}) root_->removePart(bar);
  ASSERT_EQ(root_->getPartCount(), 5);
  undo();
  ASSERT_EQ(root_->getPartCount(), 8);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(barText(5 + i), saved[static_cast<std::size_t>(i)]) << 5 + i;
}

TEST_F(EditHistoryTest, OnlyTheNewestFiftyEditsCanBeUndone) {
  for (int i = 0; i < EditHistory::kCapacity + 1; ++i) editBar(i % kBarCount);
  EXPECT_EQ(history_.size(), EditHistory::kCapacity);
  int undos = 0;
  while (history_.size() > 0) {
    undo();
    ++undos;
  }
  EXPECT_EQ(undos, EditHistory::kCapacity);
  // The first edit stays: its record was dropped.
  EXPECT_EQ(root_->getPart(0)->getRecord(1)->eventCount(), 1);
  for (int bar = 1; bar < kBarCount; ++bar)
    EXPECT_EQ(root_->getPart(bar)->getRecord(1)->eventCount(), 0) << bar;
  const ModelSnapshot after = snapshot();
  undo();
  EXPECT_EQ(snapshot(), after);
}

TEST_F(EditHistoryTest, AGroupIsUndoneAtOnceAndALaterSingleEditAlone) {
  const ModelSnapshot start = snapshot();
  {
    EditGroupScope group(history_);
    editBar(1);
    EXPECT_EQ(history_.groupMode(), EditHistory::kJoinGroup);
    editBar(2);
    editBar(3);
  }
  EXPECT_EQ(history_.groupMode(), EditHistory::kOwnGroups);
  const ModelSnapshot afterGroup = snapshot();
  editBar(4);
  undo();
  EXPECT_EQ(snapshot(), afterGroup);
  undo();
  EXPECT_EQ(snapshot(), start);
  EXPECT_EQ(history_.size(), 0);
}

TEST_F(EditHistoryTest, AFailedGroupedEditDoesNotJoinTheNextEdit) {
  editBar(1);
  try {
    EditGroupScope group(history_);
    editBar(2);
    throw std::runtime_error("insertion failed");
  } catch (const std::runtime_error&) {
  }
  const ModelSnapshot afterFailure = snapshot();
  editBar(3);
  undo();
  EXPECT_EQ(snapshot(), afterFailure);
  EXPECT_EQ(history_.size(), 2);
}

TEST_F(EditHistoryTest, TheCapDropsWholeGroupsOldestFirst) {
  {
    EditGroupScope group(history_);
    editBar(1);
    editBar(2);
  }
  for (int i = 0; i < EditHistory::kCapacity; ++i) editBar(0);
  // The group went whole: none of its records is left to be undone with another.
  EXPECT_EQ(history_.groupCount(), EditHistory::kCapacity);
  EXPECT_EQ(history_.size(), EditHistory::kCapacity);
  EXPECT_TRUE(history_.recordAt(0).opensGroup);
  while (history_.size() > 0) undo();
  EXPECT_EQ(root_->getPart(0)->getRecord(1)->eventCount(), 0);
  EXPECT_EQ(root_->getPart(1)->getRecord(1)->eventCount(), 1);
  EXPECT_EQ(root_->getPart(2)->getRecord(1)->eventCount(), 1);
}

TEST_F(EditHistoryTest, OneUndoTakesBackAGroupOfMoreRecordsThanTheCap) {
  editBar(3);
  const ModelSnapshot beforeGroup = snapshot();
  {
    EditGroupScope group(history_);
    for (int i = 0; i < EditHistory::kCapacity * 2; ++i) editBar(i % kBarCount);
  }
  EXPECT_EQ(history_.groupCount(), 2);
  undo();
  EXPECT_EQ(snapshot(), beforeGroup);
  EXPECT_EQ(history_.size(), 1);
}

TEST_F(EditHistoryTest, TheByteLimitDropsOldGroupsButKeepsTheNewestWhateverItsSize) {
  struct Case {
    const char* name;
    int groupSize;
    int groups;
  };
  const std::vector<Case> cases = {
      {"single edits", 1, 30},
      {"groups of three", 3, 12},
      {"one group larger than the limit", 40, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    editBar(0);
    // Room for a few records of one bar.
    const std::size_t limit = history_.bytes() * 4;
    history_.setByteLimit(limit);
    ModelSnapshot beforeNewest;
    for (int g = 0; g < c.groups; ++g) {
      beforeNewest = snapshot();
      EditGroupScope group(history_);
      for (int r = 0; r < c.groupSize; ++r) editBar((g + r) % kBarCount);
    }
    if (history_.groupCount() > 1) {
      EXPECT_LE(history_.bytes(), limit);
    }
    EXPECT_GE(history_.groupCount(), 1);
    undo();
    EXPECT_EQ(snapshot(), beforeNewest);
  }
}

TEST_F(EditHistoryTest, UndoLeavesWhatItCannotTouch) {
  struct Case {
    const char* name;
    EditKind kind;
    std::function<EditSlots()> slots;
  };
  const std::vector<Case> cases = {
      {"the last bar stays", EditKind::kBarsInserted, [] { return indexSlots({0}); }},
      {"a block index past the list", EditKind::kBlocksInserted,
       [this] {
         EditSlots slots;
         EditSlots::addIndex(slots.blockIndices, blocks_.size() + 3);
         return slots;
       }},
      {"items that are not numbers", EditKind::kBarsChanged,
       [this] {
         EditSlots slots;
         EditSlots::addItem(slots.barIndices, u"x");
         EditSlots::addItem(slots.barTexts, barText(1));
         return slots;
       }},
      {"a bar index without its text", EditKind::kBarsDeleted, [] { return indexSlots({3}); }},
      {"a saved text too short for a bar", EditKind::kBarsChanged,
       [] {
         EditSlots slots;
         EditSlots::addIndex(slots.barIndices, 0);
         EditSlots::addItem(slots.barTexts, u"<b>");
         return slots;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.kind == EditKind::kBarsInserted) {
      while (root_->getPartCount() > 1) root_->removePart(root_->getPartCount() - 1);
    }
    history_.record(c.kind, c.slots(), *selection_);
    const ModelSnapshot before = snapshot();
    undo();
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_F(EditHistoryTest, TheSelectionComesBackWithoutSubPartCodes) {
  selection_->clear();
  selection_->toggle(2, 1, 0, 0, 2005, -1, -1);
  selection_->toggle(3, 0, 1, -1, -1, -1, -1);
  ASSERT_EQ(selection_->getAnchor()->subPartCode, 2005);
  editBar(2);
  selection_->clear();
  undo();
  ASSERT_NE(selection_->getAnchor(), nullptr);
  EXPECT_EQ(selection_->getAnchor()->barIndex, 2);
  EXPECT_EQ(selection_->getAnchor()->subPartCode, PositionRecord::kUnset);
  ASSERT_EQ(selection_->size(), 2);
  EXPECT_EQ(selection_->get(0)->partIndex, 0);
  EXPECT_EQ(selection_->get(0)->subPartCode, PositionRecord::kUnset);
  EXPECT_EQ(selection_->get(1)->barIndex, 3);
  EXPECT_EQ(selection_->get(1)->eventIndex, 1);
}

TEST_F(EditHistoryTest, AnEmptyRecordedSelectionEmptiesTheEntriesAndKeepsTheAnchor) {
  selection_->clear();
  editBar(1);
  selection_->togglePath(4, 1, 0, -1, -1);
  undo();
  EXPECT_EQ(selection_->size(), 0);
  ASSERT_NE(selection_->getAnchor(), nullptr);
  EXPECT_EQ(selection_->getAnchor()->barIndex, 4);
}

TEST_F(EditHistoryTest, APastedBarIsRecordedAsChangedInPlace) {
  const Text before = barText(6);
  history_.recordBarChange(*selection_, 6, before);
  addEvent(6, 1);
  undo();
  EXPECT_EQ(barText(6), before);
}

TEST_F(EditHistoryTest, ShorthandsRecordNothingWithoutIndexes) {
  history_.recordBars(Text(), EditKind::kBarsChanged, barText(0), *selection_);
  history_.recordTextBlocks(EditKind::kBlocksChanged, Text(), Text(), *selection_);
  history_.recordWithAllBars(EditKind::kRowsInserted, *root_, Text(), Text(), Text(), Text(), *selection_);
  EXPECT_EQ(history_.size(), 0);
}

}  // namespace
}  // namespace vexnor
