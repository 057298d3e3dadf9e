// Paste of a copy text (code 68), run by the text insertion edit under the
// model lock.
#include "engine/edits/text_insert_edit.h"
#include "engine/score_engine.h"

namespace vexnor {

void ScoreEngine::insertFromText(TextView mode, TextView text) {
  const ModelLock::Hold hold = modelLock_.hold();
  TextInsertEdit(*this, doc_).run(mode, text);
}

}  // namespace vexnor
