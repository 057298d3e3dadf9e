// The records of a Guitar Pro 6 score document, as the importer uses them.
// A reference from one record to another is the target's index in its list.
// An absent value (no list, no text) is distinct from an empty one: a beat
// without a note list is a rest.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

using GpxIntList = std::vector<std::int32_t>;

struct GpxScoreInfo {
  std::optional<Text> title;
  std::optional<Text> subtitle;
};

struct GpxTrack {
  std::optional<GpxIntList> tuning;  // string pitches
  std::optional<Text> name;
  std::int32_t program = 0;
};

struct GpxMasterBar {
  std::optional<GpxIntList> barIds;         // one bar per track, in track order
  std::optional<GpxIntList> timeSignature;  // numerator, denominator
};

struct GpxBar {
  std::optional<GpxIntList> voiceIds;  // a negative number is an empty voice slot
};

struct GpxVoice {
  std::optional<GpxIntList> beatIds;
};

struct GpxBeat {
  std::int32_t rhythmRef = 0;
  std::optional<GpxIntList> noteIds;  // none for a rest
  std::optional<Text> graceText;      // present for a grace beat
};

struct GpxNote {
  std::int32_t fret = -1;
  std::int32_t string = -1;
  std::optional<Text> accidentalText;
  bool propertyMark = false;
  bool tieDestination = false;
};

struct GpxRhythm {
  std::optional<Text> noteValue;
  std::int32_t tupletCount = 1;
  std::int32_t dots = 0;
};

struct GpxAutomation {};

}  // namespace vexnor
