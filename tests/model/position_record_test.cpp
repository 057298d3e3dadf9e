/*
 * Checks the seven-level address that a PositionRecord holds, the contest in which offered
 * candidates replace it, and its conversion to and from arrays and text. The helpers load and read
 * whole level sets, so a test can compare a complete address at once and notice a change in a
 * level it did not mean to touch.
 */
#include "model/position_record.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace vexnor {
namespace {

using Levels = std::array<int, PositionRecord::kLevelCount>;

Levels levelsOf(const PositionRecord& record) {
  Levels levels{};
  record.toArray(levels);
  return levels;
}

PositionRecord recordWith(const Levels& levels) {
  PositionRecord record;
  record.fromArray(levels);
  return record;
}

BoxValue boxOf(float x1, float y1, float x2, float y2) {
  BoxValue box;
  box.set(x1, y1, x2, y2);
  return box;
}

TEST(PositionRecord, NewRecordIsUnset) {
  const PositionRecord record;
  EXPECT_EQ(levelsOf(record), (Levels{-1, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(record.distance, -1.0f);
  EXPECT_EQ(record.priority, -1);
  EXPECT_FALSE(record.box.isSet);
}

TEST(PositionRecord, LevelsByNumberOutsideTheRangeAreUnsetAndIgnored) {
  PositionRecord record = recordWith({0, 1, 2, 3, 4, 5, 6});
  for (int i = 0; i < PositionRecord::kLevelCount; ++i) EXPECT_EQ(record.level(i), i);
  EXPECT_EQ(record.barIndex, 0);
  EXPECT_EQ(record.subPartCode, 4);
  EXPECT_EQ(record.textBlockIndex, 6);
  // Reading outside 0 to 6 gives kUnset and writing there is dropped; the final comparison shows
  // that 42 reached no level.
  for (int outside : {-1, 7, 1000}) {
    EXPECT_EQ(record.level(outside), PositionRecord::kUnset);
    record.setLevel(outside, 42);
  }
  EXPECT_EQ(levelsOf(record), (Levels{0, 1, 2, 3, 4, 5, 6}));
}

// Priority decides first and distance only between equal priorities, where the newcomer must be
// strictly nearer. A fresh record has priority -1 and distance -1, so an offer at priority -1 gets
// in at distance 50 only because the negative distance counts as unset.
TEST(PositionRecord, OfferKeepsTheBestCandidate) {
  struct Offer {
    int priority;
    float distance;
    int bar;  // identifies the candidate
  };
  struct Case {
    const char* name;
    std::vector<Offer> offers;
    int winningBar;  // -1: the fresh record stays
  } cases[] = {
      {"nearer wins at equal priority", {{1, 9.0f, 1}, {1, 4.0f, 2}}, 2},
      {"equal distance keeps the first", {{1, 4.0f, 1}, {1, 4.0f, 2}}, 1},
      {"farther loses at equal priority", {{1, 4.0f, 1}, {1, 9.0f, 2}}, 1},
      {"higher priority wins when farther", {{1, 1.0f, 1}, {2, 100.0f, 2}}, 2},
      {"lower priority loses when nearer", {{2, 100.0f, 1}, {1, 1.0f, 2}}, 1},
      {"priority -1 enters a fresh record through its unset distance", {{-1, 50.0f, 1}}, 1},
      {"priority below -1 never enters a fresh record", {{-2, 0.0f, 1}}, -1},
      {"a zero distance wins over a positive one", {{0, 0.5f, 1}, {0, 0.0f, 2}}, 2},
  };
  for (const auto& c : cases) {
    PositionRecord record;
    for (const Offer& offer : c.offers) {
      record.offer(offer.priority, offer.distance, offer.bar, 0, 0, 0, 0, 0, 0, BoxValue());
    }
    EXPECT_EQ(record.barIndex, c.winningBar) << c.name;
  }
}

TEST(PositionRecord, WinningOfferReplacesTheAddressAndCopiesTheBox) {
  PositionRecord record = recordWith({9, 9, 9, 9, 9, 9, 9});
  BoxValue candidate = boxOf(1, 2, 3, 4);
  candidate.rotation = 30.0f;
  record.offer(5, 2.5f, 0, 1, 2, 3, 1004, 5, 6, candidate);
  // Level 6 is cleared whatever is passed for it.
  EXPECT_EQ(levelsOf(record), (Levels{0, 1, 2, 3, 1004, 5, -1}));
  EXPECT_EQ(record.priority, 5);
  EXPECT_EQ(record.distance, 2.5f);
  EXPECT_TRUE(record.box.isSet);
  EXPECT_EQ(record.box.x1, 1.0f);
  EXPECT_EQ(record.box.y2, 4.0f);
  // The candidate was turned by 30, but the record's box gets the edges without the rotation.
  EXPECT_EQ(record.box.rotation, 0.0f);
  // The record keeps its own copy.
  candidate.set(7, 7, 7, 7);
  EXPECT_EQ(record.box.x1, 1.0f);
}

// The text leaves out level 4, so 2001 is missing from it and the six numbers stand for levels 0
// to 3, 5 and 6. Negative codes such as -10 go through unchanged.
TEST(PositionRecord, PositionTextHoldsSixLevelsAndReadsBack) {
  PositionRecord record = recordWith({12, -10, -16, 3, 2001, -1, 4});
  const Text text = record.toText();
  EXPECT_EQ(text, u"12,-10,-16,3,-1,4");

  PositionRecord read = recordWith({0, 0, 0, 0, 77, 0, 0});
  EXPECT_TRUE(read.parseText(text));
  // Level 4 is not in the text and keeps its value.
  EXPECT_EQ(levelsOf(read), (Levels{12, -10, -16, 3, 77, -1, 4}));
}

// The result tells malformed text from the rest, not whether levels were read: too few fields
// return true and change nothing. A bad number among the first six returns false and leaves even
// the levels before it as they were, so no field may be stored until all six have been parsed.
TEST(PositionRecord, ParseTextCases) {
  const Levels before = {7, 7, 7, 7, 7, 7, 7};
  struct Case {
    Text text;
    bool ok;
    Levels expected;
  } cases[] = {
      {u"3,0,2,-1,-1,-1", true, {3, 0, 2, -1, 7, -1, -1}},
      {u"1,2,3,4,5,6,99,x", true, {1, 2, 3, 4, 7, 5, 6}},  // further fields ignored
      {u"+1,2,3,4,5,6", true, {1, 2, 3, 4, 7, 5, 6}},
      {u"1,2,3,4,5,6,,,", true, {1, 2, 3, 4, 7, 5, 6}},  // empty trailing fields dropped
      {u"1,2,3,4,5", true, before},                      // fewer than six fields
      {u"1,2,3,4,5,,,", true, before},
      {u"1,2", true, before},  // three characters or fewer
      {u"", true, before},
      {u"1,2,x,4,5,6", false, before},  // a malformed field changes nothing
      {u"1,2,3,4,5,6.5", false, before},
      {u"1,,3,4,5,6", false, before},
      {u"1,2,3,4,5,99999999999", false, before},  // does not fit an int
  };
  for (const auto& c : cases) {
    PositionRecord record = recordWith(before);
    EXPECT_EQ(record.parseText(c.text), c.ok) << toUtf8(c.text);
    EXPECT_EQ(levelsOf(record), c.expected) << toUtf8(c.text);
  }
}

// fromArray wants exactly seven values and otherwise leaves the record alone, while toArray fills
// what fits: five slots get levels 0 to 4 and the result false, nine get all seven levels and
// true, with the last two slots still 9.
TEST(PositionRecord, ArraysOfTheWrongLengthChangeNothingAndNeverOverrun) {
  const Levels original = {0, 1, 2, 3, 4, 5, 6};
  for (std::size_t length : {0u, 6u, 8u}) {
    PositionRecord record = recordWith(original);
    std::vector<int> levels(length, 9);
    EXPECT_FALSE(record.fromArray(levels)) << length;
    EXPECT_EQ(levelsOf(record), original) << length;
  }

  const PositionRecord record = recordWith(original);
  std::vector<int> shortArray(5, 9);
  EXPECT_FALSE(record.toArray(shortArray));
  EXPECT_EQ(shortArray, (std::vector<int>{0, 1, 2, 3, 4}));
  std::vector<int> longArray(9, 9);
  EXPECT_TRUE(record.toArray(longArray));
  EXPECT_EQ(longArray, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 9, 9}));
}

// The slot is the code divided by 1000 and capped at 3, and the index is what remains after slot
// times 1000. The cap lets the index pass 999: 4500 gives slot 3 and 4500 - 3000 = 1500. A
// negative code gives -1 for both.
TEST(PositionRecord, ConnectorCodesSplitIntoSlotAndIndex) {
  struct Case {
    int code, slot, index;
  } cases[] = {
      {0, 0, 0},    {999, 0, 999},  {1000, 1, 0},    {1999, 1, 999}, {2005, 2, 5},
      {3000, 3, 0}, {3999, 3, 999}, {4500, 3, 1500}, {-1, -1, -1},   {-1000, -1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PositionRecord::connectorSlot(c.code), c.slot) << c.code;
    EXPECT_EQ(PositionRecord::connectorItemIndex(c.code), c.index) << c.code;
  }
}

}  // namespace
}  // namespace vexnor
