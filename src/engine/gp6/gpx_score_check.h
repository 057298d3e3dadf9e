// Checks the records of a Guitar Pro 6 score before anything of the open
// score changes: every reference the import follows points into its list,
// every value it uses is in the format's range, and what the import would
// build stays under the caps. A score that passes builds whole.
#pragma once

#include <cstdint>

#include "engine/gp6/gpx_import_status.h"
#include "formats/gp6/gpx_score_data.h"

namespace vexnor {

class GpxScoreCheck {
 public:
  // Far above real files: a small compressed file must not build millions of
  // rows, bars or events.
  static constexpr int kMaxTracks = 64;
  static constexpr int kMaxMasterBars = 4096;
  // Every row has a cell in every bar, and each is laid out.
  static constexpr std::int64_t kMaxCells = std::int64_t{1} << 17;
  // Beats and notes walked: one master bar may refer to the same long voice
  // as every other.
  static constexpr std::int64_t kMaxVisits = std::int64_t{1} << 19;
  // An upper bound of the events the beats make (a long value is split into
  // several).
  static constexpr std::int64_t kMaxEvents = std::int64_t{1} << 19;
  // The rows a track owns: a tablature and a notation group of four.
  static constexpr int kRowsPerTrack = 8;
  // Voice slots of a bar that have rows; later slots are not imported.
  static constexpr int kVoiceSlots = 4;
  static constexpr int kMaxFret = 48;
  static constexpr int kMaxDots = 3;
  // An event's tuplet code holds at most three digits of count.
  static constexpr int kMaxTupletCount = 999;
  static constexpr int kMaxNumerator = 32;
  static constexpr int kMaxDenominator = 32;

  static GpxImportStatus check(const GpxScoreData& data);

  // Strings of the track's tablature rows: 4 for a tuning of at most four
  // pitches, else 6.
  static int rowStrings(const GpxTrack& track);
  // Strings a note of the track may name: the tuning's size, 6 without one.
  static std::int64_t fileStrings(const GpxTrack& track);
  // The bar length of a checked time signature, in 1/512 of a whole note.
  static int measureLength(const GpxMasterBar& masterBar);

 private:
  static bool validTime(const GpxMasterBar& masterBar);
  static bool inRange(std::int64_t index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
  }
};

}  // namespace vexnor
