// Whole-score operations (code 105) on the line and page breaks, run by the
// page break edit under the model lock.
#include "engine/edits/page_break_edit.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "engine/status_overlay.h"

namespace vexnor {

void ScoreEngine::registerWholeScoreHandler() {
  setHandler(kWholeScoreCode, [this](const WorkMessage& message) {
    {
      const ModelLock::Hold hold = modelLock_.hold();
      // Without the overlay's pause: the model lock is held.
      if (links_.overlay != nullptr) links_.overlay->postBusyText(texts::kWholeScoreBusyText);
      runWholeScoreOperation(message.value);
      markChanged();
    }
    notify(kInputNotification);
    postCode(kRelayoutCode);
  });
}

void ScoreEngine::runWholeScoreOperation(TextView name) {
  const ModelLock::Hold hold = modelLock_.hold();
  PageBreakEdit(*this, doc_).run(name);
}

void ScoreEngine::clearPageBreaks() {
  const ModelLock::Hold hold = modelLock_.hold();
  PageBreakEdit(*this, doc_).clearPageBreaks();
}

void ScoreEngine::fixPageBreaks() {
  const ModelLock::Hold hold = modelLock_.hold();
  PageBreakEdit(*this, doc_).fixPageBreaks();
}

void ScoreEngine::resetLayout() {
  const ModelLock::Hold hold = modelLock_.hold();
  PageBreakEdit(*this, doc_).resetLayout();
}

}  // namespace vexnor
