#include "formats/midi/score_midi_builder.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <span>
#include <utility>

#include "formats/midi/midi_texts.h"
#include "formats/midi/row_read_ahead.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"
#include "model/pitch_entry.h"
#include "model/sounding_pitch.h"
#include "model/tuplet_timing.h"

namespace vexnor {
namespace {

// Zero-duration kinds: sounding before the next event, and after the one before.
constexpr int kGraceBefore = 1;
constexpr int kGraceAfter = 2;
// Part kinds that open and close a tie.
constexpr int kTieOpen = 1;
constexpr int kTieClose = -1;

// The ties an event opens and closes and its tempo mark (the last text part that carries the
// mark's marker, as LayoutNode::findMarkedText finds it), found in one walk over its parts.
struct PartMarks {
  bool opens = false;
  bool closes = false;
  TextView tempo;
};
PartMarks partMarksOf(const LayoutNode& event) {
  PartMarks marks;
  for (const auto& part : event.parts) {
    marks.opens = marks.opens || part->kind == kTieOpen;
    marks.closes = marks.closes || part->kind == kTieClose;
    if (part->kind == LayoutNode::kTextKind && part->nameText.find(texts::kTextPartMarker) != Text::npos)
      marks.tempo = part->nameText;
  }
  return marks;
}

// Sums of lengths saturate instead of wrapping on an absurd score.
std::int64_t saturatedAdd(std::int64_t a, std::int64_t b) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
  return std::clamp<std::int64_t>(a + b, -kMost, kMost);
}

// A beat that holds the note before it on: numbered rows show it with the
// continuation text as the event's main text.
bool isContinuation(LayoutNode& event) {
  event.findMainPart();
  return event.mainPart != nullptr && event.mainPart->nameText == texts::kContinuationText;
}

// What a multi-bar rest's hidden bars sound: the lone entry 0, a rest.
void setRest(PitchList& notes) {
  notes.clear();
  notes.entries.push_back(PitchEntry{});
}

std::int64_t clampedTicks(std::int64_t ticks) {
  return std::clamp<std::int64_t>(ticks, 0, std::numeric_limits<int>::max());
}

// The tick a position (1/512 of a whole note, maybe off that grid) falls on.
std::int64_t tickAt(double position) {
  return numbers::roundToLong(position * MidiFileWriter::kDivision / 128.0);
}

// How far a tuplet event's exact length lies off the effective duration the grid gave it: a
// triplet eighth lasts 42 2/3, not 42 or 44.
double offGrid(const LayoutNode& event, int measureLength) {
  if (event.zeroDuration != 0 || event.effectiveDuration <= 0) return 0.0;
  const std::optional<float> exact =
      TupletTiming::scaledLength(event.durationTicks(measureLength), event.tupletCode);
  return exact ? static_cast<double>(*exact) - event.effectiveDuration : 0.0;
}

}  // namespace

struct ScoreMidiBuilder::RowState {
  PendingNote pending;
  // Where the notes written so far end, on the grid and off it.
  double clock = 0.0;
  bool tieOpen = false;
  int graceTotal = 0;
  int transposition = 0;
  int currentKey = 0;
  std::array<int, TablatureText::kStringCount> tuning{};
  std::array<int, TablatureText::kStringCount> work{};
  // The pitch list of the event read last; it changes places with the pending note's.
  PitchList notes;

  int keyBase(int rowType) const {
    const int base = ItemRecord::isNegativeType(rowType) ? SoundingPitch::kAbsoluteKeyBase
                                                         : SoundingPitch::keyBaseOf(currentKey);
    return base + transposition;
  }
};

ScoreMidiBuilder::ScoreMidiBuilder(const ElementBuilder& rows, const ElementReader& bars, TextView tempoText,
                                   int startKey)
    : rows_(rows), bars_(bars), tempoText_(tempoText), currentKey_(startKey) {}

int ScoreMidiBuilder::plainDuration(const LayoutNode& event, int measureLength) {
  if (event.valueCode == LayoutNode::kDefaultLengthCode) return measureLength;
  return LayoutNode::durationOf(measureLength, event.valueCode, event.dots, false);
}

std::int64_t ScoreMidiBuilder::writeNote(MidiFileWriter& writer, int channel, int velocity, int keyBase,
                                         std::int64_t duration, TextView noteText) {
  if (duration <= 0) return duration;
  writeTicks(writer, channel, velocity, keyBase,
             numbers::divide(duration * MidiFileWriter::kDivision, std::int64_t{128}), noteText);
  return 0;
}

void ScoreMidiBuilder::writeTicks(MidiFileWriter& writer, int channel, int velocity, int keyBase,
                                  std::int64_t ticks, TextView noteText) {
  writer.writeNotes(channel, keyBase, noteText.empty() ? TextView(texts::kMidiDefaultNoteText) : noteText,
                    velocity, static_cast<int>(clampedTicks(ticks)), MidiFileWriter::kDivision);
}

void ScoreMidiBuilder::writeTicks(MidiFileWriter& writer, int channel, int velocity, int keyBase,
                                  std::int64_t ticks, const PitchList& notes) {
  // No entries and the placeholder both sound as the lone entry 0: a rest of the note's length.
  static constexpr PitchEntry kRest[] = {PitchEntry{}};
  const std::span<const PitchEntry> chord =
      notes.placeholder || notes.entries.empty() ? std::span<const PitchEntry>(kRest) : notes.entries;
  writer.writeNotes(channel, keyBase, chord, velocity, static_cast<int>(clampedTicks(ticks)),
                    MidiFileWriter::kDivision);
}

int ScoreMidiBuilder::tonicOffsetOr(TextView keyName, int fallback) {
  return SoundingPitch::tonicOffset(keyName).value_or(fallback);
}

int ScoreMidiBuilder::programOf(TextView programText) {
  const Text rest = TextHelpers::replaceAll(programText, texts::kMidiProgramKey, TextView());
  if (!TextHelpers::isInteger(rest)) return 0;
  return numbers::parseInt(rest).value_or(0);
}

MidiFileWriter ScoreMidiBuilder::build() {
  MidiFileWriter writer;
  // About two notes of eight bytes each an event, and a little for each track.
  std::size_t events = 0;
  for (int b = 0; b < bars_.getPartCount(); ++b) {
    if (const ElementOps* bar = bars_.getPart(b))
      for (const auto& cell : bar->cells) events += cell != nullptr ? cell->events.size() : 0;
  }
  writer.reserve(events * 16 + MidiFileWriter::kTrackCount * 32);
  writer.writeHeader();
  int channel = 0;
  int tracks = 0;
  bool closed = true;
  int trackStart = 0;
  for (int rowIndex = 0; rowIndex < rows_.itemCount(); ++rowIndex) {
    const ItemRecord* row = rows_.getItem(rowIndex);
    if (row == nullptr) continue;
    if (closed) {
      ++channel;
      if (channel == kDrumChannel) {
        writeEmptyTrack(writer);
        ++tracks;
        ++channel;
      }
      if (channel >= kChannelCount) break;
      trackStart = writer.cursor();
      writer.beginTrack(0);
      writer.writeTempo(tempoText_);
      closed = false;
    }
    if (!isPlayable(*row, rowIndex)) continue;
    writer.writeProgramChange(channel, programOf(row->program));
    writeRowNotes(writer, *row, rowIndex, channel);
    writer.endTrack(trackStart);
    ++tracks;
    closed = true;
  }
  if (!closed) {
    writer.endTrack(trackStart);
    ++tracks;
  }
  for (; tracks < MidiFileWriter::kTrackCount; ++tracks) writeEmptyTrack(writer);
  return writer;
}

void ScoreMidiBuilder::writeEmptyTrack(MidiFileWriter& writer) {
  const int start = writer.cursor();
  writer.beginTrack(0);
  writer.writeTempo(tempoText_);
  writer.endTrack(start);
}

bool ScoreMidiBuilder::isPlayable(const ItemRecord& row, int rowIndex) const {
  if (ItemRecord::isTypeOneOrThree(row.type)) return false;
  for (int b = 0; b < bars_.getPartCount(); ++b) {
    const ElementOps* bar = bars_.getPart(b);
    const ElementRecord* cell = bar != nullptr ? bar->getRecord(rowIndex) : nullptr;
    if (cell != nullptr && !cell->isEmpty) return true;
  }
  return false;
}

int ScoreMidiBuilder::eventDuration(const ElementRecord& cell, std::size_t index, int measureLength,
                                    int& graceTotal) {
  const LayoutNode& event = *cell.events[index];
  if (event.zeroDuration == kGraceBefore) {
    const int d = plainDuration(event, measureLength);
    graceTotal = static_cast<int>(saturatedAdd(graceTotal, d));
    return d;
  }
  if (event.zeroDuration == kGraceAfter) return plainDuration(event, measureLength);
  std::int64_t d = std::int64_t{event.effectiveDuration} - graceTotal;
  for (std::size_t next = index + 1; next < cell.events.size(); ++next) {
    const LayoutNode& after = *cell.events[next];
    if (after.zeroDuration != kGraceAfter) break;
    d -= plainDuration(after, measureLength);
  }
  graceTotal = 0;
  return static_cast<int>(std::clamp<std::int64_t>(d, 0, std::numeric_limits<int>::max()));
}

void ScoreMidiBuilder::flush(MidiFileWriter& writer, RowState& state, int channel, int velocity) {
  const PendingNote& pending = state.pending;
  if (pending.duration <= 0) return;
  // Lengths in ticks are taken between rounded positions, so a tuplet's notes share its
  // rounding and the notes after it start where they should.
  const double start = state.clock;
  state.clock = start + static_cast<double>(pending.duration) + pending.offGrid;
  writeTicks(writer, channel, velocity, pending.keyBase, tickAt(state.clock) - tickAt(start), pending.notes);
}

void ScoreMidiBuilder::writeRowNotes(MidiFileWriter& writer, const ItemRecord& row, int rowIndex,
                                     int channel) {
  RowState state;
  // Every row starts in the score's opening key, whatever key the row before ended in.
  state.currentKey = currentKey_;
  state.pending.keyBase = state.keyBase(row.type);
  TablatureText::parseTuning(row.effectiveTuning(), state.tuning);
  const RowReadAhead readAhead(bars_, rowIndex);
  for (int b = 0; b < bars_.getPartCount(); ++b) {
    readAhead.beforeBar(b);
    ElementOps* bar = bars_.getPart(b);
    ElementRecord* cell = bar != nullptr ? bar->getRecord(rowIndex) : nullptr;
    if (cell == nullptr) continue;
    const TextView cellKey = ElementRecord::secondField(cell->extraText);
    const TextView key = cellKey.empty() ? TextView(bar->label.keyName) : cellKey;
    // The cell's clef, key and transposition texts are read once, not for every event.
    const LayoutNode::ClefAndKey staff(cell->headerText, key);
    const std::optional<int> keyTonic = SoundingPitch::tonicOffset(key);
    const int shift =
        TextHelpers::isInteger(cell->numberText) ? numbers::parseInt(cell->numberText).value_or(0) : 0;
    std::int64_t position = 0;
    for (std::size_t i = 0; i < cell->events.size(); ++i) {
      readAhead.beforeEvent(b, *cell, i);
      LayoutNode& event = *cell->events[i];
      const int d = eventDuration(*cell, i, bar->measureLength, state.graceTotal);
      const double off = offGrid(event, bar->measureLength);
      if (position >= bar->label.position) state.currentKey = keyTonic.value_or(state.currentKey);
      position += d;

      event.pitchList(row.type, state.tuning, state.work, staff, state.notes);
      if (isContinuation(event)) {
        state.pending.duration = saturatedAdd(state.pending.duration, d);
        state.pending.offGrid += off;
        continue;
      }
      if (shift != 0) state.transposition = shift;
      const PartMarks marks = partMarksOf(event);
      if (state.tieOpen && marks.closes && state.notes == state.pending.notes) {
        state.pending.duration = saturatedAdd(state.pending.duration, d);
        state.pending.offGrid += off;
        state.tieOpen = marks.opens;
        continue;
      }
      if (!state.pending.tempo.empty()) writer.writeTempo(state.pending.tempo);
      flush(writer, state, channel, row.velocity);
      std::swap(state.pending.notes, state.notes);
      state.pending.restart(marks.tempo, d, state.keyBase(row.type), off);
      state.tieOpen = marks.opens;
    }
    // A multi-bar rest's bar stands for its count of bars: the bars it hides sound as silence.
    if (bar->restCount > 1) {
      const std::int64_t hidden = std::int64_t{bar->restCount - 1} * std::max(bar->measureLength, 0);
      if (!state.pending.tempo.empty()) writer.writeTempo(state.pending.tempo);
      flush(writer, state, channel, row.velocity);
      setRest(state.pending.notes);
      state.pending.restart(TextView(), saturatedAdd(0, hidden), state.keyBase(row.type), 0.0);
      state.tieOpen = false;
    }
  }
  // The last note's tempo mark would change nothing that follows it.
  flush(writer, state, channel, row.velocity);
}

}  // namespace vexnor
