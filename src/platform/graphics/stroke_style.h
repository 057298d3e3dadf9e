// How a path is stroked: width, caps, joins, mitre limit and dashes.
#pragma once

#include <vector>

namespace vexnor {

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

struct StrokeStyle {
  float width = 1.0f;
  LineCap cap = LineCap::Square;
  LineJoin join = LineJoin::Miter;
  float miterLimit = 10.0f;
  // Alternating on and off lengths; empty for a solid stroke.
  std::vector<float> dashes;
  float dashPhase = 0.0f;

  bool operator==(const StrokeStyle&) const = default;
};

}  // namespace vexnor
