// An event's pitch list as numbers: what its sounding heads play, in the order the list
// gives them. The list's text form ("n;" per entry, "n,flag;" for a flagged one) is written
// from these entries, and the MIDI export reads them without any text between.
#pragma once

#include <cstdint>
#include <vector>

namespace vexnor {

struct PitchEntry {
  // A flagged entry sounds with the chord (on time, flag 0) or after it (delayed, flag 1).
  enum class Flag : std::uint8_t { kNone, kOnTime, kDelayed };

  std::int64_t number = 0;
  Flag flag = Flag::kNone;

  bool operator==(const PitchEntry&) const = default;
};

struct PitchList {
  std::vector<PitchEntry> entries;
  // An event marked to stand for a placeholder lists the placeholder head instead of entries.
  bool placeholder = false;

  void clear() {
    entries.clear();
    placeholder = false;
  }
  bool operator==(const PitchList&) const = default;
};

}  // namespace vexnor
