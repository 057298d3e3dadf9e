// Where the selection's paste reports the bar it is about to change, so that
// the edit history (owned by the engine, a higher layer) can store the bar as
// it was and undo the paste. The engine implements it; the model only calls it.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class SelectionList;

class BarEditRecorder {
 public:
  virtual ~BarEditRecorder() = default;
  // Called once per paste, before the bar changes: the selection that pastes,
  // the bar's index and its element text as it is now.
  virtual void recordBarChange(const SelectionList& selection, int barIndex, TextView barText) = 0;
};

}  // namespace vexnor
