// The time grid a bar layout spaces its events on: for each time position of
// the bar (in 1/512 of a whole note), the largest room per duration unit of
// the events that cover it (density) and the largest head extent of the
// events that start there (extent).
//
// The layout runs after every edit, so one grid is kept per thread and only
// the part the last bar touched is cleared for the next one. Positions at or
// past kPositions are clamped to the last position: a bar that long (250 whole
// notes) still lays out, its tail squeezed into the last slot.
#pragma once

#include <span>
#include <vector>

namespace vexnor {

class BarTimeGrid {
 public:
  static constexpr int kPositions = 128000;

  // The calling thread's grid, cleared for a new bar.
  static BarTimeGrid& forNewBar();

  // Clears what the last bar wrote; every position reads 0.0 afterwards.
  void clear();
  // Positions from .. to - 1 take the density where it is larger.
  void raiseDensity(int from, int to, float density);
  // Position at takes the extent where it is larger.
  void raiseExtent(int at, float extent);
  // Positions 0 .. last (inclusive) take the floor where it is larger.
  void raiseDensityFloor(int last, float floor);
  // The sum of the densities of positions from .. from + count - 1, added in order.
  float densitySum(int from, int count) const;
  float density(int at) const;
  float extent(int at) const;
  // Every position's density and extent, for walks over a whole bar.
  std::span<const float> densities() const { return density_; }
  std::span<const float> extents() const { return extent_; }

 private:
  static int clamped(int position);
  // Widens the range the next clear has to zero.
  void touch(int last);

  std::vector<float> density_ = std::vector<float>(kPositions, 0.0f);
  std::vector<float> extent_ = std::vector<float>(kPositions, 0.0f);
  // The highest position written since the last clear; -1 for none.
  int touched_ = -1;
};

}  // namespace vexnor
