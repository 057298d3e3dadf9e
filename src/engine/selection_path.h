// The five leading levels of a selected position (bar, row, event, part,
// sub-part), as SelectionList::getAnchorPath and getEntryPath fill them.
#pragma once

#include <array>

#include "model/position_record.h"
#include "model/selection_list.h"

namespace vexnor {

using SelectionPath = std::array<int, SelectionList::kPathDepth>;

// Every level unset: what a path reads as without an anchor.
inline SelectionPath unsetSelectionPath() {
  SelectionPath path;
  path.fill(PositionRecord::kUnset);
  return path;
}

}  // namespace vexnor
