#include "model/item_record.h"

#include <gtest/gtest.h>

#include "foundation/app_state_fixture.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

class ItemRecordTest : public test_support::AppStateTest {};

TEST_F(ItemRecordTest, NewRowHasTheDefaults) {
  const ItemRecord row;
  EXPECT_EQ(row.fontSize, 25.0f);
  EXPECT_EQ(row.velocity, 120);
  EXPECT_TRUE(row.shown);
  EXPECT_EQ(row.topGap, 20.0f);
  EXPECT_EQ(row.id, 0);
  EXPECT_EQ(row.groupId, 0);
  EXPECT_EQ(row.program, texts::kRowDefaultProgram);
  EXPECT_TRUE(row.name.empty());
  EXPECT_FALSE(row.namePart.has_value());
  EXPECT_EQ(row.barShiftPercent, 0);
  EXPECT_EQ(row.sizeValue, 20.0f);
}

TEST_F(ItemRecordTest, TypePredicates) {
  struct Case {
    int type;
    bool minus3To0;
    bool negative;
    bool tablature;
    bool oneOrThree;
  };
  for (const Case& c : {Case{-4, false, false, false, false}, Case{-3, true, true, false, false},
                        Case{-2, true, true, true, false}, Case{-1, true, true, true, false},
                        Case{0, true, false, false, false}, Case{1, false, false, false, true},
                        Case{2, false, false, false, false}, Case{3, false, false, false, true}}) {
    ItemRecord row;
    row.type = c.type;
    EXPECT_EQ(row.isTypeInMinus3To0(), c.minus3To0) << c.type;
    EXPECT_EQ(ItemRecord::isNegativeType(c.type), c.negative) << c.type;
    EXPECT_EQ(row.hasNegativeType(), c.negative) << c.type;
    EXPECT_EQ(ItemRecord::isTablatureType(c.type), c.tablature) << c.type;
    EXPECT_EQ(ItemRecord::isTypeOneOrThree(c.type), c.oneOrThree) << c.type;
  }
}

TEST_F(ItemRecordTest, GroupKeyAndMembership) {
  ItemRecord row;
  row.id = 500;
  EXPECT_EQ(row.getGroupId(), 500);
  row.groupId = -1;
  EXPECT_EQ(row.getGroupId(), 500);
  row.groupId = 311;
  EXPECT_EQ(row.getGroupId(), 311);

  row.type = 1;
  EXPECT_TRUE(row.isGroupMember(311));
  EXPECT_FALSE(row.isGroupMember(500));
  row.type = 2;
  EXPECT_FALSE(row.isGroupMember(311));
}

TEST_F(ItemRecordTest, ShownForHidesOtherNumberedSubRows) {
  state_->currentSubRow = 1;
  struct Case {
    bool flag;
    int type;
    int sequence;
    bool shown;
  };
  for (const Case& c : {Case{false, 0, 2, true}, Case{true, 0, 2, false}, Case{true, 0, 1, true},
                        Case{true, -3, 0, false}, Case{true, 0, -1, true}, Case{true, 1, 2, true}}) {
    ItemRecord row;
    row.appState = state_.get();
    row.type = c.type;
    row.sequence = c.sequence;
    EXPECT_EQ(row.isShownFor(c.flag), c.shown) << c.flag << " " << c.type << " " << c.sequence;
  }
}

TEST_F(ItemRecordTest, SpecialNames) {
  EXPECT_FALSE(ItemRecord::isSpecialName(u"Piano"));
  EXPECT_FALSE(ItemRecord::isSpecialName(u""));
  for (const char16_t* marker : texts::kRowSpecialNameMarkers) {
    EXPECT_TRUE(ItemRecord::isSpecialName(Text(u"a") + marker + u"b")) << toUtf8(marker);
  }
}

}  // namespace
}  // namespace vexnor
