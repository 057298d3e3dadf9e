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
  // The caret side of note entry (1 left, 2 right, 3 up, 4 down, 0 none;
  // up to 8 for the handle painting draws); hit tests set it.
  virtual int cursorSide() const = 0;
  virtual void setCursorSide(int side) = 0;
  // 0 the normal view, which shows the row handle.
  virtual int viewMode() const = 0;
  // The height in pixels of the panel over the bottom of the score view.
  virtual int panelHeight() const = 0;
};

}  // namespace vexnor
