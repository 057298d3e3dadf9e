/*
 * Runs each import with a fresh TextNotationImporter, because that class does not reset its
 * voices, counters or stop flag, and keeps the status text in failureText_. Only tooMuch counts as
 * failed; other unsuccessful statuses mean the score is untouched.
 */
#include "engine/text_notation/text_notation_score_importer.h"

#include "engine/score_engine.h"
#include "engine/text_notation/text_notation_importer.h"

namespace vexnor {

ScoreImporter::Status TextNotationScoreImporter::importFile(TextView path) {
  TextNotationImporter importer(engine_);
  const TextImportStatus status = importer.importFile(path, [this] { engine_.applyDocumentSettings(); });
  failureText_ = textImportStatusText(status);
  switch (status) {
    case TextImportStatus::imported:
      return Status::kImported;
    case TextImportStatus::tooMuch:
      // The score was emptied and partly built.
      return Status::kFailed;
    default:
      return Status::kRefused;
  }
}

}  // namespace vexnor
