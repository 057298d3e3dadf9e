// The tracks of a Guitar Pro 6 score whose notes give no pitch: the import
// reads a pitch only from a note's string and fret, which the notes of
// voice and choir tracks lack. Their beats arrive as rests, and the import
// names these tracks so that no note is lost without a word.
#pragma once

#include <vector>

#include "formats/gp6/gpx_score_data.h"
#include "foundation/text.h"

namespace vexnor {

// The names of the tracks with at least one note in an imported voice that
// has no fret, in track order. The score must have passed its check.
std::vector<Text> gpxSilentTracks(const GpxScoreData& data);

}  // namespace vexnor
