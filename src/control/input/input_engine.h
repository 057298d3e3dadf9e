// What the key and input-method handlers ask of the engine: posting to its queue from the GTK
// thread, and the selection's value and input edit that typed symbols read and apply directly,
// and what the text-entry box's commit reads of the selection.
// ScoreEngineInput is the engine's; tests record the calls.
#pragma once

#include "foundation/text.h"
#include "model/box_value.h"

namespace vexnor {

class InputEngine {
 public:
  virtual ~InputEngine() = default;

  virtual void postMessage(int code, Text value, Text a) = 0;
  virtual void removeQueued(int code) = 0;
  // The selected element's value text; empty when nothing is selected.
  virtual Text querySelectionDefault() = 0;
  virtual void applyInput(TextView selector, TextView input, bool record) = 0;
  // The selection's bounding box; all four edges 0 when there is none.
  virtual BoxValue selectionBox() = 0;
  // The anchor's kind words.
  virtual Text describeAnchor() = 0;
  // The selection's scope code: 1 a row, 2 a bar, 3 the whole score, 0 none of these.
  virtual int selectionScope() = 0;
  // Typed text into the row at the caret, through the engine's queue.
  virtual void postTypedText(TextView text) = 0;
};

}  // namespace vexnor
