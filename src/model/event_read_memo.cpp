#include "model/event_read_memo.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "foundation/text_equality.h"
#include "model/layout_node.h"

namespace vexnor {

struct EventReadMemo::Slot {
  Text startTag;
  Text content;
  Text version;
  std::unique_ptr<LayoutNode> event;
};

EventReadMemo::Scope::Scope() : memo_(std::make_unique<EventReadMemo>()), previous_(active_) {
  active_ = memo_.get();
}

EventReadMemo::Scope::~Scope() { active_ = previous_; }

EventReadMemo::EventReadMemo() : slots_(kSlots) {}

EventReadMemo::~EventReadMemo() = default;

std::size_t EventReadMemo::slotOf(TextView startTag, TextView content) {
  // Both texts, four units at a time: events often differ in one digit.
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
  constexpr std::size_t kUnitsPerWord = sizeof(std::uint64_t) / sizeof(char16_t);
  std::uint64_t hash = startTag.size() * kMultiplier + content.size();
  for (const TextView text : {startTag, content}) {
    std::size_t at = 0;
    for (; at + kUnitsPerWord <= text.size(); at += kUnitsPerWord) {
      std::uint64_t word = 0;
      std::memcpy(&word, text.data() + at, sizeof(word));
      hash = (std::rotl(hash, 5) ^ word) * kMultiplier;
    }
    for (; at < text.size(); ++at) hash = (std::rotl(hash, 5) ^ text[at]) * kMultiplier;
  }
  return static_cast<std::size_t>(hash >> 32) % kSlots;
}

const LayoutNode* EventReadMemo::find(TextView startTag, TextView content, TextView version) const {
  const Slot& slot = slots_[slotOf(startTag, content)];
  if (slot.event == nullptr || !sameUnits(slot.startTag, startTag) || !sameUnits(slot.content, content) ||
      !sameUnits(slot.version, version)) {
    return nullptr;
  }
  return slot.event.get();
}

void EventReadMemo::keep(TextView startTag, TextView content, TextView version, const LayoutNode& event) {
  Slot& slot = slots_[slotOf(startTag, content)];
  slot.startTag.assign(startTag);
  slot.content.assign(content);
  slot.version.assign(version);
  slot.event = event.copyAsRead(nullptr, nullptr);
}

}  // namespace vexnor
