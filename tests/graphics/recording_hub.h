// A drawing context over the fixed-metrics fonts with a recording surface as its target, for
// exact geometry tests. Every registry entry is a fixed face named after the entry: advances
// of half the size, ascent 0.8 and descent 0.2 of it, glyph boxes from 0.05 to 0.45 of the
// size across and 0.7 of it up from the baseline.
#pragma once

#include <memory>

#include "graphics/font_folder.h"
#include "graphics/font_registry.h"
#include "graphics/graphics_hub.h"
#include "support/fixed_font_source.h"
#include "support/recording_surface.h"

namespace vexnor::test_support {

class RecordingHub {
 public:
  RecordingHub() : registry_(FontFolder(u"/nonexistent/"), fonts_), hub_(registry_) {
    auto surface = std::make_unique<RecordingSurface>();
    surface_ = surface.get();
    hub_.attachTarget(GraphicsHub::kScreenTarget, std::move(surface));
  }

  GraphicsHub& hub() { return hub_; }
  RecordingSurface& surface() { return *surface_; }

 private:
  FixedFontSource fonts_;
  FontRegistry registry_;
  GraphicsHub hub_;
  RecordingSurface* surface_ = nullptr;
};

}  // namespace vexnor::test_support
