// A score saved by the engine and opened again must draw as it did: its bar lines drawn and its
// page numbers in place, with no page-number block laid out as a header row showing its raw
// placeholder. The program makes its engine before it attaches its document settings to the
// state, so both orders are tried. The melody saved here is also the program's fixture
// document (VEXNOR_UPDATE_GOLDEN=1 writes it again).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/document_counts.h"
#include "engine/document_loader.h"
#include "engine/engine_fixture.h"
#include "engine/melody_view_score.h"
#include "engine/score_engine.h"
#include "graphics/graphics_hub.h"
#include "layout/drag_handle.h"
#include "layout/shipped_font_page_fixture.h"
#include "model/element_ops.h"
#include "model/model_texts.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

using test_support::kMelodyViewHeight;
using test_support::kMelodyViewWidth;

class SavedScorePictureTest : public test_support::ShippedFontPageTest {
 protected:
  // The melody with bar lines on its cells, its engine made before or after the settings are
  // attached to the state.
  std::unique_ptr<ScoreEngine> melody(DocumentSettings& settings, bool settingsFirst, int bars) {
    state_->documentSettings = settingsFirst ? &settings : nullptr;
    auto engine = test_support::makeMelodyViewEngine(*state_, settings, fonts_->registry, window_, kDpi, bars,
                                                     Text(texts::kCellKeyFlag) + u'=' + texts::kTruthWord);
    settings.attach();
    return engine;
  }

  // An engine as the program starts it, on a new document, then the document at the path.
  std::unique_ptr<ScoreEngine> reopened(DocumentSettings& settings, bool settingsFirst, TextView path) {
    state_->documentSettings = settingsFirst ? &settings : nullptr;
    auto engine = std::make_unique<ScoreEngine>(*state_, settings, fonts_->registry,
                                                ScoreEngine::Links{&window_, nullptr, nullptr});
    settings.attach();
    engine->initZoom();
    engine->newDocument();
    EXPECT_EQ(engine->loadDocument(path), DocumentLoader::kLoaded);
    return engine;
  }

  // The view laid out and painted from the view position of `like`.
  void picture(ScoreEngine& engine, const ScoreEngine::ViewState& like) {
    engine.editView([&like](ScoreEngine::ViewState& v) {
      v.viewX = like.viewX;
      v.viewY = like.viewY;
      v.zoom = like.zoom;
    });
    engine.relayoutAndDraw(false);
    auto hub = std::make_unique<GraphicsHub>(fonts_->registry);
    const float mmPerPixel = 25.4f / static_cast<float>(kDpi);
    EXPECT_TRUE(hub->setSizeForState(*state_, kMelodyViewWidth * mmPerPixel, kMelodyViewHeight * mmPerPixel));
    hub->setColor(0x888888);
    hub->setPaintMode(0);
    hub->drawRect(0.0f, 0.0f, kMelodyViewWidth, kMelodyViewHeight);
    DragHandle handle(*state_);
    engine.paintView(*hub, handle);
  }

  // The melody has no header texts: a text-block line could only be a page-number block
  // shown with its placeholder.
  static int textBlockLines(const ScoreEngine& engine) {
    return engine.read([](const ScoreDocument& doc) {
      int count = 0;
      for (const auto& page : doc.renderer.pages) {
        for (const auto& line : page.lines) count += line->isTextLine == 1 ? 1 : 0;
      }
      return count;
    });
  }

  // Bars whose closing bar line drew nothing; every page is in view.
  static int barsWithoutClosingLine(const ScoreEngine& engine) {
    return engine.read([](const ScoreDocument& doc) {
      int count = 0;
      for (const auto& page : doc.renderer.pages) {
        for (const auto& line : page.lines) {
          if (line->isTextLine != 0) continue;
          for (int b = line->firstIndex; b <= line->lastIndex; ++b)
            count += doc.root.getPart(b)->closingGroup.record.empty() ? 1 : 0;
        }
      }
      return count;
    });
  }

  test_support::FakeEngineWindow window_;
  test_support::TestFolder folder_{"vexnor-saved-score"};
};

TEST_F(SavedScorePictureTest, AScoreOpenedAgainDrawsItsBarLinesAndNoPlaceholder) {
  for (const bool settingsFirst : {true, false}) {
    SCOPED_TRACE(settingsFirst ? "settings attached first" : "engine made first");
    DocumentSettings savedSettings(*state_);
    savedSettings.scalePercent = 100;
    auto saved = melody(savedSettings, settingsFirst, 24);
    picture(*saved, saved->view());
    EXPECT_EQ(textBlockLines(*saved), 0);
    EXPECT_EQ(barsWithoutClosingLine(*saved), 0);
    const Text path = fromUtf8(folder_.file("melody.vxa"));
    ASSERT_TRUE(saved->saveDocument(path));

    DocumentSettings openedSettings(*state_);
    openedSettings.scalePercent = 100;
    auto opened = reopened(openedSettings, settingsFirst, path);
    picture(*opened, saved->view());
    EXPECT_EQ(textBlockLines(*opened), 0);
    EXPECT_EQ(barsWithoutClosingLine(*opened), 0);

    opened.reset();
    saved.reset();
    settings_->attach();
  }
}

// The program's fixture document: the melody saved as the engine saves it.
TEST_F(SavedScorePictureTest, TheProgramFixtureIsTheSavedMelody) {
  const std::string fixture = std::string(VEXNOR_TEST_DATA) + "/app/melody.vxa";
  if (std::getenv("VEXNOR_UPDATE_GOLDEN") != nullptr) {
    auto engine = melody(*settings_, true, 12);
    engine->relayoutAndDraw(false);
    ASSERT_TRUE(engine->saveDocument(fromUtf8(fixture)));
    GTEST_SKIP() << "wrote " << fixture;
  }
  state_->viewWidth = kMelodyViewWidth;
  state_->viewHeight = kMelodyViewHeight;
  DocumentSettings openedSettings(*state_);
  openedSettings.scalePercent = 100;
  auto opened = reopened(openedSettings, false, fromUtf8(fixture));
  // Its one page from the top-left, where the helper's view starts.
  ScoreEngine::ViewState start = opened->view();
  start.viewX = 10.0f;
  start.viewY = 5.0f;
  picture(*opened, start);
  EXPECT_EQ(test_support::documentBarCount(*opened), 12);
  EXPECT_EQ(textBlockLines(*opened), 0);
  EXPECT_EQ(barsWithoutClosingLine(*opened), 0);
  opened.reset();
  settings_->attach();
}

}  // namespace
}  // namespace vexnor
