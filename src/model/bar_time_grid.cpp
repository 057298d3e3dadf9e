#include "model/bar_time_grid.h"

#include <algorithm>
#include <bit>

namespace vexnor {

BarTimeGrid& BarTimeGrid::forNewBar() {
  // One per thread: the engine lays bars out on its own thread, tests and
  // tools on theirs, and no two layouts share a grid.
  thread_local BarTimeGrid grid;
  grid.clear();
  return grid;
}

void BarTimeGrid::clear() {
  if (touched_ < 0) return;
  const auto end = static_cast<std::ptrdiff_t>(touched_) + 1;
  std::fill(density_.begin(), density_.begin() + end, 0.0f);
  std::fill(extent_.begin(), extent_.begin() + end, 0.0f);
  touched_ = -1;
  ++densityWrites_;
  ++clears_;
}

std::size_t BarTimeGrid::spanSlot(int from, int count, std::size_t slots) {
  // A multiplicative hash: event spans start and end on multiples of a power of two.
  const std::uint32_t mixed =
      static_cast<std::uint32_t>(from) * 0x9E3779B1u + static_cast<std::uint32_t>(count) * 0x85EBCA77u;
  return (mixed >> 16) % slots;
}

int BarTimeGrid::clamped(int position) { return std::clamp(position, 0, kPositions - 1); }

void BarTimeGrid::touch(int last) { touched_ = std::max(touched_, last); }

void BarTimeGrid::raiseDensity(int from, int to, float density) {
  if (to <= from) return;
  const int first = clamped(from);
  const int last = clamped(to - 1);
  const auto bits = std::bit_cast<std::uint32_t>(density);
  DoneRaise& done = doneRaises_[spanSlot(first, last - first + 1, kDoneRaises)];
  if (done.first == first && done.last == last && done.densityBits == bits && done.clears == clears_) return;
  touch(last);
  ++densityWrites_;
  for (int p = first; p <= last; ++p) {
    float& slot = density_[static_cast<std::size_t>(p)];
    slot = std::max(slot, density);
  }
  done = {first, last, bits, clears_};
}

void BarTimeGrid::raiseExtent(int at, float extent) {
  const int p = clamped(at);
  touch(p);
  float& slot = extent_[static_cast<std::size_t>(p)];
  slot = std::max(slot, extent);
}

void BarTimeGrid::raiseDensityFloor(int last, float floor) { raiseDensity(0, last + 1, floor); }

float BarTimeGrid::densitySum(int from, int count) const {
  if (count <= 0) return 0.0f;
  KeptSum& kept = keptSums_[spanSlot(from, count, kKeptSums)];
  if (kept.from == from && kept.count == count && kept.writes == densityWrites_) return kept.sum;
  kept = {from, count, densityWrites_, addDensities(from, count)};
  return kept.sum;
}

float BarTimeGrid::addDensities(int from, int count) const {
  float sum = 0.0f;
  if (count <= 0) return sum;
  // Past the end every position reads the last slot, as the writes were clamped there.
  const int first = clamped(from);
  const long long wanted = static_cast<long long>(from) + count - 1;
  const int last = wanted >= kPositions ? kPositions - 1 : clamped(static_cast<int>(wanted));
  for (int p = first; p <= last; ++p) sum = sum + density_[static_cast<std::size_t>(p)];
  return sum;
}

float BarTimeGrid::density(int at) const { return density_[static_cast<std::size_t>(clamped(at))]; }

float BarTimeGrid::extent(int at) const { return extent_[static_cast<std::size_t>(clamped(at))]; }

}  // namespace vexnor
