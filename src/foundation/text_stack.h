// A small history of texts used as a stack with move-to-top order: pushing a text that is
// already present cuts the history back to just before it, so no text is held twice and the
// pushed text is always the top. Keeps the chain of opened views, loaded panel layouts and
// visited settings pages.
#pragma once

#include <vector>

#include "foundation/text.h"
#include "foundation/text_stack_entry.h"

namespace vexnor {

class TextStack {
 public:
  TextStack() = default;

  // Removes an equal entry (same characters) and every entry after it, then appends the text.
  void push(TextView text);
  // The index of the first entry equal to the text, oldest first; -1 when none is.
  int indexOf(TextView text) const;
  // The top entry's text; the empty text when the stack is empty.
  Text peek() const;
  // Removes the top entry and returns its text; the empty text, with no change, when empty.
  Text pop();
  // Removes the entry at the index (0 is the oldest); false, with no change, when the index is
  // outside the stack.
  bool removeAt(int index);

  int size() const { return static_cast<int>(entries_.size()); }
  bool empty() const { return entries_.empty(); }
  // Oldest first; the last entry is the top.
  const std::vector<TextStackEntry>& entries() const { return entries_; }

 private:
  std::vector<TextStackEntry> entries_;
};

}  // namespace vexnor
