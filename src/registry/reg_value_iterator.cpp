/*
 * Steps through a key's values and deletes the one returned last. The index walk drives each step
 * and calls back with a handle and a name; the callback fills the step and remembers the name or
 * the value. Removal uses up that memory, so each one needs a new step before it.
 */
#include "registry/reg_value_iterator.h"

#include "registry/reg_key.h"
#include "registry/reg_native.h"
#include "registry/reg_value.h"
#include "registry/reg_value_builder.h"

namespace vexnor {

RegValueIterator::RegValueIterator(std::shared_ptr<RegKey> key, int count, int longestName, bool namesOnly)
    : walk_(std::move(key), count, longestName), namesOnly_(namesOnly) {}

RegValueIterator::Step RegValueIterator::next() {
  if (!walk_.hasNext()) return {RegIteratorStatus::kNoSuchElement, {}, nullptr};
  // Cleared before the walk, so a step that fails before the callback leaves remove nothing to
  // delete.
  currentName_.reset();
  currentValue_.reset();
  Step step;
  step.status = walk_.next(static_cast<int>(regaccess::kQueryValue), &RegNative::enumValue,
                           [&](RegistryHandle handle, const Text& name) {
                             step.name = name;
                             if (namesOnly_) {
                               currentName_ = name;
                             } else {
                               // A value whose record reports a failure is none, and the walk goes on.
                               step.value = RegValueBuilder::build(walk_.key(), name,
                                                                   RegNative::queryValue(handle, name));
                               currentValue_ = step.value;
                             }
                           });
  if (step.status != RegIteratorStatus::kOk) return {step.status, {}, nullptr};
  return step;
}

RegIteratorStatus RegValueIterator::remove() {
  // Also the answer after a step whose value came out null.
  if (!currentName_ && !currentValue_) return RegIteratorStatus::kInvalidState;
  // Copied before the resets, since dropping currentValue_ may destroy the object that owns the
  // name.
  const Text name = currentValue_ ? currentValue_->getName() : *currentName_;
  currentName_.reset();
  currentValue_.reset();
  return walk_.remove(static_cast<int>(regaccess::kSetValue), &RegNative::deleteValue, name);
}

}  // namespace vexnor
