/*
 * Steps through a key's subkeys or values with one template, whose Entries parameter supplies the
 * access rights, the native calls and the way an entry is made. The walk opens the key and hands
 * each name to a callback in next(), which remembers the current item so that remove() can delete
 * it by name.
 */
#include "registry/reg_entry_iterator.h"

#include "registry/reg_key.h"
#include "registry/reg_value.h"
#include "registry/reg_value_builder.h"

namespace vexnor {

std::shared_ptr<RegKey> RegSubkeyEntries::make(const std::shared_ptr<RegKey>& key, RegistryHandle,
                                               const Text& name) {
  return key->makeChild(name);
}

Text RegSubkeyEntries::nameOf(const RegKey& entry) { return entry.getName(); }

// A value whose record reports a failure is none, and the walk goes on.
std::shared_ptr<RegValue> RegValueEntries::make(const std::shared_ptr<RegKey>& key, RegistryHandle handle,
                                                const Text& name) {
  // Queries through the handle the walk passes in, so the key is not opened again for each value.
  return RegValueBuilder::build(key, name, RegNative::queryValue(handle, name));
}

Text RegValueEntries::nameOf(const RegValue& entry) { return entry.getName(); }

template <class Entries>
RegEntryIterator<Entries>::RegEntryIterator(std::shared_ptr<RegKey> key, int count, int longestName,
                                            bool namesOnly)
    : walk_(std::move(key), count, longestName), namesOnly_(namesOnly) {}

template <class Entries>
typename RegEntryIterator<Entries>::Step RegEntryIterator<Entries>::next() {
  // Returns before the resets below, so the last item can still be removed after a call past the
  // end.
  if (!walk_.hasNext()) return {RegIteratorStatus::kNoSuchElement, {}, nullptr};
  // Cleared before the step, so a step that fails before the callback leaves remove() no older
  // item to delete.
  currentName_.reset();
  currentEntry_.reset();
  Step step;
  step.status = walk_.next(Entries::kEnumerateAccess, Entries::kEnumerate,
                           [&](RegistryHandle handle, const Text& name) {
                             step.name = name;
                             if (namesOnly_) {
                               currentName_ = name;
                             } else {
                               step.entry = Entries::make(walk_.key(), handle, name);
                               // If make gives null, the step still carries the name, but remove()
                               // then reports kInvalidState.
                               currentEntry_ = step.entry;
                             }
                           });
  if (step.status != RegIteratorStatus::kOk) return {step.status, {}, nullptr};
  return step;
}

template <class Entries>
RegIteratorStatus RegEntryIterator<Entries>::remove() {
  if (!currentName_ && !currentEntry_) return RegIteratorStatus::kInvalidState;
  // The name is taken before the resets, which may free the entry. They also make a second
  // remove() without a next() fail, even if this removal did not succeed.
  const Text name = currentEntry_ ? Entries::nameOf(*currentEntry_) : *currentName_;
  currentName_.reset();
  currentEntry_.reset();
  return walk_.remove(Entries::kRemoveAccess, Entries::kErase, name);
}

template class RegEntryIterator<RegSubkeyEntries>;
template class RegEntryIterator<RegValueEntries>;

}  // namespace vexnor
