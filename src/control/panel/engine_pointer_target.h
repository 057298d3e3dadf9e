// The score engine as the panel's pointer target: the hit tests and area selections run on
// the caller's thread (the window's), as the engine offers them, under its model lock; drag
// edits and drops go to its queue.
#pragma once

#include <mutex>
#include <optional>

#include "control/panel/panel_pointer_engine.h"

namespace vexnor {

class ScoreEngine;

class EnginePointerTarget : public PanelPointerEngine {
 public:
  explicit EnginePointerTarget(ScoreEngine& engine) : engine_(engine) {}

  float zoom() const override;
  float documentScale() const override;
  bool hitsSelection(float x, float y) override;
  int selectionCount() const override;
  std::optional<DraggedSelection> draggedSelection() override;
  void targetAt(float x, float y) override;
  bool replacesOnDrop() const override;
  void selectInArea(float x1, float y1, float x2, float y2, float startX, float endX) override;
  void selectOverlapping(float x1, float y1, float x2, float y2) override;
  void postMessage(int code, TextView value, TextView a) override;
  void removeQueued(int code) override;

  // The position under the pointer at the last drag step; none over nothing.
  std::optional<PositionRecord> target() const;

 private:
  ScoreEngine& engine_;
  mutable std::mutex mutex_;
  std::optional<PositionRecord> target_;
};

}  // namespace vexnor
