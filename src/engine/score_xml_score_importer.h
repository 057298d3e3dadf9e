// The score XML importer as the import step's importer: it converts the file
// and keeps the result as the text of a document of ours, which the import
// step then opens from memory like any document. A refused file keeps
// nothing, and its reason is kept for the status line.
#pragma once

#include <optional>
#include <string>

#include "engine/engine_score_importer.h"
#include "foundation/text.h"

namespace vexnor {

class ScoreXmlScoreImporter final : public EngineScoreImporter {
 public:
  explicit ScoreXmlScoreImporter(ScoreEngine& engine) : EngineScoreImporter(engine) {}
  Status importFile(TextView path) override;
  std::optional<std::string> takeDocumentText() override;

 private:
  std::optional<std::string> documentText_;
};

}  // namespace vexnor
