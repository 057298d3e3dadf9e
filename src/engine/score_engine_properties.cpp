// Property edits (code 66), run by the property edit under the model lock.
#include "engine/edits/property_edit.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"

namespace vexnor {

void ScoreEngine::applyProperty(TextView key, TextView value) {
  // The engine's own postings carry the key as the value's first field.
  if (key == texts::kPropertyMarker) {
    const std::size_t cut = value.find(texts::kPropertyFieldSeparator);
    if (cut == TextView::npos) return;
    applyProperty(value.substr(0, cut), value.substr(cut + TextView(texts::kPropertyFieldSeparator).size()));
    return;
  }
  const ModelLock::Hold hold = modelLock_.hold();
  PropertyEdit(*this, doc_).run(key, value);
}

}  // namespace vexnor
