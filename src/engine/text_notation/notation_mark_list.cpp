/*
 * Marks stay in an append-only list, so the indexes of the live ones, kept apart, remain valid.
 * For each event, applyToEvent must run before countEvent: a mark opens while its seen count is 0,
 * and counting then drops finished marks.
 */
#include "engine/text_notation/notation_mark_list.h"

#include <algorithm>

#include "foundation/numbers.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

// A tuplet count of one to three digits; 0 for anything else, which keeps
// normal x 1000 + actual inside an int and unambiguous.
int tupletCount(TextView digits) {
  if (digits.empty() || digits.size() > 3) return 0;
  return numbers::parseInt(digits).value_or(0);
}

}  // namespace

int NotationMark::tupletCode() const {
  // Without a colon the whole text is the count: "3" gives 3, "3:2" gives 2003, "3:" gives 0.
  const std::size_t colon = text.find(u':');
  const int actual = tupletCount(TextView(text).substr(0, colon));
  const int normal = colon == Text::npos ? 0 : tupletCount(TextView(text).substr(colon + 1));
  if (actual == 0 || (colon != Text::npos && normal == 0)) return 0;
  return actual + 1000 * normal;
}

void NotationMark::applyTo(LayoutNode& event) {
  if (!live()) return;
  const int at = position < 0 ? LayoutNode::kFront : position;
  // With value 3, a mark opens at seen 0 and closes at seen 2, its third event.
  if (seen == 0) {
    event.addPart(at, kind, 0, 0, text);
  } else if (value == seen + 1 || value == kCloseNext) {
    event.addPart(at, -kind, 0, 0, text);
    value = kDone;
  }
  // Runs after the closing too, so the last event also gets the code.
  if (kind == kTupletKind) event.tupletCode = tupletCode();
}

void NotationMarkList::addMark(int kind, int value, TextView text) {
  if (static_cast<int>(live_.size()) >= kMaxLive) return;
  // May move the stored marks, which invalidates pointers from firstOpenMark and lastMark.
  marks_.emplace_back(kind, value, Text(text));
  live_.push_back(size() - 1);
}

NotationMark* NotationMarkList::firstOpenMark() {
  for (int index : live_) {
    if (marks_[static_cast<std::size_t>(index)].value == NotationMark::kOpen)
      return &marks_[static_cast<std::size_t>(index)];
  }
  return nullptr;
}

NotationMark* NotationMarkList::lastMark() { return marks_.size() >= 2 ? &marks_.back() : nullptr; }

void NotationMarkList::applyToEvent(LayoutNode& event) {
  for (auto it = live_.rbegin(); it != live_.rend(); ++it)
    marks_[static_cast<std::size_t>(*it)].applyTo(event);
}

void NotationMarkList::countEvent() {
  for (int index : live_) ++marks_[static_cast<std::size_t>(index)].seen;
  std::erase_if(live_, [this](int index) { return !marks_[static_cast<std::size_t>(index)].live(); });
}

}  // namespace vexnor
