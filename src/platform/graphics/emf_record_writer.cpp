/*
 * Builds the whole metafile in one growing byte string. For each record, begin notes its start and
 * leaves a zero size, the put calls append 32-bit little-endian values, and end pads, patches in
 * the size and counts the record. Records can't nest, since one start offset serves whichever is
 * open. The constructor writes the header with zeros for the totals, which finish fills in once
 * the last record is there.
 */
#include "platform/graphics/emf_record_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/numbers.h"

namespace vexnor {
namespace {

// Header fields filled in by finish.
constexpr std::size_t kBytesField = 48;
constexpr std::size_t kRecordsField = 52;
constexpr std::size_t kHandlesField = 56;

// Rounds to the nearest hundredth of a millimetre: 96 pixels give 2540, and 1 pixel gives 26
// (26.458 + 0.5, floored).
std::int32_t hundredthsOfMillimetre(int pixels) {
  return numbers::toInt(std::floor(pixels * 2540.0 / emf::kPixelsPerInch + 0.5));
}

}  // namespace

EmfRecordWriter::EmfRecordWriter(int width, int height, const Text& description) {
  width = std::max(1, width);
  height = std::max(1, height);
  Text text = description;
  text.push_back(u'\0');  // the application name ends; the picture name is empty
  text.push_back(u'\0');

  begin(emf::kHeader);
  // Both rectangles are inclusive, hence the minus one: a picture 1 pixel wide has bounds 0 to 0
  // and a frame from 0 to 25.
  putRect({0, 0, width - 1, height - 1});
  putRect({0, 0, hundredthsOfMillimetre(width) - 1, hundredthsOfMillimetre(height) - 1});
  put(emf::kSignature);
  put(emf::kVersion);
  // These three zeros must stay at offsets 48, 52 and 56, where finish patches them: type and size
  // take 8 bytes, the two rectangles 32, signature and version 8.
  put(0);  // bytes
  put(0);  // records
  put(0);  // handles (16 bits) and the reserved 16 bits
  // Counted in UTF-16 units, not bytes, and with both terminators.
  put(static_cast<std::uint32_t>(text.size()));
  put(emf::kHeaderSize);
  put(0);  // palette entries
  putInt(emf::kDevicePixelsX);
  putInt(emf::kDevicePixelsY);
  putInt(emf::kDeviceMillimetresX);
  putInt(emf::kDeviceMillimetresY);
  put(0);  // pixel format size
  put(0);  // pixel format offset
  put(0);  // not OpenGL
  putInt(emf::kDeviceMillimetresX * 1000);
  putInt(emf::kDeviceMillimetresY * 1000);
  for (char16_t c : text) {
    bytes_.push_back(static_cast<char>(c & 0xFF));
    bytes_.push_back(static_cast<char>(c >> 8));
  }
  end();
}

// Takes the first free slot, or appends one when all are taken: with slots 0, 1 and 3 in use it
// gives 2. The index is computed before push_back, which invalidates the iterator.
std::uint32_t EmfRecordWriter::allocateHandle() {
  auto free = std::find(handlesInUse_.begin(), handlesInUse_.end(), false);
  const auto handle = static_cast<std::uint32_t>(free - handlesInUse_.begin());
  if (free == handlesInUse_.end()) {
    handlesInUse_.push_back(true);
  } else {
    *free = true;
  }
  return handle;
}

// Only frees the number; the delete record is a separate call. The list never shrinks, so its size
// stays the highest count reached, which is what finish puts in the header.
void EmfRecordWriter::releaseHandle(std::uint32_t handle) {
  if (handle > 0 && handle < handlesInUse_.size()) handlesInUse_[handle] = false;
}

void EmfRecordWriter::setWorldTransform(const EmfTransform& t) {
  begin(emf::kSetWorldTransform);
  for (float f : {t.m11, t.m12, t.m21, t.m22, t.dx, t.dy}) {
    std::uint32_t bits;
    static_assert(sizeof bits == sizeof f);
    // The float's bit pattern is stored; converting the value to an integer would turn 1/16 into
    // 0.
    std::memcpy(&bits, &f, sizeof bits);
    put(bits);
  }
  end();
}

void EmfRecordWriter::createPen(std::uint32_t handle, std::uint32_t style, std::uint32_t width,
                                std::uint32_t color) {
  begin(emf::kExtCreatePen);
  put(handle);
  put(0);  // no brush bitmap: its offset, size, bits offset and bits size
  put(0);
  put(0);
  put(0);
  put(style);
  put(width);
  put(0);  // solid brush
  put(color);
  put(0);  // hatch
  put(0);  // no style entries: dashes are drawn as geometry
  end();
}

void EmfRecordWriter::createSolidBrush(std::uint32_t handle, std::uint32_t color) {
  begin(emf::kCreateBrushIndirect);
  put(handle);
  put(0);  // solid
  put(color);
  put(0);  // hatch
  end();
}

const std::string& EmfRecordWriter::finish() {
  if (finished_) return bytes_;
  begin(emf::kEof);
  put(0);   // palette entries
  put(16);  // palette offset: where one would start
  put(20);  // this record's size, repeated last
  // The EOF record is closed before the patches below, so the totals include it.
  end();
  finished_ = true;
  patch(kBytesField, static_cast<std::uint32_t>(bytes_.size()));
  patch(kRecordsField, records_);
  // Capped so that the count stays in its 16 bits and can't spill into the reserved half of the
  // field. Slot 0 is counted too.
  patch(kHandlesField, static_cast<std::uint32_t>(std::min<std::size_t>(handlesInUse_.size(), 0xFFFF)));
  return bytes_;
}

void EmfRecordWriter::begin(std::uint32_t type) {
  recordStart_ = bytes_.size();
  put(type);
  put(0);  // size, set by end
}

void EmfRecordWriter::put(std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void EmfRecordWriter::putRect(const EmfRect& r) {
  putInt(r.left);
  putInt(r.top);
  putInt(r.right);
  putInt(r.bottom);
}

void EmfRecordWriter::end() {
  while (bytes_.size() % 4 != 0) bytes_.push_back('\0');
  // The size sits 4 bytes after the record's start and covers the whole record, type and size
  // included: a bare record says 8.
  patch(recordStart_ + 4, static_cast<std::uint32_t>(bytes_.size() - recordStart_));
  ++records_;
}

// Overwrites bytes in place, so all four must have been appended before.
void EmfRecordWriter::patch(std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void EmfRecordWriter::bare(std::uint32_t type) {
  begin(type);
  end();
}

void EmfRecordWriter::simple(std::uint32_t type, std::uint32_t value) {
  begin(type);
  put(value);
  end();
}

void EmfRecordWriter::point(std::uint32_t type, EmfPoint p) {
  begin(type);
  putInt(p.x);
  putInt(p.y);
  end();
}

void EmfRecordWriter::poly(std::uint32_t type, const EmfRect& bounds, const std::vector<EmfPoint>& points) {
  begin(type);
  putRect(bounds);
  put(static_cast<std::uint32_t>(points.size()));
  for (const EmfPoint& p : points) {
    putInt(p.x);
    putInt(p.y);
  }
  end();
}

void EmfRecordWriter::boundsOnly(std::uint32_t type, const EmfRect& bounds) {
  begin(type);
  putRect(bounds);
  end();
}

}  // namespace vexnor
