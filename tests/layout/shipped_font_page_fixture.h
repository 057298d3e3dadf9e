// A white page drawn with the shipped fonts at screen resolution, for the tests that compare
// what they draw with a stored golden PNG (VEXNOR_UPDATE_GOLDEN=1 writes it). The fonts come
// from the program's font folder; a test without them is skipped, or failed in CI.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/app_state_fixture.h"
#include "foundation/common_util.h"
#include "graphics/graphics_hub.h"
#include "graphics/unit_drawing.h"
#include "model/document_settings.h"
#include "platform/graphics/raster_image.h"
#include "support/golden_picture.h"
#include "support/shipped_font_set.h"
#include "support/shipped_fonts.h"

namespace vexnor::test_support {

class ShippedFontPageTest : public AppStateTest {
 protected:
  // The pictures are drawn at screen resolution.
  static constexpr int kDpi = 96;

  void SetUp() override {
    AppStateTest::SetUp();
    VEXNOR_REQUIRE_SHIPPED_FONTS();
    fonts_ = std::make_unique<ShippedFontSet>();
    hub_ = std::make_unique<GraphicsHub>(fonts_->registry);
    settings_ = std::make_unique<DocumentSettings>(*state_);
    settings_->scalePercent = 100;
    settings_->attach();
    state_->dpi = kDpi;
    UnitDrawing::initFontScale(*state_, *hub_);
  }
  void TearDown() override {
    if (state_) state_->documentSettings = nullptr;
    AppStateTest::TearDown();
  }

  // A white page of widthMm x heightMm to draw on, black ink.
  void openPage(float widthMm, float heightMm) {
    ASSERT_TRUE(hub_->setSizeForState(*state_, widthMm, heightMm));
    hub_->setColor(0xFFFFFF);
    hub_->drawRect(0, 0, static_cast<float>(hub_->image()->width()),
                   static_cast<float>(hub_->image()->height()));
    hub_->setColor(0x000000);
    hub_->setPaintMode(0);
    hub_->setStrokeWidth(1.0f);
  }

  // The page compared with tests/data/layout/<name>.png.
  void expectAsStored(const std::string& name) {
    expectLikeGolden(*hub_->image(), std::string(VEXNOR_TEST_DATA) + "/layout/" + name + ".png");
  }

  std::unique_ptr<ShippedFontSet> fonts_;
  std::unique_ptr<GraphicsHub> hub_;
  std::unique_ptr<DocumentSettings> settings_;
};

}  // namespace vexnor::test_support
