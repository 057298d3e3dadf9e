// A laid-out score on A4 with the shipped fonts, an engine stand-in over it for the exporter
// and a folder for the files. Pages are made by adding bars of a two-staff piano texture
// until the layout pass gives the count asked for, so the tests do not depend on how many
// bars a page holds.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "formats/export/export_engine.h"
#include "foundation/app_state_fixture.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "graphics/graphics_hub.h"
#include "graphics/graphics_texts.h"
#include "graphics/platform_vector_targets.h"
#include "graphics/unit_drawing.h"
#include "layout/area_record.h"
#include "layout/layout_texts.h"
#include "layout/page_renderer.h"
#include "layout/text_block.h"
#include "model/document_settings.h"
#include "model/element_builder.h"
#include "model/element_ops.h"
#include "model/element_reader.h"
#include "model/index_table.h"
#include "model/item_record.h"
#include "model/model_texts.h"
#include "model/selection_list.h"
#include "model/span_shape_list.h"
#include "model/text_block_list.h"
#include "support/shipped_font_set.h"
#include "support/shipped_fonts.h"
#include "support/test_folder.h"

namespace vexnor::test_support {

// The engine's side of an export: its zoom changes as the engine's do (the back context's
// target rescaled by new over old, the renderer's zoom following).
class ExportEngineStandIn final : public ExportEngine {
 public:
  ExportEngineStandIn(CommonUtil& state, GraphicsHub& hub, PageRenderer& renderer, ExportPaper paper)
      : state_(state), hub_(hub), renderer_(renderer), paper_(paper) {}

  CommonUtil& appState() override { return state_; }
  GraphicsHub& backHub() override { return hub_; }
  PageRenderer& pageRenderer() override { return renderer_; }
  ExportPaper paper() const override { return paper_; }
  Text firstTextField() const override { return title; }
  float zoom() const override { return zoom_; }
  void applyZoom(float zoom) override {
    hub_.undoZoom();
    hub_.setZoom(zoom);
    renderer_.zoomPercent = zoom;
    zoom_ = zoom;
  }
  // The zoom the user sees, in whole percent.
  int displayScale() const {
    return numbers::roundToInt(zoom_ * static_cast<float>(state_.uiScaleBase) /
                               static_cast<float>(state_.dpi));
  }

  Text title = u"Export Title";

 private:
  CommonUtil& state_;
  GraphicsHub& hub_;
  PageRenderer& renderer_;
  ExportPaper paper_;
  float zoom_ = 100.0f;
};

class ExportTest : public AppStateTest {
 protected:
  static constexpr int kDpi = 96;
  static constexpr int kPaperWidthMm = 210;
  static constexpr int kPaperHeightMm = 297;
  // Shown on every page by the page-number block, so that the pages carry text.
  static constexpr char16_t kPageText[] = u"Export Title page #page#";

  void SetUp() override {
    AppStateTest::SetUp();
    VEXNOR_REQUIRE_SHIPPED_FONTS();
    fonts_ = std::make_unique<ShippedFontSet>();
    hub_ = std::make_unique<GraphicsHub>(fonts_->registry);
    hub_->setVectorTargets(&targets_);
    settings_ = std::make_unique<DocumentSettings>(*state_);
    settings_->scalePercent = 100;
    settings_->attach();
    state_->dpi = kDpi;
    UnitDrawing::initFontScale(*state_, *hub_);
    ASSERT_TRUE(hub_->setSizeForState(*state_, 297.0f, 210.0f));

    blocks_.setContext(state_.get(), hub_.get());
    rows_.appState = state_.get();
    rows_.drawingContext = hub_.get();
    addStaff(texts::kClefTreble);
    addStaff(texts::kClefBass);
    blocks_.indexSpecialBlocks();
    for (TextBlock* block : {blocks_.firstSpecial(), blocks_.secondSpecial()}) {
      if (block == nullptr) continue;
      block->mainText = kPageText;
      block->fontSpec = texts::kFontPlainText;
    }
    root_ = std::make_unique<ElementReader>(*state_, rows_, *hub_);
    selection_ = std::make_unique<SelectionList>(*root_, &shapes_, blocks_);

    const float unitsPerMm = static_cast<float>(state_->uiScaleBase) / 25.4f;
    const ExportPaper paper{kPaperWidthMm, kPaperHeightMm,
                            static_cast<int>(static_cast<float>(kPaperWidthMm) * unitsPerMm),
                            static_cast<int>(static_cast<float>(kPaperHeightMm) * unitsPerMm)};
    renderer_.reader = root_.get();
    renderer_.rows = &rows_;
    renderer_.textBlocks = &blocks_;
    renderer_.indexTable = &index_;
    renderer_.spanShapes = &shapes_;
    renderer_.appState = state_.get();
    renderer_.hub = hub_.get();
    renderer_.selection = selection_.get();
    renderer_.settings = settings_.get();
    renderer_.pageArea = &area_;
    renderer_.paperWidthMm = static_cast<float>(kPaperWidthMm);
    renderer_.paperHeightMm = static_cast<float>(kPaperHeightMm);
    renderer_.pageWidth = static_cast<float>(paper.widthUnits);
    renderer_.pageHeight = static_cast<float>(paper.heightUnits);
    engine_ = std::make_unique<ExportEngineStandIn>(*state_, *hub_, renderer_, paper);
    // The user's zoom: true size.
    engine_->applyZoom(static_cast<float>(kDpi * 100) / static_cast<float>(state_->uiScaleBase));
  }
  void TearDown() override {
    engine_.reset();
    selection_.reset();
    root_.reset();
    rows_.clear();
    blocks_.clearBlocks();
    if (state_) state_->documentSettings = nullptr;
    AppStateTest::TearDown();
  }

  // Adds bars until the layout gives `count` pages (none for 0).
  void makePages(int count) {
    for (int bars = 0; renderer_.getPageCount() < count && bars < kMostBars; bars += kBarStep) {
      for (int b = 0; b < kBarStep; ++b) addBar();
      renderer_.layoutPages(u"4/4", u"");
    }
    ASSERT_EQ(renderer_.getPageCount(), count);
  }

  std::unique_ptr<ShippedFontSet> fonts_;
  PlatformVectorTargets targets_;
  std::unique_ptr<GraphicsHub> hub_;
  std::unique_ptr<DocumentSettings> settings_;
  TextBlockList blocks_;
  ElementBuilder rows_;
  std::unique_ptr<ElementReader> root_;
  IndexTable index_;
  SpanShapeList shapes_;
  std::unique_ptr<SelectionList> selection_;
  AreaRecord area_{
      static_cast<float>(kPaperWidthMm), static_cast<float>(kPaperHeightMm), 20.0f, 20.0f, 20.0f, 20.0f};
  PageRenderer renderer_;
  std::unique_ptr<ExportEngineStandIn> engine_;
  TestFolder folder_{"vexnor-export"};

 private:
  static constexpr int kBarStep = 2;
  static constexpr int kMostBars = 2000;
  static constexpr int kStaffHeads = 9;

  static constexpr float kHeadSize = 36.0f;

  void addStaff(const char16_t* clef) {
    const int index = rows_.insertDefaultItem(ElementBuilder::kAppend, blocks_);
    ItemRecord& row = *rows_.getItem(index);
    row.type = ItemRecord::kStaffType;
    row.clef = clef;
    // The size of the heads addBar gives it (their parts' default), as a row's notes take its size.
    row.fontSize = kHeadSize;
    row.applyFont(hub_.get());
  }

  // Eighths over quarters, one head each on a staff step that moves along.
  void addBar() {
    const int index = root_->getPartCount();
    root_->insertPart(ElementReader::kAppend, u"4/4");
    ElementOps& bar = *root_->getPart(index);
    for (int i = 0; i < 8; ++i)
      bar.addNode(0, ElementOps::kAppend, 1, 0, 0, 0, 0, heads(i + index), Text(), rows_, kStaffHeads);
    for (int i = 0; i < 4; ++i)
      bar.addNode(1, ElementOps::kAppend, 0, 0, 0, 0, 0, heads(i * 2 + index), Text(), rows_, kStaffHeads);
    bar.layout(rows_);
  }
  static Text heads(int step) {
    Text h = u"_;_;_;_;_;_;_;_;_";
    h[static_cast<std::size_t>(step % kStaffHeads) * 2] = u'o';
    return h;
  }
};

}  // namespace vexnor::test_support
