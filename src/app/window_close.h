// The window's close button: the frame never closes by itself. The first close asks on the
// overlay whether to quit; a close while that question shows quits (unsaved work goes to an
// autosave slot first). Window thread.
#pragma once

namespace vexnor {

class CommandController;
class RenderWorker;
class ScoreEngine;

class WindowClose {
 public:
  WindowClose(RenderWorker& overlay, CommandController& controller, ScoreEngine& engine)
      : overlay_(overlay), controller_(controller), engine_(engine) {}

  void closing();

 private:
  RenderWorker& overlay_;
  CommandController& controller_;
  ScoreEngine& engine_;
};

}  // namespace vexnor
