/*
 * Runs the Guitar Pro 6 import on the engine and reduces its detailed status to imported, failed
 * or refused, keeping the texts for the status line beside it.
 */
#include "engine/gp6/gpx_score_importer.h"

#include "engine/gp6/gpx_importer.h"
#include "engine/score_engine.h"

namespace vexnor {

ScoreImporter::Status GpxScoreImporter::importFile(TextView path) {
  GpxImporter importer(engine_);
  const GpxImportStatus status = importer.importFile(path, [this] { engine_.applyDocumentSettings(); });
  failureText_ = gpxImportStatusText(status);
  // Set on every call, so a refused file leaves no outcome text from an earlier import.
  outcomeText_ = status == GpxImportStatus::imported ? gpxSilentTracksText(importer.silentTracks()) : Text();
  switch (status) {
    case GpxImportStatus::imported:
      return Status::kImported;
    case GpxImportStatus::failed:
      // The score was emptied and partly built.
      return Status::kFailed;
    default:
      return Status::kRefused;
  }
}

}  // namespace vexnor
