// One part of an imported event: a note head, a rest or extension text, a
// mark or one end of a span, with what our document stores of a part.
#pragma once

#include <array>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

struct NoteRecord {
  // One entry of a span slot (a text hung on one of the part's four lists).
  struct SpanEntry {
    Text text;
    float size = 36.0f;
    int value = 0;
  };
  static constexpr int kSpanSlotCount = 4;

  int kind = 0;
  // A note's octave; a mark's sign (+1 above, -1 below).
  int octave = 0;
  // The note-name number, a rest or extension text, or a mark's text.
  Text text;
  Text font;
  float size = 36.0f;
  // 0 none, 1 sharp, 2 flat.
  int accidental = 0;
  int wholeText = 1;
  // 3 for the kind-12 marks (placed like text), else 0.
  int level = 0;
  std::array<std::vector<SpanEntry>, kSpanSlotCount> spanSlots;
};

}  // namespace vexnor
