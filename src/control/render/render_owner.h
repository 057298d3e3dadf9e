// What the render overlay needs of the window that shows it: whether the window is painting
// right now, the controller's entry for worker results, and the fonts of the overlay's
// drawing context. The window implements it; tests fake it.
#pragma once

#include "control/worker_result_sink.h"
#include "foundation/text.h"

namespace vexnor {

class FontRegistry;

class RenderOwner : public WorkerResultSink {
 public:
  // handleWorkerResult (code 104 with a decimal notification code as value) is the window's
  // forward to the controller's result entry, called on the worker's thread, never under the
  // worker's lock.

  // True while the window paints; read by the worker thread, so an atomic behind it.
  virtual bool isPainting() const = 0;
  // The registry the overlay's drawing context is made on; lives as long as the owner.
  virtual const FontRegistry& fontRegistry() const = 0;
};

}  // namespace vexnor
