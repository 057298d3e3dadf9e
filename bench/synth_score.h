// The growth sweep's scores: a two-staff piano score of any length in score XML, eighths with
// a dyad on every other one over quarter notes in the bass, the same text for the same length
// on every run (its notes drawn from a Mersenne Twister seeded with the length).
#pragma once

#include <string>

namespace vexnor::bench {

std::string synthPianoScoreXml(int bars);

}  // namespace vexnor::bench
