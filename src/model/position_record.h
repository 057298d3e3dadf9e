// The address of any object of the score: a bar, a cell, an event, a part, a
// connector item of a part, an element group of a bar, a span shape or a text
// block, as seven int levels (-1 = unset). The selection keeps these, the edit
// history stores them as position texts, and the engine's hit search gathers
// the best candidate under the pointer in one through offer.
#pragma once

#include <span>

#include "foundation/text.h"
#include "model/box_value.h"

namespace vexnor {

class ElementReader;
class SpanShapeList;
class TextBlockList;

class PositionRecord {
 public:
  static constexpr int kLevelCount = 7;
  static constexpr int kUnset = -1;

  // Special codes of level 1 (row).
  static constexpr int kOpeningGroup = -10;
  static constexpr int kClosingGroup = -11;
  static constexpr bool isGroupRow(int row) { return row == kOpeningGroup || row == kClosingGroup; }
  static constexpr int kWholeBar = -21;
  // Special codes of level 2 (event).
  static constexpr int kHeaderNode = -22;
  static constexpr int kGlyphBoxes = -16;  // under kOpeningGroup or kClosingGroup

  // Level 4 holds slot x 1000 + index; every code from 3000 up is slot 3.
  static constexpr int kConnectorSlotCount = 4;
  static constexpr int kConnectorSlotSpan = 1000;

  int barIndex = kUnset;        // level 0
  int rowIndex = kUnset;        // level 1
  int eventIndex = kUnset;      // level 2
  int partIndex = kUnset;       // level 3
  int subPartCode = kUnset;     // level 4
  int shapeIndex = kUnset;      // level 5
  int textBlockIndex = kUnset;  // level 6
  // Squared distance of a hit candidate from the pointer; negative = none yet.
  float distance = -1.0f;
  int priority = kUnset;
  BoxValue box;

  // Level 0..6 by number; kUnset for a number outside that range.
  int level(int index) const;
  // Ignored for a number outside 0..6.
  void setLevel(int index, int value);

  // Takes the candidate when its priority is higher, or equal while this
  // record has no distance yet or a strictly larger one (the first of equal
  // candidates stays). The candidate addresses levels 0 to 5; level 6 becomes
  // unset whatever is passed for it. The box's edges are copied, marked set.
  void offer(int candidatePriority, float candidateDistance, int bar, int row, int event, int part,
             int subPart, int shape, int ignoredTextBlock, const BoxValue& candidateBox);

  // Resets the box, then copies in the edges (not the rotation) of the
  // addressed object's box, marked set: the span shape at level 5 when a
  // shape list is given, else the text block at level 6 when a block list is
  // given, else the grid object through the root. Anything that no longer
  // exists leaves the box reset.
  void resolveBox(ElementReader* root, const SpanShapeList* shapes, const TextBlockList* blocks);

  // Levels 0, 1, 2, 3, 5, 6 in decimal, joined by texts::kPositionLevelSeparator.
  Text toText() const;
  // Reads a position text written by toText. Texts of 3 characters or fewer
  // and texts of fewer than six fields are ignored (true, nothing changes);
  // further fields are ignored. A field that is not a decimal integer that
  // fits an int changes nothing and gives false. Level 4 keeps its value.
  bool parseText(TextView text);

  // Copies all seven levels from exactly seven entries; any other length
  // changes nothing and gives false.
  bool fromArray(std::span<const int> levels);
  // Writes the levels into the first seven entries; a shorter array gets the
  // entries that fit and the result is false.
  bool toArray(std::span<int> out) const;

  // The connector slot (0..3) and the item index within it of a level-4 code;
  // both kUnset for a negative code.
  static int connectorSlot(int subPartCode);
  static int connectorItemIndex(int subPartCode);
};

}  // namespace vexnor
