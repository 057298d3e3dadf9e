// One bar of the imported document: the measures of equal index of every
// row, one cell per row, with the first row's bar lines, time signature, key
// and multi-bar count.
#pragma once

#include <vector>

#include "formats/musicxml/measure_record.h"
#include "foundation/text.h"

namespace vexnor {

class CommonUtil;
class GraphicsHub;
class ImportedEvent;

class ImportedBar {
 public:
  struct Cell {
    // Not owned: the events stay with their rows.
    std::vector<const ImportedEvent*> events;
  };

  // A bar taking its time signature, key, bar lines and multi-bar count from
  // the measure.
  explicit ImportedBar(const MeasureRecord& first);

  // The bar element of our document, made through the score model's own bar,
  // cell, event and part records on the drawing context, appended to the
  // document's text where it is written.
  void appendText(Text& out, CommonUtil& state, GraphicsHub& hub) const;
  // True when no cell holds anything but rests.
  bool holdsOnlyRests() const;

  Text timeSignature;
  Text keyName;
  int keyPosition = 0;
  MeasureRecord::BarLine left;
  MeasureRecord::BarLine right;
  int restCount = 0;
  // The score's opening bar: its time signature is shown although the
  // document's time signature is the same.
  bool opening = false;
  bool removed = false;
  std::vector<Cell> cells;
};

}  // namespace vexnor
