// The score XML importer as the import step's importer: it converts the file
// and leaves the result as a document of ours in the staging file, which the
// import step then opens like any document. A refused file writes nothing,
// and its reason is kept for the status line.
#pragma once

#include "engine/engine_score_importer.h"
#include "foundation/text.h"

namespace vexnor {

class ScoreXmlScoreImporter final : public EngineScoreImporter {
 public:
  explicit ScoreXmlScoreImporter(ScoreEngine& engine) : EngineScoreImporter(engine) {}
  Status importFile(TextView path) override;
};

}  // namespace vexnor
