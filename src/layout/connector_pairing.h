// Pairs the opening and closing connector items of the events of one bar:
// an item of positive kind waits; a later item of the opposite (negative)
// kind under the same key takes the oldest waiting one as its partner. The
// bar layout keys the items by their event's onset, so that an item that
// opens at one onset pairs with one that closes there, in any row. Items
// still waiting at the end of the bar stay unpaired.
//
// Not the bar-line marks' GlyphPainter: those close the newest open mark of a
// side row by row; connector pairs close the oldest one at an onset.
#pragma once

#include <vector>

namespace vexnor {

class ConnectorPainter;
class ConnectorSpec;
class LayoutNode;

class ConnectorPairing {
 public:
  // Link codes the items of a pair get: paired in a part's third or fourth list.
  static constexpr int kThirdListCode = 1;
  static constexpr int kFourthListCode = 2;

  // Pairs the items of every part of the event, in pairing order (from the
  // first part to the main part, then from the last part back): of each
  // part's third list when thirdList is set, else of its fourth.
  void pairNodeParts(int key, LayoutNode& node, bool thirdList);
  // Pairs the items of one list in order; each item's partner is cleared
  // first.
  void pairItems(int key, ConnectorPainter& list, int linkCode);

 private:
  struct IndexSlot {
    int key = 0;
    ConnectorSpec* item = nullptr;
  };
  // Oldest first.
  std::vector<IndexSlot> open_;
};

}  // namespace vexnor
