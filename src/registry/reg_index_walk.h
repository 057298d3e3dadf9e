// The index walk both registry iterators share: every step opens the key
// afresh, reads the name at the next index and closes what it opened; a key
// that changed under the walk (it cannot be opened, or an index runs past the
// end, or a removal fails) ends the walk with a concurrent-modification status.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "foundation/text.h"
#include "registry/reg_iterator_status.h"
#include "registry/reg_native.h"

namespace vexnor {

class RegKey;

class RegIndexWalk {
 public:
  using Enumerate = std::optional<Text> (*)(RegistryHandle handle, int index, int bufferLength);
  using Delete = int (*)(RegistryHandle handle, TextView name);
  // Called with the open handle and the name read, before the handle closes.
  using Visit = std::function<void(RegistryHandle handle, const Text& name)>;

  RegIndexWalk(std::shared_ptr<RegKey> key, int count, int longestName);

  bool hasNext() const { return position_ < count_; }
  // kNoSuchElement past the end; kConcurrentModification when the key changed.
  RegIteratorStatus next(int access, Enumerate enumerate, const Visit& visit);
  // Deletes the named entry; the entry after it then sits at the index just used.
  RegIteratorStatus remove(int access, Delete erase, TextView name);

  const std::shared_ptr<RegKey>& key() const { return key_; }

 private:
  int position_ = 0;
  int count_;
  int longestName_;
  std::shared_ptr<RegKey> key_;
};

}  // namespace vexnor
