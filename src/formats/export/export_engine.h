// What print and export need of the score engine: its back drawing context, its page
// renderer with the laid-out pages, the paper, the zoom and the document's first text field.
// The engine implements it; the exporter sits below the engine and knows it only so.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class CommonUtil;
class GraphicsHub;
class PageRenderer;

struct ExportPaper {
  // Whole millimetres.
  int widthMm = 0;
  int heightMm = 0;
  // Page units, 1/(UI scale) inch.
  int widthUnits = 0;
  int heightUnits = 0;
};

class ExportEngine {
 public:
  virtual ~ExportEngine() = default;

  virtual CommonUtil& appState() = 0;
  // The context the pages are drawn into; the renderer draws into it too.
  virtual GraphicsHub& backHub() = 0;
  virtual PageRenderer& pageRenderer() = 0;
  virtual ExportPaper paper() const = 0;
  virtual Text firstTextField() const = 0;

  // The engine zoom: percent of device units per page unit.
  virtual float zoom() const = 0;
  // Makes the engine zoom exactly `zoom` as a zoom change about the point (0, 0) does: the
  // back context's target is scaled by new over old, and the context's zoom, the renderer's
  // zoom and the view follow. Unlike a user's zoom, neither a range nor a change too small
  // to show stops it, so that an export draws at its own scale and the user's zoom comes back
  // exactly.
  virtual void applyZoom(float zoom) = 0;
};

}  // namespace vexnor
