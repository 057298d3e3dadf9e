/*
 * Works out effective durations for one cell front to back, with two sums that last as long as a
 * tuplet run. The cell loop looks one event ahead to tell whether the run closes, and tuplet
 * events are scaled, then either added to the sums or, at the close, settled against them.
 */
#include "model/tuplet_timing.h"

#include <cmath>
#include <cstdint>

#include "foundation/numbers.h"

namespace vexnor {
namespace {

constexpr int kTupletCodeSpan = 1000;
constexpr int kLargestChosenPower = 9;
constexpr int kLargestChosenNormal = 512;

}  // namespace

void TupletTiming::assignCell(std::span<LayoutNode* const> events, int measureLength) {
  // Starts with zero sums, so no beginCell call is needed here.
  TupletTiming timing;
  for (std::size_t i = 0; i < events.size(); ++i) {
    LayoutNode& event = *events[i];
    const LayoutNode* following = i + 1 < events.size() ? events[i + 1] : nullptr;
    event.effectiveDuration =
        timing.next(event.durationTicks(measureLength), event.tupletCode, closesRun(event, following));
  }
}

bool TupletTiming::closesRun(const LayoutNode& event, const LayoutNode* next) {
  return next == nullptr || next->tupletCode == 0 || event.groupEndMark() == LayoutNode::kClosesTupletRun;
}

int TupletTiming::chosenNormal(float actual) {
  for (int k = 1; k <= kLargestChosenPower; ++k) {
    if (static_cast<float>(1 << k) > actual) return 1 << (k - 1);
  }
  return kLargestChosenNormal;
}

void TupletTiming::beginCell() { clearRun(); }

void TupletTiming::clearRun() {
  exactSum_ = 0.0f;
  truncatedSum_ = 0;
}

std::optional<float> TupletTiming::scaledLength(int duration, int tupletCode) {
  if (duration <= 0) return std::nullopt;
  // normal x 1000 + actual, split in float like the rest of the arithmetic.
  const auto code = static_cast<float>(tupletCode);
  int normal = numbers::divide(numbers::toInt(code), kTupletCodeSpan);
  const float actual = std::fmod(code, static_cast<float>(kTupletCodeSpan));
  // A code such as 2000 leaves an actual count of 0, which must not reach the division below.
  if (actual <= 0.0f) return std::nullopt;
  if (normal == 0) normal = chosenNormal(actual);

  // Multiplied in double, since duration x normal can exceed an int.
  const int stretched = numbers::toInt(static_cast<double>(duration) * normal);
  return static_cast<float>(stretched) / actual;
}

int TupletTiming::nextScaled(int duration, int tupletCode, bool runClosesHere) {
  const std::optional<float> scaled = scaledLength(duration, tupletCode);
  if (!scaled) return duration;
  const float exact = *scaled;
  int effective = numbers::toInt(exact);
  exactSum_ += exact;
  if (runClosesHere) {
    // Five events of 32 under code 5 get normal 4, so 25.6 each: four take 25, and the last takes
    // 128 - 100 = 28.
    effective = numbers::toInt(static_cast<double>(numbers::roundToLong(exactSum_) - truncatedSum_));
    clearRun();
  } else {
    truncatedSum_ += effective;
  }
  return effective;
}

}  // namespace vexnor
