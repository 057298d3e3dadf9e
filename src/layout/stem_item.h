// The stem of one event whose stem a group bar (a beam) may join. While an
// event draws its symbols it fills one item and hands it to the row's group
// bar painter; the painter cuts the items into groups, settles each group's
// direction through the items' votes, and then asks each item where its stem
// ends and to draw it.
//
// Lengths are page units with y growing downwards. An item is filled once;
// afterwards only the up flag and the stem end change.
#pragma once

#include <span>

namespace vexnor {

class CommonUtil;
class ElementPainter;
class GraphicsHub;
class ItemRecord;
class LayoutNode;

class StemItem {
 public:
  // Direction modes: the group decides, or the event forces its stem down or up.
  static constexpr int kAutomatic = 0;
  static constexpr int kForcedDown = 1;
  static constexpr int kForcedUp = 2;
  // voteDirection's answer when the item does not change the vote.
  static constexpr int kNoVote = -1;

  // Stores the values; the stem end and the up flag keep 0 and false.
  void initInstance(LayoutNode* ownerEvent, int valueCodeValue, int groupBreakValue, float xValue,
                    float headWidthValue, float stemLengthValue, int directionWeightValue,
                    int directionModeValue, int upperHeadIndex, int lowerHeadIndex, bool joinableValue);

  // The stem's x offset from x for a row kind: on the right edge of an
  // up-stem head and the left edge of a down-stem head on staff rows, in the
  // middle of the head on the two tablature kinds, 0 elsewhere.
  float stemOffset(int rowKind) const;
  // Works out the stem end from the heads and the fixed stem length, or from
  // the event's bounds and the group's two values, and stores it.
  void computeStemEnd(const ItemRecord& row, float firstGroupValue, float secondGroupValue);
  // The stem from its heads to the stored stem end.
  void drawStem(GraphicsHub& hub, const ItemRecord& row, const CommonUtil& appState) const;
  // The stem from its heads to endY; nothing when either head is missing.
  void drawStemTo(GraphicsHub& hub, const ItemRecord& row, const CommonUtil& appState, float endY) const;
  // Stores the direction here and in the owner event.
  void setStemUp(bool stemUp);
  // One vote of the automatic direction: when the weight's size is above
  // best[0] it becomes best[0] and the answer is 1 (up, a positive weight)
  // or 0; otherwise kNoVote. An empty best is a caller error: kNoVote.
  int voteDirection(std::span<int> best) const;

  // The heads the stem runs between; none for an index outside the owner's parts.
  ElementPainter* upperHeadPart() const;
  ElementPainter* lowerHeadPart() const;

  // ---- Fields ----
  // The event's value code; below 1 the item is never joined by a bar.
  int valueCode = 0;
  // Above 0: the painter ends the current group after this item.
  int groupBreak = 0;
  int directionMode = kAutomatic;
  // Left edge of the event's head column.
  float x = 0.0f;
  // y of the stem's free end, at the bar.
  float stemEnd = 0.0f;
  float headWidth = 0.0f;
  // 0: the end comes from the group's values.
  float stemLength = 0.0f;
  // Not owned; the event outlives the painter's list.
  LayoutNode* owner = nullptr;
  // Indexes into the owner's parts of the highest and the lowest head.
  int upperHead = -1;
  int lowerHead = -1;
  // Its size ranks the item in the direction vote, its sign gives the vote.
  int directionWeight = 0;
  bool up = false;
  // The painter's enabling flag when the item was made.
  bool joinable = false;
};

}  // namespace vexnor
