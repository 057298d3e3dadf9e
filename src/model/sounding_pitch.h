// How the pitches a row shows sound: the tonic of a key name, the key base
// that the MIDI file writer adds to every pitch number of a row, and the
// MIDI key of a pitch number on a key base.
//
// Pitch numbers count on the zero-less scale of event heads (step "1" of
// octave 0 is 1). On a numbered row they are steps above the key's tonic: "1"
// of octave 0 is the tonic whose letter lies in the octave of middle C (C4 to
// B4, so "1" in C-flat is C-flat 4, which sounds as B3). Staff and tablature
// rows hold absolute numbers: 1 is middle C itself.
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/text.h"

namespace vexnor {

class SoundingPitch {
 public:
  static constexpr int kMiddleC = 60;
  // The writer sounds pitch number 1 on key base 0 as this key (numbers from
  // 1 up at base + 56 + number, from -1 down at base + 57 + number).
  static constexpr int kFirstStepKey = 57;
  // The key base of rows whose numbers are absolute, and of a row in C.
  static constexpr int kAbsoluteKeyBase = kMiddleC - kFirstStepKey;

  // Semitones from middle C up to the tonic of the key: the letter's place
  // in C major, one up for a trailing '#' and one down for a trailing 'b'
  // ("Cb" -1, "C" 0, "F#" 6, "B" 11). None for a text that names no key.
  static std::optional<int> tonicOffset(TextView keyName);
  // The key base of a numbered row in a key whose tonic lies tonicOffset
  // semitones above middle C.
  static constexpr int keyBaseOf(int tonicOffset) { return kAbsoluteKeyBase + tonicOffset; }
  // The MIDI key that the writer sounds for the pitch number on the key base
  // (not clamped to 0..127).
  static std::int64_t keyOf(int keyBase, std::int64_t number);
  // The MIDI key of a named head (step name "1" to "7", octave, accidental
  // code 0 none, 1 raised, 2 lowered) on a numbered row in the key; a key
  // name that is no key counts as C.
  static std::int64_t keyOfStep(TextView keyName, TextView step, int octave, int accidental);

  // The shortest move from one key's tonic to another's, in semitones
  // (-6 to 6): "C" to "B" is one step down, "B" to "C" one up. None when
  // either text names no key.
  static std::optional<int> intervalBetween(TextView fromKey, TextView toKey);
};

}  // namespace vexnor
