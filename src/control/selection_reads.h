// Reads of the selection that commands and refreshes make on their own: each copies its value
// in one hold of the score, so that nothing refers into the selection once the score is let go.
#pragma once

#include <optional>

#include "foundation/text.h"
#include "model/position_record.h"

namespace vexnor {

class ScoreEngine;

namespace selection_reads {

// The anchor's position; none without an anchor.
std::optional<PositionRecord> anchor(const ScoreEngine& engine);
// What the anchor addresses, in selector words (engine/selector_words.h).
Text anchorDescription(const ScoreEngine& engine);
// How many entries are selected.
int count(const ScoreEngine& engine);
// The selection's scope: whole rows, whole bars, everything or single objects.
int scope(const ScoreEngine& engine);

}  // namespace selection_reads
}  // namespace vexnor
