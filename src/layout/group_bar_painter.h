// The bars (beams) that join the stems of one group of events on a line: a
// sloped bar of one or more levels from the first stem to the last, short
// stubs for the levels only some stems have, a single flag glyph for a group
// of one, and the number of a tuplet run between its first and last stem.
//
// The line painter makes two painters per line (normal and small items),
// resets them, lets each event's symbol drawing append its stem item, then
// calls linkItems (one direction per group) and drawGroups (which draws and
// empties the list).
//
// Grouping: the items are walked in order; a group ends after an item that
// has a group break, whose value code is below 1, that is the last one, or
// whose next item's value code is below 1.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "layout/stem_item.h"

namespace vexnor {

class CommonUtil;
class GraphicsHub;
class ItemRecord;

class GroupBarPainter {
 public:
  // Bars of the small items are this much as thick and as far apart.
  static constexpr float kSmallFactor = 0.7f;
  // Stubs are this share of the head width long.
  static constexpr float kStubShare = 0.8f;
  // Without a fixed slope, the bars of a staff row slope at most this much.
  static constexpr float kStaffSlopeLimit = 0.15f;
  // The flag glyph of a one-item group: this code plus the bar count.
  static constexpr int kFlagUpBase = 65;
  static constexpr int kFlagDownBase = 111;
  // More bar levels than this never fit on a stem; a damaged value code
  // stops here rather than drawing for ever.
  static constexpr int kMostBarLevels = 64;

  explicit GroupBarPainter(const CommonUtil& appState);

  // Empties the list and keeps the group values and the small flag.
  void reset(float firstEnd, float secondEnd, bool smallItems);
  // The newest item; none when the list is empty.
  StemItem* lastItem();

  // Settles the direction of every group.
  void linkItems(const ItemRecord& row);
  // Staff rows with automatic direction follow the vote of the largest
  // direction weight (a zero-duration first event turns the group up); the
  // row's direction setting 1 turns the other rows up. Forced items keep
  // their own direction.
  void linkGroup(const ItemRecord& row, std::span<StemItem> group);
  // Draws every group and the numbers of the tuplet runs, then empties the
  // list; a row whose bar shift is the no-bars value keeps its items and
  // draws nothing.
  void drawGroups(GraphicsHub& hub, const ItemRecord& row);
  // The stems of one group with their bars, or the stem and flag of a group
  // of one; nothing when its first or last item is not joinable.
  void drawGroup(GraphicsHub& hub, std::span<StemItem> group, float barFontSize, const ItemRecord& row);

  // ---- Fields ----
  const CommonUtil& appState;
  // Appended by the events' symbol drawing, in drawing order.
  std::vector<StemItem> items;
  // Handed to every item's computeStemEnd.
  float endA = 0.0f;
  float endB = 0.0f;
  bool small = false;
  // Copied by the line painter from its drawing-enabled state; each new item
  // takes it as its joinable flag.
  bool enabled = true;

 private:
  // Whether the group that holds item i ends after it.
  bool closesGroup(std::size_t i) const;
  // The slope of the line from one stem end to another; 0 when the two
  // stand at the same x (or the slope is not a finite number).
  static float slopeBetween(const StemItem& from, const StemItem& to);
  // The tuplet number of the run from first to last (group_bar_numbers.cpp).
  void drawRunNumber(GraphicsHub& hub, const StemItem& first, const StemItem& last);
  void drawSingle(GraphicsHub& hub, StemItem& item, float barFontSize, float shift, const ItemRecord& row);
};

}  // namespace vexnor
