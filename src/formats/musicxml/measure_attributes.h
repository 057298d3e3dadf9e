// What an attribute block of the foreign score sets for the measures after it.
#pragma once

#include "foundation/text.h"

namespace vexnor {

struct MeasureAttributes {
  // Divisions per quarter note; always above 0.
  int divisions = 256;
  // Sharps when positive, flats when negative.
  int fifths = 0;
  // The key's offset in semitones from C, by which note names are made
  // relative to the key.
  int keyOffset = 0;
  // Both always above 0.
  int beats = 4;
  int beatType = 4;
  // Semitones from the written pitch to the sounding one.
  int transposition = 0;
  Text mode;
  Text keyName;
};

}  // namespace vexnor
