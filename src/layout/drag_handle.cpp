/*
 * Moves a box with the pointer and draws what belongs to it on each frame. beginDrag scales the
 * box and fixes the grab offset, moveTo shifts the box and measures the pointer, and the drawing
 * works from what these two left behind. drawDragged chooses between guide, single element and
 * group box from the kind text and keepOffset_, with Ctrl bringing in the coordinates. View size,
 * dpi and ruler mode are read from the shared application state at drawing time.
 */
#include "layout/drag_handle.h"

#include <cmath>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "layout/element_painter.h"
#include "layout/layout_texts.h"
#include "layout/shape_text_painter.h"
#include "layout/text_block.h"
#include "model/element_reader.h"
#include "model/selection_list.h"
#include "model/span_shape_list.h"
#include "model/text_block_list.h"

namespace vexnor {
namespace {

constexpr ArgbColor kGuideColor = 0xFFFF00FFu;
constexpr int kOpaque = 255;
constexpr ArgbColor kGroupColor = 0x0000FFu;
constexpr int kGroupAlpha = 50;

bool isPositive(float value) { return value > 0.0f && std::isfinite(value); }

}  // namespace

// The application state is kept by reference and must outlive the handle.
DragHandle::DragHandle(CommonUtil& appState) : appState_(appState) {}

// ---- The drag ----

void DragHandle::beginDrag(TextView kind, const BoxValue& box, const PositionRecord* position, float zoom,
                           bool keepOffset, float x, float y) {
  // The distances of the drag before stay until the first moveTo; a false moved_ is what keeps
  // drawDragged from showing them.
  moved_ = false;
  keepOffset_ = keepOffset;
  kind_ = Text(kind);
  // At zoom 150 f is 1.5: a corner at 40 lands at 60, and a pointer at 70 gives a grab offset of
  // 10.
  const float f = zoom / 100.0f;
  box_.set(box.x1 * f, box.y1 * f, box.x2 * f, box.y2 * f);
  box_.isSet = true;
  grabOffsetX_ = x - box.x1 * f;
  grabOffsetY_ = y - box.y1 * f;
  startX_ = x;
  startY_ = y;
  if (position != nullptr) {
    for (int level = 0; level < PositionRecord::kLevelCount; ++level) {
      position_.setLevel(level, position->level(level));
    }
  }
}

void DragHandle::moveTo(float x, float y, TextView modifiers) {
  // The step is taken from the box's present corner, so errors do not pile up over many moves.
  // With the corner at 60, a grab offset of 10 and the pointer at 75, dx is 15 - 10 = 5 and the
  // corner goes to 65.
  float dx = x - box_.x1;
  float dy = y - box_.y1;
  if (keepOffset_) {
    dx -= grabOffsetX_;
    dy -= grabOffsetY_;
  }
  dragX_ = x - startX_;
  dragY_ = y - startY_;
  distanceX_ = x - referenceX_;
  distanceY_ = y - referenceY_;
  box_.x1 += dx;
  box_.y1 += dy;
  box_.x2 += dx;
  box_.y2 += dy;
  // A move of no distance counts too; there is no threshold here.
  moved_ = true;
  modifiers_ = ModifierKeys::fromText(modifiers);
}

// beginDrag leaves the reference point alone, so it holds over several drags, and a new one shows
// in the distances only after the next moveTo.
void DragHandle::setReference(float x, float y) {
  referenceX_ = x;
  referenceY_ = y;
}

void DragHandle::setStart(float x, float y) {
  startX_ = x;
  startY_ = y;
}

void DragHandle::clear() {
  kind_.clear();
  modifiers_ = ModifierKeys();
  moved_ = false;
}

float DragHandle::getScaledOffset(float zoom) const {
  // A drag of 30 pixels at zoom 150 is 20 at zoom 100, and with a handleScale of 80 that gives 25
  // percent. A zero divisor gives infinity or NaN, which the check below turns into 0.
  const float atZoom100 = dragY_ / (zoom / 100.0f);
  const float scaled = atZoom100 / handleScale * 100.0f;
  return std::isfinite(scaled) ? scaled : 0.0f;
}

TextView DragHandle::handleKind() { return texts::kHandleKind; }

bool DragHandle::isFreeKind() const {
  return !modifiers_.has(ModifierKeys::kCtrl) && kind_ != texts::kHandleKind;
}

// ---- Drawing ----

bool DragHandle::drawDragged(GraphicsHub& hub, const SelectionList& selection, int originX, int originY,
                             float zoom, float displayScale) {
  appState_.rulerWidth = 0.0f;
  // Comes before the idle check, so that rulers that are always on show without a drag.
  if (appState_.rulerMode == kRulersAlways) drawRulers(hub, originX, originY, displayScale);
  if (kind_.empty() || !moved_) return false;
  if (kind_ == texts::kHandleKind) {
    drawRulersWhileGuiding(hub, originX, originY, displayScale);
    drawGuide(hub, displayScale);
    return true;
  }
  if (keepOffset_) {
    drawSingleElement(hub, selection, zoom);
    if (modifiers_.has(ModifierKeys::kCtrl)) {
      drawRulersWhileGuiding(hub, originX, originY, displayScale);
      drawCoordinates(hub);
    }
    return true;
  }
  hub.setPaintMode(0);
  hub.setColorAlpha(kGroupColor, kGroupAlpha);
  hub.drawRect(box_.x1, box_.y1, box_.x2, box_.y2);
  return true;
}

void DragHandle::drawRulersWhileGuiding(GraphicsHub& hub, int originX, int originY, float displayScale) {
  if (appState_.rulerMode == kRulersWhileGuiding) drawRulers(hub, originX, originY, displayScale);
}

// The handle box's guide: vertical with Alt held, else horizontal, labelled with the distance
// on the page (the screen distance divided by the display scale).
void DragHandle::drawGuide(GraphicsHub& hub, float displayScale) {
  hub.setColorAlpha(kGuideColor, kOpaque);
  const float cx = boxCentreX();
  const float top = box_.y1;
  const bool vertical = modifiers_.has(ModifierKeys::kAlt);
  if (vertical) {
    hub.drawLine(cx, 0.0f, cx, static_cast<float>(appState_.viewHeight.load()));
  } else {
    hub.drawLine(0.0f, top, static_cast<float>(appState_.viewWidth.load()), top);
  }
  // No display scale gives no page distance to show.
  if (!isPositive(displayScale)) return;
  // The distance is in hundredths of a millimetre and the scale in percent, so the two factors of
  // 100 cancel: 20 mm on the screen is 2000, and at a scale of 200 the label reads 10.
  const float onPage = static_cast<float>(hundredthsOfMm(vertical ? distanceX_ : distanceY_)) / displayScale;
  const Text label = Text(vertical ? texts::kGuideLabelX : texts::kGuideLabelY) +
                     numbers::formatFloat(onPage) + texts::kGuideLabelUnit;
  hub.drawText(label, cx, top);
}

void DragHandle::drawSingleElement(GraphicsHub& hub, const SelectionList& selection, float zoom) {
  hub.setColorAlpha(kGuideColor, kOpaque);
  // The hub ignores a zoom that is not a positive number, and undoZoom would then take back
  // the zoom it had before: draw at no other zoom.
  if (!isPositive(zoom)) return;
  hub.setZoom(zoom);
  if (!modifiers_.has(ModifierKeys::kCtrl) && selection.singleEvent) {
    hub.setPaintMode(0);
    // The box is in view pixels while the hub now draws at the zoom, so a corner at 60 is passed
    // as 40 at zoom 150.
    drawElementAt(hub, selection, box_.x1 * 100.0f / zoom, box_.y1 * 100.0f / zoom);
  }
  hub.undoZoom();
}

void DragHandle::drawElementAt(GraphicsHub& hub, const SelectionList& selection, float x, float y) const {
  // The first index that is not negative decides: when its block or shape is gone, nothing is
  // drawn and the later ones are not tried.
  if (position_.textBlockIndex >= 0) {
    if (TextBlock* block = selection.textBlocks().at(position_.textBlockIndex)) {
      block->drawContent(hub, x, y, true);
    }
    return;
  }
  if (position_.shapeIndex >= 0) {
    const SpanShapeList* shapes = selection.spanShapes();
    if (const ShapeTextPainter* shape =
            shapes != nullptr ? shapes->getShape(position_.shapeIndex) : nullptr) {
      shape->drawFromFields(hub, true, x, y);
    }
    return;
  }
  // Drawing must not change the model: a group part past its list is nothing to draw here.
  ElementPainter* part = selection.reader().findElement(position_);
  if (part == nullptr) return;
  if (position_.subPartCode >= 0) {
    part->drawLinkItem(hub, position_.subPartCode, x, y);
  } else {
    part->redraw(hub, true, x, y);
  }
}

// Crossing guides through the box's top and centre, labelled with the distance on the screen.
void DragHandle::drawCoordinates(GraphicsHub& hub) {
  hub.setColorAlpha(kGuideColor, kOpaque);
  const float cx = boxCentreX();
  hub.drawLine(0.0f, box_.y1, static_cast<float>(appState_.viewWidth.load()), box_.y1);
  hub.drawLine(cx, 0.0f, cx, static_cast<float>(appState_.viewHeight.load()));
  const float x = static_cast<float>(hundredthsOfMm(distanceX_)) / 100.0f;
  const float y = static_cast<float>(hundredthsOfMm(distanceY_)) / 100.0f;
  const Text label = Text(texts::kCoordinatesOpening) + numbers::formatFloat(x) +
                     texts::kCoordinatesSeparator + numbers::formatFloat(y) + texts::kCoordinatesClosing;
  hub.drawText(label, cx, box_.y1);
}

int DragHandle::hundredthsOfMm(float pixels) const {
  const int dpi = appState_.dpi;
  // Without a usable dpi the distance reads as 0 instead of dividing by zero. At 96 dpi, 48 pixels
  // are 12.7 mm and give 1270.
  if (dpi <= 0) return 0;
  const float mm = pixels / static_cast<float>(dpi) * 25.4f;
  return numbers::roundToInt(mm * 100.0f);
}

float DragHandle::boxCentreX() const { return box_.x1 + (box_.x2 - box_.x1) / 2.0f; }

}  // namespace vexnor
