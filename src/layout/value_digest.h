// A 64-bit digest of a sequence of values, a word at a time: the reuse keys of laid-out
// and drawn lines, built on every pass from many small values.
#pragma once

#include <bit>
#include <cstdint>

#include "foundation/text.h"

namespace vexnor {

class ValueDigest {
 public:
  void add(std::uint64_t v) {
    hash_ = (hash_ ^ v) * 0x9e3779b97f4a7c15ULL;
    hash_ ^= hash_ >> 32;
  }
  void add(int v) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
  void add(bool v) { add(static_cast<std::uint64_t>(v ? 1 : 0)); }
  void add(float v) { add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v))); }
  void add(TextView t) {
    add(static_cast<std::uint64_t>(t.size()));
    for (const char16_t c : t) add(static_cast<std::uint64_t>(c));
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace vexnor
