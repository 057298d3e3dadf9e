// Counts of the engine's document that many tests compare, each read in one
// hold of the model lock.
#pragma once

#include "engine/score_document.h"
#include "engine/score_engine.h"

namespace vexnor::test_support {

inline int documentRowCount(const ScoreEngine& engine) {
  return engine.read([](const ScoreDocument& doc) { return doc.rows.itemCount(); });
}
inline int documentBarCount(const ScoreEngine& engine) {
  return engine.read([](const ScoreDocument& doc) { return doc.root.getPartCount(); });
}
inline int documentHistorySize(const ScoreEngine& engine) {
  return engine.read([](const ScoreDocument& doc) { return doc.history.size(); });
}

}  // namespace vexnor::test_support
