#include "registry/reg_value_iterator.h"

#include "registry/reg_key.h"
#include "registry/reg_native.h"
#include "registry/reg_value.h"
#include "registry/reg_value_builder.h"

namespace vexnor {

RegValueIterator::RegValueIterator(std::shared_ptr<RegKey> key, int count, int longestName, bool namesOnly)
    : count_(count), longestName_(longestName), key_(std::move(key)), namesOnly_(namesOnly) {}

RegValueIterator::Step RegValueIterator::next() {
  if (position_ >= count_) return {RegIteratorStatus::kNoSuchElement, {}, nullptr};
  Step step;
  currentName_.reset();
  currentValue_.reset();
  const RegKey::OpenResult opened = key_->open(static_cast<int>(regaccess::kQueryValue));
  if (opened.handle == 0) {
    count_ = 0;
  } else {
    const int index = position_++;
    const std::optional<Text> name = RegNative::enumValue(opened.handle, index, longestName_ + 1);
    if (!name) {
      count_ = 0;  // ran past the end: the key changed under the walk
    } else {
      step.name = *name;
      if (namesOnly_) {
        currentName_ = *name;
      } else {
        // A value whose record reports a failure is none, and the walk goes on.
        step.value = RegValueBuilder::build(key_, *name, RegNative::queryValue(opened.handle, *name));
        currentValue_ = step.value;
      }
    }
  }
  key_->closeOwnHandles(opened.position);
  if (count_ == 0) return {RegIteratorStatus::kConcurrentModification, {}, nullptr};
  return step;
}

RegIteratorStatus RegValueIterator::remove() {
  if (!currentName_ && !currentValue_) return RegIteratorStatus::kInvalidState;
  const Text name = currentValue_ ? currentValue_->getName() : *currentName_;
  currentName_.reset();
  currentValue_.reset();
  const RegKey::OpenResult opened = key_->open(static_cast<int>(regaccess::kSetValue));
  if (opened.handle == 0) {
    key_->closeOwnHandles(opened.position);
    count_ = 0;
    return RegIteratorStatus::kConcurrentModification;
  }
  const int status = RegNative::deleteValue(opened.handle, name);
  key_->closeOwnHandles(opened.position);
  // The next value now sits at the index just used.
  --position_;
  --count_;
  if (status != regstatus::kSuccess) {
    count_ = 0;
    return RegIteratorStatus::kConcurrentModification;
  }
  return RegIteratorStatus::kOk;
}

}  // namespace vexnor
