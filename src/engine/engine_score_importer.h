// An importer that works on the engine it was made for and keeps the reason of its last refusal
// or failure for the status line: the shared part of the engine's importers of every kind.
#pragma once

#include "engine/score_importer.h"
#include "foundation/text.h"

namespace vexnor {

class ScoreEngine;

class EngineScoreImporter : public ScoreImporter {
 public:
  Text failureText() const final { return failureText_; }
  Text noticeText() const final { return noticeText_; }

 protected:
  explicit EngineScoreImporter(ScoreEngine& engine) : engine_(engine) {}

  ScoreEngine& engine_;
  Text failureText_;
  Text noticeText_;
};

}  // namespace vexnor
