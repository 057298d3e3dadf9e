// The Guitar Pro 6 bench score: ten tracks of a band (lead, rhythm and acoustic guitars, a
// clean guitar, a four- and a five-string bass, keys, drums, a voice, a baritone guitar) over
// any number of bars, with chords, rests, triplets, grace notes, ties, two-voice bars, section
// and free-text marks, a few changes of time and sections where tracks rest, written as the
// score document of a compressed container. The same bytes for the same length on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexnor::bench {

// The tracks of every generated score.
constexpr int kSynthGuitarProTracks = 10;

// The score document alone.
std::string synthGuitarProScoreXml(int bars);

// The document as the score entry of a compressed container, as files of the kind are stored.
std::vector<std::uint8_t> synthGuitarProFile(const std::string& scoreXml);

}  // namespace vexnor::bench
