// The two pointer markers of the panel and the rubber band between them: the corner marker, a
// square whose bottom-right corner is the first point, and the centre marker, a square centred
// on the second point, which the user can grab as a handle. Owned by the panel and used under
// its lock.
#pragma once

#include "model/box_value.h"

namespace vexnor {

class GraphicsHub;

class PanelMarkers {
 public:
  // The marker side: 10 mm at the resolution while the window shows handles, else 2 pixels.
  static float side(int handleMode, int dpi);

  PanelMarkers();

  void place(int x1, int y1, int x2, int y2, float side);
  // Both points at the point, truncated to whole pixels.
  void placeAt(float x, float y, float side);
  // Centres the centre marker on the point, keeping its size.
  void moveCentreTo(float x, float y);
  // The rectangle from the corner marker's point to the centre marker's, each axis ordered.
  BoxValue spannedArea() const;
  // Outlines the band while it is active and spans an area, and records it as the band.
  void paintBand(GraphicsHub& hub, float stroke, bool showHandles);
  // Outlines the centre marker as a handle (white, then black inside) and marks it drawn.
  void paintHandle(GraphicsHub& hub, float stroke);

  BoxValue corner;
  BoxValue centre;
  BoxValue band;
  // The last paint drew the centre marker as a handle.
  bool drawn = false;
  bool bandActive = false;
};

}  // namespace vexnor
