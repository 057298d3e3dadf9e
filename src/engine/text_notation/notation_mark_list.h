// The open marks of one voice of a text-notation import: ties, slurs and
// tuplets, each turned into an opening and a closing part on the events it
// spans.
#pragma once

#include <vector>

#include "foundation/text.h"

namespace vexnor {

class LayoutNode;

struct NotationMark {
  static constexpr int kArcKind = 1;
  static constexpr int kTupletKind = 9;
  // Values besides a count of events: open until closed, closes at the next
  // event it meets, done.
  static constexpr int kOpen = -1;
  static constexpr int kCloseNext = -2;
  static constexpr int kDone = -3;

  NotationMark(int markKind, int markValue, Text markText)
      : kind(markKind), value(markValue), text(std::move(markText)) {}

  // Opens on the first event it meets and closes on the one its value names
  // (or the next one once kCloseNext); a tuplet gives every event it covers
  // its code.
  void applyTo(LayoutNode& event);
  // Whether applyTo may still change an event; counts only grow, so a mark
  // that is no longer live never is again.
  bool live() const { return value == kOpen || value == kCloseNext || (value >= 0 && seen < value); }
  // normal x 1000 + actual from the text "p" or "p:q"; 0 when a count is not
  // a number of at most three digits.
  int tupletCode() const;

  int kind;
  int value;
  int seen = 0;
  // The index its parts are inserted at; -1 puts them in front.
  int position = -1;
  Text text;
};

class NotationMarkList {
 public:
  // At most this many marks are live at once; a mark past it is dropped, so
  // that a run of openings cannot make every event walk an endless list.
  static constexpr int kMaxLive = 256;

  void addMark(int kind, int value, TextView text);
  // The first mark still open; none when there is none.
  NotationMark* firstOpenMark();
  // The last mark when the list holds at least two; none otherwise.
  NotationMark* lastMark();
  // Every live mark, the newest first, applies to the event.
  void applyToEvent(LayoutNode& event);
  // Every live mark has seen one more event; those done are let go.
  void countEvent();
  int size() const { return static_cast<int>(marks_.size()); }
  const NotationMark& at(int index) const { return marks_[static_cast<std::size_t>(index)]; }

 private:
  std::vector<NotationMark> marks_;
  // Indexes of the live marks, in list order.
  std::vector<int> live_;
};

}  // namespace vexnor
