/*
 * Matches opening with closing connector items by key and opposite kind, linking each pair both
 * ways. pairNodeParts picks one list of each part and hands it to pairItems. Waiting items stay in
 * open_ between calls, so the order of calls decides the pairs, and the lists must outlive the
 * waiting pointers.
 */
#include "layout/connector_pairing.h"

#include <algorithm>

#include "layout/connector_painter.h"
#include "layout/connector_spec.h"
#include "layout/element_painter.h"
#include "model/layout_node.h"

namespace vexnor {

void ConnectorPairing::pairNodeParts(int key, LayoutNode& node, bool thirdList) {
  const int main = node.findMainPart();
  // Most events carry no connector items at all: a part without lists has none to pair.
  const auto& parts = node.parts;
  const auto hasLists = [](const auto& part) { return part != nullptr && part->hasLinkLists(); };
  if (std::none_of(parts.begin(), parts.end(), hasLists)) return;
  const int count = node.partCount();
  const auto pairPart = [&](int index) {
    ElementPainter* part = node.getPart(index);
    if (part == nullptr || !part->hasLinkLists()) return;
    if (thirdList) {
      pairItems(key, part->editLinks(2), kThirdListCode);
    } else {
      pairItems(key, part->editLinks(3), kFourthListCode);
    }
  };
  // With 4 parts and main part 1 the order is 0, 1, 3, 2; a main of -1 visits all from the last
  // back.
  const int forwardEnd = std::clamp(main, -1, count - 1);
  for (int i = 0; i <= forwardEnd; ++i) pairPart(i);
  for (int i = count - 1; i > forwardEnd; --i) pairPart(i);
}

void ConnectorPairing::pairItems(int key, ConnectorPainter& list, int linkCode) {
  for (const auto& item : list.items) {
    item->partner = nullptr;
    // Plain labels have kind 1 and wait here too, but parseKind gives no -1 to take them.
    if (item->kind > 0) {
      open_.push_back({key, item.get()});
    } else if (item->kind < 0) {
      const auto match = std::find_if(open_.begin(), open_.end(), [&](const IndexSlot& slot) {
        return slot.key == key && slot.item->kind == -item->kind;
      });
      if (match == open_.end()) continue;
      item->partner = match->item;
      match->item->partner = item.get();
      item->alignCode = linkCode;
      match->item->alignCode = linkCode;
      open_.erase(match);
    }
  }
}

}  // namespace vexnor
