/*
 * Turns a container's bytes into named entries. The stream overload checks the magic, reads the
 * rest up to the cap and hands everything to the span overload, which resets the sector counter
 * and calls loadImage. A compressed image is unpacked there and sent through loadImage once more;
 * loadStored then walks the sectors and appends entries. Positions in a sector image count from
 * the byte after the magic. Entries pile up across loads, while the sector counter covers a single
 * load.
 */
#include "formats/gp6/gpx_container_reader.h"

#include <algorithm>
#include <array>

#include "formats/gp6/gpx_decompressor.h"

namespace vexnor {

namespace {

// The first byte in the file is the lowest of the integer: 'B' is 0x42 and 'S' is 0x53, so "BCFS"
// reads as 0x53464342.
constexpr std::int32_t kStoredMagic = 0x53464342;      // "BCFS"
constexpr std::int32_t kCompressedMagic = 0x5A464342;  // "BCFZ"
constexpr std::size_t kMagicSize = 4;

constexpr std::int64_t kSectorSize = 4096;
constexpr std::int32_t kEntryMark = 2;
// This and the two offsets below count from the start of a directory sector, whose first four
// bytes hold the entry mark.
constexpr std::int64_t kNameOffset = 4;
constexpr std::size_t kMaxNameLength = 127;
constexpr std::int64_t kEntrySizeOffset = 0x8C;
constexpr std::int64_t kSectorListOffset = 0x94;
// 64 MiB in sectors of 4096 bytes gives 16384 list items for one load, all entries together.
constexpr std::size_t kMaxSectorsListed = GpxContainerReader::kMaxBytes / kSectorSize;

constexpr std::size_t kReadChunk = 64 * 1024;

std::int32_t magicOf(std::span<const std::uint8_t> file) {
  // The zero padding lets readInt succeed on fewer than four bytes. Such a short input cannot
  // match, since both magics have a nonzero top byte.
  std::array<std::uint8_t, kMagicSize> head{};
  std::copy_n(file.begin(), std::min(file.size(), kMagicSize), head.begin());
  return *GpxContainerReader::readInt(head, 0);
}

bool isKnownMagic(std::int32_t magic) { return magic == kStoredMagic || magic == kCompressedMagic; }

}  // namespace

GpxStatus GpxContainerReader::load(std::istream& in) {
  Bytes file(kMagicSize);
  in.read(reinterpret_cast<char*>(file.data()), kMagicSize);
  file.resize(static_cast<std::size_t>(in.gcount()));
  // Refuse a foreign file before taking in the rest of it.
  if (!isKnownMagic(magicOf(file))) return GpxStatus::notGuitarPro6File;
  // The limit leaves out the four magic bytes already taken, which agrees with the size check in
  // the span overload.
  std::optional<Bytes> rest = readAll(in, kMaxBytes);
  if (!rest) return GpxStatus::damagedFile;
  file.insert(file.end(), rest->begin(), rest->end());
  return load(file);
}

GpxStatus GpxContainerReader::load(std::span<const std::uint8_t> file) {
  sectorsListed_ = 0;
  if (!isKnownMagic(magicOf(file))) return GpxStatus::notGuitarPro6File;
  if (file.size() > kMagicSize + kMaxBytes) return GpxStatus::damagedFile;
  return loadImage(file, true);
}

GpxStatus GpxContainerReader::loadImage(std::span<const std::uint8_t> file, bool allowCompressed) {
  const std::int32_t magic = magicOf(file);
  const auto data = file.subspan(std::min(file.size(), kMagicSize));
  if (magic == kStoredMagic) return loadStored(data);
  if (magic != kCompressedMagic) return GpxStatus::notGuitarPro6File;
  // A compressed image inside a compressed one would let a small file unpack
  // without bound.
  if (!allowCompressed) return GpxStatus::damagedFile;
  const std::optional<Bytes> image = GpxDecompressor::decompress(data, kMaxBytes);
  if (!image) return GpxStatus::damagedFile;
  // An empty unpacked image, as an announced size of 0 produces, has no magic and ends as
  // notGuitarPro6File.
  return loadImage(*image, false);
}

GpxStatus GpxContainerReader::loadStored(std::span<const std::uint8_t> data) {
  const auto length = static_cast<std::int64_t>(data.size());
  // The scan starts at sector 1. Sector 0 can never be listed as data either, because a 0 ends a
  // sector list.
  std::int64_t at = kSectorSize;
  // This condition guarantees four readable bytes at the position, so the dereference below always
  // has a value.
  while (at + 3 < length) {
    if (*readInt(data, at) != kEntryMark) {
      at += kSectorSize;
      continue;
    }
    std::vector<std::int32_t> sectors;
    for (std::int64_t slot = at + kSectorListOffset;; slot += 4) {
      const std::optional<std::int32_t> sector = readInt(data, slot);
      if (!sector) return GpxStatus::damagedFile;
      if (*sector == 0) break;
      // Only the start of a sector must lie inside the data. With 10000 bytes, sector 2 starts at
      // 8192 and passes, its missing tail being read as zeros; sector 3 would start at 12288 and
      // is refused. The product is 64-bit because a large sector number would overflow 32 bits.
      if (*sector < 0 || std::int64_t{*sector} * kSectorSize >= length) return GpxStatus::damagedFile;
      // A sector listed again and again would let a small file claim gigabytes.
      if (++sectorsListed_ > kMaxSectorsListed) return GpxStatus::damagedFile;
      sectors.push_back(*sector);
    }
    const std::optional<std::int32_t> size = readInt(data, at + kEntrySizeOffset);
    if (!size || *size < 0) return GpxStatus::damagedFile;
    // An entry its sectors cannot fill is dropped.
    if (static_cast<std::int64_t>(sectors.size()) * kSectorSize >= *size) {
      entries_.emplace_back(readName(data, static_cast<std::size_t>(at + kNameOffset)),
                            gatherSectors(data, sectors, static_cast<std::size_t>(*size)));
    }
    // The scan goes on behind the entry's last data sector, but never back: a
    // last sector at or before the directory sector would otherwise loop.
    const std::int64_t behindData = sectors.empty() ? 0 : (std::int64_t{sectors.back()} + 1) * kSectorSize;
    // The last listed sector decides, not the highest: for a directory at sector 1 listing 5 and
    // then 2, the scan resumes at sector 3, byte 12288.
    at = std::max(behindData, at + kSectorSize);
  }
  return GpxStatus::ok;
}

GpxContainerReader::Bytes GpxContainerReader::gatherSectors(std::span<const std::uint8_t> data,
                                                            const std::vector<std::int32_t>& sectors,
                                                            std::size_t size) {
  Bytes content;
  content.reserve(size);
  for (std::int32_t sector : sectors) {
    if (content.size() >= size) break;
    // The final part is cut to what is still needed: a size of 5000 takes 4096 bytes and then 904.
    // Surplus sectors are not read.
    const Bytes part = copyBytes(data, std::int64_t{sector} * kSectorSize,
                                 std::min<std::size_t>(kSectorSize, size - content.size()));
    content.insert(content.end(), part.begin(), part.end());
  }
  return content;
}

const GpxContainerReader::Bytes* GpxContainerReader::getEntry(TextView name) const {
  // The first match wins, so an entry from an earlier load hides one of the same name appended
  // later.
  for (const GpxEntry& entry : entries_) {
    if (entry.getName() == name) return &entry.getData();
  }
  return nullptr;
}

std::optional<std::int32_t> GpxContainerReader::readInt(std::span<const std::uint8_t> bytes,
                                                        std::int64_t offset) {
  // The subtraction is signed, so fewer than four bytes give a negative bound and every offset is
  // refused.
  if (offset < 0 || offset > static_cast<std::int64_t>(bytes.size()) - 4) return std::nullopt;
  const auto* p = bytes.data() + offset;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                   static_cast<std::uint32_t>(p[2]) << 16 |
                                   static_cast<std::uint32_t>(p[3]) << 24);
}

Text GpxContainerReader::readName(std::span<const std::uint8_t> bytes, std::size_t offset) {
  Text name;
  for (std::size_t i = offset; i < bytes.size() && i - offset < kMaxNameLength && bytes[i] != 0; ++i) {
    name.push_back(static_cast<char16_t>(bytes[i]));
  }
  return name;
}

GpxContainerReader::Bytes GpxContainerReader::copyBytes(std::span<const std::uint8_t> bytes,
                                                        std::int64_t offset, std::size_t count) {
  Bytes out(count, 0);
  const auto size = static_cast<std::int64_t>(bytes.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::int64_t from = offset + static_cast<std::int64_t>(i);
    if (from >= size) break;
    if (from >= 0) out[i] = bytes[static_cast<std::size_t>(from)];
  }
  return out;
}

std::optional<GpxContainerReader::Bytes> GpxContainerReader::readAll(std::istream& in, std::size_t limit) {
  Bytes out;
  std::vector<char> chunk(kReadChunk);
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    // The output never exceeds the limit, so this unsigned subtraction cannot wrap. The last,
    // short read ends the loop only after its bytes are stored.
    if (got > limit - out.size()) return std::nullopt;
    out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
  }
  // Reaching the end sets the fail bit as well, so only the bad bit tells a real read error from a
  // normal end.
  if (in.bad()) return std::nullopt;
  return out;
}

}  // namespace vexnor
