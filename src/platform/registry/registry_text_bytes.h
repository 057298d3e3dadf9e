// Texts as the registry stores them: UTF-16 little-endian code units.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

class RegistryTextBytes {
 public:
  // The units, without a terminator.
  static std::vector<std::uint8_t> encode(TextView text);
  // Every whole unit; an odd last byte is dropped. With `dropTerminators`,
  // NUL units at the end go too.
  static Text decode(std::span<const std::uint8_t> bytes, bool dropTerminators);
};

}  // namespace vexnor
