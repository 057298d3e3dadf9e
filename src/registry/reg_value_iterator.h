// Walks a key's values by index, opening the key afresh for every step, and
// removes the value returned last. In names-only mode a step gives the name;
// otherwise also the value (none when its record reports a failure).
#pragma once

#include <memory>
#include <optional>

#include "foundation/text.h"
#include "registry/reg_index_walk.h"
#include "registry/reg_iterator_status.h"

namespace vexnor {

class RegKey;
class RegValue;

class RegValueIterator {
 public:
  struct Step {
    RegIteratorStatus status = RegIteratorStatus::kOk;
    Text name;
    std::shared_ptr<RegValue> value;
  };

  RegValueIterator(std::shared_ptr<RegKey> key, int count, int longestName, bool namesOnly);

  bool hasNext() const { return walk_.hasNext(); }
  Step next();
  // Deletes the value returned last from the registry.
  RegIteratorStatus remove();

 private:
  RegIndexWalk walk_;
  std::optional<Text> currentName_;
  std::shared_ptr<RegValue> currentValue_;
  bool namesOnly_;
};

}  // namespace vexnor
