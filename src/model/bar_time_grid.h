// The time grid a bar layout spaces its events on: for each time position of
// the bar (in 1/512 of a whole note), the largest room per duration unit of
// the events that cover it (density) and the largest head extent of the
// events that start there (extent).
//
// Each bar's layout makes its own grid, which holds room for the positions the
// bar writes only: a position never written reads 0.0. Positions at or past
// kPositions are clamped to the last position: a bar that long (250 whole
// notes) still lays out, its tail squeezed into the last slot.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vexnor {

class BarTimeGrid {
 public:
  static constexpr int kPositions = 128000;

  BarTimeGrid();
  BarTimeGrid(const BarTimeGrid&) = delete;
  BarTimeGrid& operator=(const BarTimeGrid&) = delete;

  // Positions from .. to - 1 take the density where it is larger. Values only rise, so a
  // raise repeated (every empty row of a bar is filled alike) changes nothing and is skipped.
  void raiseDensity(int from, int to, float density);
  // Position at takes the extent where it is larger.
  void raiseExtent(int at, float extent);
  // Positions 0 .. last (inclusive) take the floor where it is larger.
  void raiseDensityFloor(int last, float floor);
  // The sum of the densities of positions from .. from + count - 1, added in order. The rows
  // of a bar mostly share their events' spans (every empty row is filled alike), so a sum
  // asked again with no density written since is kept rather than added up again.
  float densitySum(int from, int count) const;
  float density(int at) const;
  float extent(int at) const;
  // Makes positions 0 .. last (clamped) part of the walks below.
  void cover(int last);
  // The density and extent of every position covered or written, for walks over a whole bar.
  std::span<const float> densities() const { return {density_, held_}; }
  std::span<const float> extents() const { return {extent_, held_}; }

 private:
  static int clamped(int position);
  // The slot of a span in a table of `slots` kept spans.
  static std::size_t spanSlot(int from, int count, std::size_t slots);
  // Makes room for positions through last, which read 0.0 until written.
  void touch(int last);

  float addDensities(int from, int count) const;

  struct KeptSum {
    int from = 0;
    // 0: no sum kept (a count of 0 or less is never kept).
    int count = 0;
    // The density writes made when the sum was added up.
    std::uint64_t writes = 0;
    float sum = 0.0f;
  };
  struct DoneRaise {
    int first = 0;
    // Below first: no raise kept.
    int last = -1;
    std::uint32_t densityBits = 0;
  };
  static constexpr std::size_t kDoneRaises = 64;
  std::array<DoneRaise, kDoneRaises> doneRaises_{};

  static constexpr std::size_t kKeptSums = 64;
  mutable std::array<KeptSum, kKeptSums> keptSums_{};
  // Counted up at every write of density_, so that no sum kept from before it is taken.
  std::uint64_t densityWrites_ = 0;
  // A bar of a few whole notes keeps its positions in the grid itself, which lives on its
  // layout's stack; a longer one moves them to the heap.
  static constexpr std::size_t kInlinePositions = 2048;
  std::array<float, kInlinePositions> inlineDensity_;
  std::array<float, kInlinePositions> inlineExtent_;
  std::vector<float> heapDensity_;
  std::vector<float> heapExtent_;
  // Positions 0 .. held_ - 1 (the highest written or covered) hold values; room_ fit.
  float* density_ = inlineDensity_.data();
  float* extent_ = inlineExtent_.data();
  std::size_t held_ = 0;
  std::size_t room_ = kInlinePositions;
};

}  // namespace vexnor
