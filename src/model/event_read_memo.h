// Events read before, kept for the next event whose element is the same
// text: a document repeats a few elements thousands of times (every cell's
// header event, the same note in many bars), and copying what was read costs
// far less than walking the element and its parts again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

class LayoutNode;

class EventReadMemo {
 public:
  // Elements remembered at once. An element goes in the first free slot of
  // the few from the one its text hashes to; when none is free, the first of
  // them gives way.
  static constexpr std::size_t kSlots = 512;
  static constexpr std::size_t kProbes = 8;

  // While one lives, events read on this thread go through its memo: a reader of many
  // events (a document load) makes one for its run. What it keeps goes with it.
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    std::unique_ptr<EventReadMemo> memo_;
    EventReadMemo* previous_;
  };

  // One element looked up: its texts and their hash, worked out once for find and keep.
  struct Element {
    Element(TextView startTag, TextView content, TextView version);
    TextView startTag;
    TextView content;
    TextView version;
    std::uint64_t hash;
  };

  EventReadMemo();
  ~EventReadMemo();
  EventReadMemo(const EventReadMemo&) = delete;
  EventReadMemo& operator=(const EventReadMemo&) = delete;

  // The memo of this thread's innermost scope; none outside every scope.
  static EventReadMemo* active() { return active_; }

  // The event kept for the element, if any.
  const LayoutNode* find(const Element& element) const;
  // Remembers that the element was read into the event. The first time only
  // its text is noted; a copy of the event is kept when the element comes
  // again, so that elements met once cost no copy.
  void keep(const Element& element, const LayoutNode& event);

 private:
  struct Slot;
  // Where the element is remembered, if it is.
  std::optional<std::size_t> slotHolding(const Element& element) const;

  std::vector<Slot> slots_;
  static inline thread_local EventReadMemo* active_ = nullptr;
};

}  // namespace vexnor
