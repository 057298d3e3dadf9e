// Row groups, run by the row group edit under the model lock.
#include "engine/edits/row_group_edit.h"
#include "engine/score_engine.h"

namespace vexnor {

bool ScoreEngine::isRowGroupKind(TextView kindKey) { return RowGroupEdit::isKind(kindKey); }

int ScoreEngine::insertRowWithCells(int position, int type, int kind, TextView name, TextView secondText,
                                    TextView firstText, int sizePoints, std::int64_t groupId, TextView tail) {
  // The edit object is a temporary that works on this engine and its doc_ for one call. The result
  // is taken before the hold ends, so the whole insertion runs under one lock.
  const ModelLock::Hold hold = modelLock_.hold();
  return RowGroupEdit(*this, doc_)
      .insertRowWithCells(position, type, kind, name, secondText, firstText, sizePoints, groupId, tail);
}

void ScoreEngine::insertFourRowGroup(int position, int type, TextView name, TextView secondText,
                                     TextView firstText, int sizePoints) {
  const ModelLock::Hold hold = modelLock_.hold();
  RowGroupEdit(*this, doc_).insertFourRowGroup(position, type, name, secondText, firstText, sizePoints);
}

int ScoreEngine::insertRowGroup(int row, TextView style, TextView name) {
  // A negative row comes straight back as the result, with no lock taken and nothing inserted.
  if (row < 0) return row;
  const ModelLock::Hold hold = modelLock_.hold();
  return RowGroupEdit(*this, doc_).insertRowGroup(row, style, name);
}

// Appends a group on each call for a kind that passes the check, so calling twice is not a
// repeated lookup. Other kinds give null.
ItemRecord* ScoreEngine::findElementRecord(TextView kindKey, TextView name) {
  if (!isRowGroupKind(kindKey)) return nullptr;
  const ModelLock::Hold hold = modelLock_.hold();
  return RowGroupEdit(*this, doc_).appendGroup(kindKey, name);
}

}  // namespace vexnor
