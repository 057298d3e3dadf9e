#include "registry/reg_subkey_iterator.h"

#include "registry/reg_key.h"
#include "registry/reg_native.h"

namespace vexnor {

RegSubkeyIterator::RegSubkeyIterator(std::shared_ptr<RegKey> key, int count, int longestName, bool namesOnly)
    : count_(count), longestName_(longestName), key_(std::move(key)), namesOnly_(namesOnly) {}

RegSubkeyIterator::Step RegSubkeyIterator::next() {
  if (position_ >= count_) return {RegIteratorStatus::kNoSuchElement, {}, nullptr};
  Step step;
  currentName_.reset();
  currentKey_.reset();
  const RegKey::OpenResult opened = key_->open(static_cast<int>(regaccess::kEnumerateSubKeys));
  if (opened.handle == 0) {
    count_ = 0;
  } else {
    const int index = position_++;
    const std::optional<Text> name = RegNative::enumKey(opened.handle, index, longestName_ + 1);
    if (!name) {
      count_ = 0;  // ran past the end: the key changed under the walk
    } else {
      step.name = *name;
      if (namesOnly_) {
        currentName_ = *name;
      } else {
        step.key = key_->makeChild(*name);
        currentKey_ = step.key;
      }
    }
  }
  key_->closeOwnHandles(opened.position);
  if (count_ == 0) return {RegIteratorStatus::kConcurrentModification, {}, nullptr};
  return step;
}

RegIteratorStatus RegSubkeyIterator::remove() {
  if (!currentName_ && !currentKey_) return RegIteratorStatus::kInvalidState;
  const Text name = currentKey_ ? currentKey_->getName() : *currentName_;
  currentName_.reset();
  currentKey_.reset();
  const RegKey::OpenResult opened = key_->open(static_cast<int>(regaccess::kDelete));
  if (opened.handle == 0) {
    key_->closeOwnHandles(opened.position);
    count_ = 0;
    return RegIteratorStatus::kConcurrentModification;
  }
  const int status = RegNative::deleteKey(opened.handle, name);
  key_->closeOwnHandles(opened.position);
  // The next subkey now sits at the index just used.
  --position_;
  --count_;
  if (status != regstatus::kSuccess) {
    count_ = 0;
    return RegIteratorStatus::kConcurrentModification;
  }
  return RegIteratorStatus::kOk;
}

}  // namespace vexnor
