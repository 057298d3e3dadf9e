/*
 * Binds the worker threads' clock to the wall time and a real thread sleep.
 */
#include "foundation/worker_clock.h"

#include <chrono>
#include <thread>

#include "foundation/attribute_text.h"

namespace vexnor {
namespace {

class SystemWorkerClock final : public WorkerClock {
 public:
  std::int64_t nowMillis() const override { return AttributeText::currentTimeMillis(); }
  void sleepMillis(int milliseconds) const override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
};

}  // namespace

const WorkerClock& WorkerClock::system() {
  // Built on the first call, and only once even when several threads make it together.
  static const SystemWorkerClock clock;
  return clock;
}

}  // namespace vexnor
