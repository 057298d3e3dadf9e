/*
 * Keeps a vector of texts free of duplicates, because push is the one method that adds and it
 * first looks the text up through indexOf.
 */
#include "foundation/text_stack.h"

namespace vexnor {

void TextStack::push(TextView text) {
  const int index = indexOf(text);
  // With A, B, C held, pushing B erases B and C, then appends B, leaving A, B.
  if (index >= 0) entries_.erase(entries_.begin() + index, entries_.end());
  entries_.push_back(TextStackEntry{Text(text)});
}

int TextStack::indexOf(TextView text) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].text == text) return static_cast<int>(i);
  }
  return -1;
}

Text TextStack::peek() const { return entries_.empty() ? Text() : entries_.back().text; }

Text TextStack::pop() {
  if (entries_.empty()) return Text();
  Text top = std::move(entries_.back().text);
  entries_.pop_back();
  return top;
}

bool TextStack::removeAt(int index) {
  if (index < 0 || index >= size()) return false;
  entries_.erase(entries_.begin() + index);
  return true;
}

}  // namespace vexnor
