/*
 * Keeps two arrays of slots that only rise, growing them as positions are written, and answers
 * span sums from a small cache. Density raises and sums each look up a table entry by hashed span;
 * a density write advances a counter that makes every earlier kept sum stale. Reads never grow the
 * arrays.
 */
#include "model/bar_time_grid.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

namespace vexnor {

// The positions are set as they are first held, not when the grid is made.
BarTimeGrid::BarTimeGrid() = default;

// Two spans can land in one slot, so callers compare the whole span before using an entry; a clash
// only costs doing the work again. The product is shifted down because multiples of a power of two
// leave its low bits zero.
std::size_t BarTimeGrid::spanSlot(int from, int count, std::size_t slots) {
  // A multiplicative hash: event spans start and end on multiples of a power of two.
  const std::uint32_t mixed =
      static_cast<std::uint32_t>(from) * 0x9E3779B1u + static_cast<std::uint32_t>(count) * 0x85EBCA77u;
  return (mixed >> 16) % slots;
}

int BarTimeGrid::clamped(int position) { return std::clamp(position, 0, kPositions - 1); }

void BarTimeGrid::touch(int last) {
  const auto size = static_cast<std::size_t>(last) + 1;
  if (size <= held_) return;
  // The old values are copied before the vectors are moved in, since density_ and extent_ may
  // point into the vectors being replaced. Room at least doubles: touching position 2048 takes it
  // from 2048 to 4096.
  if (size > room_) {
    room_ = std::max(size, 2 * room_);
    std::vector<float> density(room_);
    std::vector<float> extent(room_);
    std::copy(density_, density_ + held_, density.begin());
    std::copy(extent_, extent_ + held_, extent.begin());
    heapDensity_ = std::move(density);
    heapExtent_ = std::move(extent);
    density_ = heapDensity_.data();
    extent_ = heapExtent_.data();
  }
  std::fill(density_ + held_, density_ + size, 0.0f);
  std::fill(extent_ + held_, extent_ + size, 0.0f);
  held_ = size;
}

void BarTimeGrid::cover(int last) { touch(clamped(last)); }

void BarTimeGrid::raiseDensity(int from, int to, float density) {
  if (to <= from) return;
  const int first = clamped(from);
  const int last = clamped(to - 1);
  const auto bits = std::bit_cast<std::uint32_t>(density);
  DoneRaise& done = doneRaises_[spanSlot(first, last - first + 1, kDoneRaises)];
  // Skipping is right only because slots never fall: what this raise reached earlier still holds.
  if (done.first == first && done.last == last && done.densityBits == bits) return;
  touch(last);
  ++densityWrites_;
  for (int p = first; p <= last; ++p) {
    float& slot = density_[static_cast<std::size_t>(p)];
    slot = std::max(slot, density);
  }
  done = {first, last, bits};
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
  // Summed in 64 bits, as from + count may pass the int range. From 127998 with count 5 it gives
  // 128002, so the last slot is 127999 and two slots are added.
  const long long wanted = static_cast<long long>(from) + count - 1;
  const int last = wanted >= kPositions ? kPositions - 1 : clamped(static_cast<int>(wanted));
  // Positions never written add 0.0, which leaves the sum (started at +0.0) as it is.
  const int lastHeld = std::min(last, static_cast<int>(held_) - 1);
  for (int p = first; p <= lastHeld; ++p) sum = sum + density_[static_cast<std::size_t>(p)];
  return sum;
}

float BarTimeGrid::density(int at) const {
  const auto p = static_cast<std::size_t>(clamped(at));
  return p < held_ ? density_[p] : 0.0f;
}

float BarTimeGrid::extent(int at) const {
  const auto p = static_cast<std::size_t>(clamped(at));
  return p < held_ ? extent_[p] : 0.0f;
}

}  // namespace vexnor
