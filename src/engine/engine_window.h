// What the engine needs of the window that shows the score: where its
// notifications go and the flags the engine thread reads. The window
// implements it (the flags are atomics there, set on the event thread); tests
// fake it. Never called while the model lock is held.
#pragma once

namespace vexnor {

class EngineWindow {
 public:
  virtual ~EngineWindow() = default;

  // A notification code (something visible changed); runs the controller's
  // notification handler on the engine thread.
  virtual void onEngineEvent(int code) = 0;
  // Playback is running.
  virtual bool isPlaying() const = 0;
  // The window is still painting its last frame.
  virtual bool isPainting() const = 0;
  // The caret side of note entry (1 left, 2 right, 3 up, 4 down, 0 none).
  virtual int cursorSide() const = 0;
};

}  // namespace vexnor
