// What the user has selected in the score: an anchor (the first position
// selected since the last full clear) and the selected positions in the order
// they were added. It decides what a click adds or removes, describes the
// selection's kind for the panels, selects the parts like the anchor by named
// criteria, tells which handle of a part lies under the pointer, and copies
// the selected parts as element text and pastes such text at a position.
//
// selection_list.cpp holds the entries, paths, descriptions and handles;
// selection_list_copy.cpp the likeness selection, copying and pasting.
// Used on the engine thread; the engine and the controller read and write the
// public fields directly.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "foundation/text.h"
#include "model/box_value.h"
#include "model/position_record.h"

namespace vexnor {

class BarEditRecorder;
class ElementBuilder;
class ElementPainter;
class ElementReader;
class LayoutNode;
class SpanShapeList;
class TextBlockList;

class SelectionList {
 public:
  // Paste modes of insertTextAt.
  static constexpr int kEventBefore = 1;
  static constexpr int kEventAfter = 2;
  static constexpr int kPartBefore = 3;
  static constexpr int kPartAfter = 4;
  // Handle codes of hitPart: the part's centre, its left, right, top and
  // bottom middles; kFirstConnectorHandle + slot for a connector item.
  static constexpr int kCentreHandle = 0;
  static constexpr int kLeftHandle = 1;
  static constexpr int kRightHandle = 2;
  static constexpr int kTopHandle = 3;
  static constexpr int kBottomHandle = 4;
  static constexpr int kFirstConnectorHandle = 5;
  // indexOf: no entry in the bar, the last entry in the bar differed at the
  // row, or at the event.
  static constexpr int kNoBarMatch = -1;
  static constexpr int kRowDiffers = -2;
  static constexpr int kEventDiffers = -3;
  // Texts shorter than this are the plain mode; every criteria text is longer.
  static constexpr int kCriteriaMinLength = 5;
  static constexpr int kPathDepth = 5;

  // The span shapes may be none (a document without them).
  SelectionList(ElementReader& root, const SpanShapeList* shapes, const TextBlockList& blocks);
  SelectionList(const SelectionList&) = delete;
  SelectionList& operator=(const SelectionList&) = delete;

  // ---- Entries (selection_list.cpp) ----
  int size() const { return static_cast<int>(entries.size()); }
  // None for an index outside the entries.
  const PositionRecord* get(int index) const;
  const PositionRecord* getAnchor() const { return anchor ? &*anchor : nullptr; }
  // Makes the position the anchor; the entries stay (the edit history puts a
  // recorded anchor back).
  void setAnchor(const PositionRecord& position) { anchor = position; }
  // Empties everything: entries, anchor, counter, mode and boxes.
  void clear();
  // As clear, but countEntries takes the argument, and the anchor and the
  // counter go only when it is true.
  void clearEntries(bool resetAnchor);
  // In the plain mode a selected position (by indexOf) is removed when its
  // bar, row and event match; otherwise the position is added (the first one
  // also becomes the anchor). While selection is disabled this only empties.
  void toggle(int bar, int row, int event, int part, int subPart, int shape, int textBlock);
  void togglePath(int bar, int row, int event, int part, int textBlock) {
    toggle(bar, row, event, part, PositionRecord::kUnset, PositionRecord::kUnset, textBlock);
  }
  // The first entry in the bar (any bar for a negative bar) whose row and
  // event match (-1 is a wildcard for either), or whose shape or text block
  // is the given one; otherwise kNoBarMatch, kRowDiffers or kEventDiffers
  // for the last entry in the bar.
  int indexOf(int bar, int row, int event, int shape, int textBlock) const;
  static bool samePosition(const PositionRecord* a, const PositionRecord* b);
  // The smallest and largest bar index of the entries in out[0] and out[1];
  // entries without a bar (shapes, text blocks) do not count; both -1 when
  // no entry has a bar.
  void findFirstAndLast(std::span<int> out) const;

  // ---- Paths and descriptions (selection_list.cpp) ----
  // Levels 0 to 4 of the anchor into out[0..4]; the number of leading levels
  // that are 0 or more. 0 and out untouched without an anchor.
  int getAnchorPath(std::span<int> out) const;
  // The same for the entry at the index; 0 past the end.
  int getEntryPath(int index, std::span<int> out) const;
  // The selection-kind texts the panels compare: the item separator followed
  // by the kind words of the levels that are set.
  Text describeAnchor() const;
  Text describeEntry(int index) const;

  // ---- Handles (selection_list.cpp) ----
  // Which handle of the addressed part lies nearest the point: a connector
  // item's slot handle, 2 for a bar's element group, else the nearest of the
  // box's centre and edge middles (the side middles only from far enough
  // inside the box); -1 when the part no longer exists.
  int hitPart(const PositionRecord* position, float x, float y) const;

  // ---- Likeness, copy and paste (selection_list_copy.cpp) ----
  // Sets the criteria mode and selects every part of the score (header
  // parts included) that is like the anchor's part in every criterion the
  // text names; the anchor stays.
  void setMode(TextView criteria);
  // The selected parts (and text blocks) as element texts, each followed by
  // the copy separator; empty unless the selection lies in one event.
  Text toAttributeText() const;
  // Pastes copied part elements at the position: as new events before or
  // after its event, or as parts before or after its part. The bar is handed
  // to the recorder (when given) before it changes and laid out after;
  // out[0..3] then hold the bar, row, event and part reached. False when
  // nothing could be pasted there.
  bool insertTextAt(const ElementBuilder& rows, BarEditRecorder* recorder, int mode,
                    const PositionRecord* position, TextView text, std::span<int> out);

  // ---- What the selection addresses into ----
  ElementReader& reader() const { return root_; }
  // None for a document without span shapes.
  const SpanShapeList* spanShapes() const { return shapes_; }
  const TextBlockList& textBlocks() const { return blocks_; }

  // ---- Fields the engine and the controller use ----
  std::vector<PositionRecord> entries;
  int entryCounter = 0;
  int selectionKind = 0;
  // The type of the first selected entry's row, 0 when there is none: the tools offered follow it.
  int currentRowType = 0;
  Text modeText;
  BoxValue firstBox;
  float scaleValue = 1.0f;
  BoxValue secondBox;
  // Where the playback marker was last drawn (device units), set by the line drawing.
  BoxValue playbackBox;
  bool countEntries = true;
  bool singleEvent = true;
  bool stateFlag = false;
  bool selectionEnabled = true;

 private:
  // The criteria score of one part against the anchor's.
  int likeness(TextView criteria, const ElementPainter& part, const LayoutNode& node,
               const ElementPainter& anchorPart, const LayoutNode& anchorEvent, int bar, int row) const;
  void appendPartText(const PositionRecord& position, Text& out) const;

  std::optional<PositionRecord> anchor;
  ElementReader& root_;
  const SpanShapeList* shapes_;
  const TextBlockList& blocks_;
};

}  // namespace vexnor
