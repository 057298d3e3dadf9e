// The score XML importer as the import step's importer: it converts the file
// and leaves the result as a document of ours in the staging file, which the
// import step then opens like any document. A refused file writes nothing,
// and its reason is kept for the status line.
#pragma once

#include "engine/score_importer.h"
#include "foundation/text.h"

namespace vexnor {

class ScoreEngine;

class ScoreXmlScoreImporter final : public ScoreImporter {
 public:
  explicit ScoreXmlScoreImporter(ScoreEngine& engine) : engine_(engine) {}
  Status importFile(TextView path) override;
  Text failureText() const override { return failureText_; }

 private:
  ScoreEngine& engine_;
  Text failureText_;
};

}  // namespace vexnor
