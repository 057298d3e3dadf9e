// One event to be entered at the selection, as an event list or input records describe it.
#pragma once

#include "foundation/text.h"

namespace vexnor {

struct ListedEvent {
  // 0 a quarter, 1 an eighth, 2 a sixteenth, 3 a thirty-second.
  int valueCode = 0;
  // The main part's value.
  int mainValue = 0;
  int dots = 0;
  // 0 an event in time; 1 or 2 without duration, before or after the next event in time.
  int zeroDuration = 0;
  // The main part's octave: dots above for a positive level, below for a negative one.
  int level = 0;
  // The main part's text.
  Text text;
};

}  // namespace vexnor
