/*
 * Rebuilds the unpacked bytes from one forward pass over a bit stream. After the four size bytes,
 * each item begins with a flag bit: 1 leads to a copy from earlier output, anything else to a
 * short literal run. The reads share one cursor, so their order is part of the format.
 */
#include "formats/gp6/gpx_decompressor.h"

#include <algorithm>

#include "formats/gp6/bit_reader.h"

namespace vexnor {

namespace {

constexpr int kWidthBits = 4;
constexpr int kLiteralCountBits = 2;
constexpr int kByteBits = 8;

std::int32_t littleEndian(const std::vector<std::uint8_t>& b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                   static_cast<std::uint32_t>(b[2]) << 16 |
                                   static_cast<std::uint32_t>(b[3]) << 24);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> GpxDecompressor::decompress(std::span<const std::uint8_t> data,
                                                                     std::size_t maxSize) {
  BitReader bits(data);
  const std::int32_t announced = littleEndian(bits.readBytes(4));
  if (announced > 0 && static_cast<std::size_t>(announced) > maxSize) return std::nullopt;
  // A size of 0 or less gives an empty output rather than a failure. A header cut short lands here
  // too, since its missing top byte reads as 0xFF and makes the number negative.
  const std::size_t limit = announced > 0 ? static_cast<std::size_t>(announced) : 0;

  std::vector<std::uint8_t> out;
  while (!bits.isEnd() && out.size() < limit) {
    const std::size_t room = limit - out.size();
    if (bits.readBit() == 1) {
      const int width = bits.readBits(kWidthBits);
      // The first bit read is the lowest: with width 4, the bits 1, 1, 0, 0 give 3.
      const std::int32_t offset = bits.readBitsReversed(width);
      const std::int32_t length = bits.readBitsReversed(width);
      // A copy never runs into the bytes it is writing: offset 3 with length 5 copies just 3
      // bytes.
      const std::int32_t count = std::min(offset, length);
      if (count <= 0) continue;
      // count <= offset, so the source lies wholly inside the output written so far.
      if (static_cast<std::size_t>(offset) > out.size()) return std::nullopt;
      const std::size_t start = out.size() - static_cast<std::size_t>(offset);
      const std::size_t take = std::min(static_cast<std::size_t>(count), room);
      const std::size_t end = out.size();
      // Growing may move the buffer, so positions are kept as indexes and iterators are made
      // afterwards.
      out.resize(end + take);
      std::copy_n(out.begin() + static_cast<std::ptrdiff_t>(start), take,
                  out.begin() + static_cast<std::ptrdiff_t>(end));
    } else {
      // A flag bit past the end reads as -1 and counts as a literal item too.
      const std::int32_t count = bits.readBitsReversed(kLiteralCountBits);
      // The count is 0 to 3, or negative when its bits are missing, which adds nothing.
      for (std::int32_t i = 0; i < count && out.size() < limit; ++i) {
        out.push_back(static_cast<std::uint8_t>(bits.readBits(kByteBits)));
      }
    }
  }
  return out;
}

}  // namespace vexnor
