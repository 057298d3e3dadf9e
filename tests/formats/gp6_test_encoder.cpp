/*
 * Produces the container files the tests load, in stored and compressed form. StoredImage lays out
 * sectors, and storedContainer() uses it to place whole entries; compress() then turns such an
 * image into literals and back-references, which CompressedStream encodes through BitWriter. The
 * low-level calls do not check their arguments against each other, which lets tests build
 * inconsistent files.
 */
#include "formats/gp6_test_encoder.h"

#include <algorithm>
#include <map>

namespace vexnor::gp6_test {

namespace {

const Bytes kStoredMagic = {'B', 'C', 'F', 'S'};
const Bytes kCompressedMagic = {'B', 'C', 'F', 'Z'};
// The width field has four bits, so offsets and lengths have at most 15 bits, or 32767.
constexpr std::size_t kMaxBackOffset = (1u << 15) - 1;
// Limits the search per position; in long runs of zeros the same prefix occurs at nearly every
// position.
constexpr std::size_t kCandidates = 32;

// Low byte first. The unsigned copy keeps the bit pattern of negative values: -5 becomes FB FF FF
// FF.
void appendInt(Bytes& out, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Smallest width whose range includes the value: 3 needs 2 bits, 4 needs 3, and 0 needs none.
int widthFor(std::size_t value) {
  int width = 0;
  while ((std::size_t{1} << width) <= value) ++width;
  return width;
}

}  // namespace

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

StoredImage::StoredImage(std::size_t sectors) : data_(sectors * kSectorSize, 0) {}

void StoredImage::putInt(std::size_t offset, std::int32_t value) {
  Bytes raw;
  appendInt(raw, value);
  putBytes(offset, raw);
}

// Grows the image only as far as the bytes reach, so the last sector can be left incomplete.
void StoredImage::putBytes(std::size_t offset, const Bytes& bytes) {
  if (data_.size() < offset + bytes.size()) data_.resize(offset + bytes.size(), 0);
  std::copy(bytes.begin(), bytes.end(), data_.begin() + static_cast<std::ptrdiff_t>(offset));
}

void StoredImage::fillSector(std::size_t sector, std::uint8_t value) {
  putBytes(sector * kSectorSize, Bytes(kSectorSize, value));
}

// The mark 2 comes first, the name at 4, the size at 0x8C and the sector list at 0x94. A name over
// 136 bytes would be partly overwritten by the size, and a long list runs on into the following
// sectors.
void StoredImage::putEntry(std::size_t sector, const Bytes& name, std::int32_t size,
                           const std::vector<std::int32_t>& sectors) {
  const std::size_t at = sector * kSectorSize;
  putInt(at, 2);
  putBytes(at + 4, name);
  putInt(at + 0x8C, size);
  for (std::size_t i = 0; i < sectors.size(); ++i) putInt(at + 0x94 + 4 * i, sectors[i]);
  putInt(at + 0x94 + 4 * sectors.size(), 0);
}

Bytes StoredImage::file() const {
  Bytes out = kStoredMagic;
  out.insert(out.end(), data_.begin(), data_.end());
  return out;
}

Bytes storedContainer(const std::vector<std::pair<std::string, Bytes>>& entries) {
  std::size_t sectors = 1;  // sector 0 is the header
  // Rounds up: 9000 bytes take three data sectors plus one for the directory.
  for (const auto& [name, content] : entries) sectors += 1 + (content.size() + kSectorSize - 1) / kSectorSize;
  StoredImage image(sectors);
  std::size_t next = 1;
  for (const auto& [name, content] : entries) {
    // Taken before the data sectors, so an entry's data always lies behind its directory and a
    // forward scan meets the next entry right after it.
    const std::size_t directory = next++;
    std::vector<std::int32_t> list;
    for (std::size_t at = 0; at < content.size(); at += kSectorSize) {
      const std::size_t end = std::min(content.size(), at + kSectorSize);
      image.putBytes(next * kSectorSize, Bytes(content.begin() + static_cast<std::ptrdiff_t>(at),
                                               content.begin() + static_cast<std::ptrdiff_t>(end)));
      list.push_back(static_cast<std::int32_t>(next++));
    }
    image.putEntry(directory, bytesOf(name), static_cast<std::int32_t>(content.size()), list);
  }
  return image.file();
}

// A byte is added only when a bit needs it. used_ must be 8 while bytes_ is empty, or back() would
// have no byte to change.
void BitWriter::bit(int value) {
  if (used_ == 8) {
    bytes_.push_back(0);
    used_ = 0;
  }
  if (value) bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (0x80 >> used_));
  ++used_;
}

void BitWriter::bits(std::uint32_t value, int n) {
  for (int i = n - 1; i >= 0; --i) bit((value >> i) & 1);
}

void BitWriter::bitsReversed(std::uint32_t value, int n) {
  for (int i = 0; i < n; ++i) bit((value >> i) & 1);
}

// Pass at most 3 bytes: the count keeps two bits, so 4 would be written as 0 with the bytes still
// following.
CompressedStream& CompressedStream::literal(const Bytes& bytes) {
  writer_.bit(0);
  writer_.bitsReversed(static_cast<std::uint32_t>(bytes.size()), 2);
  for (std::uint8_t b : bytes) writer_.bits(b, 8);
  return *this;
}

// Offset and length must both fit in width bits; higher bits are lost.
CompressedStream& CompressedStream::backReference(int width, std::uint32_t offset, std::uint32_t length) {
  writer_.bit(1);
  writer_.bits(static_cast<std::uint32_t>(width), 4);
  writer_.bitsReversed(offset, width);
  writer_.bitsReversed(length, width);
  return *this;
}

Bytes CompressedStream::file(std::int32_t announcedSize) const {
  Bytes out = kCompressedMagic;
  appendInt(out, announcedSize);
  out.insert(out.end(), writer_.bytes().begin(), writer_.bytes().end());
  return out;
}

Bytes compress(const Bytes& image) {
  CompressedStream stream;
  std::map<std::uint32_t, std::vector<std::size_t>> seen;  // 3-byte prefix -> positions
  // Reads three bytes, so callers first check that i + 3 stays within the image.
  auto keyAt = [&](std::size_t i) {
    return static_cast<std::uint32_t>(image[i] | image[i + 1] << 8 | image[i + 2] << 16);
  };
  std::size_t i = 0;
  Bytes pending;
  auto flush = [&] {
    for (std::size_t at = 0; at < pending.size(); at += 3) {
      stream.literal(Bytes(pending.begin() + static_cast<std::ptrdiff_t>(at),
                           pending.begin() + static_cast<std::ptrdiff_t>(std::min(pending.size(), at + 3))));
    }
    pending.clear();
  };
  while (i < image.size()) {
    std::size_t bestOffset = 0, bestLength = 0;
    if (i + 3 <= image.size()) {
      const auto& positions = seen[keyAt(i)];
      // Newest positions come first, so offsets only grow and the first one too far ends the
      // search.
      for (auto p = positions.rbegin(); p != positions.rend() && p - positions.rbegin() < long(kCandidates);
           ++p) {
        const std::size_t offset = i - *p;
        if (offset > kMaxBackOffset) break;
        std::size_t length = 0;
        // A copy never takes more than its offset.
        while (length < offset && i + length < image.size() && image[*p + length] == image[i + length])
          ++length;
        // On equal lengths the nearer match stays, which may allow narrower fields.
        if (length > bestLength) bestOffset = offset, bestLength = length;
      }
    }
    // A reference costs at most 5 + 2 * 15 = 35 bits. Three bytes in one literal cost 27, four in
    // two literals 38.
    const std::size_t step = bestLength >= 4 ? bestLength : 1;
    if (bestLength >= 4) {
      // Waiting literals precede the copy in the output, so they must be written first.
      flush();
      stream.backReference(widthFor(std::max(bestOffset, bestLength)), static_cast<std::uint32_t>(bestOffset),
                           static_cast<std::uint32_t>(bestLength));
    } else {
      pending.push_back(image[i]);
    }
    // Copied positions are recorded too, so later matches can start inside them.
    for (std::size_t k = i; k < i + step; ++k) {
      if (k + 3 <= image.size()) seen[keyAt(k)].push_back(k);
    }
    i += step;
  }
  flush();
  return stream.file(static_cast<std::int32_t>(image.size()));
}

}  // namespace vexnor::gp6_test
