// Reads a Guitar Pro 6 container, a small file system packed into one file,
// and hands out its entries by name.
//
// Two forms, told apart by the four-byte magic: the stored form, a sector image
// with directory entries, and the compressed form, whose unpacked bytes are a
// stored-form image with its own magic. The input is a file from anywhere, so
// every size, sector number and position is checked before use, and what one
// load may hold in memory is capped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <vector>

#include "formats/gp6/gpx_entry.h"
#include "formats/gp6/gpx_status.h"
#include "foundation/text.h"

namespace vexnor {

class GpxContainerReader {
 public:
  using Bytes = std::vector<std::uint8_t>;

  // The most one load takes in: the file, the unpacked image and the bytes its
  // entries list. Files of the kind are a few hundred kilobytes.
  static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

  GpxContainerReader() = default;

  // Reads the container and appends its entries in directory order. On a
  // failure, entries appended before it stay.
  GpxStatus load(std::istream& in);
  GpxStatus load(std::span<const std::uint8_t> file);

  // The bytes of the first entry of that name (exact, case-sensitive), or null.
  // The pointer stays valid until the next load.
  const Bytes* getEntry(TextView name) const;
  const std::vector<GpxEntry>& entries() const { return entries_; }

  // The little-endian 32-bit integer at the offset; none when any of its four
  // bytes lies outside.
  static std::optional<std::int32_t> readInt(std::span<const std::uint8_t> bytes, std::int64_t offset);
  // An entry name: one character per byte (Latin-1), up to the first zero byte,
  // at most 127 bytes, never past the end.
  static Text readName(std::span<const std::uint8_t> bytes, std::size_t offset);
  // count bytes from the offset; bytes outside the source are 0.
  static Bytes copyBytes(std::span<const std::uint8_t> bytes, std::int64_t offset, std::size_t count);
  // Every remaining byte of the stream; none when there are more than limit or
  // the stream fails.
  static std::optional<Bytes> readAll(std::istream& in, std::size_t limit);

 private:
  GpxStatus loadImage(std::span<const std::uint8_t> file, bool allowCompressed);
  GpxStatus loadStored(std::span<const std::uint8_t> data);
  // The first size bytes of the sectors, in list order; bytes past the end of
  // the data are 0.
  static Bytes gatherSectors(std::span<const std::uint8_t> data, const std::vector<std::int32_t>& sectors,
                             std::size_t size);

  std::vector<GpxEntry> entries_;
  std::size_t sectorsListed_ = 0;  // in the current load, against the memory cap
};

}  // namespace vexnor
