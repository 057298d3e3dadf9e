// One line of a page: a row of header text blocks (isTextLine 1, its index range names
// text blocks) or a line of bars (its index range names bars, one slot per row). Lines of
// bars live in the LineCache from one layout pass to the next and are measured only while
// dirty. Engine thread only; painters read them after the pass.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text.h"
#include "layout/line_painter_slot.h"

namespace vexnor {

class CommonUtil;
class ElementBuilder;
class ElementReader;

class LayoutLine {
 public:
  // The line number of a row of header text blocks.
  static constexpr int kHeaderLineKey = -1;

  explicit LayoutLine(int key);

  // count fresh slots, replacing any the line had.
  void createSlots(int count);
  // The slot of the row; none out of range.
  LinePainterSlot* slot(int row);
  const LinePainterSlot* slot(int row) const;
  int slotCount() const { return static_cast<int>(slots.size()); }
  bool holdsBar(int barIndex) const {
    return isTextLine == 0 && firstIndex <= barIndex && barIndex <= lastIndex;
  }

  // Collects the note-name line extents of a staff or tablature row over the line's bars
  // into the row slot's box groups (layout_line_content.cpp); other rows only get their
  // stroke width. Stops quietly, keeping what it has, at a record that is missing.
  void drawContent(ElementReader& reader, const ElementBuilder& rows, const CommonUtil& appState, int row,
                   bool highlight);

  // Unique to this line among all lines made: a line measured again is a new line, so a
  // drawing kept under this number was made from what the line still holds.
  const std::uint64_t serial;
  int isTextLine = 0;
  float bottom = 0.0f;
  // The aligned width of the line's bars.
  float columnWidth = 0.0f;
  float top = 0.0f;
  float firstBarHeaderWidth = 0.0f;
  // The bar ids the line was measured with, each followed by the id separator.
  Text signature;
  float height = 0.0f;
  float indent = 0.0f;
  float entryIndent = 0.0f;
  float headerWidthSum = 0.0f;
  float averageBarWidth = 0.0f;
  // 2 while the rows show their short labels, 0 for full labels.
  int labelMode = 0;
  // Free width per duration unit that justifies the line.
  float spread = 0.0f;
  float topInset = 0.0f;
  float bottomInset = 0.0f;
  float topSpacing = 0.0f;
  float firstBarLead = 0.0f;
  int firstIndex = 0;
  int lastIndex = 0;
  int restartBar = 0;
  // Duration from the start of the score to the end of the line.
  int endTime = 0;
  int duration = 0;
  // 1-based number of the line of bars in the document; kHeaderLineKey for header rows.
  int lineKey;
  int firstVisibleRow = -1;
  int lastVisibleRow = -1;
  // Shown rows that belong to no group.
  int headRowCount = 0;
  std::vector<LinePainterSlot> slots;
  // The indexes of the shown rows of types -3..0, each followed by the row list separator.
  Text visibleRowList;
  // What the measuring took from outside the line's bars (the spans carried in, the
  // selected row); part of the reuse key.
  Text outsideKey;
  bool dirty = true;
  // What moving the line to the top of a page changes, as it was measured, so that a line
  // taken from the cache starts from its measured state again.
  struct MeasuredSpacing {
    float topSpacing = 0.0f;
    float height = 0.0f;
    float groupSpacing = 0.0f;
  };
  MeasuredSpacing measuredSpacing;
};

}  // namespace vexnor
