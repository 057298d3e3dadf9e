#include "control/render/render_clock.h"

#include <chrono>
#include <thread>

#include "foundation/attribute_text.h"

namespace vexnor {
namespace {

class SystemRenderClock final : public RenderClock {
 public:
  std::int64_t nowMillis() const override { return AttributeText::currentTimeMillis(); }
  void sleepMillis(int milliseconds) const override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
};

}  // namespace

const RenderClock& RenderClock::system() {
  static const SystemRenderClock clock;
  return clock;
}

}  // namespace vexnor
