// One measure of one import row: its time signature, key, bar lines and
// events, and the checks and filling done on it before it becomes a cell.
#pragma once

#include <memory>
#include <vector>

#include "formats/musicxml/imported_event.h"
#include "foundation/text.h"

namespace vexnor {

class MeasureRecord {
 public:
  struct BarLine {
    int code = 0;
    Text text;
  };

  // n x (512 / d) of the "n/d" time signature text; 0 when either is 0 or
  // the text does not read.
  int measureLength() const;
  // True when every event is a rest and their lengths do not fill part of
  // the measure (none, or at least the whole measure).
  bool holdsOnlyRests() const;
  // Fills the measure up with quarter, eighth and sixteenth rests (a rest
  // taking a dot where that fills the gap exactly), then closes a gap below
  // a sixteenth with the shorter values down to the shortest one.
  void fillWithRests(float size, TextView font);

  ImportedEvent& append(std::unique_ptr<ImportedEvent> event);
  ImportedEvent* lastEvent() const { return events.empty() ? nullptr : events.back().get(); }

  Text timeSignature;
  // The key that starts in this measure, if any.
  Text keyName;
  // The key and transposition of the part in this measure, for every row of the part.
  Text partKey;
  int transposition = 0;
  // In quarter notes from the measure's start.
  int keyPosition = 0;
  std::vector<std::unique_ptr<ImportedEvent>> events;
  BarLine left;
  BarLine right;
  bool wholeMeasureRest = false;
  bool onlyRests = false;
  // A voice measure without events of its own: its cell stays empty.
  bool markedEmpty = false;
  // The multi-bar rest count; 0 for none.
  int storedNumber = 0;
};

}  // namespace vexnor
