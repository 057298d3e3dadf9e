// Lyric text over a member row, run by the lyric edit under the model lock.
#include "engine/edits/lyric_edit.h"
#include "engine/score_engine.h"

namespace vexnor {

void ScoreEngine::distributeSubRowText(TextView text) {
  const ModelLock::Hold hold = modelLock_.hold();
  LyricEdit(*this, doc_).run(text);
}

}  // namespace vexnor
