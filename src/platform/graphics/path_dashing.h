// Dashes as geometry: the on pieces of a dashed stroke as separate open sub-paths, for
// targets whose readers do not agree on dash styles (EMF). Curves are flattened first.
// The pattern restarts at every sub-path, as cairo's does, so the pieces match the other
// targets' dashes.
#pragma once

#include <vector>

#include "platform/graphics/vector_path.h"

namespace vexnor::dashing {

// True when the pattern has only finite lengths, none negative and at least one above
// zero; any other pattern strokes solid.
bool usable(const std::vector<float>& dashes);

// The on pieces of `path` under `dashes` (on, off, on, ...; an odd count repeats) started
// `phase` into the pattern. Curves become lines no further than `tolerance` from them. An
// unusable pattern gives the path unchanged.
VectorPath dash(const VectorPath& path, const std::vector<float>& dashes, float phase, float tolerance);

}  // namespace vexnor::dashing
