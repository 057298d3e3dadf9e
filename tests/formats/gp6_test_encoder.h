// Test-only writer of Guitar Pro 6 containers: stored sector images laid out
// by hand or from a list of entries, and the compressed form of any image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vexnor::gp6_test {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kSectorSize = 4096;

Bytes bytesOf(const std::string& text);

// A stored-form image of a fixed number of sectors, zero-filled; offsets are
// into the data after the magic.
class StoredImage {
 public:
  explicit StoredImage(std::size_t sectors);

  void putInt(std::size_t offset, std::int32_t value);
  void putBytes(std::size_t offset, const Bytes& bytes);
  void fillSector(std::size_t sector, std::uint8_t value);
  // A directory entry at the sector: mark, name, size and the sector list
  // ended by 0.
  void putEntry(std::size_t sector, const Bytes& name, std::int32_t size,
                const std::vector<std::int32_t>& sectors);

  // The magic and the data.
  Bytes file() const;

 private:
  Bytes data_;
};

// A stored container holding the entries in order, each as a directory sector
// followed by its data sectors.
Bytes storedContainer(const std::vector<std::pair<std::string, Bytes>>& entries);

// Writes bits into bytes, most significant bit of a byte first.
class BitWriter {
 public:
  void bit(int value);
  // n bits, the most significant first.
  void bits(std::uint32_t value, int n);
  // n bits, the least significant first.
  void bitsReversed(std::uint32_t value, int n);
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
  int used_ = 8;  // bits used of the last byte
};

// Items of the compressed bit stream.
class CompressedStream {
 public:
  // 0 to 3 bytes as one literal item.
  CompressedStream& literal(const Bytes& bytes);
  CompressedStream& backReference(int width, std::uint32_t offset, std::uint32_t length);
  // A raw field, for streams that break the rules.
  BitWriter& writer() { return writer_; }

  // The compressed-form file: magic, announced size, stream.
  Bytes file(std::int32_t announcedSize) const;

 private:
  BitWriter writer_;
};

// The compressed form of an image (which should start with its own magic),
// using back-references where they pay.
Bytes compress(const Bytes& image);

}  // namespace vexnor::gp6_test
