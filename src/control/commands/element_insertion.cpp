#include "control/commands/element_insertion.h"

#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "foundation/numbers.h"

namespace vexnor {

Text ElementInsertion::record() const {
  Text record;
  const auto field = [&record](TextView value) {
    if (!record.empty()) record += texts::kPropertyFieldSeparator;
    record += value;
  };
  field(numbers::formatInt(elementClass));
  field(numbers::formatInt(valueCode));
  field(numbers::formatInt(partValue));
  field(numbers::formatInt(dots));
  field(numbers::formatInt(extraValue));
  // An empty text would read as no field at the end of the record; the text is never last.
  field(text);
  field(numbers::formatInt(kind));
  if (!fontName.empty() || !fontSize.empty()) {
    field(fontName);
    field(fontSize);
  }
  return record;
}

void ElementInsertion::post(ScoreEngine& engine) const {
  engine.postMessage(ScoreEngine::kPropertyCode, Text(texts::kInsertElementKey), record());
}

}  // namespace vexnor
