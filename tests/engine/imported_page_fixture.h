// An engine as the program starts it, on the shipped fonts, that imports a score through the
// import step, lays it out and draws it, and hands itself to the test's exports.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/engine_fixture.h"
#include "engine/score_engine.h"
#include "graphics/platform_vector_targets.h"
#include "layout/shipped_font_page_fixture.h"
#include "model/document_settings.h"

namespace vexnor {

class ImportedPageTest : public test_support::ShippedFontPageTest {
 protected:
  static constexpr int kViewWidth = 800;
  static constexpr int kViewHeight = 600;

  // kind none imports nothing (the engine's new document is drawn).
  void withImportedScore(const char16_t* kind, TextView path,
                         const std::function<void(ScoreEngine&)>& exports) {
    state_->documentSettings = nullptr;
    state_->viewWidth = kViewWidth;
    state_->viewHeight = kViewHeight;
    DocumentSettings settings(*state_);
    auto engine = std::make_unique<ScoreEngine>(*state_, settings, fonts_->registry,
                                                ScoreEngine::Links{&window_, nullptr, nullptr});
    settings.attach();
    const float mmPerPixel = 25.4f / static_cast<float>(kDpi);
    EXPECT_TRUE(
        engine->backSurface().setSizeForState(*state_, kViewWidth * mmPerPixel, kViewHeight * mmPerPixel));
    engine->initZoom();
    engine->backSurface().setVectorTargets(&targets_);
    if (kind != nullptr) {
      EXPECT_TRUE(engine->runImport(kind, path));
    }
    engine->setLayoutDirty(true);
    engine->relayoutAndDraw(false);
    exports(*engine);
    engine.reset();
    settings_->attach();
  }

  test_support::FakeEngineWindow window_;
  PlatformVectorTargets targets_;
};

}  // namespace vexnor
