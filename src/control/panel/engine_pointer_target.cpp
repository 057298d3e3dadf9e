#include "control/panel/engine_pointer_target.h"

#include "engine/score_engine.h"
#include "model/document_settings.h"

namespace vexnor {
namespace {

constexpr float kWholeScale = 100.0f;

}  // namespace

float EnginePointerTarget::zoom() const { return engine_.view().zoom; }

float EnginePointerTarget::documentScale() const {
  const ModelLock::Hold hold = engine_.modelLock.hold();
  const int percent = engine_.settings.scalePercent;
  return percent > 0 ? static_cast<float>(percent) : kWholeScale;
}

bool EnginePointerTarget::hitsSelection(float x, float y) { return engine_.hitsSelection(x, y); }

int EnginePointerTarget::selectionCount() const {
  const ModelLock::Hold hold = engine_.modelLock.hold();
  return static_cast<int>(engine_.selection.entries.size());
}

std::optional<PanelPointerEngine::DraggedSelection> EnginePointerTarget::draggedSelection() {
  const ModelLock::Hold hold = engine_.modelLock.hold();
  const SelectionList& selection = engine_.selection;
  const PositionRecord* anchor = selection.getAnchor();
  if (anchor == nullptr) return std::nullopt;
  DraggedSelection dragged;
  dragged.kind = selection.describeAnchor();
  dragged.box = selection.firstBox;
  dragged.anchor = *anchor;
  return dragged;
}

void EnginePointerTarget::targetAt(float x, float y) {
  std::optional<PositionRecord> found = engine_.findAt(x, y);
  std::scoped_lock guard(mutex_);
  target_ = std::move(found);
}

std::optional<PositionRecord> EnginePointerTarget::target() const {
  std::scoped_lock guard(mutex_);
  return target_;
}

bool EnginePointerTarget::replacesOnDrop() const {
  const ModelLock::Hold hold = engine_.modelLock.hold();
  return engine_.selection.stateFlag;
}

void EnginePointerTarget::selectInArea(float x1, float y1, float x2, float y2, float startX, float endX) {
  engine_.selectInArea(x1, y1, x2, y2, startX, endX);
}

void EnginePointerTarget::selectOverlapping(float x1, float y1, float x2, float y2) {
  engine_.selectOverlapping(x1, y1, x2, y2);
}

void EnginePointerTarget::postMessage(int code, TextView value, TextView a) {
  engine_.postMessage(code, Text(value), Text(a));
}

void EnginePointerTarget::removeQueued(int code) { engine_.removeQueued(code); }

}  // namespace vexnor
