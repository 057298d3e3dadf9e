// How the page renderer wants the bar lines of one bar drawn, handed through
// the bar's drawing to its element groups unchanged.
#pragma once

namespace vexnor {

struct BarEdgeFlags {
  // The bar is on the screen line that holds the selection anchor.
  bool highlight = false;
  // The bar's group and its neighbour's form a joined repeat pair.
  bool joined = false;
};

}  // namespace vexnor
