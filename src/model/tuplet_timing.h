// Effective durations of the events of a cell: an event under a tuplet code
// takes d x normal / actual, truncated, and the event that closes a tuplet run
// takes what is left of the run's exact length, so the run adds up (three
// eighths under 2003 take 42, 42 and 44, together 128).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "model/layout_node.h"

namespace vexnor {

class TupletTiming {
 public:
  // Sets effectiveDuration of each event in order, from the duration rule
  // with measureLength as the default length.
  static void assignCell(std::span<LayoutNode* const> events, int measureLength);

  // Whether the tuplet run closes at event: it is the cell's last event (no
  // next), the next event has no tuplet code, or event carries the closing mark.
  static bool closesRun(const LayoutNode& event, const LayoutNode* next);
  // The normal count a tuplet code without one (below 1000) gets from its
  // actual count: the largest power of two below actual (3 gives 2, 5 to 7
  // give 4), 512 from actual 512 on.
  static int chosenNormal(float actual);

  // The unrounded length of an event of duration d under the tuplet code (d x normal /
  // actual); none when the code scales nothing (no actual count) or d takes no time.
  static std::optional<float> scaledLength(int duration, int tupletCode);

  // Clears both running sums for a new cell, so a run that a cell leaves open
  // (its last events taking no time) cannot lengthen the next cell's run.
  void beginCell();
  // The effective duration of one event of duration d and the given tuplet
  // code, advancing the running sums. Events with no time or no tuplet keep d
  // and leave the sums alone.
  int next(int duration, int tupletCode, bool runClosesHere) {
    // Most events carry no tuplet (a code of 0 or below scales nothing): they
    // skip the float work, which every bar layout would otherwise pay per event.
    if (tupletCode <= 0 || duration <= 0) return duration;
    return nextScaled(duration, tupletCode, runClosesHere);
  }

 private:
  int nextScaled(int duration, int tupletCode, bool runClosesHere);
  void clearRun();

  // Sum of the exact (unrounded) scaled durations of the open run.
  float exactSum_ = 0.0f;
  // Sum of the truncated effective durations handed out in the open run.
  // Held wide so that absurd lengths read from a file cannot overflow it.
  std::int64_t truncatedSum_ = 0;
};

}  // namespace vexnor
