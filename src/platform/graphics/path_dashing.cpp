/*
 * Cuts a path into the drawn pieces of a dash pattern, measured by length along straight segments.
 * The path is first flattened into polylines, one per sub-path, with a closed one ending on a copy
 * of its first point; each is then walked with a fresh pattern position that emits moves and lines
 * into one output path. The walk relies on a pattern with an even count and a sum above zero,
 * which the entry function ensures beforehand.
 */
#include "platform/graphics/path_dashing.h"

#include <algorithm>
#include <cmath>

#include "foundation/numbers.h"

namespace vexnor::dashing {
namespace {

constexpr int kMaxCurvePieces = 256;

struct Polyline {
  std::vector<PointF> points;
  bool closed = false;
};

double distance(PointF a, PointF b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

// The count grows with the square root of length over tolerance, as the gap between a curve and
// its chords shrinks with the square of the count: length 100 at tolerance 0.25 gives sqrt(400) =
// 20. An unusable tolerance counts as 0.1, and a zero length still gives one piece.
int pieceCount(double controlLength, float tolerance) {
  const double t = tolerance > 0.0f && std::isfinite(tolerance) ? tolerance : 0.1;
  const int pieces = numbers::toInt(std::ceil(std::sqrt(controlLength / t)));
  return std::clamp(pieces, 1, kMaxCurvePieces);
}

// Emits points for t above 0 up to 1, as p0 already ends the list. It is taken by value because
// callers pass the list's last element, and a reference would dangle once the list grows.
void addCubic(std::vector<PointF>& out, PointF p0, PointF c1, PointF c2, PointF p3, float tolerance) {
  const int n = pieceCount(distance(p0, c1) + distance(c1, c2) + distance(c2, p3), tolerance);
  for (int i = 1; i <= n; ++i) {
    const double t = double(i) / n;
    const double u = 1.0 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    out.push_back({static_cast<float>(a * p0.x + b * c1.x + c * c2.x + d * p3.x),
                   static_cast<float>(a * p0.y + b * c1.y + c * c2.y + d * p3.y)});
  }
}

void addQuad(std::vector<PointF>& out, PointF p0, PointF q, PointF p2, float tolerance) {
  const int n = pieceCount(distance(p0, q) + distance(q, p2), tolerance);
  for (int i = 1; i <= n; ++i) {
    const double t = double(i) / n;
    const double u = 1.0 - t;
    out.push_back({static_cast<float>(u * u * p0.x + 2 * u * t * q.x + t * t * p2.x),
                   static_cast<float>(u * u * p0.y + 2 * u * t * q.y + t * t * p2.y)});
  }
}

std::vector<Polyline> flatten(const VectorPath& path, float tolerance) {
  std::vector<Polyline> lines;
  const auto& pts = path.points();
  std::size_t p = 0;
  PointF start;
  auto current = [&]() -> std::vector<PointF>& {
    if (lines.empty() || lines.back().closed) {
      // A drawing verb without a current point starts where the last figure started.
      lines.push_back({{lines.empty() ? pts[p] : start}, false});
    }
    return lines.back().points;
  };
  for (VectorPath::Verb verb : path.verbs()) {
    switch (verb) {
      case VectorPath::Verb::Move:
        start = pts[p];
        lines.push_back({{pts[p]}, false});
        break;
      case VectorPath::Verb::Line:
        current().push_back(pts[p]);
        break;
      case VectorPath::Verb::Quad: {
        auto& line = current();
        addQuad(line, line.back(), pts[p], pts[p + 1], tolerance);
        break;
      }
      case VectorPath::Verb::Cubic: {
        auto& line = current();
        addCubic(line, line.back(), pts[p], pts[p + 1], pts[p + 2], tolerance);
        break;
      }
      case VectorPath::Verb::Close:
        if (!lines.empty() && !lines.back().closed) {
          // The closing side becomes an ordinary segment, so dashes run along it too.
          lines.back().points.push_back(lines.back().points.front());
          lines.back().closed = true;
          start = lines.back().points.front();
        }
        break;
    }
    p += static_cast<std::size_t>(VectorPath::pointCount(verb));
  }
  return lines;
}

// Walks one polyline through the pattern, adding its on pieces to `out`.
class PatternWalk {
 public:
  PatternWalk(const std::vector<double>& pattern, double phase) : pattern_(pattern) {
    double period = 0.0;
    for (double d : pattern_) period += d;
    // Brings the phase into one period: with pattern 4, 2 a phase of -1 becomes 5, which passes
    // the first entry and leaves 1 unit of gap.
    phase = std::fmod(phase, period);
    if (phase < 0.0) phase += period;
    while (phase >= pattern_[index_]) {
      phase -= pattern_[index_];
      index_ = (index_ + 1) % pattern_.size();
    }
    left_ = pattern_[index_] - phase;
  }

  void walk(const std::vector<PointF>& points, VectorPath& out) {
    if (on()) out.moveTo(points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i) {
      const PointF a = points[i - 1];
      const PointF b = points[i];
      const double length = distance(a, b);
      double done = 0.0;
      // With pattern 4, 2 and a segment of 10, boundaries fall at 4 and 6, and the piece from 6
      // ends with the segment. A zero-length segment never enters the loop, so the division by
      // length is not by zero.
      while (length - done > left_) {
        done += left_;
        const PointF at = lerp(a, b, done / length);
        if (on()) {
          out.lineTo(at.x, at.y);
        } else {
          out.moveTo(at.x, at.y);
        }
        index_ = (index_ + 1) % pattern_.size();
        left_ = pattern_[index_];
        // A zero-length on piece still marks its place, as the caps of other targets do.
        if (on() && left_ == 0.0) out.lineTo(at.x, at.y);
      }
      // What remains of the entry carries over the corner, so a dash bends around it as one
      // sub-path.
      left_ -= length - done;
      if (on()) out.lineTo(b.x, b.y);
    }
  }

 private:
  bool on() const { return index_ % 2 == 0; }
  static PointF lerp(PointF a, PointF b, double t) {
    return {static_cast<float>(a.x + (double(b.x) - a.x) * t),
            static_cast<float>(a.y + (double(b.y) - a.y) * t)};
  }

  const std::vector<double>& pattern_;
  std::size_t index_ = 0;
  double left_ = 0.0;
};

}  // namespace

bool usable(const std::vector<float>& dashes) {
  if (dashes.empty()) return false;
  bool anyOn = false;
  for (float d : dashes) {
    if (!std::isfinite(d) || d < 0.0f) return false;
    if (d > 0.0f) anyOn = true;
  }
  return anyOn;
}

VectorPath dash(const VectorPath& path, const std::vector<float>& dashes, float phase, float tolerance) {
  if (!usable(dashes)) return path;
  std::vector<double> pattern(dashes.begin(), dashes.end());
  // An odd count is doubled so that even indexes are on: 3, 1, 2 becomes 3, 1, 2, 3, 1, 2, where
  // the second 3 is a gap.
  if (pattern.size() % 2 == 1) pattern.insert(pattern.end(), dashes.begin(), dashes.end());
  const double start = std::isfinite(phase) ? phase : 0.0;
  VectorPath out;
  for (const Polyline& line : flatten(path, tolerance)) {
    if (line.points.size() < 2) continue;
    PatternWalk(pattern, start).walk(line.points, out);
  }
  return out;
}

}  // namespace vexnor::dashing
