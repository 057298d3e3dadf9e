#include "model/bar_time_grid.h"

#include <gtest/gtest.h>

namespace vexnor {
namespace {

TEST(BarTimeGridTest, TheDensestEventSetsTheRoomOfTheTimeItCovers) {
  BarTimeGrid& grid = BarTimeGrid::forNewBar();
  // A quarter 10 wide in one row, two eighths 8 wide each in another.
  grid.raiseDensity(0, 128, 10.0f / 128.0f);
  grid.raiseDensity(0, 64, 8.0f / 64.0f);
  grid.raiseDensity(64, 128, 8.0f / 64.0f);
  EXPECT_FLOAT_EQ(grid.densitySum(0, 64), 8.0f);
  EXPECT_FLOAT_EQ(grid.densitySum(64, 64), 8.0f);
  EXPECT_FLOAT_EQ(grid.densitySum(0, 128), 16.0f);
}

TEST(BarTimeGridTest, ExtentsAndFloorsOnlyRaise) {
  BarTimeGrid& grid = BarTimeGrid::forNewBar();
  grid.raiseExtent(0, 4.0f);
  grid.raiseExtent(0, 3.0f);
  EXPECT_FLOAT_EQ(grid.extent(0), 4.0f);
  grid.raiseDensity(0, 2, 0.5f);
  grid.raiseDensityFloor(3, 0.25f);
  EXPECT_FLOAT_EQ(grid.density(1), 0.5f);
  EXPECT_FLOAT_EQ(grid.density(3), 0.25f);
  EXPECT_FLOAT_EQ(grid.density(4), 0.0f);
}

TEST(BarTimeGridTest, ANewBarStartsFromAnEmptyGrid) {
  BarTimeGrid::forNewBar().raiseDensity(0, 5000, 2.0f);
  BarTimeGrid::forNewBar().raiseExtent(4000, 1.0f);
  BarTimeGrid& grid = BarTimeGrid::forNewBar();
  EXPECT_FLOAT_EQ(grid.densitySum(0, 5000), 0.0f);
  EXPECT_FLOAT_EQ(grid.extent(4000), 0.0f);
}

TEST(BarTimeGridTest, TimePastTheGridIsClampedToItsLastPosition) {
  BarTimeGrid& grid = BarTimeGrid::forNewBar();
  const int last = BarTimeGrid::kPositions - 1;
  grid.raiseDensity(last - 1, last + 500, 1.0f);
  grid.raiseExtent(last + 10, 2.0f);
  grid.raiseDensity(-20, 2, 3.0f);
  EXPECT_FLOAT_EQ(grid.densitySum(last - 1, 10), 2.0f);
  EXPECT_FLOAT_EQ(grid.densitySum(last + 100, 128), 1.0f);
  EXPECT_FLOAT_EQ(grid.extent(last), 2.0f);
  EXPECT_FLOAT_EQ(grid.density(0), 3.0f);
  EXPECT_FLOAT_EQ(grid.density(2), 0.0f);
}

}  // namespace
}  // namespace vexnor
