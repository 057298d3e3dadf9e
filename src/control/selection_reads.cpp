/*
 * Each function passes the engine's read a lambda that picks one value out of the document's
 * selection.
 */
#include "control/selection_reads.h"

#include "engine/score_engine.h"

namespace vexnor::selection_reads {

std::optional<PositionRecord> anchor(const ScoreEngine& engine) {
  // The return type is spelled out because a record and nullopt would not deduce to one type.
  return engine.read([](const ScoreDocument& doc) -> std::optional<PositionRecord> {
    if (const PositionRecord* at = doc.selection.getAnchor()) return *at;
    return std::nullopt;
  });
}

Text anchorDescription(const ScoreEngine& engine) {
  return engine.read([](const ScoreDocument& doc) { return doc.selection.describeAnchor(); });
}

int count(const ScoreEngine& engine) {
  return engine.read([](const ScoreDocument& doc) { return doc.selection.size(); });
}

// Read apart from count(), so an edit between the two calls can make them disagree.
int scope(const ScoreEngine& engine) {
  return engine.read([](const ScoreDocument& doc) { return doc.selection.selectionKind; });
}

}  // namespace vexnor::selection_reads
