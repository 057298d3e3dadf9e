// The state of one pointer drag over the score view, and what the view shows while it lasts:
// the dragged element at the pointer, a translucent box for a dragged group, the guides with
// their distances in millimetres, and the rulers along the view's top and left edges.
//
// The window starts a drag on a press inside the selection (its kind text, box and anchor) or
// inside the handle box (kHandleKind), moves it on every drag event and ends it on release;
// the view painting places the handle box and draws the drag once per frame. Between frames
// the handle keeps only a position, which it resolves again on each frame, so a model changed
// by an edit or an undo meanwhile is never read through a stale reference.
//
// drag_handle.cpp holds the drag state and the drawing of the drag, drag_handle_rulers.cpp
// the rulers. Used on the window's thread only; the handle takes no lock.
#pragma once

#include "foundation/modifier_keys.h"
#include "foundation/text.h"
#include "model/box_value.h"
#include "model/position_record.h"

namespace vexnor {

class CommonUtil;
class GraphicsHub;
class SelectionList;

class DragHandle {
 public:
  // Ruler modes of the application state.
  static constexpr int kRulersWhileGuiding = 0;
  static constexpr int kRulersAlways = 1;

  explicit DragHandle(CommonUtil& appState);
  DragHandle(const DragHandle&) = delete;
  DragHandle& operator=(const DragHandle&) = delete;

  // ---- The drag ----
  // Starts a drag of `kind` from the pointer (x, y): the box (page pixels at zoom 100) is
  // scaled by zoom / 100 into the view; the grab offset is the pointer's distance from its
  // top-left corner. A position given replaces the kept one's seven levels; none keeps them.
  // With keepOffset the box keeps the grab offset while it moves (a single element is
  // dragged); without it the box's corner follows the pointer.
  void beginDrag(TextView kind, const BoxValue& box, const PositionRecord* position, float zoom,
                 bool keepOffset, float x, float y);
  // Moves the box with the pointer and measures the pointer against the start and the
  // reference point; the modifier text is read with ModifierKeys::fromText.
  void moveTo(float x, float y, TextView modifiers);
  void setReference(float x, float y);
  void setStart(float x, float y);
  // Ends the drag. The position, the box and the distances stay for the window to read until
  // the next beginDrag.
  void clear();

  // ---- What the window reads ----
  const Text& getKind() const { return kind_; }
  const PositionRecord& getPosition() const { return position_; }
  const BoxValue& getBox() const { return box_; }
  ModifierKeys getModifiers() const { return modifiers_; }
  // The pointer as the last move left it.
  float getPointerX() const { return distanceX_ + referenceX_; }
  float getPointerY() const { return distanceY_ + referenceY_; }
  // The pointer minus the start point, and minus the reference point.
  float getDragX() const { return dragX_; }
  float getDragY() const { return dragY_; }
  float getDistanceX() const { return distanceX_; }
  float getDistanceY() const { return distanceY_; }
  // The vertical drag in percent of the handle scale at zoom 100; 0 when the handle scale or
  // the zoom leaves no finite value (no handle box was placed).
  float getScaledOffset(float zoom) const;
  bool isMoved() const { return moved_; }
  bool isIdle() const { return kind_.empty(); }
  // The kind of a drag of the handle box, a free element rather than the selection.
  static TextView handleKind();
  bool isHandleDrag() const { return kind_ == handleKind(); }
  bool isSameElement(TextView name) const { return name == kind_; }
  // True unless the coordinates display is on (Ctrl held) or the handle box is dragged: the
  // view then draws its selection marks.
  bool isFreeKind() const;

  // ---- Drawing (the view painting, once per frame) ----
  // Draws the rulers (ruler mode 1) and, once the drag has moved, the drag: the guide of the
  // handle box, the dragged element at the pointer with or without the coordinates display,
  // or a translucent box for a group. originX and originY are the view coordinates of the
  // page origin, zoom the view zoom and displayScale the engine's display scale, in percent.
  // Writes the width of the rulers drawn (0 when none) into the application state. True when
  // a drag was drawn.
  bool drawDragged(GraphicsHub& hub, const SelectionList& selection, int originX, int originY, float zoom,
                   float displayScale);
  // Both rulers, a tick per page millimetre at the display scale from the page origin, with
  // the centimetre labels; writes the ruler width into the application state. A display scale
  // that gives no advancing tick step draws the rulers without ticks.
  void drawRulers(GraphicsHub& hub, int originX, int originY, float displayScale);

  // ---- Placed by the view painting on every frame that shows the handle ----
  BoxValue handleBox;
  float handleScale = 0.0f;

 private:
  void drawGuide(GraphicsHub& hub, float displayScale);
  // At the view zoom, in fill mode, unless the coordinates display is on or the selection
  // spans several events.
  void drawSingleElement(GraphicsHub& hub, const SelectionList& selection, float zoom);
  // The element the position addresses, with its top-left corner at (x, y); nothing when the
  // position no longer resolves.
  void drawElementAt(GraphicsHub& hub, const SelectionList& selection, float x, float y) const;
  void drawCoordinates(GraphicsHub& hub);
  void drawRulersWhileGuiding(GraphicsHub& hub, int originX, int originY, float displayScale);
  // A distance in view pixels as whole hundredths of a millimetre on the screen.
  int hundredthsOfMm(float pixels) const;
  float boxCentreX() const;

  CommonUtil& appState_;
  BoxValue box_;
  Text kind_;
  ModifierKeys modifiers_;
  float grabOffsetX_ = 0.0f;
  float grabOffsetY_ = 0.0f;
  float startX_ = 0.0f;
  float startY_ = 0.0f;
  float referenceX_ = 0.0f;
  float referenceY_ = 0.0f;
  float dragX_ = 0.0f;
  float dragY_ = 0.0f;
  float distanceX_ = 0.0f;
  float distanceY_ = 0.0f;
  PositionRecord position_;
  bool moved_ = false;
  bool keepOffset_ = false;
};

}  // namespace vexnor
