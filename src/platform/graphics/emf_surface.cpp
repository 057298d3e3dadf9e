/*
 * Turns drawing calls into metafile records. Rectangles, ovals, lines and text all become paths
 * and go through fillPath or strokePath, which select a brush or pen and let writePath send the
 * points through a FigureWriter. The brush, pen and miter limit last written are remembered, so a
 * record appears only when one changes; save and restore leave these alone, as they mirror the
 * file's state and not the caller's. The records stay in memory until finish hands them to the
 * file writer, after which drawing calls do nothing.
 */
#include "platform/graphics/emf_surface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "foundation/atomic_file_writer.h"
#include "foundation/diagnostics.h"
#include "foundation/numbers.h"
#include "platform/graphics/font.h"
#include "platform/graphics/path_dashing.h"
#include "platform/graphics/vector_output_texts.h"

namespace vexnor {
namespace {

// Logical units per device pixel: the one world transform of the file scales them back.
constexpr double kUnitsPerPixel = 16.0;
// How far flattened dash curves may stray, in device pixels.
constexpr double kDashTolerancePixels = 0.05;

bool finite(double v) { return std::isfinite(v); }

// Red goes in the lowest byte and alpha is left out: red 255, green 128, blue 0 gives 0x000080FF.
std::uint32_t colorRef(ArgbColor c) {
  return static_cast<std::uint32_t>(argb::red(c)) | (static_cast<std::uint32_t>(argb::green(c)) << 8) |
         (static_cast<std::uint32_t>(argb::blue(c)) << 16);
}

std::uint32_t capBits(LineCap cap) {
  switch (cap) {
    case LineCap::Butt:
      return emf::kPenEndCapFlat;
    case LineCap::Round:
      return emf::kPenEndCapRound;
    case LineCap::Square:
      return emf::kPenEndCapSquare;
  }
  return emf::kPenEndCapFlat;  // a code outside the three counts as the first
}

std::uint32_t joinBits(LineJoin join) {
  switch (join) {
    case LineJoin::Miter:
      return emf::kPenJoinMiter;
    case LineJoin::Round:
      return emf::kPenJoinRound;
    case LineJoin::Bevel:
      return emf::kPenJoinBevel;
  }
  return emf::kPenJoinMiter;
}

// Device-pixel box of what is written, grown point by point.
class DeviceBounds {
 public:
  // A NaN coordinate leaves the box as it was, because comparisons with NaN are false and the
  // stored value is then kept.
  void add(double x, double y) {
    minX_ = std::min(minX_, x);
    minY_ = std::min(minY_, y);
    maxX_ = std::max(maxX_, x);
    maxY_ = std::max(maxY_, y);
  }
  // Inclusive whole pixels, grown by `margin` pixels on every side.
  EmfRect rect(double margin = 0.0) const {
    // With no point added the limits are still infinite and crossed, so an all-zero rectangle is
    // given instead of converting infinities.
    if (minX_ > maxX_) return {};
    // Rounds outwards: 2.3 to 7.1 becomes 2 to 8.
    return {numbers::toInt(std::floor(minX_ - margin)), numbers::toInt(std::floor(minY_ - margin)),
            numbers::toInt(std::ceil(maxX_ + margin)), numbers::toInt(std::ceil(maxY_ + margin))};
  }

 private:
  double minX_ = std::numeric_limits<double>::infinity();
  double minY_ = std::numeric_limits<double>::infinity();
  double maxX_ = -std::numeric_limits<double>::infinity();
  double maxY_ = -std::numeric_limits<double>::infinity();
};

// Lines and Béziers of one figure, gathered into as few records as their kinds allow.
class FigureWriter {
 public:
  // Keeps references, so the writer, transform and box must outlive it. The box passed in grows
  // over the whole path, while pendingBounds_ covers only the batch not yet written.
  FigureWriter(EmfRecordWriter& writer, const AffineTransform& transform, DeviceBounds& bounds)
      : writer_(writer), transform_(transform), bounds_(bounds) {}

  void moveTo(PointF p) {
    // Waiting points belong before the move; written after it, they would start from the wrong
    // place.
    flush();
    writer_.moveTo(logical(p));
    current_ = p;
    start_ = p;
  }
  void lineTo(PointF p) {
    if (!current_) return moveTo(p);  // as cairo: a line with no current point only moves
    add(Kind::Lines, {p});
  }
  void quadTo(PointF q, PointF p) {
    // A curve with no current point starts at its first control point.
    if (!current_) moveTo(q);
    // Raised to the cubic of the same shape.
    const PointF p0 = *current_;
    // Each cubic control point lies two thirds of the way from an end to the quadratic's control
    // point: for 0, 3, 6 on one axis they are 2 and 4.
    const PointF c1{p0.x + 2.0f / 3.0f * (q.x - p0.x), p0.y + 2.0f / 3.0f * (q.y - p0.y)};
    const PointF c2{p.x + 2.0f / 3.0f * (q.x - p.x), p.y + 2.0f / 3.0f * (q.y - p.y)};
    add(Kind::Beziers, {c1, c2, p});
  }
  void curveTo(PointF c1, PointF c2, PointF p) {
    if (!current_) moveTo(c1);
    add(Kind::Beziers, {c1, c2, p});
  }
  void close() {
    if (!current_) return;
    flush();
    writer_.closeFigure();
    // Drawing that goes on without a move starts from the closed figure's first point.
    current_ = start_;
  }
  // Writes the waiting points as one record and empties the batch. A lone line gets the short
  // record, 16 bytes instead of the 36 of a one-point polyline.
  void flush() {
    if (pending_.empty()) return;
    if (kind_ == Kind::Lines && pending_.size() == 1) {
      writer_.lineTo(pending_.front());
    } else if (kind_ == Kind::Lines) {
      writer_.polylineTo(pendingBounds_.rect(), pending_);
    } else {
      writer_.polyBezierTo(pendingBounds_.rect(), pending_);
    }
    pending_.clear();
    pendingBounds_ = DeviceBounds();
  }

 private:
  enum class Kind { Lines, Beziers };

  void add(Kind kind, std::initializer_list<PointF> points) {
    // A batch is written as a single kind, so a change of kind must send off the old points before
    // kind_ is overwritten.
    if (kind != kind_) flush();
    kind_ = kind;
    for (PointF p : points) {
      pending_.push_back(logical(p));
      const PointF device = transform_.apply(p);
      pendingBounds_.add(device.x, device.y);
    }
    // Kept in user units, as quadTo computes its control points before the transform. The list
    // must hold at least one point.
    current_ = *(points.end() - 1);
  }

  // Transforms to device pixels, which the bounds use, then rounds to the nearest sixteenth: a
  // device x of 10.3 becomes 165 (164.8 + 0.5, floored).
  EmfPoint logical(PointF p) {
    const PointF device = transform_.apply(p);
    bounds_.add(device.x, device.y);
    return {numbers::toInt(std::floor(device.x * kUnitsPerPixel + 0.5)),
            numbers::toInt(std::floor(device.y * kUnitsPerPixel + 0.5))};
  }

  EmfRecordWriter& writer_;
  const AffineTransform& transform_;
  DeviceBounds& bounds_;
  std::optional<PointF> current_;
  PointF start_;
  Kind kind_ = Kind::Lines;
  std::vector<EmfPoint> pending_;
  DeviceBounds pendingBounds_;
};

}  // namespace

std::unique_ptr<EmfSurface> EmfSurface::create(const std::filesystem::path& file, int width, int height) {
  auto writer = std::make_unique<AtomicFileWriter>();
  if (!writer->open(file)) return nullptr;
  // The constructor is private, so make_unique can't reach it.
  return std::unique_ptr<EmfSurface>(new EmfSurface(std::move(writer), file, width, height));
}

EmfSurface::EmfSurface(std::unique_ptr<AtomicFileWriter> file, std::filesystem::path path, int width,
                       int height)
    : file_(std::move(file)), path_(std::move(path)), writer_(width, height, texts::kVectorCreator) {
  // These settings directly follow the header, so they hold for every shape. The world transform
  // undoes the factor 16 of the points: logical 160 is pixel 10.
  writer_.setMapMode(emf::kMapModeText);
  EmfTransform toPixels;
  toPixels.m11 = static_cast<float>(1.0 / kUnitsPerPixel);
  toPixels.m22 = static_cast<float>(1.0 / kUnitsPerPixel);
  writer_.setWorldTransform(toPixels);
  writer_.setPolyFillMode(emf::kFillModeWinding);
  writer_.setBkMode(emf::kBkModeTransparent);
}

EmfSurface::~EmfSurface() = default;

void EmfSurface::scale(double sx, double sy) {
  // A zero or non-finite factor would leave a transform that can't be inverted, so the call is
  // ignored. Negative factors pass and mirror.
  if (!finite(sx) || !finite(sy) || sx == 0.0 || sy == 0.0) return;
  transform_ = transform_.concatenated(AffineTransform::scaling(sx, sy));
}

void EmfSurface::rotate(double radians, double cx, double cy) {
  if (!finite(radians) || !finite(cx) || !finite(cy)) return;
  transform_ = transform_.concatenated(AffineTransform::rotation(radians, cx, cy));
}

void EmfSurface::setTransform(const AffineTransform& t) {
  // The determinant checks four entries at once: an infinity or NaN in any of them makes it
  // non-finite. A rejected transform leaves the current one in place.
  const double det = t.xx * t.yy - t.xy * t.yx;
  if (!finite(det) || det == 0.0 || !finite(t.x0) || !finite(t.y0)) return;
  transform_ = t;
}

void EmfSurface::save() { saved_.push_back({transform_, color_, stroke_}); }

void EmfSurface::restore() {
  if (saved_.empty()) return;
  transform_ = saved_.back().transform;
  color_ = saved_.back().color;
  stroke_ = std::move(saved_.back().stroke);
  saved_.pop_back();
}

// Alpha has to be tested here because colorRef drops it: alpha 1 paints as strongly as 255, and
// only 0 paints nothing.
bool EmfSurface::drawable() const { return !finished_ && argb::alpha(color_) != 0; }

void EmfSurface::selectBrush(std::uint32_t color) {
  if (brushColor_ == color) return;
  // The new brush is created and selected before the old one is deleted, so a selected object is
  // never deleted. The two therefore need different handles: with no pen made, successive brushes
  // get 1, 2, 1.
  const std::uint32_t handle = writer_.allocateHandle();
  writer_.createSolidBrush(handle, color);
  writer_.selectObject(handle);
  if (brushColor_) {
    writer_.deleteObject(brushHandle_);
    writer_.releaseHandle(brushHandle_);
  }
  brushColor_ = color;
  brushHandle_ = handle;
}

void EmfSurface::selectPen(const Pen& pen) {
  if (pen_ == pen) return;
  // The same order as in selectBrush, with handles from the same pool. The style, width and colour
  // must all match for a pen to be kept.
  const std::uint32_t handle = writer_.allocateHandle();
  writer_.createPen(handle, pen.style, pen.width, pen.color);
  writer_.selectObject(handle);
  if (pen_) {
    writer_.deleteObject(penHandle_);
    writer_.releaseHandle(penHandle_);
  }
  pen_ = pen;
  penHandle_ = handle;
}

// Sets `bounds` only when it returns true; they are device pixels around the points, without any
// stroke width.
bool EmfSurface::writePath(const VectorPath& path, EmfRect& bounds) {
  if (path.empty()) return false;
  DeviceBounds box;
  writer_.beginPath();
  FigureWriter figure(writer_, transform_, box);
  const auto& pts = path.points();
  std::size_t p = 0;
  // The points lie in one flat list and p moves on by each verb's count: move, quad, line read
  // points 0, then 1 and 2, then 3. pointCount must agree with what each case reads.
  for (VectorPath::Verb verb : path.verbs()) {
    switch (verb) {
      case VectorPath::Verb::Move:
        figure.moveTo(pts[p]);
        break;
      case VectorPath::Verb::Line:
        figure.lineTo(pts[p]);
        break;
      case VectorPath::Verb::Quad:
        figure.quadTo(pts[p], pts[p + 1]);
        break;
      case VectorPath::Verb::Cubic:
        figure.curveTo(pts[p], pts[p + 1], pts[p + 2]);
        break;
      case VectorPath::Verb::Close:
        figure.close();
        break;
    }
    p += static_cast<std::size_t>(VectorPath::pointCount(verb));
  }
  // The last batch must go out before the end record, or its points would fall outside the path.
  figure.flush();
  writer_.endPath();
  bounds = box.rect();
  return true;
}

void EmfSurface::fillPath(const VectorPath& path) {
  if (!drawable() || path.empty()) return;
  selectBrush(colorRef(color_));
  EmfRect bounds;
  if (writePath(path, bounds)) writer_.fillPath(bounds);
}

void EmfSurface::strokePath(const VectorPath& path) {
  // The mean scale of the transform, since a pen has one width in all directions: scaling by 2 and
  // 8 gives 4, so a stroke of 3 becomes 12 pixels wide.
  const double scale = std::sqrt(std::abs(transform_.xx * transform_.yy - transform_.xy * transform_.yx));
  const double width = static_cast<double>(stroke_.width) * scale;
  // As on cairo's targets, a stroke of no width draws nothing.
  if (!drawable() || !finite(width) || !(width > 0.0)) return;
  // Dashes are cut in user units, before the transform, so the tolerance is divided by the scale:
  // at scale 4, 0.05 pixels is 0.0125 units. The width test above has already ruled out a scale of
  // 0.
  const VectorPath shape = dashing::usable(stroke_.dashes)
                               ? dashing::dash(path, stroke_.dashes, stroke_.dashPhase,
                                               static_cast<float>(kDashTolerancePixels / scale))
                               : path;
  if (shape.empty()) return;

  if (stroke_.join == LineJoin::Miter) {
    // The limit is at least 1, and 10 when it isn't finite. It is written as a whole number, and
    // compared as one, so small changes add no record.
    const float limit = std::isfinite(stroke_.miterLimit) ? std::max(1.0f, stroke_.miterLimit) : 10.0f;
    const auto whole = static_cast<std::uint32_t>(numbers::roundToInt(limit));
    if (miterLimit_ != whole) {
      writer_.setMiterLimit(whole);
      miterLimit_ = whole;
    }
  }
  Pen pen;
  pen.style = emf::kPenGeometric | capBits(stroke_.cap) | joinBits(stroke_.join);
  // The width is in logical units and at least 1, so a stroke of 0.01 pixels is still drawn, 1/16
  // pixel wide.
  pen.width =
      static_cast<std::uint32_t>(std::max(1, numbers::toInt(std::floor(width * kUnitsPerPixel + 0.5))));
  pen.color = colorRef(color_);
  selectPen(pen);
  EmfRect bounds;
  if (!writePath(shape, bounds)) return;
  // Half of the stroke lies outside the points' box: a width of 5 pixels moves each side out by 3.
  const double margin = std::ceil(width / 2.0);
  writer_.strokePath({bounds.left - numbers::toInt(margin), bounds.top - numbers::toInt(margin),
                      bounds.right + numbers::toInt(margin), bounds.bottom + numbers::toInt(margin)});
}

void EmfSurface::fillRect(int x, int y, int width, int height) {
  // Only negative sizes stop here; zero goes on as a path.
  if (width < 0 || height < 0) return;
  fillPath(VectorPath::rectangle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                 static_cast<float>(height)));
}

void EmfSurface::strokeRect(int x, int y, int width, int height) {
  if (width < 0 || height < 0) return;
  strokePath(VectorPath::rectangle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                   static_cast<float>(height)));
}

void EmfSurface::fillOval(int x, int y, int width, int height) {
  if (width < 0 || height < 0) return;
  fillPath(VectorPath::oval(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                            static_cast<float>(height)));
}

void EmfSurface::strokeOval(int x, int y, int width, int height) {
  if (width < 0 || height < 0) return;
  strokePath(VectorPath::oval(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                              static_cast<float>(height)));
}

void EmfSurface::strokeLine(float x1, float y1, float x2, float y2) {
  VectorPath line;
  line.moveTo(x1, y1);
  line.lineTo(x2, y2);
  // Going through strokePath gives the line the same dashes, caps and width rules as other
  // strokes.
  strokePath(line);
}

void EmfSurface::drawDirectText(const Text& text, float x, float y, const Font& font) {
  if (text.empty() || !font.valid()) return;
  fillPath(font.outline(text, x, y));
}

void EmfSurface::drawImage(const RasterImage&, int, int) {}

bool EmfSurface::finish() {
  if (finished_) return *finished_;
  // The commit runs only when the write succeeded. The result is kept even on failure, so a second
  // call doesn't try again, and once it is set drawable keeps further shapes from landing after
  // EOF.
  const bool written = file_->write(writer_.finish()) && file_->commit();
  if (!written) diagnostics::report(std::string(texts::kVectorFileNotWritten) + path_.string());
  finished_ = written;
  return written;
}

}  // namespace vexnor
