// One stored registry value: its name, type code and bytes as stored.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

struct RegistryValue {
  Text name;  // empty for the key's default value
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;

  bool operator==(const RegistryValue&) const = default;
};

}  // namespace vexnor
