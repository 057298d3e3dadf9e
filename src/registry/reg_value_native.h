// The native operations that the registry value classes use on a value's
// stored bytes, unconverted whatever its type.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/text.h"
#include "platform/registry/registry_codes.h"

namespace vexnor {

class RegValueNative {
 public:
  // No value when the value does not exist or cannot be read.
  static std::optional<std::vector<std::uint8_t>> readRawData(RegistryHandle handle, TextView name);
  // Bytes stored; -1 when the value does not exist or cannot be read.
  static int queryDataSize(RegistryHandle handle, TextView name);
  static int writeRawData(RegistryHandle handle, TextView name, int type,
                          const std::vector<std::uint8_t>& bytes);
};

}  // namespace vexnor
