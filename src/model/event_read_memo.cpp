/*
 * Keeps copies of events already read, found again by the start tag, content and version of their
 * element. The first keep of an element notes only its texts, a second one stores a copy of the
 * event, and find answers null until then. A Scope owns a memo and makes it the active one for as
 * long as the Scope lives.
 */
#include "model/event_read_memo.h"

#include <bit>
#include <cstring>
#include <initializer_list>
#include <optional>

#include "foundation/text_equality.h"
#include "model/layout_node.h"

namespace vexnor {
namespace {

// Both texts, four units a word and four words at a time in lanes of their
// own, so that the multiplications overlap: every event of a document is
// hashed, and events often differ in one digit.
std::uint64_t hashOf(TextView startTag, TextView content) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
  constexpr std::size_t kUnitsPerWord = sizeof(std::uint64_t) / sizeof(char16_t);
  constexpr std::size_t kLanes = 4;
  // The lengths seed the lanes, so moving a character from the tag to the content changes the
  // starting state.
  std::uint64_t lanes[kLanes] = {startTag.size(), content.size(), kMultiplier, 0};
  const auto mix = [](std::uint64_t hash, std::uint64_t word) {
    return (std::rotl(hash, 5) ^ word) * kMultiplier;
  };
  for (const TextView text : {startTag, content}) {
    std::size_t at = 0;
    // Sixteen units a round: a text of 35 takes two rounds, and its last three units go into lane
    // 0 one by one.
    for (; at + kLanes * kUnitsPerWord <= text.size(); at += kLanes * kUnitsPerWord) {
      std::uint64_t words[kLanes];
      std::memcpy(words, text.data() + at, sizeof(words));
      for (std::size_t lane = 0; lane < kLanes; ++lane) lanes[lane] = mix(lanes[lane], words[lane]);
    }
    for (; at < text.size(); ++at) lanes[0] = mix(lanes[0], text[at]);
  }
  std::uint64_t hash = lanes[0];
  for (std::size_t lane = 1; lane < kLanes; ++lane) hash = mix(hash, lanes[lane]);
  return hash;
}

}  // namespace

struct EventReadMemo::Slot {
  bool used = false;
  std::uint64_t hash = 0;
  Text startTag;
  Text content;
  Text version;
  // None while the element was met once.
  std::unique_ptr<LayoutNode> event;

  // The version is not hashed, so elements differing only in it probe the same slots and are told
  // apart here.
  bool holds(const Element& element) const {
    return used && hash == element.hash && sameUnits(content, element.content) &&
           sameUnits(startTag, element.startTag) && sameUnits(version, element.version);
  }
};

EventReadMemo::Scope::Scope() : memo_(std::make_unique<EventReadMemo>()), previous_(active_) {
  active_ = memo_.get();
}

// Scopes must end in reverse order of their making, as each puts back the memo it found.
EventReadMemo::Scope::~Scope() { active_ = previous_; }

EventReadMemo::Element::Element(TextView startTagText, TextView contentText, TextView versionText)
    : startTag(startTagText),
      content(contentText),
      version(versionText),
      hash(hashOf(startTagText, contentText)) {}

EventReadMemo::EventReadMemo() : slots_(kSlots) {}

EventReadMemo::~EventReadMemo() = default;

std::optional<std::size_t> EventReadMemo::slotHolding(const Element& element) const {
  for (std::size_t probe = 0; probe < kProbes; ++probe) {
    const std::size_t at = (element.hash + probe) % kSlots;
    // A used slot is never freed and keep takes the first free one, so nothing lies beyond a gap.
    if (!slots_[at].used) return std::nullopt;
    if (slots_[at].holds(element)) return at;
  }
  return std::nullopt;
}

// The node stays the memo's; a later keep that reuses its slot destroys it.
const LayoutNode* EventReadMemo::find(const Element& element) const {
  const std::optional<std::size_t> at = slotHolding(element);
  return at ? slots_[*at].event.get() : nullptr;
}

void EventReadMemo::keep(const Element& element, const LayoutNode& event) {
  if (const std::optional<std::size_t> at = slotHolding(element)) {
    Slot& seen = slots_[*at];
    if (seen.event == nullptr) seen.event = event.copyAsRead(nullptr, nullptr);
    return;
  }
  Slot* room = nullptr;
  for (std::size_t probe = 0; probe < kProbes && room == nullptr; ++probe) {
    Slot& slot = slots_[(element.hash + probe) % kSlots];
    if (!slot.used) room = &slot;
  }
  // With every probed slot taken, the element's first slot is overwritten.
  if (room == nullptr) room = &slots_[element.hash % kSlots];
  room->used = true;
  room->hash = element.hash;
  room->startTag.assign(element.startTag);
  room->content.assign(element.content);
  room->version.assign(element.version);
  // An overwritten slot may still hold another element's event, which find would return for the
  // new texts.
  room->event.reset();
}

}  // namespace vexnor
