// Where the beat groups of one bar's meter end, asked of the name-group table
// once per row type and position: a bar's layout asks for every filler step
// and every event of every row, and most of them ask the same.
#pragma once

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

 private:
  // Positions past this are asked of the table each time: a damaged bar may be that long.
  static constexpr int kKeptPositions = 4096;
  struct Row {
    int type;
    // -1 not asked yet, else the answer.
    std::vector<std::int8_t> known;
  };
  const NameGroupTable* table_;
  Text meter_;
  std::vector<Row> rows_;
};

}  // namespace vexnor
