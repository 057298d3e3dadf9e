// Walks a key's subkeys or values by index, opening the key afresh for every
// step, and removes the entry returned last (a subkey must have no subkeys of
// its own). In names-only mode a step gives the name; otherwise also the
// entry: the child key, or the value (none when its record reports a failure).
#pragma once

#include <memory>
#include <optional>

#include "foundation/text.h"
#include "registry/reg_index_walk.h"
#include "registry/reg_iterator_status.h"
#include "registry/reg_native.h"

namespace vexnor {

class RegKey;
class RegValue;

// What a walk over subkeys reads, makes and deletes.
struct RegSubkeyEntries {
  using Entry = RegKey;
  static constexpr int kEnumerateAccess = static_cast<int>(regaccess::kEnumerateSubKeys);
  static constexpr RegIndexWalk::Enumerate kEnumerate = &RegNative::enumKey;
  static constexpr int kRemoveAccess = static_cast<int>(regaccess::kDelete);
  static constexpr RegIndexWalk::Delete kErase = &RegNative::deleteKey;
  static std::shared_ptr<RegKey> make(const std::shared_ptr<RegKey>& key, RegistryHandle handle,
                                      const Text& name);
  static Text nameOf(const RegKey& entry);
};

// The same for values.
struct RegValueEntries {
  using Entry = RegValue;
  static constexpr int kEnumerateAccess = static_cast<int>(regaccess::kQueryValue);
  static constexpr RegIndexWalk::Enumerate kEnumerate = &RegNative::enumValue;
  static constexpr int kRemoveAccess = static_cast<int>(regaccess::kSetValue);
  static constexpr RegIndexWalk::Delete kErase = &RegNative::deleteValue;
  static std::shared_ptr<RegValue> make(const std::shared_ptr<RegKey>& key, RegistryHandle handle,
                                        const Text& name);
  static Text nameOf(const RegValue& entry);
};

template <class Entries>
class RegEntryIterator {
 public:
  struct Step {
    RegIteratorStatus status = RegIteratorStatus::kOk;
    Text name;
    std::shared_ptr<typename Entries::Entry> entry;
  };

  RegEntryIterator(std::shared_ptr<RegKey> key, int count, int longestName, bool namesOnly);

  bool hasNext() const { return walk_.hasNext(); }
  Step next();
  // Deletes the entry returned last from the registry.
  RegIteratorStatus remove();

 private:
  RegIndexWalk walk_;
  std::optional<Text> currentName_;
  std::shared_ptr<typename Entries::Entry> currentEntry_;
  bool namesOnly_;
};

// Both walks are built in reg_entry_iterator.cpp.
extern template class RegEntryIterator<RegSubkeyEntries>;
extern template class RegEntryIterator<RegValueEntries>;

using RegSubkeyIterator = RegEntryIterator<RegSubkeyEntries>;
using RegValueIterator = RegEntryIterator<RegValueEntries>;

}  // namespace vexnor
