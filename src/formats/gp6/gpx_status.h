// Outcome of reading a Guitar Pro 6 file, as the importer shows it.
#pragma once

#include "formats/gp6/gpx_texts.h"
#include "foundation/text.h"

namespace vexnor {

enum class GpxStatus {
  ok,
  notGuitarPro6File,  // the magic is neither container form
  damagedFile,        // the form is known but its contents are out of range or too large
};

// The text the importer shows; empty for ok.
inline Text gpxStatusText(GpxStatus status) {
  switch (status) {
    case GpxStatus::ok:
      return {};
    case GpxStatus::notGuitarPro6File:
      return gpx_texts::kNotGuitarPro6File;
    case GpxStatus::damagedFile:
      return gpx_texts::kDamagedFile;
  }
  return {};
}

}  // namespace vexnor
