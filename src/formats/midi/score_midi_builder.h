// Turns the score grid into the tracks of a Standard MIDI File: each playable
// row becomes one track on a channel of its own, its events notes with their
// lengths, ties merged, grace notes timed against their neighbours, the row's
// key and transposition added to every pitch, and tempo marks placed before
// the notes that carry them.
//
// Channels 1-8 and 10-15 carry rows, so at most 14 rows are heard: channel 0
// is left free and channel 9, the General MIDI drum channel, gets an empty
// track of its own. The file always holds the 16 tracks its header declares.
// A row that cannot be played (all its cells empty, a member row) keeps the
// track it opened for the next row.
#pragma once

#include <array>
#include <cstdint>

#include "formats/midi/midi_file_writer.h"
#include "foundation/text.h"
#include "model/pitch_entry.h"
#include "model/tablature_text.h"

namespace vexnor {

class ElementBuilder;
class ElementOps;
class ElementReader;
class ElementRecord;
class ItemRecord;
class LayoutNode;

class ScoreMidiBuilder {
 public:
  // Channels that rows take, the drum channel between them.
  static constexpr int kDrumChannel = 9;
  static constexpr int kChannelCount = 16;
  // tempoText opens every track ("4=120"); startKey is the tonic offset of
  // the key the score starts in (SoundingPitch::tonicOffset, 0 for C).
  ScoreMidiBuilder(const ElementBuilder& rows, const ElementReader& bars, TextView tempoText, int startKey);

  // The whole file: header, the rows' tracks and the empty tracks.
  MidiFileWriter build();

  // The event's notated length without tuplets: the bar's length for a
  // whole-bar event (dots not counted), else the base length and its dots.
  static int plainDuration(const LayoutNode& event, int measureLength);
  // Writes the note when the duration (1/512 of a whole note) is above 0
  // and returns 0; otherwise writes nothing and returns the duration. An
  // empty note text sounds as a rest.
  static std::int64_t writeNote(MidiFileWriter& writer, int channel, int velocity, int keyBase,
                                std::int64_t duration, TextView noteText);
  // The tonic offset of a key name, or fallback for a name that is no key.
  static int tonicOffsetOr(TextView keyName, int fallback);
  // The program of a row's program text; 0 when it is no whole number.
  static int programOf(TextView programText);

 private:
  // A note read but not yet written: a tie or a continuation may still
  // lengthen it.
  struct PendingNote {
    PitchList notes;
    // The event's tempo mark, read from the score, which stays held while the file is built.
    TextView tempo;
    std::int64_t duration = 0;
    int keyBase = 0;
    // What a tuplet's exact length adds to the duration, off the 1/512 grid.
    double offGrid = 0.0;

    // A new note, its notes already in place.
    void restart(TextView tempoMark, std::int64_t length, int base, double lengthOffGrid) {
      tempo = tempoMark;
      duration = length;
      keyBase = base;
      offGrid = lengthOffGrid;
    }
  };
  struct RowState;

  bool isPlayable(const ItemRecord& row, int rowIndex) const;
  void writeRowNotes(MidiFileWriter& writer, const ItemRecord& row, int rowIndex, int channel);
  void writeEmptyTrack(MidiFileWriter& writer);
  // The event's length in this cell, grace notes taken into account.
  static int eventDuration(const ElementRecord& cell, std::size_t index, int measureLength, int& graceTotal);
  // Writes the pending note from where the row's notes end so far, and moves that end on.
  void flush(MidiFileWriter& writer, RowState& state, int channel, int velocity);
  static void writeTicks(MidiFileWriter& writer, int channel, int velocity, int keyBase, std::int64_t ticks,
                         TextView noteText);
  static void writeTicks(MidiFileWriter& writer, int channel, int velocity, int keyBase, std::int64_t ticks,
                         const PitchList& notes);

  const ElementBuilder& rows_;
  const ElementReader& bars_;
  Text tempoText_;
  int currentKey_;
};

}  // namespace vexnor
