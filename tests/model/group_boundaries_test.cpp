#include "model/group_boundaries.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/name_group_table.h"

namespace vexnor {
namespace {

// The kept answers must be the table's for each row type on its own: two row types
// that group the same meter differently, asked in turn, at kept and unkept places.
TEST(GroupBoundariesTest, AnswersAsTheTablePerRowType) {
  NameGroupTable table;
  table.addEntries(u"7/8", u"3,3,2", 1);
  table.addEntries(u"7/8", u"2,2,3", 2);
  GroupBoundaries boundaries(&table, u"7/8");
  const int positions[] = {-64, 0, 64, 128, 191, 192, 256, 384, 448, 512, 640, 4095, 4096, 40960};
  for (int round = 0; round < 2; ++round) {
    for (const int position : positions) {
      for (const int rowType : {1, 2, 1}) {
        SCOPED_TRACE(testing::Message() << "position " << position << ", row type " << rowType);
        EXPECT_EQ(boundaries.isBoundary(position, rowType), table.isGroupBoundary(u"7/8", position, rowType));
      }
    }
  }
  EXPECT_NE(boundaries.isBoundary(192, 1), boundaries.isBoundary(192, 2));
}

// Each row type, bar length and step fills with its own group ends, asked in turn so that a
// kept answer given for the wrong key shows.
TEST(GroupBoundariesTest, FillGroupEndsPerRowTypeLengthAndStep) {
  NameGroupTable table;
  table.addEntries(u"7/8", u"3,3,2", 1);
  table.addEntries(u"7/8", u"2,2,3", 2);
  GroupBoundaries boundaries(&table, u"7/8");
  struct Case {
    int rowType;
    int barLength;
    int step;
    std::vector<int> ends;
  };
  const Case cases[] = {
      {1, 448, 32, {192, 384, 448}},
      {2, 448, 32, {128, 256, 448}},
      // The last step passes a length that is no multiple of it.
      {1, 200, 32, {192, 224}},
      {1, 448, 128, {384, 512}},
      {2, 32, 32, {32}},
      {1, 0, 32, {}},
  };
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << "row type " << c.rowType << ", length " << c.barLength << ", step " << c.step);
      EXPECT_EQ(boundaries.fillGroupEnds(c.rowType, c.barLength, c.step), c.ends);
    }
  }
  GroupBoundaries none(nullptr, u"7/8");
  EXPECT_EQ(none.fillGroupEnds(1, 448, 32), std::vector<int>{448});
}

// Bars after one another share what earlier bars worked out; a bar must still answer as its
// own table does when the pattern of its meter differs (another table, or a changed entry).
TEST(GroupBoundariesTest, EachBarAnswersAsItsTableNow) {
  NameGroupTable first;
  first.addEntries(u"7/8", u"3,3,2", 1);
  NameGroupTable second;
  second.addEntries(u"7/8", u"2,2,3", 1);
  struct Bar {
    NameGroupTable* table;
    const char16_t* changedPattern;  // stored before the bar, when not null
  };
  const Bar bars[] = {{&first, nullptr}, {&second, nullptr}, {&first, nullptr},
                      {&first, u"2,5"},  {&second, nullptr}, {&first, u"3,3,2"}};
  for (const Bar& bar : bars) {
    if (bar.changedPattern != nullptr) bar.table->addEntries(u"7/8", bar.changedPattern, 1);
    GroupBoundaries boundaries(bar.table, u"7/8");
    for (const int position : {128, 192, 256, 320, 384, 448, 576}) {
      SCOPED_TRACE(testing::Message() << "position " << position);
      EXPECT_EQ(boundaries.isBoundary(position, 1), bar.table->isGroupBoundary(u"7/8", position, 1));
    }
  }
  // The answers differ between the patterns, so a shared answer would show above.
  EXPECT_NE(first.isGroupBoundary(u"7/8", 192, 1), second.isGroupBoundary(u"7/8", 192, 1));
}

TEST(GroupBoundariesTest, NoTableEndsNoGroup) {
  GroupBoundaries boundaries(nullptr, u"4/4");
  EXPECT_FALSE(boundaries.isBoundary(128, 0));
}

}  // namespace
}  // namespace vexnor
