// The fixed name lists of element parts: the twelve semitone names of an
// octave in sharp and in flat spelling (scale digits of numbered notation
// with their marks), the key names, the mark names, and the source and target
// lists of the name translation between naming systems.
#pragma once

#include <array>
#include <span>

#include "foundation/text.h"

namespace vexnor {

class PitchNames {
 public:
  static constexpr int kSemitones = 12;

  // 13 entries: entry 0 is the silent name, never a pitch; entries 1 to 12
  // are the semitones of an octave upwards.
  static std::span<const TextView> sharpNames();
  static std::span<const TextView> flatNames();
  // Index of an exact entry of the sharp list; -1 when absent.
  static int indexOfSharpName(TextView name);

  // Twelve key names each, in sharp and in flat spelling.
  static std::span<const TextView> sharpKeyNames();
  static std::span<const TextView> flatKeyNames();

  // Marks that an element part's text may carry.
  static std::span<const TextView> markNames();

  // Source lists 1 to 6 of the translation (list 1 for any other number):
  // entry i holds, joined by '/', every search name of the semitone i above
  // the list's tonic. Target list 1 or 2: twelve names from C upwards.
  static std::span<const Text> translationSource(int listNumber);
  static std::span<const TextView> translationTarget(int listNumber);
};

}  // namespace vexnor
