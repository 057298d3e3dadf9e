// An application state with a drawing context on fixed font metrics and the
// document's settings (scale percent 100) hung into it: what rows, events and
// their parts lay themselves out with. Set fonts_.metrics before SetUp runs to
// give the faces other metrics.
#pragma once

#include <memory>

#include "foundation/app_state_fixture.h"
#include "graphics/font_folder.h"
#include "graphics/font_registry.h"
#include "graphics/graphics_hub.h"
#include "model/document_settings.h"
#include "support/fixed_font_source.h"

namespace vexnor::test_support {

class DocumentStateTest : public AppStateTest {
 protected:
  void SetUp() override {
    AppStateTest::SetUp();
    registry_ = std::make_unique<FontRegistry>(FontFolder(u"/nonexistent/"), fonts_);
    hub_ = std::make_unique<GraphicsHub>(*registry_);
    settings_ = std::make_unique<DocumentSettings>(*state_);
    setScalePercent(100);
  }
  void TearDown() override {
    state_->documentSettings = nullptr;
    AppStateTest::TearDown();
  }

  // What the document's settings line would set, published to the state.
  void setScalePercent(int percent) {
    settings_->scalePercent = percent;
    settings_->attach();
  }

  test_support::FixedFontSource fonts_;
  std::unique_ptr<FontRegistry> registry_;
  std::unique_ptr<GraphicsHub> hub_;
  std::unique_ptr<DocumentSettings> settings_;
};

}  // namespace vexnor::test_support
