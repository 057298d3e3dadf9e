// Walks a key's subkeys by index, opening the key afresh for every step, and
// removes the subkey returned last (which must have no subkeys of its own).
// In names-only mode a step gives the name; otherwise also the child key.
#pragma once

#include <memory>
#include <optional>

#include "foundation/text.h"
#include "registry/reg_index_walk.h"
#include "registry/reg_iterator_status.h"

namespace vexnor {

class RegKey;

class RegSubkeyIterator {
 public:
  struct Step {
    RegIteratorStatus status = RegIteratorStatus::kOk;
    Text name;
    std::shared_ptr<RegKey> key;
  };

  RegSubkeyIterator(std::shared_ptr<RegKey> key, int count, int longestName, bool namesOnly);

  bool hasNext() const { return walk_.hasNext(); }
  Step next();
  // Deletes the subkey returned last from the registry.
  RegIteratorStatus remove();

 private:
  RegIndexWalk walk_;
  std::optional<Text> currentName_;
  std::shared_ptr<RegKey> currentKey_;
  bool namesOnly_;
};

}  // namespace vexnor
