// How a Guitar Pro 6 import went, and the text the import step shows for it.
#pragma once

#include <vector>

#include "foundation/text.h"

namespace vexnor {

enum class GpxImportStatus {
  imported,
  // Refused before anything changed.
  unreadable,         // missing, not a regular file, or not read whole
  notGuitarPro6File,  // the magic is neither container form
  damagedFile,        // the container or its score is broken or refers out of range
  tooLarge,           // above a cap on what one import builds
  // The score was emptied and could not be built whole: the caller restores it.
  failed,
};

// The status text; empty for an import.
Text gpxImportStatusText(GpxImportStatus status);
// What an import says of the tracks it left silent; empty when there are none.
Text gpxSilentTracksText(const std::vector<Text>& tracks);

}  // namespace vexnor
