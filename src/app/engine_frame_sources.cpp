#include "app/engine_frame_sources.h"

#include "app/window_bridge.h"
#include "control/input/key_input_handler.h"
#include "engine/score_engine.h"
#include "foundation/unit_helpers.h"

namespace vexnor {

void EngineFrameSources::paintView(GraphicsHub& hub) { engine_.paintView(hub, dragHandle_); }

bool EngineFrameSources::playbackRunning() const { return bridge_.isPlaying(); }

bool EngineFrameSources::awaitingKey() const { return keys_.awaitingKey(); }

float EngineFrameSources::zoomPercent() const { return engine_.getDisplayScale(); }

int EngineFrameSources::scalePercent() const { return UnitHelpers::scalePercentOrDefault(engine_.appState); }

}  // namespace vexnor
