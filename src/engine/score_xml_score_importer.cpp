#include "engine/score_xml_score_importer.h"

#include "engine/document_file_names.h"
#include "engine/score_engine.h"
#include "formats/musicxml/score_xml_importer.h"
#include "foundation/common_util.h"

namespace vexnor {

ScoreImporter::Status ScoreXmlScoreImporter::importFile(TextView path) {
  // Built on the engine thread with its own drawing context; the score is
  // untouched until the step opens the staging file.
  ScoreXmlImporter importer(engine_.backHub, engine_.appState);
  ImportResult result = importer.importFile(path);
  if (result.converted()) {
    importer.buildElementGroups();
    result = importer.writeText(DocumentFileNames::importStagingPath(engine_.appState.userDataDir));
  }
  failureText_ = result.message();
  return result.converted() ? Status::kImported : Status::kRefused;
}

}  // namespace vexnor
