// The Guitar Pro 6 importer as the import step's importer: it empties the
// score with the engine's document defaults once the file has passed its
// checks, and keeps the reason of a refusal or failure for the status line.
#pragma once

#include "engine/engine_score_importer.h"
#include "foundation/text.h"

namespace vexnor {

class GpxScoreImporter final : public EngineScoreImporter {
 public:
  explicit GpxScoreImporter(ScoreEngine& engine) : EngineScoreImporter(engine) {}
  Status importFile(TextView path) override;
};

}  // namespace vexnor
