#include "foundation/name_group_table.h"

#include <cstdint>

#include "foundation/foundation_texts.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"

namespace vexnor {
namespace {

constexpr int kStepUnits = 64;
// Steps of a group once the pattern is used up: a quarter.
constexpr std::int64_t kStepsAfterPattern = 2;
constexpr int kConstantGroups[] = {0, -1, -2, -3};

// The step count of one pattern piece: its value when it is an integer, else 0.
std::int64_t stepCount(TextView piece) {
  if (!TextHelpers::isInteger(piece)) return 0;
  return numbers::parseInt(piece).value_or(0);
}

TextView canonicalName(TextView name) {
  if (name == texts::kCommonTimeForm) return texts::kDefaultFraction;
  if (name == texts::kCutTimeForm) return texts::kCutTimeFraction;
  return name;
}

// The integer pieces of a pattern text, each followed by ',' except after the
// last piece of the split (so a dropped last piece leaves a trailing ',').
Text cleanPattern(TextView patternText) {
  const std::vector<Text> pieces = TextHelpers::split(patternText, texts::kNameGroupPatternSeparator);
  Text pattern;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (!TextHelpers::isInteger(pieces[i])) continue;
    pattern += pieces[i];
    if (i + 1 < pieces.size()) pattern += texts::kNameGroupPatternSeparator;
  }
  return pattern;
}

}  // namespace

NameGroupTable::NameGroupTable() { fillConstantGroups(); }

void NameGroupTable::fillConstantGroups() {
  std::lock_guard lock(mutex_);
  fillConstantGroupsLocked();
}

void NameGroupTable::fillConstantGroupsLocked() {
  for (int group : kConstantGroups) {
    for (const auto& pair : texts::kNameGroupConstantPairs) addEntriesLocked(pair[0], pair[1], group);
  }
}

void NameGroupTable::addEntries(TextView name, TextView patternText, int group) {
  std::lock_guard lock(mutex_);
  addEntriesLocked(name, patternText, group);
}

void NameGroupTable::addEntriesLocked(TextView name, TextView patternText, int group) {
  const std::size_t equals = patternText.find(u'=');
  if (equals != TextView::npos && equals >= 1) {
    name = patternText.substr(0, equals);
    patternText = patternText.substr(equals + 1);
  }
  if (patternText.empty()) return;
  Text pattern = cleanPattern(patternText);

  std::size_t index;
  if (auto found = findIndexLocked(name, group, false)) {
    index = *found;
    entries_[index].pattern = std::move(pattern);
  } else {
    index = entries_.size();
    entries_.push_back({Text(name), std::move(pattern), group});
  }
  if (name == texts::kNameGroupDefaultName) defaultEntry_ = index;
}

std::optional<std::size_t> NameGroupTable::findIndexLocked(TextView name, int group, bool wildcard) const {
  name = canonicalName(name);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].group == group && entries_[i].name == name) return i;
  }
  if (!wildcard) return std::nullopt;
  // The second '/'-piece, when some non-empty piece follows the first '/' (empty
  // pieces at the end do not count as pieces); looked for without building the name,
  // as every event's layout asks.
  const std::size_t slash = name.find(u'/');
  if (slash == TextView::npos) return std::nullopt;
  const TextView rest = name.substr(slash + 1);
  if (rest.find_first_not_of(u'/') == TextView::npos) return std::nullopt;
  const TextView second = rest.substr(0, rest.find(u'/'));
  const TextView prefix = texts::kNameGroupWildcardPrefix;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const TextView entry = entries_[i].name;
    if (entries_[i].group == group && entry.size() == prefix.size() + second.size() &&
        entry.starts_with(prefix) && entry.ends_with(second)) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<NameGroupEntry> NameGroupTable::findEntry(TextView name, int group, bool wildcard) const {
  std::lock_guard lock(mutex_);
  if (auto index = findIndexLocked(name, group, wildcard)) return entries_[*index];
  return std::nullopt;
}

bool NameGroupTable::isGroupBoundary(TextView name, int position, int group) const {
  // The pattern is read where it lies, under the lock, rather than copied out first.
  std::lock_guard lock(mutex_);
  return endsGroup(groupPatternLocked(name, group), position);
}

Text NameGroupTable::groupPattern(TextView name, int group) const {
  std::lock_guard lock(mutex_);
  return Text(groupPatternLocked(name, group));
}

TextView NameGroupTable::groupPatternLocked(TextView name, int group) const {
  if (auto index = findIndexLocked(name, group, true)) return entries_[*index].pattern;
  if (defaultEntry_) return entries_[*defaultEntry_].pattern;
  return texts::kNameGroupConstantPairs[texts::kNameGroupFallbackPair][1];
}

bool NameGroupTable::endsGroup(TextView pattern, int position) {
  // Snap the position to tenths of a step.
  const float tenths = static_cast<float>(position) / 64.0f * 10.0f;
  const std::int64_t target =
      numbers::divide(static_cast<std::int64_t>(numbers::roundToInt(tenths)) * kStepUnits, std::int64_t{10});
  if (target < 0) return false;

  // 64-bit sums: pattern pieces come from documents and may be huge. The pieces are
  // walked in place; an empty piece adds nothing, so empty ones at the end, which a
  // split drops, change nothing, except in a pattern of separators alone: no pieces.
  std::int64_t sum = 0;
  const TextView rest = pattern;
  const bool noPieces =
      !rest.empty() && rest.find_first_not_of(texts::kNameGroupPatternSeparator) == TextView::npos;
  for (std::size_t start = 0; !noPieces;) {
    const std::size_t end = rest.find(texts::kNameGroupPatternSeparator, start);
    sum += stepCount(rest.substr(start, end == TextView::npos ? TextView::npos : end - start)) * kStepUnits;
    if (sum == target) return true;
    if (sum > target) return false;
    if (end == TextView::npos) break;
    start = end + 1;
  }
  // After the pattern a group ends every quarter: sum + k x 128 for k >= 1.
  const std::int64_t quarter = kStepsAfterPattern * kStepUnits;
  return target > sum && (target - sum) % quarter == 0;
}

void NameGroupTable::loadGroupsText(TextView text) {
  std::lock_guard lock(mutex_);
  for (const Text& item : TextHelpers::split(text, texts::kNameGroupEntrySeparator)) {
    const std::size_t equals = item.find(u'=');
    if (equals == Text::npos || equals < 1) continue;
    const std::vector<Text> parts = TextHelpers::split(item, u'=');
    if (parts.size() < 2) continue;
    const std::vector<Text> value = TextHelpers::split(parts[1], texts::kNameGroupValueSeparator);
    if (value.empty()) continue;  // only separators: no pattern
    int group = 0;
    if (value.size() >= 2 && TextHelpers::isInteger(value[1]))
      group = numbers::parseInt(value[1]).value_or(0);
    addEntriesLocked(parts[0], value[0], group);
  }
  if (entries_.empty()) fillConstantGroupsLocked();
}

Text NameGroupTable::joinNames(int group) const {
  std::lock_guard lock(mutex_);
  Text joined;
  for (const NameGroupEntry& entry : entries_) {
    if (entry.group != group) continue;
    joined += entry.name;
    joined += texts::kNameGroupListSeparator;
  }
  return joined;
}

Text NameGroupTable::joinValues(int group) const {
  std::lock_guard lock(mutex_);
  Text joined;
  for (const NameGroupEntry& entry : entries_) {
    if (entry.group != group) continue;
    joined += entry.pattern;
    joined += texts::kNameGroupListSeparator;
  }
  return joined;
}

std::vector<NameGroupEntry> NameGroupTable::entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

}  // namespace vexnor
