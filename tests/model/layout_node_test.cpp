/*
 * Checks how LayoutNode turns value codes, dots and a zero flag into tick lengths, mostly through
 * tables of inputs and expected results. The same duration table runs through the static
 * durationOf and through the fields of a node, so the two ways must agree.
 */
#include "model/layout_node.h"

#include <gtest/gtest.h>

#include <limits>

#include "model/model_texts.h"

namespace vexnor {
namespace {

// The length is 128 halved for each step above 0 and doubled for each step below, with a floor of
// 2: code 6 gives 128 / 64 = 2, and code 7 stays at 2 where halving would give 1.
TEST(LayoutNodeDuration, BaseLengthsFollowThePowerRule) {
  struct Case {
    int code, length;
  } cases[] = {
      {-2, 512},
      {-1, 256},
      {0, 128},
      {1, 64},
      {2, 32},
      {3, 16},
      {4, 8},
      {5, 4},
      {6, 2},
      {7, 2},
      {9, 2},
      {-3, 1024},
      {-4, 2048},
      {-23, 1 << 30},
      // Beyond 32 bits: clamped rather than overflowing.
      {-24, std::numeric_limits<int>::max()},
      {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
  };
  for (const auto& c : cases) EXPECT_EQ(LayoutNode::baseLength(c.code), c.length) << c.code;
}

// Each dot adds half of the previous addition: code 0 with three dots is 128 + 64 + 32 + 16 = 240.
// The zero flag wins even over the whole-bar code.
TEST(LayoutNodeDuration, DurationRuleTable) {
  struct Case {
    int defaultLength, code, dots;
    bool zero;
    int duration;
  } cases[] = {
      {384, 0, 0, false, 128},
      {384, 0, 1, false, 192},
      {384, 0, 2, false, 224},
      {384, 0, 3, false, 240},
      {384, 2, 4, false, 62},
      {384, 6, 0, false, 2},
      {384, 6, 1, false, 3},
      {384, 6, 5, false, 3},
      {384, 9, 0, false, 2},
      {384, 9, 2, false, 3},
      {384, -2, 1, false, 768},
      {384, 0, -1, false, 128},
      // The whole-bar code takes the default length and no dots.
      {384, -10, 0, false, 384},
      {384, -10, 3, false, 384},
      {384, -10, 3, true, 0},
      {384, 0, 2, true, 0},
      // Dots stop adding once the addition reaches 0, however many there are.
      {384, 0, std::numeric_limits<int>::max(), false, 255},
      // No overflow for the longest codes.
      {384, -24, 1, false, std::numeric_limits<int>::max()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LayoutNode::durationOf(c.defaultLength, c.code, c.dots, c.zero), c.duration)
        << c.code << " dots " << c.dots;
    LayoutNode node;
    node.valueCode = c.code;
    node.dots = c.dots;
    // A 2 here shows that the field need not be exactly 1 to mean zero duration.
    node.zeroDuration = c.zero ? 2 : 0;
    EXPECT_EQ(node.durationTicks(c.defaultLength), c.duration) << c.code << " dots " << c.dots;
  }
}

TEST(LayoutNodeDuration, ScaledIsTheEffectiveDurationTimesTheFactor) {
  LayoutNode node;
  node.effectiveDuration = 42;
  EXPECT_EQ(node.scaled(0.5f), 21.0f);
  node.effectiveDuration = 0;
  EXPECT_EQ(node.scaled(3.0f), 0.0f);
}

// Code -3 has a length of 1024 but no name, so callers must expect an empty one.
TEST(LayoutNodeDuration, ValueCodeNames) {
  struct Case {
    int code;
    const char16_t* name;
  } cases[] = {
      {-10, texts::kValueNameWhole},
      {-2, texts::kValueNameWhole},
      {-1, texts::kValueNameHalf},
      {0, texts::kValueNameQuarter},
      {1, texts::kValueNameEighth},
      {2, texts::kValueNameSixteenth},
      {3, texts::kValueNameThirtySecond},
      {4, texts::kValueNameSixtyFourth},
      {5, u""},
      {6, u""},
      {-3, u""},
      {100, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(LayoutNode::valueCodeName(c.code), c.name) << c.code;
}

}  // namespace
}  // namespace vexnor
