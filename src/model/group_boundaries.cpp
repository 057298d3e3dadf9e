#include "model/group_boundaries.h"

#include <algorithm>
#include <utility>

#include "foundation/name_group_table.h"

namespace vexnor {

GroupBoundaries::PatternAnswers& GroupBoundaries::answersOfRow(int rowType) {
  auto row = std::ranges::find(rows_, rowType, &Row::type);
  if (row != rows_.end()) return answers_[row->answers];
  Text pattern = table_->groupPattern(meter_, rowType);
  // Row types that group alike share their answers.
  auto same = std::ranges::find(answers_, pattern, &PatternAnswers::pattern);
  const auto index = static_cast<std::size_t>(same - answers_.begin());
  if (same == answers_.end()) answers_.push_back({std::move(pattern), {}});
  rows_.push_back({rowType, index});
  return answers_[index];
}

bool GroupBoundaries::isBoundary(int position, int rowType) {
  if (table_ == nullptr) return false;
  if (position < 0 || position >= kKeptPositions) return table_->isGroupBoundary(meter_, position, rowType);
  PatternAnswers& answers = answersOfRow(rowType);
  const auto at = static_cast<std::size_t>(position);
  if (at >= answers.known.size()) answers.known.resize(at + 1, -1);
  std::int8_t& known = answers.known[at];
  if (known < 0) known = NameGroupTable::endsGroup(answers.pattern, position) ? 1 : 0;
  return known == 1;
}

const std::vector<int>& GroupBoundaries::fillGroupEnds(int rowType, int barLength, int step) {
  for (const FillEnds& kept : fillEnds_) {
    if (kept.rowType == rowType && kept.barLength == barLength && kept.step == step) return kept.ends;
  }
  std::vector<int> ends;
  if (step >= 1) {
    for (int at = 0; at < barLength;) {
      const int left = barLength - at;
      at += step;
      if (isBoundary(at, rowType) || left <= step) ends.push_back(at);
    }
  }
  fillEnds_.push_back({rowType, barLength, step, std::move(ends)});
  return fillEnds_.back().ends;
}

}  // namespace vexnor
