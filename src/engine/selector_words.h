// Selector and description texts are words each followed by the property item
// separator. Words are matched whole: a word never matches inside another.
#pragma once

#include "foundation/foundation_texts.h"
#include "foundation/text.h"

namespace vexnor::selector_words {

inline bool has(TextView text, TextView word) {
  const TextView separator = texts::kPropertyItemSeparator;
  for (std::size_t at = text.find(word); at != TextView::npos; at = text.find(word, at + 1)) {
    const bool starts = at == 0 || text.substr(at - separator.size(), separator.size()) == separator;
    const bool ends =
        at + word.size() == text.size() || text.substr(at + word.size(), separator.size()) == separator;
    if (starts && ends) return true;
  }
  return false;
}

// In the description and in the selector.
inline bool both(TextView description, TextView selector, TextView word) {
  return has(description, word) && has(selector, word);
}

}  // namespace vexnor::selector_words
