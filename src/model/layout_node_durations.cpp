/*
 * Turns an event's value code, dots and zero-duration flag into a length on a scale where a
 * quarter is 128, and gives value codes their names. durationTicks passes the event's own fields
 * to durationOf, which dots the plain length from baseLength.
 */
#include <algorithm>
#include <limits>

#include "foundation/numbers.h"
#include "model/layout_node.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

constexpr int kShortestCode = 6;
constexpr int kShortestLength = 2;
constexpr int kQuarterCode = 0;
constexpr int kQuarterLength = 128;

}  // namespace

int LayoutNode::baseLength(int valueCode) {
  // Codes from 6 up share length 2, since shifting on would reach 0 at code 8.
  if (valueCode >= kShortestCode) return kShortestLength;
  // 2^(7 - code): 128 shifted left for longer values, right for shorter ones.
  if (valueCode >= kQuarterCode) return kQuarterLength >> valueCode;
  constexpr int kMaxShift = 23;  // 128 << 23 is the last power of two below 2^31
  if (valueCode < -kMaxShift) return std::numeric_limits<int>::max();
  return kQuarterLength << -valueCode;
}

int LayoutNode::durationOf(int defaultLength, int valueCode, int dots, bool zeroDuration) {
  if (zeroDuration) return 0;
  if (valueCode == kDefaultLengthCode) return defaultLength;
  const int base = baseLength(valueCode);
  // Wider than int, because dotting a base already at the int maximum would overflow.
  long long length = base;
  int addition = base;
  // Two dots on a quarter give 128 + 64 + 32 = 224.
  for (int dot = 0; dot < dots && addition > 0; ++dot) {
    addition = numbers::divide(addition, 2);
    length += addition;
  }
  return static_cast<int>(std::min<long long>(length, std::numeric_limits<int>::max()));
}

int LayoutNode::durationTicks(int defaultLength) const {
  return durationOf(defaultLength, valueCode, dots, zeroDuration != 0);
}

float LayoutNode::scaled(float factor) const { return static_cast<float>(effectiveDuration) * factor; }

// Codes without a case, such as 5, give an empty text although baseLength still has a length for
// them.
Text LayoutNode::valueCodeName(int valueCode) {
  switch (valueCode) {
    case kDefaultLengthCode:
    case -2:
      return texts::kValueNameWhole;
    case -1:
      return texts::kValueNameHalf;
    case 0:
      return texts::kValueNameQuarter;
    case 1:
      return texts::kValueNameEighth;
    case 2:
      return texts::kValueNameSixteenth;
    case 3:
      return texts::kValueNameThirtySecond;
    case 4:
      return texts::kValueNameSixtyFourth;
    default:
      return Text();
  }
}

}  // namespace vexnor
