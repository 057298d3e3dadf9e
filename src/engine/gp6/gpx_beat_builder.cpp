#include "engine/gp6/gpx_beat_builder.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "engine/gp6/gpx_import_texts.h"
#include "engine/gp6/gpx_importer.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/layout_node.h"
#include "model/property_item.h"
#include "model/tablature_text.h"

namespace vexnor {
namespace {

namespace git = gpx_import_texts;

constexpr int kSlots = TablatureText::kStringCount;
// Part kinds that open and close a tuplet run.
constexpr int kTupletOpenKind = 9;
constexpr int kTupletCloseKind = -9;
// The event takes no time: a grace note before its beat, or after the one
// before it.
constexpr int kGraceBefore = 1;
constexpr int kGraceAfter = 2;

// The shortest value a grace note is written with: a sixty-fourth.
constexpr int kShortestGraceCode = 4;
// Half a value; a whole note's code (the bar's length) is not halved.
constexpr int kLongestHalvedCode = -1;

using Slots = std::array<Text, kSlots>;

int plainLength(const LayoutNode& event, int measureLength) {
  return LayoutNode::durationOf(measureLength, event.valueCode, event.dots, false);
}

// Grace notes sound inside the time of the note they lead into (or follow):
// a run that takes more than half of it is written shorter, down to
// sixty-fourths, or playback would leave that note no time and drop it.
void shortenGraces(ElementRecord& cell, int measureLength) {
  const auto& events = cell.events;
  std::size_t i = 0;
  while (i < events.size()) {
    const int kind = events[i]->zeroDuration;
    std::size_t end = i + 1;
    if (kind == 0) {
      i = end;
      continue;
    }
    while (end < events.size() && events[end]->zeroDuration == kind) ++end;
    const LayoutNode* owner = nullptr;
    if (kind == kGraceBefore && end < events.size()) owner = events[end].get();
    if (kind == kGraceAfter && i > 0) owner = events[i - 1].get();
    if (owner != nullptr && owner->zeroDuration == 0) {
      const int room = plainLength(*owner, measureLength) / 2;
      for (bool shortened = true; shortened;) {
        int total = 0;
        for (std::size_t k = i; k < end; ++k) total += plainLength(*events[k], measureLength);
        shortened = false;
        if (total <= room) break;
        for (std::size_t k = i; k < end; ++k) {
          int& code = events[k]->valueCode;
          if (code < kLongestHalvedCode || code >= kShortestGraceCode) continue;
          ++code;
          shortened = true;
        }
      }
    }
    i = end;
  }
}

Slots emptySlots() {
  Slots slots;
  slots.fill(git::kEmptySlot);
  return slots;
}

Text chordText(const Slots& slots) {
  Text chord = git::kChordLead;
  for (const Text& slot : slots) chord.append(slot).append(git::kChordSeparator);
  return chord;
}

const std::array<int, kSlots>& tuningPitches(int strings) {
  static const std::array<int, kSlots> six = [] {
    std::array<int, kSlots> pitches{};
    TablatureText::parseTuning(git::kSixStringTuning, pitches);
    return pitches;
  }();
  static const std::array<int, kSlots> four = [] {
    std::array<int, kSlots> pitches{};
    TablatureText::parseTuning(git::kFourStringTuning, pitches);
    return pitches;
  }();
  return strings == 4 ? four : six;
}

}  // namespace

GpxBeatBuilder::GpxBeatBuilder(const GpxScoreData& data, const ElementBuilder& rows)
    : data_(data), rows_(rows), rowStyles_(static_cast<std::size_t>(std::max(0, rows.itemCount()))) {
  for (int r = 0; r < rows.itemCount(); ++r) {
    const ItemRecord* item = rows.getItem(r);
    if (item == nullptr) continue;
    // The values the row's font text gives a part, as applying the text would set them.
    Text text;
    PropertyItem::append(text, texts::kKeyFont, item->fontSpec);
    PropertyItem::append(text, texts::kKeySize, numbers::formatFloat(item->fontSize));
    ElementPainter probe(rows.appState, rows.drawingContext);
    probe.applyAttributes(-1, text);
    RowStyle& row = rowStyles_[static_cast<std::size_t>(r)];
    row.fontSpec = probe.fontSpec;
    row.size = probe.size;
  }
  // Pointing into the list only once it no longer grows.
  for (RowStyle& row : rowStyles_)
    row.style = {.attributeText = {}, .fontSpec = &row.fontSpec, .size = row.size};
}

TextView GpxBeatBuilder::tuningText(int strings) {
  return strings == 4 ? git::kFourStringTuning : git::kSixStringTuning;
}

std::optional<GpxBeatBuilder::Pitch> GpxBeatBuilder::pitchOf(int strings, int string, int fret) {
  // The tuning lists the highest string first.
  const int index = (strings - 1) - string;
  if (index < 0 || index >= kSlots || string < 0 || fret < 0) return std::nullopt;
  const int base = tuningPitches(strings)[static_cast<std::size_t>(index)];
  std::array<int, 3> values{};
  // The pitch scale has no 0: the base's sign tells the side the sum is read on.
  if (LayoutNode::pitchText(base, base + fret, values, git::kPitchSpelling).empty()) return std::nullopt;
  return Pitch{values[0], values[1], values[2]};
}

const ElementRecord::PartStyle& GpxBeatBuilder::partStyle(int row) const {
  // A row the list lacks gives its parts nothing, as an empty font text would.
  static const ElementRecord::PartStyle kNone;
  if (rows_.getItem(row) == nullptr || row >= static_cast<int>(rowStyles_.size())) return kNone;
  return rowStyles_[static_cast<std::size_t>(row)].style;
}

std::vector<GpxBeatBuilder::Playable> GpxBeatBuilder::playableNotes(const GpxBeat& beat, int strings) const {
  std::vector<Playable> out;
  if (!beat.noteIds) return out;
  for (const std::int32_t id : *beat.noteIds) {
    const GpxNote& note = data_.getNotes()[static_cast<std::size_t>(id)];
    if (const std::optional<Pitch> pitch = pitchOf(strings, note.string, note.fret))
      out.push_back({&note, *pitch});
  }
  return out;
}

void GpxBeatBuilder::addBeat(const GpxVoiceTarget& target, const GpxBeat& beat) {
  const GpxRhythm& rhythm = data_.getRhythms()[static_cast<std::size_t>(beat.rhythmRef)];
  // An empty note list is a rest too: it has no first note.
  if (!beat.noteIds || beat.noteIds->empty()) {
    addRest(target, rhythm);
  } else {
    addNotes(target, beat, rhythm);
  }
}

void GpxBeatBuilder::addVoice(const GpxVoiceTarget& target, const GpxVoice& voice, bool continues) {
  tuplet_ = {};
  std::vector<const GpxBeat*>& carried = carried_[target.tablatureRow];
  for (const GpxBeat* beat : carried) addBeat(target, *beat);
  carried.clear();
  std::vector<const GpxBeat*> own;
  if (voice.beatIds) {
    for (const std::int32_t id : *voice.beatIds)
      own.push_back(&data_.getBeats()[static_cast<std::size_t>(id)]);
  }
  std::size_t end = own.size();
  if (continues) {
    while (end > 0 && own[end - 1]->graceText) --end;
  }
  for (std::size_t i = 0; i < end; ++i) addBeat(target, *own[i]);
  carried.assign(own.begin() + static_cast<std::ptrdiff_t>(end), own.end());
  finishVoice(target);
}

void GpxBeatBuilder::finishVoice(const GpxVoiceTarget& target) {
  closeTuplet();
  for (const int row : {target.notationRow, target.tablatureRow}) {
    ElementRecord* cell = target.bar.getRecord(row);
    if (cell == nullptr) continue;
    std::size_t first = cell->events.size();
    while (first > 0 && cell->events[first - 1]->zeroDuration == kGraceBefore) --first;
    // Graces alone in the bar have no note to follow.
    if (first > 0) {
      for (std::size_t i = first; i < cell->events.size(); ++i) cell->events[i]->zeroDuration = kGraceAfter;
    }
    shortenGraces(*cell, target.bar.measureLength);
  }
}

void GpxBeatBuilder::addRest(const GpxVoiceTarget& target, const GpxRhythm& rhythm) {
  const int code = GpxImporter::noteValueCode(rhythm.noteValue);
  // Every string slot stays empty: a slot's text is drawn as it stands, and a
  // value's name there came out as letters of the music font on the strings.
  const Slots slots = emptySlots();
  LayoutNode* notation = target.bar.addImportedNode(target.notationRow, code, rhythm.dots, 0, git::kRestText,
                                                    partStyle(target.notationRow), rows_);
  LayoutNode* tablature =
      target.bar.addNode(target.tablatureRow, ElementOps::kAppend, code, 0, rhythm.dots, 0, 0,
                         chordText(slots), partStyle(target.tablatureRow), rows_, target.strings);
  if (tablature != nullptr) {
    tablature->eventKind = LayoutNode::kRestEvent;
    tablature->stemMode = LayoutNode::kNoStemMode;
  }
  // A rest inside a tuplet takes its share of the run's time, and the run
  // counts it on its way to closing.
  if (notation != nullptr && rhythm.tupletCount > 1)
    applyTuplet(target, *notation, tablature, rhythm.tupletCount);
}

ElementPainter* GpxBeatBuilder::tablatureHead(LayoutNode& event, int strings, int string) {
  if (string == 0) {
    event.findMainPart();
    return event.mainPart;
  }
  return event.getPart(event.indexOfKind2Part((strings - 1) - string));
}

void GpxBeatBuilder::addNotes(const GpxVoiceTarget& target, const GpxBeat& beat, const GpxRhythm& rhythm) {
  const int strings = target.strings;
  const std::vector<Playable> notes = playableNotes(beat, strings);
  Pitch pitch;
  // A beat whose notes have no fret (a voice track's) keeps every string
  // slot empty: a chord text without slots would give each string a
  // placeholder head, drawn as a cluster on the strings.
  Slots slots = emptySlots();
  if (!notes.empty()) {
    pitch = notes[0].pitch;
    slots[static_cast<std::size_t>(notes[0].note->string)] = numbers::formatInt(notes[0].note->fret);
  }
  const Text chord = chordText(slots);

  const int code = GpxImporter::noteValueCode(rhythm.noteValue);
  const int measureLength = target.bar.measureLength;
  int tablatureCode = code;
  int tablatureDots = rhythm.dots;
  if (code == LayoutNode::kDefaultLengthCode) {
    // The tablature shows the bar's length as one plain value, dotted where
    // the plain value is shorter.
    const int length = LayoutNode::durationOf(measureLength, code, rhythm.dots, false);
    tablatureCode = CommonUtil::durationLevel(length);
    tablatureDots = length > LayoutNode::durationOf(measureLength, tablatureCode, 0, false) ? 1 : 0;
  }

  const bool grace = beat.graceText.has_value();
  const ElementRecord::PartStyle& notationStyle = partStyle(target.notationRow);
  const ElementRecord::PartStyle& tablatureStyle = partStyle(target.tablatureRow);
  const Text name = numbers::formatInt(pitch.name);
  // A grace note stays one event: a second piece of a split value would take time.
  LayoutNode* notation = grace ? target.bar.addNode(target.notationRow, ElementOps::kAppend, code, 0,
                                                    rhythm.dots, 0, 0, name, notationStyle, rows_, 1)
                               : target.bar.addImportedNode(target.notationRow, code, rhythm.dots, 0, name,
                                                            notationStyle, rows_);
  LayoutNode* tablature = target.bar.addNode(target.tablatureRow, ElementOps::kAppend, tablatureCode, 0,
                                             tablatureDots, 0, 0, chord, tablatureStyle, rows_, strings);
  for (LayoutNode* event : {notation, tablature}) {
    if (event != nullptr && grace) event->zeroDuration = kGraceBefore;
  }
  if (notation != nullptr) {
    notation->findMainPart();
    if (notation->mainPart != nullptr) {
      notation->mainPart->level = pitch.octave;
      notation->mainPart->accidental = pitch.accidental;
    }
  }

  for (std::size_t j = 1; j < notes.size(); ++j) {
    const GpxNote& note = *notes[j].note;
    const Pitch& more = notes[j].pitch;
    if (notation != nullptr) {
      ElementPainter& head = notation->addPart(LayoutNode::kFront, LayoutNode::kHeadKind, more.octave,
                                               more.accidental, numbers::formatInt(more.name));
      head.accidental = more.accidental;
      notationStyle.applyTo(head);
    }
    if (tablature == nullptr) continue;
    if (ElementPainter* head = tablatureHead(*tablature, strings, note.string)) {
      head->nameText = numbers::formatInt(note.fret);
      tablatureStyle.applyTo(*head);
    }
  }

  if (notation == nullptr) return;
  if (rhythm.tupletCount > 1) applyTuplet(target, *notation, tablature, rhythm.tupletCount);
  notation->rebuildParts();
}

void GpxBeatBuilder::applyTuplet(const GpxVoiceTarget& target, LayoutNode& notation, LayoutNode* tablature,
                                 int count) {
  const std::initializer_list<LayoutNode*> events{&notation, tablature};
  if (tuplet_.count == 0) {
    tuplet_ = Tuplet{count, 0, 0, 0, &notation, tablature, nullptr, nullptr};
    for (LayoutNode* event : events) {
      if (event != nullptr)
        event->addPart(LayoutNode::kFront, kTupletOpenKind, 0, 0, numbers::formatInt(count));
    }
  }
  // A grace note inside the run takes no time: it is left out of the sum and
  // of the shortest, which would otherwise be 0.
  const std::int64_t length = notation.durationTicks(target.bar.measureLength);
  if (length > 0) {
    tuplet_.sum += length;
    tuplet_.shortest = tuplet_.shortest == 0 ? length : std::min(tuplet_.shortest, length);
  }
  for (LayoutNode* event : events) {
    if (event != nullptr) event->tupletCode = count;
  }
  ++tuplet_.events;
  tuplet_.lastNotation = &notation;
  tuplet_.lastTablature = tablature;
  if (tuplet_.shortest > 0 && numbers::divide(tuplet_.sum, tuplet_.shortest) == tuplet_.count) closeTuplet();
}

void GpxBeatBuilder::closeTuplet() {
  if (tuplet_.count == 0) return;
  if (tuplet_.events >= 2) {
    for (LayoutNode* event : {tuplet_.lastNotation, tuplet_.lastTablature}) {
      if (event != nullptr) event->addPart(LayoutNode::kFront, kTupletCloseKind, 0, 0, git::kChordLead);
    }
  } else {
    // A mark cannot open and close on one event: a run of one has none.
    for (LayoutNode* event : {tuplet_.firstNotation, tuplet_.firstTablature}) {
      if (event == nullptr) continue;
      for (int i = 0; i < static_cast<int>(event->parts.size()); ++i) {
        if (event->parts[static_cast<std::size_t>(i)]->kind == kTupletOpenKind) {
          event->removePart(i);
          break;
        }
      }
    }
  }
  tuplet_ = {};
}

}  // namespace vexnor
