// The scratch engine of the import fuzzers: one engine on a document state
// of its own, made once, into which every input is imported and which is
// emptied again after it.
#pragma once

#include <cstdlib>
#include <string_view>

#include "engine/score_engine.h"
#include "foundation/diagnostics.h"
#include "model/element_ops.h"
#include "model/fuzz_document_state.h"

namespace vexnor::test_support {

// Quiet diagnostics and user folders that do not exist; then the engine.
inline ScoreEngine& scratchEngine() {
  static ScoreEngine* engine = [] {
    diagnostics::setSink([](std::string_view) {});
    ::setenv("VEXNOR_USER_DATA_DIR", "/nonexistent/vexnor-fuzz/user", 1);
    ::setenv("VEXNOR_BASE_DIR", "/nonexistent/vexnor-fuzz/base", 1);
    auto* state = new FuzzDocumentState();
    return new ScoreEngine(state->state, state->settings, state->registry, ScoreEngine::Links{});
  }();
  return *engine;
}

// The score an import starts from: the default text blocks, one bar and no rows.
inline void emptyScratchScore() {
  ScoreEngine& engine = scratchEngine();
  engine.clearDocument();
  engine.change([](ScoreDocument& doc) {
    doc.textBlocks.createDefaultBlocks();
    doc.root.insertPart(ElementReader::kAppend, u"4/4");
  });
}

// Whatever was imported, the score is left in one piece: every bar has a
// cell per row.
inline bool scratchScoreWhole() {
  return scratchEngine().read([](const ScoreDocument& doc) {
    for (int bar = 0; bar < doc.root.getPartCount(); ++bar) {
      if (doc.root.getPart(bar)->cellCount() != doc.rows.itemCount()) return false;
    }
    return true;
  });
}

}  // namespace vexnor::test_support
