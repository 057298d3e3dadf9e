// One event of the import records: a note, chord or rest piece with its
// timing and its parts. Parts are kept front first, as our document orders
// them before sorting; note heads are written relative to the key.
#pragma once

#include <vector>

#include "formats/musicxml/note_record.h"
#include "foundation/text.h"

namespace vexnor {

class ElementRecord;

class ImportedEvent {
 public:
  static constexpr int kHeadKind = 2;
  static constexpr int kMainKind = 3;

  struct Timing {
    int valueCode = 0;
    int dots = 0;
    int tupletCode = 0;
    bool zeroDuration = false;
    // Set for notes drawn without a stem.
    bool markFlag = false;
  };

  // The event and its main part (kind 3) with the text, accidental and
  // octave, made relative to the key by keyOffset semitones.
  ImportedEvent(const Timing& timing, TextView text, int accidental, int octave, int keyOffset, float size,
                TextView font);

  // A new part at the front (a kind-3 part becomes the main part). A part of
  // negative kind meeting a part of the opposite kind removes that part and
  // is not added: a mark opening and closing on one event vanishes. None then.
  NoteRecord* addPart(int kind, TextView text, int accidental, int octave, int keyOffset, float size,
                      TextView font);
  // The main part; none when it was removed.
  NoteRecord* mainPart();
  const NoteRecord* mainPart() const;
  Text mainText() const;
  bool isRest() const;
  // In 1/512 of a whole note; the measure length for the whole-bar code; 0
  // for a zero-duration event.
  int length(int measureLength) const;

  // Appends the event to the cell as our document's event, its parts sorted
  // by their order codes, largest first.
  void appendTo(ElementRecord& cell) const;

  Timing timing;
  std::vector<NoteRecord> parts;
  // Lyrics events only: the verse texts by verse slot.
  std::vector<Text> verses;
};

}  // namespace vexnor
