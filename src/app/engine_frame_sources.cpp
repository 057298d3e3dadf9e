/*
 * Answers the frame composer's questions by passing each one to the engine, the bridge or the key
 * handler, and keeps nothing between calls.
 */
#include "app/engine_frame_sources.h"

#include "app/window_bridge.h"
#include "control/input/key_input_handler.h"
#include "engine/score_engine.h"
#include "foundation/unit_helpers.h"

namespace vexnor {

std::optional<SelectionView> EngineFrameSources::publishedSelection(const FrameSnapshot* frame) {
  if (frame == nullptr) return std::nullopt;
  return frame->selection;
}

void EngineFrameSources::paintView(GraphicsHub& hub) { engine_.paintView(hub, dragHandle_); }

bool EngineFrameSources::playbackRunning() const { return bridge_.isPlaying(); }

bool EngineFrameSources::awaitingKey() const { return keys_.awaitingKey(); }

std::optional<SelectionView> EngineFrameSources::selection() {
  // The frame's owner lives to the end of this expression, and the selection is returned by value.
  return publishedSelection(engine_.frame().get());
}

int EngineFrameSources::scalePercent() const {
  return UnitHelpers::scalePercentOrDefault(engine_.applicationState());
}

}  // namespace vexnor
