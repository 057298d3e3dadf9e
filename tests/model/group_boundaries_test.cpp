#include "model/group_boundaries.h"

#include <gtest/gtest.h>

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

TEST(GroupBoundariesTest, NoTableEndsNoGroup) {
  GroupBoundaries boundaries(nullptr, u"4/4");
  EXPECT_FALSE(boundaries.isBoundary(128, 0));
}

}  // namespace
}  // namespace vexnor
