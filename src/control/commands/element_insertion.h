// One element as the engine's element insertion reads it: the commands that insert elements
// fill these fields and post the record, so every record has the fields in the order, count
// and number form the engine expects.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class ScoreEngine;

struct ElementInsertion {
  // Where the element goes: 1 and 2 a new event before or after the selected one, 3 and 4 a
  // part in front of or after the selected part, and the further classes of the engine.
  int elementClass = 0;
  int valueCode = 0;
  int partValue = 0;
  int dots = 0;
  int extraValue = 0;
  TextView text{};
  int kind = 0;
  // Empty: the row's own font and size.
  TextView fontName{};
  TextView fontSize{};

  // The insert-element value: the numbers as decimal text, fields between property field
  // separators.
  Text record() const;
  // Posts the record as an insert-element property edit.
  void post(ScoreEngine& engine) const;
};

}  // namespace vexnor
