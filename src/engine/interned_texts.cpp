/*
 * Finds a text's id through a map whose keys are views into the stored entries, and counts holders
 * per entry. An id stays valid until its last holder releases it and may then be given to another
 * text.
 */
#include "engine/interned_texts.h"

namespace vexnor {

std::size_t InternedTexts::entryBytes(const Entry& entry) {
  // The map node and the entry beside the units.
  constexpr std::size_t kBookkeeping = 64;
  return entry.text.size() * sizeof(char16_t) + sizeof(Entry) + kBookkeeping;
}

InternedTexts::Id InternedTexts::intern(TextView text, bool* isNew) {
  if (const auto found = index_.find(text); found != index_.end()) {
    ++entries_[found->second].holders;
    if (isNew != nullptr) *isNew = false;
    return found->second;
  }
  Id id = 0;
  if (!free_.empty()) {
    // Freed ids are used again first, so the deque grows only when no slot is free.
    id = free_.back();
    free_.pop_back();
  } else {
    id = static_cast<Id>(entries_.size());
    entries_.emplace_back();
  }
  Entry& entry = entries_[id];
  entry.text = Text(text);
  entry.holders = 1;
  // The key must view the stored text, since the caller's view may not outlive the call.
  index_.emplace(TextView(entry.text), id);
  bytes_ += entryBytes(entry);
  if (isNew != nullptr) *isNew = true;
  return id;
}

bool InternedTexts::release(Id id) {
  Entry& entry = entries_[id];
  if (entry.holders == 0 || --entry.holders > 0) return false;
  bytes_ -= entryBytes(entry);
  // Erased while the text is still there, because the map's key views it.
  index_.erase(TextView(entry.text));
  entry.text = Text();
  free_.push_back(id);
  return true;
}

void InternedTexts::clear() {
  index_.clear();
  entries_.clear();
  free_.clear();
  bytes_ = 0;
}

}  // namespace vexnor
