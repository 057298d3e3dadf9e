// Where each line of bars ends: a fixed count per line, a length stored in the line index,
// or automatic breaking that evens out the widths of the lines, steered by the bars' break
// codes. The pass calls one strategy at the start of every line.
#include <bit>
#include <cmath>
#include <cstdint>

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

void setMark(ElementReader& reader, int bar, bool value) {
  if (ElementOps* b = reader.getPart(bar)) b->endsLine = value;
}

}  // namespace

void PageRenderer::readBreakInputs() {
  const int count = reader != nullptr ? reader->getPartCount() : 0;
  const std::size_t size = static_cast<std::size_t>(count);
  // A scan from a bar holds while nothing from that bar on changed.
  if (breakScans_.size() != size) breakScans_.assign(size, BreakScan{});
  const bool compare = breakCodes_.size() == size && breakWidths_.size() == size;
  breakCodes_.resize(size);
  breakWidths_.resize(size);
  std::size_t changedEnd = compare ? 0 : size;
  for (std::size_t b = 0; b < size; ++b) {
    ElementOps& bar = *reader->getPart(static_cast<int>(b));
    const int code = bar.getKeyedNumber();
    const float width = (bar.contentWidth + bar.tailGap) * kWidthEstimateFactor;
    // Compared bit for bit, so that a NaN counts as a change.
    if (breakCodes_[b] != code ||
        std::bit_cast<std::uint32_t>(breakWidths_[b]) != std::bit_cast<std::uint32_t>(width)) {
      changedEnd = b + 1;
    }
    breakCodes_[b] = code;
    breakWidths_[b] = width;
  }
  for (std::size_t b = 0; b < changedEnd; ++b) breakScans_[b].known = false;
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

void PageRenderer::balanceLineBreaks(float availableWidth, int first) {
  const int count = reader->getPartCount();
  if (first < 0 || first >= count) return;
  if (breakCodes_.size() != static_cast<std::size_t>(count)) readBreakInputs();
  const int fillPercent = settings != nullptr ? settings->lineFillPercent() : kDefaultLineFillPercent;
  const float available = availableWidth * static_cast<float>(fillPercent) / 100.0f;
  // No room to fill (or none known): the line count is 0, which puts the whole range on
  // one line, instead of an infinite or NaN fill ratio.
  const auto fillRatio = [available](float sum) { return available > 0.0f ? sum / available : 0.0f; };

  const auto balance = [&](int end, float sum) {
    const float g = fillRatio(sum);
    const int n = numbers::toInt(std::floor(g));
    const float fraction = g - static_cast<float>(n);
    const int lines = static_cast<double>(fraction) > kExtraLineFraction ? n + 1 : n;
    // With no line count every bar of the range goes on the line.
    const double target =
        lines > 0 ? static_cast<double>(sum / static_cast<float>(lines)) * kTargetSlack : HUGE_VAL;
    float total = 0.0f;
    for (int a = first;; ++a) {
      setMark(*reader, a, false);
      if (a == end) {
        setMark(*reader, end, true);
        return;
      }
      total += breakWidths_[static_cast<std::size_t>(a)];
      const float withNext = total + breakWidths_[static_cast<std::size_t>(a + 1)];
      if (target < static_cast<double>(withNext)) {
        setMark(*reader, a, true);
        return;
      }
    }
  };

  if (breakScans_.size() != static_cast<std::size_t>(count))
    breakScans_.assign(static_cast<std::size_t>(count), BreakScan{});
  BreakScan& scan = breakScans_[static_cast<std::size_t>(first)];
  if (!scan.known) {
    scan = {.known = true, .end = count, .sum = 0.0f};
    for (int i = first; i < count; ++i) {
      scan.sum += breakWidths_[static_cast<std::size_t>(i)];
      const int code = breakCodes_[static_cast<std::size_t>(i)];
      if (code >= kBalanceCode && code <= kLastBreakCode) {
        scan.end = i;
        break;
      }
    }
  }

  const float sum = scan.sum;
  if (scan.end < count) {
    const int i = scan.end;
    const int code = breakCodes_[static_cast<std::size_t>(i)];
    if (code == kClearBackCode) {
      for (int b = i - 1; b >= 0 && breakCodes_[static_cast<std::size_t>(b)] <= 0; --b)
        setMark(*reader, b, false);
    }
    if (code == kBalanceCode) {
      balance(i, sum);
    } else {
      setMark(*reader, i, true);
    }
    return;
  }
  if (!(sum > 0.0f)) return;
  balance(count - 1, sum);
}

}  // namespace vexnor
