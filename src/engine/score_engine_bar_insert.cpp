// Bar insertion, run by the bar insertion edit under the model lock, and
// the rows a shifting bar edit moves.
#include "engine/edits/bar_insert_edit.h"
#include "engine/engine_texts.h"
#include "engine/score_engine.h"
#include "foundation/numbers.h"
#include "model/document_settings.h"
#include "model/item_record.h"

namespace vexnor {

// Every row while the list names no group, and rows whose group head is
// missing or has no id.
bool ScoreEngine::isShiftedRow(int row) const {
  const TextView list = doc_.settings.shiftGroups;
  if (list.size() <= texts::kShiftListUnset) return true;
  const ItemRecord* head = doc_.rows.groupHead(row);
  if (head == nullptr || head->id < 0) return true;
  const Text key = texts::kShiftGroupSeparator + numbers::formatInt(head->id) + texts::kShiftGroupSeparator;
  return list.find(key) != TextView::npos;
}

void ScoreEngine::insertBar(int mode) {
  const ModelLock::Hold hold = modelLock_.hold();
  BarInsertEdit(*this, doc_).run(mode);
}

}  // namespace vexnor
