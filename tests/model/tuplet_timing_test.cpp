/*
 * Checks how tuplet members get whole-number durations that still add up to the length of their
 * run. Tables of events go through layOut, which builds layout nodes for a cell, has TupletTiming
 * assign them and returns the effective durations in event order. Members inside a run are cut to
 * whole units, and the member that closes it takes what is left of the rounded total.
 */
#include "model/tuplet_timing.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace vexnor {
namespace {

constexpr int kBar = 512;

// Code 0 lasts 128, code 1 lasts 64 and code 2 lasts 32, while -10 takes the measure length passed
// to layOut.
struct Event {
  int code;
  int tuplet;
  // A nonzero mark, such as the 3 used below, closes the run at this event, even when the next one
  // has the same tuplet code.
  int groupEndMark = 0;
  int zeroDuration = 0;
};

// Lays out one cell per list, in order, and gives the effective durations.
std::vector<std::vector<int>> layOut(const std::vector<std::vector<Event>>& cells, int measureLength = kBar) {
  std::vector<std::vector<int>> result;
  for (const auto& cell : cells) {
    // Sized before any address is taken, so the pointers stay valid during assignCell.
    std::vector<LayoutNode> nodes(cell.size());
    std::vector<LayoutNode*> pointers;
    for (std::size_t i = 0; i < cell.size(); ++i) {
      nodes[i].valueCode = cell[i].code;
      nodes[i].tupletCode = cell[i].tuplet;
      nodes[i].setGroupEndMark(cell[i].groupEndMark);
      nodes[i].zeroDuration = cell[i].zeroDuration;
      pointers.push_back(&nodes[i]);
    }
    TupletTiming::assignCell(pointers, measureLength);
    std::vector<int> durations;
    for (const LayoutNode& node : nodes) durations.push_back(node.effectiveDuration);
    result.push_back(durations);
  }
  return result;
}

TEST(TupletTiming, EffectiveDurationsOfACell) {
  // The code splits as 2 * 1000 + 3, three in the time of two: 64 * 2 / 3 is 42.67, cut to 42, and
  // the last of three gets 128 - 84 = 44.
  const Event eighth3{1, 2003};
  struct Case {
    std::string name;
    std::vector<Event> cell;
    std::vector<int> durations;
  } cases[] = {
      {"triplet eighths add up to a quarter", {eighth3, eighth3, eighth3}, {42, 42, 44}},
      {"normal chosen from actual 3", {{1, 3}, {1, 3}, {1, 3}}, {42, 42, 44}},
      {"no actual count is no tuplet", {{1, 1000}, {1, 1000}}, {64, 64}},
      {"no tuplet code", {{1, 0}, {0, 0}}, {64, 128}},
      {"negative code is no tuplet", {{1, -2003}, {1, -2003}}, {64, 64}},
      {"a negative code inside a run keeps its length and leaves the run open",
       {eighth3, {1, -2003}, eighth3, eighth3},
       {42, 64, 42, 44}},
      {"two triplets without a break are one run",
       {eighth3, eighth3, eighth3, eighth3, eighth3, eighth3},
       {42, 42, 42, 42, 42, 46}},
      {"the closing mark ends the first run",
       {eighth3, eighth3, {1, 2003, 3}, eighth3, eighth3, eighth3},
       {42, 42, 44, 42, 42, 44}},
      {"a plain event closes the run before it", {eighth3, eighth3, {0, 0}}, {42, 43, 128}},
      {"quintuplet sixteenths",
       {{2, 4005}, {2, 4005}, {2, 4005}, {2, 4005}, {2, 4005}},
       {25, 25, 25, 25, 28}},
      {"quintuplet with chosen normal", {{2, 5}, {2, 5}, {2, 5}, {2, 5}, {2, 5}}, {25, 25, 25, 25, 28}},
      {"zero-duration events keep 0 and leave the run alone",
       {eighth3, {1, 2003, 0, 1}, eighth3, eighth3},
       {42, 0, 42, 44}},
      {"whole-bar code takes the bar length", {{-10, 2003}, {-10, 2003}, {-10, 2003}}, {341, 341, 342}},
  };
  for (const auto& c : cases) EXPECT_EQ(layOut({c.cell})[0], c.durations) << c.name;
}

TEST(TupletTiming, AnUnclosedRunDoesNotLeakIntoTheNextCell) {
  // The first cell ends on a zero-duration event still under the tuplet code,
  // so its run never closes; the next cell's triplet must still add up.
  const auto durations = layOut({{{1, 2003}, {1, 2003, 0, 1}}, {{1, 2003}, {1, 2003}, {1, 2003}}});
  EXPECT_EQ(durations[0], (std::vector<int>{42, 0}));
  // Had the first cell's 64 been carried over, the last value would be 171 - 126 = 45.
  EXPECT_EQ(durations[1], (std::vector<int>{42, 42, 44}));
}

TEST(TupletTiming, StreamingMatchesTheCellForm) {
  TupletTiming timing;
  timing.beginCell();
  EXPECT_EQ(timing.next(64, 2003, false), 42);
  EXPECT_EQ(timing.next(64, 2003, false), 42);
  // True closes the run. A run of one therefore gets 42.67 rounded to 43, not cut to 42.
  EXPECT_EQ(timing.next(64, 2003, true), 44);
  // The run closed: the sums start again.
  EXPECT_EQ(timing.next(64, 2003, true), 43);
}

// The limit includes the actual count itself, so 4 gives 4 and 512 gives 512.
TEST(TupletTiming, ChosenNormalIsTheLargestPowerOfTwoBelowActual) {
  struct Case {
    float actual;
    int normal;
  } cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 4}, {5, 4}, {7, 4}, {9, 8}, {511, 256}, {512, 512}, {999, 512}};
  for (const auto& c : cases) EXPECT_EQ(TupletTiming::chosenNormal(c.actual), c.normal) << c.actual;
}

TEST(TupletTiming, ExtremeLengthsAndCodesDoNotOverflow) {
  const int huge = std::numeric_limits<int>::max();
  // Code 9001 multiplies the length by nine, which no longer fits an int.
  const auto durations = layOut({{{-10, 9001}, {-10, 9001}, {-10, 9001}}}, huge);
  for (int d : durations[0]) EXPECT_GE(d, 0);
  const auto odd = layOut({{{1, huge}, {1, std::numeric_limits<int>::min()}}});
  // The lowest int is negative, so it counts as no tuplet and the event keeps its 64.
  EXPECT_EQ(odd[0][1], 64);
}

}  // namespace
}  // namespace vexnor
