/*
 * Steps through a key's entries by index, opening and closing the key in each step. next reads an
 * entry and moves position_ on; remove takes position_ and count_ back by one, so it belongs after
 * a successful next. Setting count_ to 0 ends the walk for good.
 */
#include "registry/reg_index_walk.h"

#include "registry/reg_key.h"

namespace vexnor {

RegIndexWalk::RegIndexWalk(std::shared_ptr<RegKey> key, int count, int longestName)
    : count_(count), longestName_(longestName), key_(std::move(key)) {}

RegIteratorStatus RegIndexWalk::next(int access, Enumerate enumerate, const Visit& visit) {
  if (position_ >= count_) return RegIteratorStatus::kNoSuchElement;
  const RegKey::OpenResult opened = key_->open(access);
  if (opened.handle == 0) {
    count_ = 0;
  } else {
    const int index = position_++;
    const std::optional<Text> name = enumerate(opened.handle, index, longestName_ + 1);
    if (!name) {
      count_ = 0;  // ran past the end: the key changed under the walk
    } else {
      visit(opened.handle, *name);
    }
  }
  key_->closeOwnHandles(opened.position);
  return count_ == 0 ? RegIteratorStatus::kConcurrentModification : RegIteratorStatus::kOk;
}

RegIteratorStatus RegIndexWalk::remove(int access, Delete erase, TextView name) {
  const RegKey::OpenResult opened = key_->open(access);
  if (opened.handle == 0) {
    key_->closeOwnHandles(opened.position);
    count_ = 0;
    return RegIteratorStatus::kConcurrentModification;
  }
  const int status = erase(opened.handle, name);
  key_->closeOwnHandles(opened.position);
  // With 3 entries and index 0 just read, position 1 and count 3 become 0 and 2, so next reads the
  // entry that moved into index 0.
  --position_;
  --count_;
  if (status != regstatus::kSuccess) {
    count_ = 0;
    return RegIteratorStatus::kConcurrentModification;
  }
  return RegIteratorStatus::kOk;
}

}  // namespace vexnor
