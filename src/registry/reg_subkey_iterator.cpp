/*
 * Steps through subkeys by name or as key objects, and can delete the one last returned. The walk
 * does the counting and opening; this class supplies the native calls and remembers the current
 * item for remove.
 */
#include "registry/reg_subkey_iterator.h"

#include "registry/reg_key.h"
#include "registry/reg_native.h"

namespace vexnor {

RegSubkeyIterator::RegSubkeyIterator(std::shared_ptr<RegKey> key, int count, int longestName, bool namesOnly)
    : walk_(std::move(key), count, longestName), namesOnly_(namesOnly) {}

RegSubkeyIterator::Step RegSubkeyIterator::next() {
  if (!walk_.hasNext()) return {RegIteratorStatus::kNoSuchElement, {}, nullptr};
  // Cleared before the fetch, so after a failed step there is nothing to remove. Running off the
  // end returns earlier and leaves the last item removable.
  currentName_.reset();
  currentKey_.reset();
  Step step;
  step.status = walk_.next(static_cast<int>(regaccess::kEnumerateSubKeys), &RegNative::enumKey,
                           [&](RegistryHandle, const Text& name) {
                             step.name = name;
                             if (namesOnly_) {
                               currentName_ = name;
                             } else {
                               step.key = walk_.key()->makeChild(name);
                               currentKey_ = step.key;
                             }
                           });
  if (step.status != RegIteratorStatus::kOk) return {step.status, {}, nullptr};
  return step;
}

RegIteratorStatus RegSubkeyIterator::remove() {
  if (!currentName_ && !currentKey_) return RegIteratorStatus::kInvalidState;
  // Copied first, since the resets below drop the sources. They also make a second remove without
  // a new next answer kInvalidState.
  const Text name = currentKey_ ? currentKey_->getName() : *currentName_;
  currentName_.reset();
  currentKey_.reset();
  return walk_.remove(static_cast<int>(regaccess::kDelete), &RegNative::deleteKey, name);
}

}  // namespace vexnor
