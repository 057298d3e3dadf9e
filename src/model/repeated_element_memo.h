// What was read from an element before, kept for the next element that is the
// same text: a document repeats a few elements thousands of times (every
// cell's header event, the same note in many bars, every bar's edge groups),
// and copying what was read costs far less than walking the element again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/text.h"
#include "foundation/text_equality.h"
#include "foundation/text_hash.h"

namespace vexnor {

// The hash of an element: its start tag whole and of a long content its two
// ends. Elements that differ mostly do so near an end (a note's text, a part
// more or less); those that share both ends are told apart by the comparison
// that confirms every match.
inline std::uint64_t elementTextHash(TextView startTag, TextView content) {
  constexpr std::size_t kEndUnits = 64;
  const std::uint64_t tag = textHash(startTag, content.size());
  if (content.size() <= 2 * kEndUnits) return textHash(content, tag);
  return textHash(content.substr(content.size() - kEndUnits), textHash(content.substr(0, kEndUnits), tag));
}

template <typename Kept>
class RepeatedElementMemo {
 public:
  // Elements remembered at once. An element goes in the first free slot of
  // the few from the one its text hashes to; when none is free, the first of
  // them gives way.
  static constexpr std::size_t kSlots = 512;
  static constexpr std::size_t kProbes = 8;

  // While one lives, elements read on this thread go through its memo: a reader of many
  // (a document load) makes one for its run. What it keeps goes with it.
  class Scope {
   public:
    Scope() : memo_(std::make_unique<RepeatedElementMemo>()), previous_(active_) { active_ = memo_.get(); }
    ~Scope() { active_ = previous_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    std::unique_ptr<RepeatedElementMemo> memo_;
    RepeatedElementMemo* previous_;
  };

  // One element looked up: its texts and their hash, worked out once for find and keep.
  struct Element {
    Element(TextView startTagText, TextView contentText, TextView versionText)
        : startTag(startTagText),
          content(contentText),
          version(versionText),
          hash(elementTextHash(startTagText, contentText)) {}
    TextView startTag;
    TextView content;
    TextView version;
    std::uint64_t hash;
  };

  RepeatedElementMemo() : slots_(kSlots) {}

  // The memo of this thread's innermost scope; none outside every scope.
  static RepeatedElementMemo* active() { return active_; }

  // What is kept for the element, if anything.
  const Kept* find(const Element& element) const {
    const std::optional<std::size_t> at = slotHolding(element);
    return at ? slots_[*at].kept.get() : nullptr;
  }

  // Remembers that the element was just read. The first time only its text
  // is noted; what copy() makes of the reading is kept when the element comes
  // again, so that elements met once cost no copy.
  template <typename Copy>
  void keep(const Element& element, Copy copy) {
    if (const std::optional<std::size_t> at = slotHolding(element)) {
      Slot& seen = slots_[*at];
      if (seen.kept == nullptr) seen.kept = copy();
      return;
    }
    Slot* room = nullptr;
    for (std::size_t probe = 0; probe < kProbes && room == nullptr; ++probe) {
      Slot& slot = slots_[(element.hash + probe) % kSlots];
      if (!slot.used) room = &slot;
    }
    if (room == nullptr) room = &slots_[element.hash % kSlots];
    room->used = true;
    room->hash = element.hash;
    room->startTag.assign(element.startTag);
    room->content.assign(element.content);
    room->version.assign(element.version);
    room->kept.reset();
  }

 private:
  struct Slot {
    bool used = false;
    std::uint64_t hash = 0;
    Text startTag;
    Text content;
    Text version;
    // None while the element was met once.
    std::unique_ptr<Kept> kept;

    bool holds(const Element& element) const {
      return used && hash == element.hash && sameUnits(content, element.content) &&
             sameUnits(startTag, element.startTag) && sameUnits(version, element.version);
    }
  };

  // Where the element is remembered, if it is.
  std::optional<std::size_t> slotHolding(const Element& element) const {
    for (std::size_t probe = 0; probe < kProbes; ++probe) {
      const std::size_t at = (element.hash + probe) % kSlots;
      if (!slots_[at].used) return std::nullopt;
      if (slots_[at].holds(element)) return at;
    }
    return std::nullopt;
  }

  std::vector<Slot> slots_;
  static inline thread_local RepeatedElementMemo* active_ = nullptr;
};

}  // namespace vexnor
