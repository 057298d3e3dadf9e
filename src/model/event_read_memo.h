// Events read before, kept for the next event whose element is the same
// text: a document repeats a few elements thousands of times (every cell's
// header event, the same note in many bars), and copying what was read costs
// far less than walking the element and its parts again.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

class LayoutNode;

class EventReadMemo {
 public:
  // Elements kept at once, each in the slot its text hashes to; a new one takes the slot's place.
  static constexpr std::size_t kSlots = 64;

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

  EventReadMemo();
  ~EventReadMemo();
  EventReadMemo(const EventReadMemo&) = delete;
  EventReadMemo& operator=(const EventReadMemo&) = delete;

  // The memo of this thread's innermost scope; none outside every scope.
  static EventReadMemo* active() { return active_; }

  // The event read from the element (start tag and content) under the version, when kept.
  const LayoutNode* find(TextView startTag, TextView content, TextView version) const;
  // Keeps a copy of the event read from the element, in place of the slot's earlier one.
  void keep(TextView startTag, TextView content, TextView version, const LayoutNode& event);

 private:
  struct Slot;
  static std::size_t slotOf(TextView startTag, TextView content);

  std::vector<Slot> slots_;
  static inline thread_local EventReadMemo* active_ = nullptr;
};

}  // namespace vexnor
