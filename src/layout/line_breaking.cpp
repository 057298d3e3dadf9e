// Where each line of bars ends: a fixed count per line, a length stored in the line index,
// or automatic breaking that evens out the widths of the lines, steered by the bars' break
// codes. The pass calls one strategy at the start of every line.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/numbers.h"
#include "layout/page_renderer.h"
#include "model/document_settings.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/index_table.h"

namespace vexnor {
namespace {

constexpr int kBalanceCode = 1;
constexpr int kClearBackCode = 3;
constexpr int kLastBreakCode = 4;
// A line count's fraction above this makes one more line.
constexpr double kExtraLineFraction = 0.2;
// Lines are filled up to this much more than their even share.
constexpr double kTargetSlack = 1.2;
constexpr float kWidthEstimateFactor = 1.3f;
constexpr int kDefaultLineFillPercent = 75;
// The widths are also summed in fixed point, 24 fraction bits, for every bar at once: the
// float sum of a range, bar by bar, lies within known bounds of the fixed-point one, and
// when the whole range of bounds breaks the line at the same bar, the float sum need not
// be taken. Widths up to 2^24, none negative, keep the sums well inside 64 bits.
constexpr int kWidthFractionBits = 24;
constexpr double kUnitRoundoff = 0x1p-24;
constexpr float kMostExactWidth = 16777216.0f;
constexpr std::int64_t kMostExactSum = std::int64_t{1} << 61;

void setMark(ElementReader& reader, int bar, bool value) {
  if (ElementOps* b = reader.getPart(bar)) b->endsLine = value;
}

}  // namespace

namespace {

bool isCoded(int code) { return code >= kBalanceCode && code <= kLastBreakCode; }

int lastBarWithCode(const std::vector<int>& codes, int code) {
  const auto found = std::find(codes.rbegin(), codes.rend(), code);
  return found == codes.rend() ? -1 : static_cast<int>(codes.rend() - found) - 1;
}

// A width in the fixed point of the sums; none for one they cannot hold.
std::optional<std::int64_t> fixedWidth(float width) {
  if (!(width >= 0.0f && width <= kMostExactWidth)) return std::nullopt;
  return numbers::toLong(std::ldexp(static_cast<double>(width), kWidthFractionBits));
}

}  // namespace

void PageRenderer::readBreakInputs() {
  const int count = reader != nullptr ? reader->getPartCount() : 0;
  const std::size_t size = static_cast<std::size_t>(count);
  breakCodes_.resize(size);
  breakWidths_.resize(size);
  widthSums_.resize(size + 1);
  inexactBefore_.resize(size + 1);
  nextCodedBar_.resize(size + 1);
  std::int64_t sum = 0;
  int inexact = 0;
  for (std::size_t b = 0; b < size; ++b) {
    ElementOps& bar = *reader->getPart(static_cast<int>(b));
    breakCodes_[b] = bar.getKeyedNumber();
    const float width = (bar.contentWidth + bar.tailGap) * kWidthEstimateFactor;
    breakWidths_[b] = width;
    widthSums_[b] = sum;
    inexactBefore_[b] = inexact;
    const std::optional<std::int64_t> fixed = fixedWidth(width);
    if (fixed && sum <= kMostExactSum) {
      sum += *fixed;
    } else {
      ++inexact;
    }
  }
  widthSums_[size] = sum;
  inexactBefore_[size] = inexact;
  nextCodedBar_[size] = count;
  for (std::size_t b = size; b-- > 0;) {
    nextCodedBar_[b] = isCoded(breakCodes_[b]) ? static_cast<int>(b) : nextCodedBar_[b + 1];
  }
  clearBackBars_ = static_cast<int>(std::count(breakCodes_.begin(), breakCodes_.end(), kClearBackCode));
  lastPageEndBar_ = lastBarWithCode(breakCodes_, kLastBreakCode);
  breakInputsChanged_ = true;
}

void PageRenderer::readBreakInputs(int first, int last) {
  const int count = reader != nullptr ? reader->getPartCount() : 0;
  if (breakCodes_.size() != static_cast<std::size_t>(count) || first < 0 || last >= count) {
    readBreakInputs();
    return;
  }
  breakInputsChanged_ = false;
  // The sums at and after the first bar whose fixed-point width or exactness changed move by
  // what the changed bars add; a sum that would leave the exact range is read again whole.
  std::int64_t sumShift = 0;
  int inexactShift = 0;
  bool lastPageEndMoved = false;
  for (int b = first; b <= last; ++b) {
    const auto at = static_cast<std::size_t>(b);
    ElementOps& bar = *reader->getPart(b);
    const int code = bar.getKeyedNumber();
    const float width = (bar.contentWidth + bar.tailGap) * kWidthEstimateFactor;
    if (code == breakCodes_[at] &&
        std::bit_cast<std::uint32_t>(width) == std::bit_cast<std::uint32_t>(breakWidths_[at]))
      continue;
    breakInputsChanged_ = true;
    clearBackBars_ += (code == kClearBackCode ? 1 : 0) - (breakCodes_[at] == kClearBackCode ? 1 : 0);
    if (code == kLastBreakCode || breakCodes_[at] == kLastBreakCode) lastPageEndMoved = true;
    const std::optional<std::int64_t> before = fixedWidth(breakWidths_[at]);
    const std::optional<std::int64_t> after = fixedWidth(width);
    sumShift += after.value_or(0) - before.value_or(0);
    inexactShift += (after ? 0 : 1) - (before ? 0 : 1);
    breakCodes_[at] = code;
    breakWidths_[at] = width;
  }
  if (!breakInputsChanged_) return;
  if (lastPageEndMoved) lastPageEndBar_ = lastBarWithCode(breakCodes_, kLastBreakCode);
  const std::size_t size = static_cast<std::size_t>(count);
  if (inexactShift != 0 || inexactBefore_[size] != 0) {
    readBreakInputs();
    return;
  }
  // Recomputed over the changed bars from the sum before them, then shifted after them.
  std::int64_t sum = widthSums_[static_cast<std::size_t>(first)];
  for (std::size_t b = static_cast<std::size_t>(first); b <= static_cast<std::size_t>(last); ++b) {
    widthSums_[b] = sum;
    sum += fixedWidth(breakWidths_[b]).value_or(0);
    if (sum > kMostExactSum) {
      readBreakInputs();
      return;
    }
  }
  if (widthSums_[size] + sumShift > kMostExactSum) {
    readBreakInputs();
    return;
  }
  if (sumShift != 0) {
    for (std::size_t b = static_cast<std::size_t>(last) + 1; b <= size; ++b) widthSums_[b] += sumShift;
  }
  // The next coded bar changes only at and before the changed bars, back to a coded bar.
  for (std::size_t b = static_cast<std::size_t>(last) + 1; b-- > 0;) {
    const int next = isCoded(breakCodes_[b]) ? static_cast<int>(b) : nextCodedBar_[b + 1];
    if (b < static_cast<std::size_t>(first) && next == nextCodedBar_[b]) break;
    nextCodedBar_[b] = next;
  }
}

float PageRenderer::widthSum(int first, int last) const {
  float sum = 0.0f;
  for (int i = first; i <= last; ++i) sum += breakWidths_[static_cast<std::size_t>(i)];
  return sum;
}

std::optional<std::array<float, 2>> PageRenderer::widthSumBounds(int first, int last) const {
  const std::size_t a = static_cast<std::size_t>(first);
  const std::size_t b = static_cast<std::size_t>(last) + 1;
  const double n = static_cast<double>(b - a);
  if (inexactBefore_[b] != inexactBefore_[a] || n * kUnitRoundoff >= 0.5) return std::nullopt;
  // Each width lost less than one fixed-point step; adding n widths in float is off by at
  // most n u / (1 - n u) times their sum. Both bounds are doubled for what the double
  // arithmetic here rounds.
  const double exact = std::ldexp(static_cast<double>(widthSums_[b] - widthSums_[a]), -kWidthFractionBits);
  const double truncation = n * std::ldexp(1.0, -kWidthFractionBits);
  const double gamma = n * kUnitRoundoff / (1.0 - n * kUnitRoundoff);
  const double error = 2.0 * (truncation + gamma * (exact + truncation));
  const float low = std::nextafter(static_cast<float>(exact - error), -HUGE_VALF);
  const float high = std::nextafter(static_cast<float>(exact + error), HUGE_VALF);
  return std::array<float, 2>{low, high};
}

void PageRenderer::applyFixedLineBreak(int n, int first) {
  const int count = reader->getPartCount();
  for (int b = first; b < count; ++b) {
    if (numbers::remainder(b + 1, n) == 0) {
      setMark(*reader, b, true);
      return;
    }
    setMark(*reader, b, false);
  }
}

int PageRenderer::applyStoredLineBreak(int pageCount, int key, int first) {
  if (indexTable == nullptr) return -1;
  const int r = indexTable->lookupValue(pageCount, key);
  if (r < 0) return -1;
  const int count = reader->getPartCount();
  for (int b = first; b < count; ++b) {
    if (b - first == r) {
      setMark(*reader, b, true);
      return r;
    }
    setMark(*reader, b, false);
  }
  return r;
}

std::optional<int> PageRenderer::balancedLineEnd(float availableWidth, int first) const {
  const int count = static_cast<int>(breakCodes_.size());
  if (first < 0 || first >= count) return std::nullopt;
  const int fillPercent = settings != nullptr ? settings->lineFillPercent() : kDefaultLineFillPercent;
  const float available = availableWidth * static_cast<float>(fillPercent) / 100.0f;
  // No room to fill (or none known): the line count is 0, which puts the whole range on
  // one line, instead of an infinite or NaN fill ratio.
  const auto fillRatio = [available](float sum) { return available > 0.0f ? sum / available : 0.0f; };

  // The line count for the range's sum: it only grows with the sum.
  const auto linesFor = [&](float sum) {
    const float g = fillRatio(sum);
    const int n = numbers::toInt(std::floor(g));
    const float fraction = g - static_cast<float>(n);
    return static_cast<double>(fraction) > kExtraLineFraction ? n + 1 : n;
  };
  // The widest a line may be: it grows with the sum and shrinks with the line count. With no
  // line count every bar of the range goes on the line.
  const auto targetFor = [](float sum, int lines) {
    return lines > 0 ? static_cast<double>(sum / static_cast<float>(lines)) * kTargetSlack : HUGE_VAL;
  };
  // The bar the line ends at for the target; no earlier for a larger one.
  const auto endFor = [&](int end, double target) {
    float total = 0.0f;
    for (int a = first; a < end; ++a) {
      total += breakWidths_[static_cast<std::size_t>(a)];
      const float withNext = total + breakWidths_[static_cast<std::size_t>(a + 1)];
      if (target < static_cast<double>(withNext)) return a;
    }
    return end;
  };
  // Spreads the bars first..end over even lines; with needsWidth, none when the sum of
  // their widths is not more than 0.
  const auto balance = [&](int end, bool needsWidth) -> std::optional<int> {
    // Every sum within the bounds gives a line count between those of the bounds and so a
    // target between the smallest and the largest these allow: when both end the line at
    // the same bar, the float sum need not be taken.
    if (const auto bounds = widthSumBounds(first, end); bounds && (!needsWidth || (*bounds)[0] > 0.0f)) {
      // The widths are not negative, and neither is their float sum.
      const float low = std::max((*bounds)[0], 0.0f);
      const float high = (*bounds)[1];
      const int earliest = endFor(end, targetFor(low, linesFor(high)));
      if (earliest == endFor(end, targetFor(high, linesFor(low)))) return earliest;
    }
    const float sum = widthSum(first, end);
    if (needsWidth && !(sum > 0.0f)) return std::nullopt;
    return endFor(end, targetFor(sum, linesFor(sum)));
  };

  // The bars up to the next one with a break code, or all the rest.
  const int end = nextCodedBar_[static_cast<std::size_t>(first)];
  if (end >= count) return balance(count - 1, true);
  if (breakCodes_[static_cast<std::size_t>(end)] == kBalanceCode) return balance(end, false);
  return std::nullopt;
}

void PageRenderer::balanceLineBreaks(float availableWidth, int first) {
  const int count = reader->getPartCount();
  if (first < 0 || first >= count) return;
  if (breakCodes_.size() != static_cast<std::size_t>(count)) readBreakInputs();
  const int end = nextCodedBar_[static_cast<std::size_t>(first)];
  if (end < count && breakCodes_[static_cast<std::size_t>(end)] != kBalanceCode) {
    const int code = breakCodes_[static_cast<std::size_t>(end)];
    if (code == kClearBackCode) {
      for (int b = end - 1; b >= 0 && breakCodes_[static_cast<std::size_t>(b)] <= 0; --b)
        setMark(*reader, b, false);
    }
    setMark(*reader, end, true);
    return;
  }
  const std::optional<int> lineEnd = balancedLineEnd(availableWidth, first);
  if (!lineEnd) return;
  for (int a = first; a < *lineEnd; ++a) setMark(*reader, a, false);
  setMark(*reader, *lineEnd, true);
}

}  // namespace vexnor
