#include "control/input/score_engine_input.h"

#include <utility>

#include "engine/score_engine.h"

namespace vexnor {

void ScoreEngineInput::postMessage(int code, Text value, Text a) {
  engine_.postMessage(code, std::move(value), std::move(a));
}

void ScoreEngineInput::removeQueued(int code) { engine_.removeQueued(code); }

Text ScoreEngineInput::querySelectionDefault() { return engine_.querySelectionDefault(); }

void ScoreEngineInput::applyInput(TextView selector, TextView input, bool record) {
  engine_.applyInput(selector, input, record);
}

BoxValue ScoreEngineInput::selectionBox() {
  const ModelLock::Hold hold = engine_.modelLock.hold();
  return engine_.selection.firstBox;
}

Text ScoreEngineInput::describeAnchor() {
  const ModelLock::Hold hold = engine_.modelLock.hold();
  return engine_.selection.describeAnchor();
}

int ScoreEngineInput::selectionScope() {
  const ModelLock::Hold hold = engine_.modelLock.hold();
  return engine_.selection.selectionKind;
}

void ScoreEngineInput::postTypedText(TextView text) { engine_.postTypedText(text); }

}  // namespace vexnor
