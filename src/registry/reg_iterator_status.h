// How a step of a registry iterator ended.
#pragma once

namespace vexnor {

enum class RegIteratorStatus {
  kOk,
  kNoSuchElement,           // next after the end
  kConcurrentModification,  // the key changed or could not be opened: the walk has ended
  kInvalidState,            // remove without an element to remove
};

}  // namespace vexnor
