// What the panel's pointer handling uses of the score engine: its zoom, its hit tests on the
// page, the dragged selection, its message queue and the area selections. The engine answers
// the hit tests and selections on the caller's thread (the window's), under its model lock;
// an implementation must not wait on the panel, whose lock the caller holds.
#pragma once

#include <optional>

#include "foundation/text.h"
#include "model/box_value.h"
#include "model/position_record.h"

namespace vexnor {

class PanelPointerEngine {
 public:
  // The selection as a drag starts it.
  struct DraggedSelection {
    // The element kind text the drag handle keeps.
    Text kind;
    // The selection's box, page pixels at zoom 100.
    BoxValue box;
    PositionRecord anchor;
  };

  virtual ~PanelPointerEngine() = default;

  // Percent of layout units per window pixel; above 0 when usable.
  virtual float zoom() const = 0;
  // The document's scale percentage of fonts and line widths.
  virtual float documentScale() const = 0;
  // Page points, layout units.
  virtual bool hitsSelection(float x, float y) = 0;
  virtual int selectionCount() const = 0;
  virtual std::optional<DraggedSelection> draggedSelection() = 0;
  // The object under the page point becomes the selection's target position.
  virtual void targetAt(float x, float y) = 0;
  // Whether the selection list's drop flag asks a drop to replace the selection.
  virtual bool replacesOnDrop() const = 0;
  // Window pixels.
  virtual void selectInArea(float x1, float y1, float x2, float y2, float startX, float endX) = 0;
  virtual void selectOverlapping(float x1, float y1, float x2, float y2) = 0;
  virtual void postMessage(int code, TextView value, TextView a) = 0;
  virtual void removeQueued(int code) = 0;
};

}  // namespace vexnor
