// The engine's side of InputEngine.
#pragma once

#include "control/input/input_engine.h"

namespace vexnor {

// Declaring the class is enough here, because only a reference to it is held.
class ScoreEngine;

// Lets code that knows only InputEngine work with a ScoreEngine.
class ScoreEngineInput : public InputEngine {
 public:
  explicit ScoreEngineInput(ScoreEngine& engine) : engine_(engine) {}

  void postMessage(int code, Text value, Text a) override;
  void removeQueued(int code) override;
  Text querySelectionDefault() override;
  void applyInput(TextView selector, TextView input, bool record) override;
  BoxValue selectionBox() override;
  Text describeAnchor() override;
  int selectionScope() override;
  void postTypedText(TextView text) override;

 private:
  // Not owned; the engine must outlive this object.
  ScoreEngine& engine_;
};

}  // namespace vexnor
