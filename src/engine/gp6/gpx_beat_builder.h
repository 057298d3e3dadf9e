// Turns the beats of a checked Guitar Pro 6 score into events: per beat one
// event in the voice's notation row (a pitch name and octave per note) and
// one in its tablature row (a fret per string), with the beat's note value,
// dots, grace flag and tuplet. Pitches come from fixed tunings and the frets.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "formats/gp6/gpx_score_data.h"
#include "foundation/text.h"
#include "model/element_record.h"

namespace vexnor {

class ElementBuilder;
class ElementOps;
class ElementPainter;
class LayoutNode;

// Where one voice of one track goes in one score bar.
struct GpxVoiceTarget {
  ElementOps& bar;
  int notationRow;
  int tablatureRow;
  // The tablature rows' strings: 4 or 6.
  int strings;
};

class GpxBeatBuilder {
 public:
  // A pitch as the notation rows write it.
  struct Pitch {
    int name = 0;  // the step's number, 1 to 7; 0 for none
    int octave = 0;
    int accidental = 0;  // 0 none, 1 sharp
  };

  GpxBeatBuilder(const GpxScoreData& data, const ElementBuilder& rows);

  // The beats of one voice in one bar, at the end of the target's cells.
  // Grace notes that end a bar lead into the next bar's first beat: when
  // `continues` (the same voice goes on in the next bar), they are kept for
  // the start of its cells, as a bar drops grace notes that come before
  // nothing.
  void addVoice(const GpxVoiceTarget& target, const GpxVoice& voice, bool continues);
  // The beat's two events at the end of the target's cells. A bar that is
  // full takes no more events; the beat is then left out.
  void addBeat(const GpxVoiceTarget& target, const GpxBeat& beat);

  // The pitch of the fret on the file's string s (0 the lowest) under the
  // fixed tuning of that many strings; none for a string the rows lack.
  static std::optional<Pitch> pitchOf(int strings, int string, int fret);
  // The fixed tuning for that many strings, as its tablature rows play it.
  static TextView tuningText(int strings);

 private:
  struct Tuplet {
    int count = 0;  // 0: none open
    std::int64_t sum = 0;
    std::int64_t shortest = 0;
    // The run's events so far; the opening marks stand on the first pair.
    int events = 0;
    LayoutNode* firstNotation = nullptr;
    LayoutNode* firstTablature = nullptr;
    LayoutNode* lastNotation = nullptr;
    LayoutNode* lastTablature = nullptr;
  };

  // After the last beat of a voice in a bar. A tuplet run still open ends at
  // its last event: an open run's mark would run on to the end of the line
  // and be carried to every line after it. Grace notes left at the end (the
  // voice stops there) become grace notes after the bar's last note, which
  // sound at the same place, just before the bar line.
  void finishVoice(const GpxVoiceTarget& target);
  void addRest(const GpxVoiceTarget& target, const GpxRhythm& rhythm);
  void addNotes(const GpxVoiceTarget& target, const GpxBeat& beat, const GpxRhythm& rhythm);
  // The tablature head that shows string s: the main head for string 0.
  static ElementPainter* tablatureHead(LayoutNode& event, int strings, int string);
  void applyTuplet(const GpxVoiceTarget& target, LayoutNode& notation, LayoutNode* tablature, int count);
  void closeTuplet();
  // The style of the parts added to the row: its font and size, read once per import.
  const ElementRecord::PartStyle& partStyle(int row) const;
  // A note that sounds on the rows' strings, with its pitch.
  struct Playable {
    const GpxNote* note;
    Pitch pitch;
  };
  // The notes of the beat that sound on the rows' strings, in file order.
  std::vector<Playable> playableNotes(const GpxBeat& beat, int strings) const;

  // The font and size a row gives the parts added to it; none read for a row the list lacks.
  struct RowStyle {
    Text fontSpec;
    float size = 0.0f;
    ElementRecord::PartStyle style;
  };

  const GpxScoreData& data_;
  const ElementBuilder& rows_;
  // One per row, made before any event: the rows do not change while the bars are built.
  std::vector<RowStyle> rowStyles_;
  Tuplet tuplet_;
  // Grace beats that ended a voice's bar, by the voice's tablature row.
  std::map<int, std::vector<const GpxBeat*>> carried_;
};

}  // namespace vexnor
