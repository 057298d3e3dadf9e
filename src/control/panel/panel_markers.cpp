/*
 * Places two square markers, works out the rectangle they span and draws that band and the handle.
 * Positions live in the corner and centre boxes, which the painting methods read, so the markers
 * must be placed before painting. paintHandle sets the drawn flag, which paintBand checks when
 * handles are in use.
 */
#include "control/panel/panel_markers.h"

#include <algorithm>

#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"

namespace vexnor {
namespace {

// Ten millimetres in inches.
constexpr double kHandleInches = 0.3937007874015748;
constexpr float kPlainSide = 2.0f;
constexpr std::uint32_t kBandGrey = 0xFF888888u;
constexpr std::uint32_t kHandleOuter = 0xFFFFFFFFu;
constexpr std::uint32_t kHandleInner = 0xFF000000u;
constexpr float kOuterStrokes = 3.0f;

}  // namespace

// At 254 dpi a handle side is 254 * 0.3937, about 100 pixels.
float PanelMarkers::side(int handleMode, int dpi) {
  return handleMode != 0 ? static_cast<float>(dpi * kHandleInches) : kPlainSide;
}

PanelMarkers::PanelMarkers() {
  corner.reset();
  centre.reset();
  band.reset();
}

void PanelMarkers::place(int x1, int y1, int x2, int y2, float side) {
  const float cornerX = static_cast<float>(x1);
  const float cornerY = static_cast<float>(y1);
  const float centreX = static_cast<float>(x2);
  const float centreY = static_cast<float>(y2);
  corner.set(cornerX - side, cornerY - side, cornerX, cornerY);
  // Half a side goes each way: side 10 around (40, 60) gives 35, 55 to 45, 65.
  centre.set(centreX - side / 2.0f, centreY - side / 2.0f, centreX + side / 2.0f, centreY + side / 2.0f);
}

void PanelMarkers::placeAt(float x, float y, float side) {
  const int px = numbers::toInt(x);
  const int py = numbers::toInt(y);
  place(px, py, px, py, side);
}

void PanelMarkers::moveCentreTo(float x, float y) {
  // The half sizes come from the present box, so they must be read before set overwrites it.
  const float halfWidth = (centre.x2 - centre.x1) / 2.0f;
  const float halfHeight = (centre.y2 - centre.y1) / 2.0f;
  centre.set(x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight);
}

BoxValue PanelMarkers::spannedArea() const {
  BoxValue area;
  area.set(std::min(corner.x2, centre.x1), std::min(corner.y2, centre.y1), std::max(corner.x2, centre.x1),
           std::max(corner.y2, centre.y1));
  return area;
}

void PanelMarkers::paintBand(GraphicsHub& hub, float stroke, bool showHandles) {
  const BoxValue area = spannedArea();
  // With handles shown, the band waits until a handle has been drawn. A band without width or
  // height is skipped, and the recorded one stays as it was.
  if (!bandActive || !(area.x1 < area.x2) || !(area.y1 < area.y2) || !(drawn || !showHandles)) return;
  band = area;
  hub.setStrokeWidth(stroke / 2.0f);
  hub.setColor(kBandGrey);
  hub.setPaintMode(1);
  hub.drawRect(band.x1, band.y1, band.x2, band.y2);
  hub.setPaintMode(0);
}

void PanelMarkers::paintHandle(GraphicsHub& hub, float stroke) {
  hub.setPaintMode(1);
  // The wide white outline must go first: with stroke 2 it is 6 wide, and the black one of 2 on
  // the same edges leaves white showing on both sides.
  hub.setStrokeWidth(kOuterStrokes * stroke);
  hub.setColor(kHandleOuter);
  hub.drawRect(centre.x1, centre.y1, centre.x2, centre.y2);
  hub.setStrokeWidth(stroke);
  hub.setColor(kHandleInner);
  hub.drawRect(centre.x1, centre.y1, centre.x2, centre.y2);
  hub.setPaintMode(0);
  drawn = true;
}

}  // namespace vexnor
