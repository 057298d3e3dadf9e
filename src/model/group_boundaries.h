// Where the beat groups of one bar's meter end, asked of the name-group table
// once per row type and position: a bar's layout asks for every filler step
// and every event of every row, and most of them ask the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

class NameGroupTable;

class GroupBoundaries {
 public:
  // No table: no position ends a group. The table must outlive this.
  GroupBoundaries(const NameGroupTable* table, TextView meter) : table_(table), meter_(meter) {}

  bool isBoundary(int position, int rowType);

  // Where the groups of an empty bar's filling end, walking the bar `step` at a time: each
  // step that ends a group, and the first step that reaches the bar's length (which may pass
  // it). Every empty row of a type fills its bar alike, so the ends are worked out once.
  const std::vector<int>& fillGroupEnds(int rowType, int barLength, int step);

 private:
  // Positions past this are asked of the table each time: a damaged bar may be that long.
  static constexpr int kKeptPositions = 4096;
  // The answers under one grouping pattern, which they depend on alone.
  struct PatternAnswers {
    Text pattern;
    // -1 not asked yet, else the answer.
    std::vector<std::int8_t> known;
  };
  struct Row {
    int type;
    // Its place among answers_.
    std::size_t answers;
  };
  PatternAnswers& answersOfRow(int rowType);
  struct FillEnds {
    int rowType;
    int barLength;
    int step;
    std::vector<int> ends;
  };
  const NameGroupTable* table_;
  Text meter_;
  std::vector<Row> rows_;
  std::vector<PatternAnswers> answers_;
  std::vector<FillEnds> fillEnds_;
};

}  // namespace vexnor
