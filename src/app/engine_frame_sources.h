// The frame's sources in the running program: the engine's published frame and marks, the
// playing flag the controller keeps, the key handler's assignment state.
#pragma once

#include "app/frame_composer.h"

namespace vexnor {

class DragHandle;
struct FrameSnapshot;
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
  // The selection published with the engine's newest frame: the paint never waits on the
  // model lock for it.
  std::optional<SelectionView> selection() override;
  int scalePercent() const override;
  // What a published frame tells of the selection; none without a frame or a selection.
  static std::optional<SelectionView> publishedSelection(const FrameSnapshot* frame);

 private:
  ScoreEngine& engine_;
  DragHandle& dragHandle_;
  const WindowBridge& bridge_;
  const KeyInputHandler& keys_;
};

}  // namespace vexnor
