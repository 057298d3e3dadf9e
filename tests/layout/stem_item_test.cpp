// Stem items: where a stem stands and ends, how it is drawn, and its vote on
// the group's direction. Event bounds 100..140; upper head 100..108, lower
// head 132..140, both 8 high and 10 wide; the item's x is 50.
#include "layout/stem_item.h"

#include <gtest/gtest.h>

#include <limits>
#include <span>

#include "stem_fixture.h"

namespace vexnor {
namespace {

using test_support::DrawnLine;

class StemItemTest : public test_support::StemTest {
 protected:
  // The direction is set after the item is built with kAutomatic, so a test fixes it without any
  // vote. A stemLength of 0 means no fixed length.
  StemItem item(bool up, float stemLength = 30.0f) {
    StemItem stem = makeItem(50.0f, 1, 100.0f, 140.0f, stemLength);
    stem.setStemUp(up);
    return stem;
  }
};

TEST_F(StemItemTest, TheStemStandsOnTheHeadEdgeOnStaffRowsAndInTheMiddleOnTablature) {
  struct Case {
    int kind;
    bool up;
    float offset;
  };
  // With heads 10 wide, kind -3 gives the full width up and 0 down, kinds -2 and -1 give half the
  // width either way, and the other kinds give 0.
  const Case cases[] = {{-3, true, 10.0f}, {-3, false, 0.0f}, {-2, true, 5.0f}, {-2, false, 5.0f},
                        {-1, false, 5.0f}, {0, true, 0.0f},   {1, true, 0.0f},  {-4, true, 0.0f}};
  for (const Case& c : cases) {
    EXPECT_EQ(item(c.up).stemOffset(c.kind), c.offset) << "kind " << c.kind << " up " << c.up;
  }
}

TEST_F(StemItemTest, TheStemEndComesFromTheHeadsOrFromTheGroupValues) {
  // Size value (the row's top gap) 20, stem shift 50% of the event's shift 8, group values 20 and 4.
  row_.topGap = 20.0f;
  row_.stemShiftPercent = 50;
  struct Case {
    const char* name;
    float stemLength;
    int upperHead;
    int lowerHead;
    bool up;
    int kind;
    int zeroDuration;
    float end;
  };
  // A fixed length counts from the outer head edge: 100 - 30 = 70 up, 140 + 30 = 170 down. The
  // shift is 50% of 8, so the plain down case is 140 - 4 = 136. The variants build on the plain
  // results: 83 + 0.45 * 20 = 92, 83 + 2 = 85 and 136 - 2 = 134. An invalid head index drops the
  // fixed length, so 30 gives the same end as 0.
  const Case cases[] = {
      {"fixed length above the upper head", 30.0f, 0, 1, true, -3, 0, 70.0f},
      {"fixed length below the lower head", 30.0f, 0, 1, false, -3, 0, 170.0f},
      {"no fixed length, up: 100 + 20 - 27 - 4 - 6", 0.0f, 0, 1, true, -3, 0, 83.0f},
      {"first tablature kind raises by 0.45 of the size", 0.0f, 0, 1, true, -2, 0, 92.0f},
      {"zero-duration up adds a tenth of the first value", 0.0f, 0, 1, true, -3, 1, 85.0f},
      {"no fixed length, down: the bottom less the shift", 0.0f, 0, 1, false, -3, 0, 136.0f},
      {"zero-duration down", 0.0f, 0, 1, false, -1, 2, 134.0f},
      {"an upper head index past the parts names no head", 30.0f, 7, 1, true, -3, 0, 83.0f},
      {"a negative lower head index names no head", 30.0f, 0, -1, false, -3, 0, 136.0f},
  };
  for (const Case& c : cases) {
    row_.type = c.kind;
    LayoutNode& event = makeEvent(100.0f, 140.0f);
    event.shiftValue = 8.0f;
    event.zeroDuration = c.zeroDuration;
    StemItem stem;
    stem.initInstance(&event, 1, 0, 50.0f, kHeadWidth, c.stemLength, 0, StemItem::kAutomatic, c.upperHead,
                      c.lowerHead, true);
    stem.setStemUp(c.up);
    stem.computeStemEnd(row_, 20.0f, 4.0f);
    EXPECT_FLOAT_EQ(stem.stemEnd, c.end) << c.name;
  }
}

TEST_F(StemItemTest, StemsRunFromTheirHeadsToTheEnd) {
  struct Case {
    const char* name;
    int kind;
    bool up;
    float end;
    DrawnLine line;
  };
  // On staff rows the stem starts at the far head, 132 up and 108 down, and so passes both heads.
  // Elsewhere it starts at the outer edge and moves out by half a head, 4, unless it is too short.
  // With the end on the wrong side, both ends shift by a full head height of 8: an end of 150 and
  // a start of 132 give 158 and 140.
  const Case cases[] = {
      {"staff, up: from the top of the lower head, on the right edge", -3, true, 60.0f, {60, 132, 60, 60}},
      {"tablature, down, long: half a head below the lower head", -2, false, 200.0f, {55, 144, 55, 200}},
      {"tablature, up, long: half a head above the upper head", -1, true, 40.0f, {55, 96, 55, 40}},
      {"tablature, up, short: no move", -1, true, 98.0f, {55, 100, 55, 98}},
      {"other rows, down, just long enough to move", 0, false, 150.0f, {50, 144, 50, 150}},
      {"staff, down: from the bottom of the upper head, on the left edge",
       -3,
       false,
       180.0f,
       {50, 108, 50, 180}},
      {"wrong side, up: end + m to start + m", -3, true, 150.0f, {60, 158, 60, 140}},
      {"wrong side, down: end - m to start - m", -3, false, 90.0f, {50, 82, 50, 100}},
  };
  for (const Case& c : cases) {
    surface().clear();
    row_.type = c.kind;
    item(c.up).drawStemTo(hub(), row_, *state_, c.end);
    EXPECT_EQ(stems(), std::vector<DrawnLine>{c.line}) << c.name;
  }
}

TEST_F(StemItemTest, DrawStemGoesToTheStoredEnd) {
  StemItem stem = item(true);
  stem.stemEnd = 60.0f;
  stem.drawStem(hub(), row_, *state_);
  EXPECT_EQ(stems(), (std::vector<DrawnLine>{{60, 132, 60, 60}}));
}

TEST_F(StemItemTest, AStemWithoutBothHeadsIsNotDrawn) {
  StemItem noUpper = item(true);
  // The event has parts 0 and 1, so 2 is the first invalid index. An upward staff stem starts at
  // the lower head, yet a missing upper head still stops the drawing; the item below is the
  // mirrored case.
  noUpper.upperHead = 2;
  StemItem noLower = item(false);
  noLower.lowerHead = -1;
  StemItem noOwner;
  noOwner.initInstance(nullptr, 1, 0, 50.0f, kHeadWidth, 30.0f, 0, StemItem::kAutomatic, 0, 1, true);
  for (const StemItem* stem : {&noUpper, &noLower, &noOwner}) stem->drawStemTo(hub(), row_, *state_, 60.0f);
  EXPECT_TRUE(surface().drawings().empty());
}

TEST_F(StemItemTest, TheStemIsAMediumLineOfAtLeastOneUnit) {
  item(true).drawStemTo(hub(), row_, *state_, 60.0f);
  EXPECT_FLOAT_EQ(hub().strokeWidth(), 1.5f);
  EXPECT_EQ(surface().stroke().cap, LineCap::Square);
  EXPECT_TRUE(surface().stroke().dashes.empty());

  struct Case {
    int scalePercent;
    float zoom;
  };
  // A zero or negative scale and a zero zoom would give a width of zero or less; the stroke is
  // held at one unit instead.
  for (const Case& c : {Case{0, 10.0f}, Case{-40, 10.0f}, Case{100, 0.0f}}) {
    setScalePercent(c.scalePercent);
    state_->zoom = c.zoom;
    // Drops the bands drawn before, as the check below reads the first fill path.
    surface().clear();
    item(true).drawStemTo(hub(), row_, *state_, 60.0f);
    EXPECT_EQ(hub().strokeWidth(), 1.0f) << c.scalePercent << " " << c.zoom;
    // The band is one unit wide.
    const std::vector<PointF> band =
        surface().calls(test_support::RecordedCall::Kind::FillPath).at(0).path.points();
    // Point 1 is the far end and point 3 lies on the moved side. The stem is vertical, so their
    // distance in x is the band's width.
    EXPECT_EQ(band[3].x - band[1].x, 1.0f);
  }
}

TEST_F(StemItemTest, SetStemUpWritesTheEventsFlagToo) {
  StemItem stem = item(false);
  stem.setStemUp(true);
  EXPECT_TRUE(stem.up);
  EXPECT_TRUE(stem.owner->stemUp);
  stem.setStemUp(false);
  EXPECT_FALSE(stem.owner->stemUp);
}

TEST_F(StemItemTest, VotesCountOnlyWhenTheWeightIsTheLargestSoFar) {
  int best[2] = {0, 0};
  std::vector<int> answers;
  // Sizes are compared without sign: 3 beats 0 and votes up (1), -5 beats 3 and votes down (0), 4
  // is smaller than 5, and 5 only ties, which is not enough.
  for (int weight : {3, -5, 4, 5}) {
    StemItem stem = item(false);
    stem.directionWeight = weight;
    answers.push_back(stem.voteDirection(best));
  }
  EXPECT_EQ(answers, (std::vector<int>{1, 0, -1, -1}));
  EXPECT_EQ(best[0], 5);

  StemItem extreme = item(false);
  // The smallest int has no positive counterpart, so its size is capped at the largest int and
  // negating it cannot overflow.
  extreme.directionWeight = std::numeric_limits<int>::min();
  EXPECT_EQ(extreme.voteDirection(best), 0);
  EXPECT_EQ(best[0], std::numeric_limits<int>::max());
  // An empty span has no slot to compare with, so even this weight gives no vote.
  EXPECT_EQ(extreme.voteDirection(std::span<int>()), StemItem::kNoVote);
}

}  // namespace
}  // namespace vexnor
