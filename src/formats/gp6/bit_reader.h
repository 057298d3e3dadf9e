// A forward-only cursor over a byte array that hands out single bits, bit
// fields in both bit orders and whole bytes; the compressed container form is
// read through it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vexnor {

class BitReader {
 public:
  // The bytes are not copied; they must outlive the reader.
  explicit BitReader(std::span<const std::uint8_t> bytes);

  // The next bit (most significant bit of a byte first), or -1 past the end,
  // where the position stays.
  int readBit();

  // n bits, the first read becoming the most significant. A missing bit (-1)
  // sets every bit from its place upward, so a read that runs off the end gives
  // a negative value. n <= 0 gives 0; n is taken as at most 32.
  std::int32_t readBits(int n);

  // The same with the first bit read as the least significant.
  std::int32_t readBitsReversed(int n);

  // count bytes of 8 bits each, most significant first; past the end 0xFF.
  std::vector<std::uint8_t> readBytes(std::size_t count);

  std::size_t length() const { return bytes_.size(); }
  // Byte index of the position.
  std::size_t offset() const { return static_cast<std::size_t>(position_ / 8); }
  bool isEnd() const { return offset() >= length(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::uint64_t position_ = 0;  // in bits; wide so that no array length overflows it
};

}  // namespace vexnor
