// The bytes of one EMF file (the public Enhanced Metafile format), record by record: the
// header first (its sizes and counts filled in by finish), then the records as they are
// written, then EOF. Also hands out the object handles and counts them for the header.
//
// All numbers are little-endian; coordinates are logical units, bounds device pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

namespace emf {
// Record types.
inline constexpr std::uint32_t kHeader = 1;
inline constexpr std::uint32_t kPolyBezierTo = 5;
inline constexpr std::uint32_t kPolylineTo = 6;
inline constexpr std::uint32_t kEof = 14;
inline constexpr std::uint32_t kSetMapMode = 17;
inline constexpr std::uint32_t kSetBkMode = 18;
inline constexpr std::uint32_t kSetPolyFillMode = 19;
inline constexpr std::uint32_t kMoveToEx = 27;
inline constexpr std::uint32_t kSetWorldTransform = 35;
inline constexpr std::uint32_t kSelectObject = 37;
inline constexpr std::uint32_t kCreateBrushIndirect = 39;
inline constexpr std::uint32_t kDeleteObject = 40;
inline constexpr std::uint32_t kLineTo = 54;
inline constexpr std::uint32_t kSetMiterLimit = 58;
inline constexpr std::uint32_t kBeginPath = 59;
inline constexpr std::uint32_t kEndPath = 60;
inline constexpr std::uint32_t kCloseFigure = 61;
inline constexpr std::uint32_t kFillPath = 62;
inline constexpr std::uint32_t kStrokePath = 64;
inline constexpr std::uint32_t kExtCreatePen = 95;

inline constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"
inline constexpr std::uint32_t kVersion = 0x00010000;
inline constexpr std::uint32_t kHeaderSize = 108;  // with both header extensions

inline constexpr std::uint32_t kMapModeText = 1;
inline constexpr std::uint32_t kBkModeTransparent = 1;
inline constexpr std::uint32_t kFillModeWinding = 2;

// Pen style bits.
inline constexpr std::uint32_t kPenGeometric = 0x00010000;
inline constexpr std::uint32_t kPenEndCapRound = 0x0000;
inline constexpr std::uint32_t kPenEndCapSquare = 0x0100;
inline constexpr std::uint32_t kPenEndCapFlat = 0x0200;
inline constexpr std::uint32_t kPenJoinRound = 0x0000;
inline constexpr std::uint32_t kPenJoinBevel = 0x1000;
inline constexpr std::uint32_t kPenJoinMiter = 0x2000;

// The reference device: 96 pixels per inch, chosen so its size in millimetres is exact.
inline constexpr int kDevicePixelsX = 1920;
inline constexpr int kDevicePixelsY = 960;
inline constexpr int kDeviceMillimetresX = 508;
inline constexpr int kDeviceMillimetresY = 254;
inline constexpr double kPixelsPerInch = 96.0;
}  // namespace emf

struct EmfPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Inclusive bounds.
struct EmfRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

// A world transform: x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
struct EmfTransform {
  float m11 = 1.0f, m12 = 0.0f, m21 = 0.0f, m22 = 1.0f, dx = 0.0f, dy = 0.0f;
};

class EmfRecordWriter {
 public:
  // A picture of `width` x `height` device pixels (at least 1 each) described by `description`.
  EmfRecordWriter(int width, int height, const Text& description);

  // The lowest free object handle (1 and up; 0 is the picture's own), and its release.
  std::uint32_t allocateHandle();
  void releaseHandle(std::uint32_t handle);

  void setMapMode(std::uint32_t mode) { simple(emf::kSetMapMode, mode); }
  void setBkMode(std::uint32_t mode) { simple(emf::kSetBkMode, mode); }
  void setPolyFillMode(std::uint32_t mode) { simple(emf::kSetPolyFillMode, mode); }
  void setMiterLimit(std::uint32_t limit) { simple(emf::kSetMiterLimit, limit); }
  void setWorldTransform(const EmfTransform& t);
  // A solid geometric pen; `color` is a COLORREF (0x00BBGGRR).
  void createPen(std::uint32_t handle, std::uint32_t style, std::uint32_t width, std::uint32_t color);
  void createSolidBrush(std::uint32_t handle, std::uint32_t color);
  void selectObject(std::uint32_t handle) { simple(emf::kSelectObject, handle); }
  void deleteObject(std::uint32_t handle) { simple(emf::kDeleteObject, handle); }

  void beginPath() { bare(emf::kBeginPath); }
  void endPath() { bare(emf::kEndPath); }
  void closeFigure() { bare(emf::kCloseFigure); }
  void moveTo(EmfPoint p) { point(emf::kMoveToEx, p); }
  void lineTo(EmfPoint p) { point(emf::kLineTo, p); }
  // Lines through the points, or cubic Béziers of three points each, from the current point.
  void polylineTo(const EmfRect& bounds, const std::vector<EmfPoint>& points) {
    poly(emf::kPolylineTo, bounds, points);
  }
  void polyBezierTo(const EmfRect& bounds, const std::vector<EmfPoint>& points) {
    poly(emf::kPolyBezierTo, bounds, points);
  }
  void fillPath(const EmfRect& bounds) { boundsOnly(emf::kFillPath, bounds); }
  void strokePath(const EmfRect& bounds) { boundsOnly(emf::kStrokePath, bounds); }

  // Appends EOF, fills in the header and gives the whole file. Nothing may be written after.
  const std::string& finish();

 private:
  void begin(std::uint32_t type);
  void put(std::uint32_t value);
  void putInt(std::int32_t value) { put(static_cast<std::uint32_t>(value)); }
  void putRect(const EmfRect& r);
  void end();
  void patch(std::size_t offset, std::uint32_t value);

  void bare(std::uint32_t type);
  void simple(std::uint32_t type, std::uint32_t value);
  void point(std::uint32_t type, EmfPoint p);
  void poly(std::uint32_t type, const EmfRect& bounds, const std::vector<EmfPoint>& points);
  void boundsOnly(std::uint32_t type, const EmfRect& bounds);

  std::string bytes_;
  std::size_t recordStart_ = 0;
  std::uint32_t records_ = 0;
  std::vector<bool> handlesInUse_{true};  // handle 0 is never handed out
  bool finished_ = false;
};

}  // namespace vexnor
