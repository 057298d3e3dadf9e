#include "model/group_boundaries.h"

#include <algorithm>

#include "foundation/name_group_table.h"

namespace vexnor {

bool GroupBoundaries::isBoundary(int position, int rowType) {
  if (table_ == nullptr) return false;
  if (position < 0 || position >= kKeptPositions) return table_->isGroupBoundary(meter_, position, rowType);
  auto row = std::ranges::find(rows_, rowType, &Row::type);
  if (row == rows_.end()) {
    rows_.push_back({rowType, {}});
    row = rows_.end() - 1;
  }
  const auto at = static_cast<std::size_t>(position);
  if (at >= row->known.size()) row->known.resize(at + 1, -1);
  std::int8_t& known = row->known[at];
  if (known < 0) known = table_->isGroupBoundary(meter_, position, rowType) ? 1 : 0;
  return known == 1;
}

}  // namespace vexnor
