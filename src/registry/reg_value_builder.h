// Turns a value record read from the registry into a value object of the kind
// its type code calls for: text for codes 1 and 2 (code 2 expanded while the
// expand switch is on), a 32-bit int for 4 and 5, a list for 7, a 64-bit int
// for 11, bytes for every other code (no type outside 0 to 11).
#pragma once

#include <memory>

#include "foundation/text.h"
#include "registry/reg_native_results.h"

namespace vexnor {

class RegKey;
class RegValue;

class RegValueBuilder {
 public:
  // Null when the record has no type.
  static std::shared_ptr<RegValue> build(const std::shared_ptr<RegKey>& key, TextView name, int code,
                                         RegTypedData data);
  // Null as well when the record reports a failure.
  static std::shared_ptr<RegValue> build(const std::shared_ptr<RegKey>& key, TextView name,
                                         RegValueRecord record);
};

}  // namespace vexnor
