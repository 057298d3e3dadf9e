/*
 * Connects the panel's pointer handling to the score engine: questions about the score become
 * engine calls or reads of the document, and edits become queued messages. A drag step stores what
 * lies under the pointer through targetAt, and target hands out a copy of it later. Only that
 * stored position belongs to this class, and mutex_ guards it alone.
 */
#include "control/panel/engine_pointer_target.h"

#include "control/selection_reads.h"
#include "engine/score_engine.h"
#include "model/document_settings.h"

namespace vexnor {
namespace {

constexpr float kWholeScale = 100.0f;

}  // namespace

float EnginePointerTarget::zoom() const { return engine_.view().zoom; }

// A percent of zero or below counts as 100, so the result is above zero.
float EnginePointerTarget::documentScale() const {
  const int percent = engine_.read([](const ScoreDocument& doc) { return doc.settings.scalePercent; });
  return percent > 0 ? static_cast<float>(percent) : kWholeScale;
}

bool EnginePointerTarget::hitsSelection(float x, float y) { return engine_.hitsSelection(x, y); }

int EnginePointerTarget::selectionCount() const { return selection_reads::count(engine_); }

// The anchor pointer is used only inside the read, so the record itself is copied into the result.
std::optional<PanelPointerEngine::DraggedSelection> EnginePointerTarget::draggedSelection() {
  return engine_.read([](const ScoreDocument& doc) -> std::optional<DraggedSelection> {
    const SelectionList& selection = doc.selection;
    const PositionRecord* anchor = selection.getAnchor();
    if (anchor == nullptr) return std::nullopt;
    DraggedSelection dragged;
    dragged.kind = selection.describeAnchor();
    dragged.box = selection.firstBox;
    dragged.anchor = *anchor;
    return dragged;
  });
}

void EnginePointerTarget::targetAt(float x, float y) {
  // The search runs before mutex_ is taken, so a slow search does not block target(). A miss
  // stores none and so replaces the earlier position.
  std::optional<PositionRecord> found = engine_.findAt(x, y);
  std::scoped_lock guard(mutex_);
  target_ = std::move(found);
}

std::optional<PositionRecord> EnginePointerTarget::target() const {
  std::scoped_lock guard(mutex_);
  return target_;
}

bool EnginePointerTarget::replacesOnDrop() const {
  return engine_.read([](const ScoreDocument& doc) { return doc.selection.stateFlag; });
}

void EnginePointerTarget::selectInArea(float x1, float y1, float x2, float y2, float startX, float endX) {
  engine_.selectInArea(x1, y1, x2, y2, startX, endX);
}

void EnginePointerTarget::selectOverlapping(float x1, float y1, float x2, float y2) {
  engine_.selectOverlapping(x1, y1, x2, y2);
}

void EnginePointerTarget::postMessage(int code, TextView value, TextView a) {
  // The views become owned texts, because a queued message can outlive the caller's.
  engine_.postMessage(code, Text(value), Text(a));
}

void EnginePointerTarget::removeQueued(int code) { engine_.removeQueued(code); }

}  // namespace vexnor
