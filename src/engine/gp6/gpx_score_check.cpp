/*
 * Walks the score from master bars through bars, voices and beats down to notes, and returns at
 * the first reference or value that breaks a rule. An id is tested against its list's size just
 * before it is used as an index, so the walk itself stays inside the lists. Caps on the list sizes
 * come first. Running totals of visits and events then bound the walk, because many master bars
 * may share the same voices.
 */
#include "engine/gp6/gpx_score_check.h"

#include <algorithm>

#include "engine/gp6/gpx_importer.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

// A note value longer than a quarter is split into quarters; the rest of it
// into at most a few shorter pieces.
constexpr int kQuarterLength = 128;
// Added for each beat whatever its length, so the event count errs on the high side.
constexpr int kMostShortPieces = 8;

// Zero needs its own test: 0 & (0 - 1) is 0 and would pass as a power of two.
bool isPowerOfTwo(std::int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

// This can be fewer than fileStrings: a tuning of seven pitches gives 6 here and 7 there.
int GpxScoreCheck::rowStrings(const GpxTrack& track) {
  return track.tuning && track.tuning->size() <= 4 ? 4 : 6;
}

std::int64_t GpxScoreCheck::fileStrings(const GpxTrack& track) {
  return track.tuning ? static_cast<std::int64_t>(track.tuning->size()) : 6;
}

bool GpxScoreCheck::validTime(const GpxMasterBar& masterBar) {
  if (!masterBar.timeSignature || masterBar.timeSignature->size() < 2) return false;
  const std::int32_t numerator = (*masterBar.timeSignature)[0];
  const std::int32_t denominator = (*masterBar.timeSignature)[1];
  return numerator >= 1 && numerator <= kMaxNumerator && isPowerOfTwo(denominator) &&
         denominator <= kMaxDenominator;
}

// Gives 0 for a signature that fails validTime, so the array reads below it are never reached
// without two values.
int GpxScoreCheck::measureLength(const GpxMasterBar& masterBar) {
  if (!validTime(masterBar)) return 0;
  return CommonUtil::measureLength((*masterBar.timeSignature)[0], (*masterBar.timeSignature)[1]);
}

GpxImportStatus GpxScoreCheck::check(const GpxScoreData& data) {
  const auto& tracks = data.getTracks();
  const auto& masterBars = data.getMasterBars();
  const auto& bars = data.getBars();
  const auto& voices = data.getVoices();
  const auto& beats = data.getBeats();
  const auto& notes = data.getNotes();
  const auto& rhythms = data.getRhythms();
  // An unreadable score document reads as one without tracks.
  if (tracks.empty()) return GpxImportStatus::damagedFile;
  if (tracks.size() > static_cast<std::size_t>(kMaxTracks) ||
      masterBars.size() > static_cast<std::size_t>(kMaxMasterBars))
    return GpxImportStatus::tooLarge;
  // A score without master bars still counts one cell per row. With 64 tracks there are 64 x 8 =
  // 512 rows, so kMaxCells (131072) is reached at 256 master bars, long before kMaxMasterBars.
  const std::int64_t cells = static_cast<std::int64_t>(tracks.size()) * kRowsPerTrack *
                             std::max<std::int64_t>(1, static_cast<std::int64_t>(masterBars.size()));
  if (cells > kMaxCells) return GpxImportStatus::tooLarge;

  std::int64_t visits = 0;
  std::int64_t events = 0;
  for (const GpxMasterBar& masterBar : masterBars) {
    if (!validTime(masterBar)) return GpxImportStatus::damagedFile;
    const int length = measureLength(masterBar);
    if (!masterBar.barIds) continue;
    for (std::size_t t = 0; t < masterBar.barIds->size(); ++t) {
      const std::int32_t barId = (*masterBar.barIds)[t];
      // Tested before the surplus bars are skipped, so a bad id refuses the file even where no
      // track uses it.
      if (!inRange(barId, bars.size())) return GpxImportStatus::damagedFile;
      // Bars of tracks that are not in the list have no rows.
      if (t >= tracks.size()) continue;
      const GpxBar& bar = bars[static_cast<std::size_t>(barId)];
      if (!bar.voiceIds) continue;
      for (std::size_t v = 0; v < bar.voiceIds->size(); ++v) {
        const std::int32_t voiceId = (*bar.voiceIds)[v];
        // A negative voice id marks an empty slot, whereas a negative bar, beat or note id is
        // damage.
        if (voiceId < 0) continue;
        if (!inRange(voiceId, voices.size())) return GpxImportStatus::damagedFile;
        if (v >= static_cast<std::size_t>(kVoiceSlots)) continue;
        const GpxVoice& voice = voices[static_cast<std::size_t>(voiceId)];
        if (!voice.beatIds) continue;
        for (const std::int32_t beatId : *voice.beatIds) {
          if (!inRange(beatId, beats.size())) return GpxImportStatus::damagedFile;
          // Shared voices are counted again on each visit, since the import would build their
          // beats again.
          if (++visits > kMaxVisits) return GpxImportStatus::tooLarge;
          const GpxBeat& beat = beats[static_cast<std::size_t>(beatId)];
          if (!inRange(beat.rhythmRef, rhythms.size())) return GpxImportStatus::damagedFile;
          const GpxRhythm& rhythm = rhythms[static_cast<std::size_t>(beat.rhythmRef)];
          if (rhythm.dots < 0 || rhythm.dots > kMaxDots || rhythm.tupletCount > kMaxTupletCount)
            return GpxImportStatus::damagedFile;
          const int code = GpxImporter::noteValueCode(rhythm.noteValue);
          // The dots are already known to lie within 0 to kMaxDots here, and the length comes from
          // a valid time signature.
          const int duration = LayoutNode::durationOf(length, code, rhythm.dots, false);
          // The notation pieces and the one tablature event.
          events += numbers::divide(duration, kQuarterLength) + kMostShortPieces + 1;
          // Tested after every beat, so the total cannot run far past the cap. A duration of 128
          // adds 1 + 8 + 1 = 10, one of 512 adds 4 + 8 + 1 = 13.
          if (events > kMaxEvents) return GpxImportStatus::tooLarge;
          if (!beat.noteIds) continue;
          for (const std::int32_t noteId : *beat.noteIds) {
            if (!inRange(noteId, notes.size())) return GpxImportStatus::damagedFile;
            if (++visits > kMaxVisits) return GpxImportStatus::tooLarge;
            const GpxNote& note = notes[static_cast<std::size_t>(noteId)];
            // A note without a fret sounds nothing; its string is not used.
            if (note.fret < 0) continue;
            // The string counts from 0 and is held against the file's tuning, not the row's
            // strings: with seven pitches, string 6 passes. The skip of surplus bars above keeps
            // tracks[t] valid.
            if (note.fret > kMaxFret ||
                !inRange(note.string, static_cast<std::size_t>(fileStrings(tracks[t]))))
              return GpxImportStatus::damagedFile;
          }
        }
      }
    }
  }
  return GpxImportStatus::imported;
}

}  // namespace vexnor
