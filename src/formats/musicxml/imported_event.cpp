/*
 * Holds one imported note, chord or rest as a list of part records and turns it into an event of
 * the score model. The constructor stores the main part, and addPart puts further parts before it
 * or cancels an opposite one. Both make their records through makeRecord, which moves pitches by
 * the key's offset. appendTo finally copies timing and parts into a cell's new event and sorts
 * them there, leaving the records unchanged.
 */
#include "formats/musicxml/imported_event.h"

#include <algorithm>
#include <array>
#include <memory>

#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "layout/element_painter.h"
#include "model/element_record.h"
#include "model/layout_node.h"
#include "model/model_texts.h"

namespace vexnor {

namespace {

bool isPitchKind(int kind) { return kind == ImportedEvent::kHeadKind || kind == ImportedEvent::kMainKind; }

// Note heads are stored relative to the key: the model's transposition by
// minus the key's offset gives the new name, octave and accidental.
NoteRecord makeRecord(int kind, TextView text, int accidental, int octave, int keyOffset, float size,
                      TextView font) {
  // The untransposed values are stored first, so they remain when the key offset is 0, the kind
  // has no pitch or the transposition does not return 1.
  NoteRecord record;
  record.kind = kind;
  record.text = Text(text);
  record.octave = octave;
  // Text that is not a whole number, such as a name or mark, carries no accidental.
  record.accidental = TextHelpers::isInteger(text) ? accidental : 0;
  record.size = size;
  record.font = Text(font);
  if (keyOffset != 0 && isPitchKind(kind)) {
    std::array<Text, 3> moved;
    if (ElementPainter::transposePitch(kind, octave, text, record.accidental, -keyOffset, moved) == 1) {
      // The result arrives as texts in the order octave, name, accidental. An octave that does not
      // parse keeps the old one, while an accidental falls back to 0.
      record.octave = numbers::parseInt(moved[0]).value_or(octave);
      record.text = moved[1];
      record.accidental = numbers::parseInt(moved[2]).value_or(0);
    }
  }
  return record;
}

}  // namespace

ImportedEvent::ImportedEvent(const Timing& timing, TextView text, int accidental, int octave, int keyOffset,
                             float size, TextView font)
    : timing(timing) {
  parts.push_back(makeRecord(kMainKind, text, accidental, octave, keyOffset, size, font));
}

NoteRecord* ImportedEvent::addPart(int kind, TextView text, int accidental, int octave, int keyOffset,
                                   float size, TextView font) {
  // A negative kind cancels the first part of the opposite kind instead of joining it: adding -1
  // to an event that holds 1 removes the 1 and stores neither. The order of calls matters, because
  // adding 1 after -1 keeps both.
  if (kind < 0) {
    const auto opposite = std::find_if(parts.begin(), parts.end(),
                                       [kind](const NoteRecord& part) { return part.kind == -kind; });
    if (opposite != parts.end()) {
      parts.erase(opposite);
      // Null means the pair cancelled out, so a caller must check before it edits the returned
      // record.
      return nullptr;
    }
  }
  // Inserting at the front shifts the other records, so a pointer from an earlier call must not be
  // used after this one.
  parts.insert(parts.begin(), makeRecord(kind, text, accidental, octave, keyOffset, size, font));
  return &parts.front();
}

NoteRecord* ImportedEvent::mainPart() {
  for (NoteRecord& part : parts) {
    if (part.kind == kMainKind) return &part;
  }
  return nullptr;
}

// The cast is sound because the non-const overload changes nothing itself.
const NoteRecord* ImportedEvent::mainPart() const { return const_cast<ImportedEvent*>(this)->mainPart(); }

Text ImportedEvent::mainText() const {
  const NoteRecord* main = mainPart();
  return main != nullptr ? main->text : Text();
}

bool ImportedEvent::isRest() const { return mainText() == texts::kRestText; }

int ImportedEvent::length(int measureLength) const {
  return LayoutNode::durationOf(measureLength, timing.valueCode, timing.dots, timing.zeroDuration);
}

void ImportedEvent::appendTo(ElementRecord& cell) const {
  const bool rest = isRest();
  // Rests and events with the mark flag get no stem.
  const int stemMode = rest || timing.markFlag ? LayoutNode::kNoStemMode : 0;
  LayoutNode& event = cell.insertEvent(ElementRecord::kAppend, timing.valueCode, timing.dots,
                                       timing.tupletCode, stemMode, timing.zeroDuration ? 1 : 0);
  if (rest) event.eventKind = LayoutNode::kRestEvent;
  for (const NoteRecord& record : parts) {
    auto part = std::make_unique<ElementPainter>(event.model, event.graphics);
    part->kind = record.kind;
    part->level = record.octave;
    part->nameText = record.text;
    part->fontSpec = record.font;
    part->size = record.size;
    part->accidental = record.accidental;
    part->accidentalShown = record.accidental;
    part->wholeText = record.wholeText;
    // The names cross over here: the record's octave became the part's level above, and the
    // record's level becomes its style.
    part->style = record.level;
    for (int slot = 0; slot < NoteRecord::kSpanSlotCount; ++slot) {
      for (const NoteRecord::SpanEntry& entry : record.spanSlots[slot]) {
        part->editLinks(slot).insertItem(ConnectorPainter::kAppend, 0, entry.value, 0, entry.text,
                                         record.font, numbers::formatFloat(entry.size));
      }
    }
    event.parts.push_back(std::move(part));
  }
  // Highest order code first. The sort is stable, so parts with equal codes keep their order from
  // the list, where the latest added comes first.
  std::stable_sort(event.parts.begin(), event.parts.end(),
                   [](const auto& a, const auto& b) { return a->orderCode() > b->orderCode(); });
  // Looked up once all the parts are in place, since the event was created before it had them.
  event.findMainPart();
}

}  // namespace vexnor
