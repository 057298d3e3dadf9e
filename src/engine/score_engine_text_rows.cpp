// Text rows, built by the text row edit under the model lock.
#include "engine/edits/text_row_edit.h"
#include "engine/score_engine.h"

namespace vexnor {

int ScoreEngine::buildTextElements(TextView name, TextView rowText, int row, bool forImport) {
  const ModelLock::Hold hold = modelLock_.hold();
  return TextRowEdit(*this, doc_).run(name, rowText, row, forImport);
}

}  // namespace vexnor
