// Registry bytes to typed data and back, by type code: texts are UTF-16
// little-endian with one NUL unit, lists end with one more NUL unit, 32-bit
// words are little-endian (type 4) or big-endian (type 5), 64-bit words
// little-endian; every other code is bytes unchanged.
//
// Reading is lenient with malformed data: a text stops at its first NUL and
// drops an odd last byte; a list ends at its first empty text or its last
// byte; a word of another size reads the bytes it has, missing bytes as zero.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "registry/reg_native_results.h"

namespace vexnor {

class RegTypedDataCodec {
 public:
  static RegTypedData decode(int type, std::span<const std::uint8_t> bytes);
  // No value when the data's form does not fit the type.
  static std::optional<std::vector<std::uint8_t>> encode(int type, const RegTypedData& data);
};

}  // namespace vexnor
