// Builds a Standard MIDI File (format 1, 480 ticks per quarter note) in
// memory and writes it to a file. The header declares the tracks written, so
// that a reader never looks for a track beyond the end of the file.
//
// The writer knows nothing of the score: the engine's export hands it, in file
// order, the tracks, program changes, tempo texts and, for each timed event, a
// chord (its pitch entries, or their text) with its velocity, key base and length in ticks. The whole file is
// built in one buffer because a track's length is known only when the track
// ends and is then written over the placeholder at the track's start.
//
// Values that MIDI cannot carry are brought into range rather than written as
// corrupt bytes: channels are clamped to 0-15, keys, velocities and programs
// to 0-127, negative delta times become 0 and over-long ones the largest
// delta a file may hold, and the tempo is kept within its three bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "foundation/text.h"
#include "model/pitch_entry.h"

namespace vexnor {

class MidiFileWriter {
 public:
  static constexpr int kDivision = 480;  // ticks per quarter note
  // The tracks of a whole export, one for each channel.
  static constexpr int kTrackCount = 16;

  MidiFileWriter() = default;

  // The 14 header bytes: MThd, length 6, format 1, the count of tracks ended
  // so far, division 480. Each later endTrack raises the count in place.
  void writeHeader();

  // Opens a track chunk: MTrk and the low 32 bits of length, a placeholder
  // that endTrack fills in. Read cursor() first: that is the track's start.
  void beginTrack(std::int64_t length);

  // One set-tempo event from a text "noteValue=beats" (4=120: 120 quarter
  // notes a minute; 8=120: 60), or nothing when the text is shorter than three
  // characters once the filler is removed. Unreadable numbers default to a
  // note value of 4 and 120 beats.
  void writeTempo(TextView tempoText);

  void writeProgramChange(int channel, int program);

  // The note-on and note-off events of one timed event. chordText holds one
  // entry per note ("number" or "number,delayFlag", each ending with the entry
  // separator); entry n sounds keyBase + 57 + n when n < 0, keyBase + 56 + n
  // otherwise. A lone entry 0 is a rest: a silent note that takes its time.
  void writeNotes(int channel, int keyBase, TextView chordText, int velocity, int ticks, int division);
  // The same for a chord of entries read as numbers: an entry sounds as the entry of its
  // number, a delayed one as one flagged 1. No entries write nothing.
  void writeNotes(int channel, int keyBase, std::span<const PitchEntry> chord, int velocity, int ticks,
                  int division);

  // Ends the track that beginTrack opened at start, fills in its length and
  // counts it in the header.
  void endTrack(int start);

  // Replaces the file at path with the buffer, whole or not at all (see
  // foundation/atomic_file_writer.h). Returns false, reported as a diagnostic,
  // when the file could not be written; the buffer stays as it is either way.
  bool writeToFile(TextView path) const;

  // Building blocks, public so that callers and tests can place raw bytes.
  // writeByte stores the low eight bits of value at the cursor, over the byte
  // there when the cursor lies inside the buffer, else appended.
  // Inline: every event of an export is written byte by byte.
  void writeByte(int value) {
    const auto byte = static_cast<std::uint8_t>(value & 0xFF);
    if (static_cast<std::size_t>(cursor_) < buffer_.size()) {
      buffer_[static_cast<std::size_t>(cursor_)] = byte;
    } else {
      buffer_.push_back(byte);
    }
    ++cursor_;
  }
  void writeVarLength(std::int64_t value);

  // Room for a file of about this many bytes, so that a long export does not
  // grow the buffer step by step.
  void reserve(std::size_t bytes) { buffer_.reserve(bytes); }

  int cursor() const { return cursor_; }
  const std::vector<std::uint8_t>& bytes() const { return buffer_; }

 private:
  // One note of a chord, as writeNotes sounds it.
  struct ChordNote {
    int key;
    int delay;
    int velocity;
  };
  // What the notes of a chord share: how loud they sound and how late a delayed one starts.
  struct ChordSound {
    int count;
    std::int64_t velocity;
    int delayedBy;
  };
  static ChordSound chordSound(int count, int velocity, int division);
  void addNote(const ChordSound& sound, int keyBase, std::int64_t number, bool delayed);
  // The note-ons and note-offs of the notes added since the chord began.
  void writeChordNotes(int channel, int ticks);
  // Each byte as writeByte writes it.
  void writeBytes(const std::uint8_t* first, const std::uint8_t* end);

  void writeBigEndian32(std::uint32_t value);
  void writeTrackCount();
  bool isTrackStart(int start, int end) const;

  std::vector<std::uint8_t> buffer_;
  int cursor_ = 0;
  // Where writeHeader put the header, and the tracks ended so far.
  std::optional<int> headerStart_;
  int tracksEnded_ = 0;
  // Scratch of writeNotes, kept from chord to chord so that an export allocates them once.
  std::vector<TextView> entries_;
  std::vector<TextView> items_;
  std::vector<ChordNote> notes_;
  std::vector<std::uint8_t> chordBytes_;
};

}  // namespace vexnor
