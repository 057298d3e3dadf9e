/*
 * Turns key names and pitch numbers into MIDI keys. tonicOffset reads a name as semitones above
 * middle C; keyOfStep passes that through keyBaseOf into keyOf, while intervalBetween subtracts
 * two such offsets. Nothing is kept between calls.
 */
#include "model/sounding_pitch.h"

#include <algorithm>
#include <array>

#include "model/layout_node.h"

namespace vexnor {

namespace {

constexpr int kSemitones = 12;
constexpr std::int64_t kFarNumber = std::int64_t{1} << 40;
constexpr std::array<int, 7> kLetterSemitones = {9, 11, 0, 2, 4, 5, 7};  // A to G

}  // namespace

std::optional<int> SoundingPitch::tonicOffset(TextView keyName) {
  if (keyName.empty() || keyName.size() > 2) return std::nullopt;
  const char16_t letter = keyName[0];
  if (letter < u'A' || letter > u'G') return std::nullopt;
  int offset = kLetterSemitones[static_cast<std::size_t>(letter - u'A')];
  if (keyName.size() == 2) {
    if (keyName[1] == u'#') {
      offset += 1;
    } else if (keyName[1] == u'b') {
      offset -= 1;
    } else {
      return std::nullopt;
    }
  }
  return offset;
}

std::int64_t SoundingPitch::keyOf(int keyBase, std::int64_t number) {
  // Far beyond any key, and far from overflowing when the base is added.
  number = std::clamp<std::int64_t>(number, -kFarNumber, kFarNumber);
  // The scale has no 0, so the upward side starts one lower to close the gap: on base 3, number 1
  // gives 3 + 56 + 1 = 60 and -1 gives 3 + 57 - 1 = 59. A 0 lands on the same key as -1.
  return std::int64_t{keyBase} + (number >= 0 ? kFirstStepKey - 1 : kFirstStepKey) + number;
}

std::int64_t SoundingPitch::keyOfStep(TextView keyName, TextView step, int octave, int accidental) {
  return keyOf(keyBaseOf(tonicOffset(keyName).value_or(0)),
               LayoutNode::pitchNumber(step, octave, accidental));
}

std::optional<int> SoundingPitch::intervalBetween(TextView fromKey, TextView toKey) {
  const std::optional<int> from = tonicOffset(fromKey);
  const std::optional<int> to = tonicOffset(toKey);
  if (!from || !to) return std::nullopt;
  // The remainder drops whole octaves: "Cb" to "B" is 12 and becomes 0. A half octave keeps its
  // sign, so "C" to "F#" is 6 and "F#" to "C" is -6.
  int interval = (*to - *from) % kSemitones;
  if (interval > kSemitones / 2) interval -= kSemitones;
  if (interval < -kSemitones / 2) interval += kSemitones;
  return interval;
}

}  // namespace vexnor
