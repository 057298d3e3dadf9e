// One future row of the imported document: its identity, kind and type, its
// name, font, measures and spans.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/musicxml/measure_record.h"
#include "formats/musicxml/span_tracker.h"
#include "foundation/text.h"

namespace vexnor {

class ImportedRow {
 public:
  // A head row of our documents, its member rows (the voices, kind 2) and
  // text rows (lyrics and verses, kind 1).
  static constexpr int kHeadKind = 0;
  static constexpr int kTextKind = 1;
  static constexpr int kVoiceKind = 2;

  // A row with a new time-based id.
  ImportedRow(int kind, TextView partId, TextView font, float size);

  // The row element of our document.
  Text toText() const;

  std::int64_t id = 0;
  // The head row's id for member and text rows; 0 for a head row.
  std::int64_t groupId = 0;
  int kind = 0;
  int rowType = 0;
  Text partId;
  Text displayName;
  // The row shows its name before its first bar (a part's first staff).
  bool showsName = false;
  Text font;
  float size = 25.0f;
  std::vector<MeasureRecord> measures;
  SpanTracker spans;
};

}  // namespace vexnor
