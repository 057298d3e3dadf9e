// The Guitar Pro 6 importer as the import step's importer: it empties the
// score with the engine's document defaults once the file has passed its
// checks, and keeps the reason of a refusal or failure for the status line.
#pragma once

#include "engine/score_importer.h"
#include "foundation/text.h"

namespace vexnor {

class ScoreEngine;

class GpxScoreImporter final : public ScoreImporter {
 public:
  explicit GpxScoreImporter(ScoreEngine& engine) : engine_(engine) {}
  Status importFile(TextView path) override;
  Text failureText() const override { return failureText_; }

 private:
  ScoreEngine& engine_;
  Text failureText_;
};

}  // namespace vexnor
