#include "formats/gp6/bit_reader.h"

#include <algorithm>

namespace vexnor {

namespace {

constexpr int kMaxFieldBits = 32;

// Places a bit (0, 1 or -1) at position i of a 32-bit field. Done in unsigned
// arithmetic so that the all-ones pattern of -1 shifts without overflow.
std::uint32_t bitAt(int bit, int i) { return static_cast<std::uint32_t>(bit) << i; }

}  // namespace

BitReader::BitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

int BitReader::readBit() {
  const std::size_t index = offset();
  if (index >= bytes_.size()) return -1;
  const int shift = 7 - static_cast<int>(position_ % 8);
  ++position_;
  return (bytes_[index] >> shift) & 1;
}

std::int32_t BitReader::readBits(int n) {
  n = std::min(n, kMaxFieldBits);
  std::uint32_t value = 0;
  for (int i = n - 1; i >= 0; --i) value |= bitAt(readBit(), i);
  return static_cast<std::int32_t>(value);
}

std::int32_t BitReader::readBitsReversed(int n) {
  n = std::min(n, kMaxFieldBits);
  std::uint32_t value = 0;
  for (int i = 0; i < n; ++i) value |= bitAt(readBit(), i);
  return static_cast<std::int32_t>(value);
}

std::vector<std::uint8_t> BitReader::readBytes(std::size_t count) {
  std::vector<std::uint8_t> out(count);
  for (auto& byte : out) byte = static_cast<std::uint8_t>(readBits(8));
  return out;
}

}  // namespace vexnor
