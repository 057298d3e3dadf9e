// The spans of one import row (slurs, ties, tuplet brackets, hairpins): opened
// and closed on events while the notes are read, resolved into start and end
// parts once the part is finished.
#pragma once

#include <vector>

#include "foundation/text.h"

namespace vexnor {

class ImportedEvent;

class SpanTracker {
 public:
  // A new span of the kind (above 0) starting at the event.
  void open(int kind, int sign, ImportedEvent* start, TextView text);
  // Ends the latest open span of the kind at the event; nothing when none
  // is open.
  void close(int kind, ImportedEvent* end);
  // Adds to each kept span's start event a part of its kind with its sign and
  // text, and to its end event a part of the negative kind. Spans without an
  // end, those starting and ending on one event and repeats of a kept span
  // are dropped. Empties the list.
  void resolve(int keyOffset, float size, TextView font);

  // Span values of grace notes, taken by the next note.
  std::vector<Text> graceValues;

 private:
  struct Span {
    ImportedEvent* start = nullptr;
    ImportedEvent* end = nullptr;
    int kind = 0;
    int sign = 1;
    Text text;
  };
  std::vector<Span> spans_;
};

}  // namespace vexnor
