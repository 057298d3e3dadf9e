#include "engine/score_xml_score_importer.h"

#include <utility>

#include "engine/score_engine.h"
#include "formats/musicxml/score_xml_importer.h"
#include "foundation/common_util.h"

namespace vexnor {

ScoreImporter::Status ScoreXmlScoreImporter::importFile(TextView path) {
  // Built on the engine thread with its own drawing context; the score is
  // untouched until the step opens the document text.
  documentText_.reset();
  ScoreXmlImporter importer(engine_.backSurface(), engine_.applicationState());
  const ImportResult result = importer.importFile(path);
  if (result.converted()) {
    importer.buildElementGroups();
    documentText_ = importer.documentUtf8Text();
  }
  failureText_ = result.message();
  outcomeText_ = result.notice();
  return result.converted() ? Status::kImported : Status::kRefused;
}

std::optional<std::string> ScoreXmlScoreImporter::takeDocumentText() {
  return std::exchange(documentText_, std::nullopt);
}

}  // namespace vexnor
