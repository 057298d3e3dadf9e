/*
 * Turns the constant pattern texts into items and widths. forStyle picks the text, part cuts out
 * one row of it, items parses that row, and measure adds up the widths of part 0. measureStyle
 * keeps the results for the plain styles, so joined forms have to go through measure.
 */
#include "layout/bar_line_spec.h"

#include <array>

#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "layout/layout_texts.h"

namespace vexnor {

namespace {

constexpr int kRepeatStartStyle = 4;
constexpr int kRepeatEndStyle = 5;
constexpr int kStyleCount = 8;

BarLineItem::Kind kindOf(TextView name) {
  if (name == texts::kSpecSolidWord) return BarLineItem::Kind::kSolid;
  if (name == texts::kSpecDashedWord) return BarLineItem::Kind::kDashed;
  if (name == texts::kSpecSpaceWord) return BarLineItem::Kind::kSpace;
  if (name == texts::kSpecDotsWord) return BarLineItem::Kind::kDots;
  return BarLineItem::Kind::kOther;
}

}  // namespace

TextView BarLineSpec::forStyle(int index, bool joined) {
  if (joined && index == kRepeatStartStyle) return texts::kJoinedRepeatStartSpec;
  if (joined && index == kRepeatEndStyle) return texts::kJoinedRepeatEndSpec;
  if (index < 1 || index > kStyleCount) return {};
  return texts::kBarLineSpecs[index - 1];
}

Text BarLineSpec::part(TextView spec, int index) {
  const std::vector<Text> parts = TextHelpers::split(spec, texts::kSpecPartSeparator);
  if (index < 0 || index >= static_cast<int>(parts.size())) return Text();
  return parts[static_cast<std::size_t>(index)];
}

std::vector<BarLineItem> BarLineSpec::items(TextView part) {
  std::vector<BarLineItem> result;
  for (const Text& item : TextHelpers::split(part, texts::kSpecItemSeparator)) {
    if (item.empty()) continue;
    // Without a number separator cut is npos, which makes the whole item the name and leaves the
    // width 0.
    const std::size_t cut = item.find(texts::kSpecNumberSeparator);
    const TextView name = TextView(item).substr(0, cut);
    const TextView number = cut == Text::npos ? TextView() : TextView(item).substr(cut + 1);
    result.push_back({kindOf(name), numbers::parseFloat(number).value_or(0.0f)});
  }
  return result;
}

// Solid lines restart the tail and the first one fixes the lead-in: space 2, solid 1, dots 3 gives
// total 6, lead-in 2 and tail 3. A dashed line counts towards the tail like a space.
BarLineMeasure BarLineSpec::measure(TextView spec) {
  BarLineMeasure m;
  for (const BarLineItem& item : items(part(spec, 0))) {
    if (item.kind == BarLineItem::Kind::kSolid) {
      // A negative running total is raised to 0, as a negative lead-in would read as not yet
      // found.
      if (m.leadIn < 0.0f) m.leadIn = m.total >= 0.0f ? m.total : 0.0f;
      m.tail = 0.0f;
    } else {
      m.tail = m.tail + item.width;
    }
    m.total = m.total + item.width;
  }
  return m;
}

BarLineMeasure BarLineSpec::measureStyle(int index) {
  // The patterns are constants, so the table never goes stale.
  static const std::array<BarLineMeasure, kStyleCount> measured = [] {
    std::array<BarLineMeasure, kStyleCount> out{};
    for (int i = 1; i <= kStyleCount; ++i) out[static_cast<std::size_t>(i - 1)] = measure(forStyle(i));
    return out;
  }();
  // The lead-in is 0 here, unlike the -1 that measuring an empty text gives.
  if (index < 1 || index > kStyleCount) return {0.0f, 0.0f, 0.0f};
  return measured[static_cast<std::size_t>(index - 1)];
}

}  // namespace vexnor
