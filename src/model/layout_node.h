// One timed event of a cell (a note, a chord or a rest). This holds the
// event's timing: its note value, dots, tuplet and zero-duration fields and the
// duration rule that turns them into time, in 1/512 of a whole note (a quarter
// is 128).
#pragma once

#include "foundation/text.h"

namespace vexnor {

class LayoutNode {
 public:
  // The value code standing for the caller's default length (a whole-bar event).
  static constexpr int kDefaultLengthCode = -10;
  // groupEndMark value that closes a tuplet run at this event.
  static constexpr int kClosesTupletRun = 3;

  // Code c is 1/2^(c+2) of a whole note: -2 whole, -1 half, 0 quarter, 1 eighth ...
  int valueCode = 0;
  int dots = 0;
  // normal x 1000 + actual (2003: three in the time of two); 0 = no tuplet;
  // below 1000 the normal count is chosen from the actual one.
  int tupletCode = 0;
  // Non-zero: the event takes no time.
  int zeroDuration = 0;
  int groupEndMark = 0;
  // The duration after tuplet scaling, written by the bar layout.
  int effectiveDuration = 0;

  // 2^(7 - code) for codes up to 6 (-2 gives 512, 0 gives 128), 2 above 6.
  // Codes below -23 would not fit an int and are clamped to the largest int.
  static int baseLength(int valueCode);
  // The base length plus its dots (each dot adds half the previous addition,
  // truncating), or the default length for kDefaultLengthCode (no dots);
  // 0 for a zero-duration event.
  static int durationOf(int defaultLength, int valueCode, int dots, bool zeroDuration);
  int durationTicks(int defaultLength) const;
  // The effective duration times factor, which layout turns into width.
  float scaled(float factor) const;
  // The note-value name of the code; the empty text for codes without one.
  static Text valueCodeName(int valueCode);
};

}  // namespace vexnor
