// What the Guitar Pro 6 score reader keeps of a score document: the header and
// the eight record lists, each in document order.
#pragma once

#include <vector>

#include "formats/gp6/gpx_records.h"

namespace vexnor {

// Records refer to each other by position in these lists, so removing, inserting or sorting
// elements after filling breaks every reference behind the change. Nothing here checks that an
// index lies inside its list, and a voice id may be negative for an empty slot.
class GpxScoreData {
 public:
  const GpxScoreInfo& getHeader() const { return header_; }
  const std::vector<GpxTrack>& getTracks() const { return tracks_; }
  const std::vector<GpxMasterBar>& getMasterBars() const { return masterBars_; }
  const std::vector<GpxBar>& getBars() const { return bars_; }
  const std::vector<GpxVoice>& getVoices() const { return voices_; }
  const std::vector<GpxBeat>& getBeats() const { return beats_; }
  const std::vector<GpxNote>& getNotes() const { return notes_; }
  const std::vector<GpxRhythm>& getRhythms() const { return rhythms_; }
  const std::vector<GpxAutomation>& getAutomations() const { return automations_; }

  // Chosen on a non-const object, these hand out the lists themselves, to be filled in place.
  // Growing a list may move its elements, so don't hold a reference to one across a push_back.
  GpxScoreInfo& getHeader() { return header_; }
  std::vector<GpxTrack>& getTracks() { return tracks_; }
  std::vector<GpxMasterBar>& getMasterBars() { return masterBars_; }
  std::vector<GpxBar>& getBars() { return bars_; }
  std::vector<GpxVoice>& getVoices() { return voices_; }
  std::vector<GpxBeat>& getBeats() { return beats_; }
  std::vector<GpxNote>& getNotes() { return notes_; }
  std::vector<GpxRhythm>& getRhythms() { return rhythms_; }
  std::vector<GpxAutomation>& getAutomations() { return automations_; }

 private:
  GpxScoreInfo header_;
  std::vector<GpxTrack> tracks_;
  std::vector<GpxMasterBar> masterBars_;
  std::vector<GpxBar> bars_;
  std::vector<GpxVoice> voices_;
  std::vector<GpxBeat> beats_;
  std::vector<GpxNote> notes_;
  std::vector<GpxRhythm> rhythms_;
  // GpxAutomation has no fields, so only the number of elements carries information.
  std::vector<GpxAutomation> automations_;
};

}  // namespace vexnor
