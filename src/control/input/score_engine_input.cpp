/*
 * Passes InputEngine calls on to the ScoreEngine. Queued messages, applied input and typed text go
 * straight to it, while anchor and scope questions go through selection_reads.
 */
#include "control/input/score_engine_input.h"

#include <utility>

#include "control/selection_reads.h"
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
  // The lambda returns the box by value, so no reference into the document outlives the read.
  return engine_.read([](const ScoreDocument& doc) { return doc.selection.firstBox; });
}

Text ScoreEngineInput::describeAnchor() { return selection_reads::anchorDescription(engine_); }

int ScoreEngineInput::selectionScope() { return selection_reads::scope(engine_); }

void ScoreEngineInput::postTypedText(TextView text) { engine_.postTypedText(text); }

}  // namespace vexnor
