// The frame's sources in the running program: the engine's published frame and marks, the
// playing flag the controller keeps, the key handler's assignment state.
#pragma once

#include "app/frame_composer.h"

namespace vexnor {

class DragHandle;
class KeyInputHandler;
class ScoreEngine;
class WindowBridge;

class EngineFrameSources final : public FrameSources {
 public:
  EngineFrameSources(ScoreEngine& engine, DragHandle& dragHandle, const WindowBridge& bridge,
                     const KeyInputHandler& keys)
      : engine_(engine), dragHandle_(dragHandle), bridge_(bridge), keys_(keys) {}

  void paintView(GraphicsHub& hub) override;
  bool playbackRunning() const override;
  bool awaitingKey() const override;
  // The paint never waits on the engine's model lock for these: the bar's entry takes the
  // panel font, and no entry opens over the selection yet.
  Text selectionFontText() override { return Text(); }
  std::optional<InPlaceTarget> inPlaceTarget() override { return std::nullopt; }
  float zoomPercent() const override;
  int scalePercent() const override;

 private:
  ScoreEngine& engine_;
  DragHandle& dragHandle_;
  const WindowBridge& bridge_;
  const KeyInputHandler& keys_;
};

}  // namespace vexnor
