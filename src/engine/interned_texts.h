// Distinct texts, each stored once with a count of its holders: interning a
// text that is already there only counts one holder more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "foundation/text.h"
#include "foundation/text_hash.h"

namespace vexnor {

class InternedTexts {
 public:
  using Id = std::uint32_t;

  InternedTexts() = default;
  InternedTexts(const InternedTexts&) = delete;
  InternedTexts& operator=(const InternedTexts&) = delete;

  // The text's id, with one holder more; isNew tells a text not held before.
  Id intern(TextView text, bool* isNew = nullptr);
  const Text& text(Id id) const { return entries_[id].text; }
  // One holder less; true when that was the last, and the text is gone.
  bool release(Id id);
  void clear();
  // What the distinct texts take, with the bookkeeping of each.
  std::size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    Text text;
    std::size_t holders = 0;
  };
  struct ViewHash {
    std::size_t operator()(TextView text) const { return static_cast<std::size_t>(textHash(text)); }
  };
  static std::size_t entryBytes(const Entry& entry);

  // A deque, so that the texts the index views never move.
  std::deque<Entry> entries_;
  std::vector<Id> free_;
  std::unordered_map<TextView, Id, ViewHash> index_;
  std::size_t bytes_ = 0;
};

}  // namespace vexnor
