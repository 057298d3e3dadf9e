// The engine's statuses (opening, long operations, failures) on the window's render overlay.
#pragma once

#include "control/render/render_worker.h"
#include "engine/status_overlay.h"

namespace vexnor {

class EngineStatusOverlay final : public StatusOverlay {
 public:
  explicit EngineStatusOverlay(RenderWorker& overlay) : overlay_(overlay) {}

  void postText(TextView text, TextView itemText) override { overlay_.postText(text, itemText); }
  // No buttons: its end removes it by its text.
  void postBusyText(TextView text) override { overlay_.postRequestNoPause(text, TextView(), TextView()); }

 private:
  RenderWorker& overlay_;
};

}  // namespace vexnor
