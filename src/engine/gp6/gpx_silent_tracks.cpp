/*
 * Goes through the bars each track has in the master bars and collects the names of tracks holding
 * a fretless note. It indexes the lists without range tests, so it relies on GpxScoreCheck::check
 * having returned imported for the same data.
 */
#include "engine/gp6/gpx_silent_tracks.h"

#include <algorithm>

#include "engine/gp6/gpx_score_check.h"

namespace vexnor {
namespace {

bool hasNoteWithoutFret(const GpxScoreData& data, const GpxBar& bar) {
  if (!bar.voiceIds) return false;
  // Later slots are not imported, so a fretless note there must not name the track.
  const std::size_t slots =
      std::min(bar.voiceIds->size(), static_cast<std::size_t>(GpxScoreCheck::kVoiceSlots));
  for (std::size_t v = 0; v < slots; ++v) {
    const std::int32_t voiceId = (*bar.voiceIds)[v];
    if (voiceId < 0) continue;
    const GpxVoice& voice = data.getVoices()[static_cast<std::size_t>(voiceId)];
    if (!voice.beatIds) continue;
    for (const std::int32_t beatId : *voice.beatIds) {
      const GpxBeat& beat = data.getBeats()[static_cast<std::size_t>(beatId)];
      if (!beat.noteIds) continue;
      for (const std::int32_t noteId : *beat.noteIds) {
        if (data.getNotes()[static_cast<std::size_t>(noteId)].fret < 0) return true;
      }
    }
  }
  return false;
}

}  // namespace

std::vector<Text> gpxSilentTracks(const GpxScoreData& data) {
  const auto& tracks = data.getTracks();
  std::vector<bool> silent(tracks.size(), false);
  for (const GpxMasterBar& masterBar : data.getMasterBars()) {
    if (!masterBar.barIds) continue;
    const std::size_t count = std::min(masterBar.barIds->size(), tracks.size());
    for (std::size_t t = 0; t < count; ++t) {
      // One such note settles the track, so its remaining bars need no walk.
      if (silent[t]) continue;
      silent[t] = hasNoteWithoutFret(data, data.getBars()[static_cast<std::size_t>((*masterBar.barIds)[t])]);
    }
  }
  std::vector<Text> names;
  for (std::size_t t = 0; t < tracks.size(); ++t) {
    // A track without a name still gets an empty entry, so the list's size is the number of silent
    // tracks.
    if (silent[t]) names.push_back(tracks[t].name.value_or(Text()));
  }
  return names;
}

}  // namespace vexnor
