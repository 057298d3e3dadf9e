// Unpacks the bit stream of the compressed container form: items of literal
// bytes and back-references into the output so far.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vexnor {

class GpxDecompressor {
 public:
  // data: the bytes after the magic, the announced output size (32-bit
  // little-endian) first. The output stops at the announced size; an announced
  // size above maxSize, or a back-reference that reaches before the start of the
  // output, gives no value. Input that runs out ends the output early.
  static std::optional<std::vector<std::uint8_t>> decompress(std::span<const std::uint8_t> data,
                                                             std::size_t maxSize);
};

}  // namespace vexnor
