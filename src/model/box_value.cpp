#include "model/box_value.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/graphics_hub.h"

namespace vexnor {
namespace {

constexpr ArgbColor kMarkerGrey = 0xFF888888u;
constexpr ArgbColor kRgbMask = 0x00FFFFFFu;
constexpr int kTintAlpha = 100;
constexpr int kOutlineMode = 1;

// value lies strictly between 0 and extent, whichever sign extent has.
bool strictlyWithin(float value, float extent) {
  return (0.0f < value && value < extent) || (extent < value && value < 0.0f);
}

float squaredSum(float dx, float dy) {
  const double x = dx;
  const double y = dy;
  return static_cast<float>(x * x + y * y);
}

}  // namespace

BoxValue& BoxValue::set(float left, float top, float right, float bottom) {
  x1 = left;
  y1 = top;
  x2 = right;
  y2 = bottom;
  isSet = true;
  return *this;
}

void BoxValue::setScaled(float left, float top, float right, float bottom, float percent) {
  x1 = left * percent / 100.0f;
  y1 = top * percent / 100.0f;
  x2 = right * percent / 100.0f;
  y2 = bottom * percent / 100.0f;
  isSet = true;
}

void BoxValue::reset() {
  x1 = y1 = x2 = y2 = kUnsetEdge;
  isSet = false;
}

float BoxValue::centerX() const { return x1 + (x2 - x1) / 2.0f; }

float BoxValue::centerY() const { return y1 + (y2 - y1) / 2.0f; }

bool BoxValue::hitTest(float x, float y) const {
  if (rotation != 0.0f) return hitTestRotated(x, y);
  const auto [left, right] = std::minmax(x1, x2);
  const auto [top, bottom] = std::minmax(y1, y2);
  return left <= x && x <= right && top <= y && y <= bottom;
}

bool BoxValue::hitTestRotated(float x, float y) const {
  // The point is turned back about the pivot (x1, y1) into the box's own
  // frame, where the sides are the axes. Comparing against the rotated sides'
  // line equations instead breaks down near quarter turns, where a side that
  // is almost vertical rounds to exactly vertical and its slope flips sign.
  const auto angle = static_cast<float>(rotation / 180.0 * std::numbers::pi);
  const auto c = static_cast<float>(std::cos(angle));
  const auto s = static_cast<float>(std::sin(angle));
  const float dx = x - x1;
  const float dy = y - y1;
  const float along = dx * c + dy * s;
  const float across = dy * c - dx * s;
  return strictlyWithin(along, x2 - x1) && strictlyWithin(across, y2 - y1);
}

float BoxValue::distanceToCenter(float x, float y) const { return squaredSum(x - centerX(), y - centerY()); }

float BoxValue::distanceToCenterScaled(float x, float y, float percent) const {
  const float factor = percent / 100.0f;
  return squaredSum(x - centerX() * factor, y - centerY() * factor);
}

void BoxValue::drawOffset(GraphicsHub& hub, float dx, float dy) const {
  hub.drawRect(x1 + dx, y1 + dy, x2 + dx, y2 + dy);
}

void BoxValue::drawScaled(GraphicsHub& hub, float dx, float dy, float percent) const {
  const float factor = percent / 100.0f;
  hub.drawRect((x1 + dx) * factor, (y1 + dy) * factor, (x2 + dx) * factor, (y2 + dy) * factor);
}

void BoxValue::drawGrey(GraphicsHub& hub) const {
  hub.setColor(kMarkerGrey);
  hub.setPaintMode(kOutlineMode);
  hub.drawRect(x1, y1, x2, y2);
}

void BoxValue::drawTinted(GraphicsHub& hub, int rgb) const {
  hub.setColorAlpha(static_cast<ArgbColor>(rgb) & kRgbMask, kTintAlpha);
  hub.setPaintMode(kOutlineMode);
  hub.drawRect(x1, y1, x2, y2);
}

}  // namespace vexnor
