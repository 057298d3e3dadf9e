// The header of a cell that holds no header node of its own. Most cells say nothing in
// their header: their node would be the default one (a main part and header items 1 to 5,
// all without text), so it is implied rather than made, and only what the layout, the
// drawing and the cell's flag write into that node is kept here, as values.
#pragma once

#include <array>
#include <cstdint>

#include "model/box_value.h"

namespace vexnor {

struct ImpliedHeader {
  // The main part's font. Measuring a staff or tablature row's header node sets it, and it
  // is written with the node.
  enum class MainFont : std::uint8_t { kText, kStaff, kSmall };
  MainFont mainFont = MainFont::kText;
  // Header items 3 and 4 keep the cell's header numbers plus 1.
  int firstNumber = 0;
  int secondNumber = 0;
  // The boxes of header items 1 to 5 as the layout and the drawing place them.
  std::array<BoxValue, 5> itemBoxes{};
  // The row type and size the node was last measured for, so that a node made later is
  // measured as the layout measured it.
  bool measured = false;
  int measuredRowType = 0;
  float measuredSize = 0.0f;
};

}  // namespace vexnor
