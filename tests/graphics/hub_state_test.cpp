// The drawing context and the unit helpers reading the application state.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/app_state_fixture.h"
#include "foundation/common_util.h"
#include "graphics/font_folder.h"
#include "graphics/font_registry.h"
#include "graphics/graphics_hub.h"
#include "graphics/unit_drawing.h"
#include "graphics/vector_target_factory.h"
#include "platform/graphics/raster_image.h"
#include "support/fixed_font_source.h"
#include "support/recording_surface.h"

namespace vexnor {
namespace {

using test_support::RecordingSurface;

// Stands in for the real target factory: it keeps the path the hub asks for and hands back a
// recording surface, so the naming rules can be checked without writing a file.
class PathRecorder final : public VectorTargetFactory {
 public:
  std::unique_ptr<DrawSurface> create(int, int, int, const std::string& path) override {
    paths.push_back(path);
    return std::make_unique<RecordingSurface>();
  }
  bool finish(DrawSurface&) override { return true; }
  std::vector<std::string> paths;
};

class HubStateTest : public test_support::AppStateTest {
 protected:
  void SetUp() override {
    AppStateTest::SetUp();
    // The reference text is 41 pixels wide in the symbol font at size 36.
    fonts_.metrics.advances[U'\uE014'] = 41000.0f / 36.0f;
    // The hub is built on the registry and the registry on the font source, so SetUp creates them
    // in that order.
    registry_ = std::make_unique<FontRegistry>(FontFolder(u"/nonexistent/"), fonts_);
    hub_ = std::make_unique<GraphicsHub>(*registry_);
  }

  // Members are destroyed in reverse order of declaration: the hub goes first, then the registry,
  // then the font source. Keep this order when adding fields.
  test_support::FixedFontSource fonts_;
  std::unique_ptr<FontRegistry> registry_;
  std::unique_ptr<GraphicsHub> hub_;
};

TEST_F(HubStateTest, ImageSizeFollowsTheStateResolution) {
  state_->dpi = 96;
  ASSERT_TRUE(hub_->setSizeForState(*state_, 210.0f, 297.0f));
  EXPECT_EQ(hub_->appState(), state_.get());
  EXPECT_EQ(hub_->image()->width(), 793);
  EXPECT_EQ(hub_->image()->height(), 1122);
  state_->dpi = 254;
  // A width and height of 0 keep the 210 x 297 mm set before, while the resolution is read from
  // the state again.
  ASSERT_TRUE(hub_->openTarget(GraphicsHub::kScreenTarget, 0, 0, u""));
  EXPECT_EQ(hub_->image()->width(), 2100);
  EXPECT_EQ(hub_->image()->height(), 2970);
}

// A name of up to two characters counts as no name, so "ab" and "" get the default file with the
// extension of the target type. "abc", at three, is passed on unchanged.
TEST_F(HubStateTest, ShortFileNamesMeanTheDefaultFileInTheUserDataFolder) {
  PathRecorder factory;
  hub_->setVectorTargets(&factory);
  ASSERT_TRUE(hub_->setSizeForState(*state_, 10.0f, 10.0f));
  ASSERT_TRUE(hub_->openTarget(GraphicsHub::kPdfTarget, 10.0f, 10.0f, u"ab"));
  ASSERT_TRUE(hub_->openTarget(GraphicsHub::kPdfTarget, 10.0f, 10.0f, u"abc"));
  ASSERT_TRUE(hub_->openTarget(GraphicsHub::kEmfTarget, 10.0f, 10.0f, u""));
  // Three paths for three openTarget calls: setSizeForState asks the factory for nothing.
  ASSERT_EQ(factory.paths.size(), 3u);
  EXPECT_EQ(factory.paths[0], toUtf8(state_->userDataDir) + "export.pdf");
  EXPECT_EQ(factory.paths[1], "abc");
  EXPECT_EQ(factory.paths[2], toUtf8(state_->userDataDir) + "export.emf");
}

// The 41 pixel reference text from SetUp leads to a zoom of 20, and the later lengths depend on
// it: scaleByZoom gives 18 x 20 / 36 = 10. The symbol font stays selected on the hub afterwards.
TEST_F(HubStateTest, FontScaleSetsTheSizeUnitOfTheFontRelativeLengths) {
  ASSERT_TRUE(hub_->setSizeForState(*state_, 10.0f, 10.0f));
  UnitDrawing::initFontScale(*state_, *hub_);
  EXPECT_EQ(state_->zoom.load(), 20.0f);
  EXPECT_EQ(hub_->getFontSpec(), CommonUtil::symbolFontSpec.get());
  EXPECT_FLOAT_EQ(CommonUtil::gapWidth(*state_, 36.0f), 6.0f);
  EXPECT_FLOAT_EQ(CommonUtil::scaleByZoom(*state_, 18.0f), 10.0f);
  EXPECT_FLOAT_EQ(CommonUtil::decorationOffset(*state_, 1, 36.0f), 6.0f + 6.0f + 12.4f);
  // No document settings yet: the widths are at their least.
  EXPECT_EQ(CommonUtil::thinLineWidth(*state_), 1.0f);
  EXPECT_EQ(CommonUtil::thickLineWidth(*state_), 1.0f);
}

// Zoom is set directly here, so no font is measured. The thin line is 20 x 0.1 x 100 / 100 = 2.
TEST_F(HubStateTest, LineWidthsFollowTheDocumentScale) {
  state_->documentScalePercent = 100;
  state_->zoom = 20.0f;
  EXPECT_FLOAT_EQ(CommonUtil::thinLineWidth(*state_), 2.0f);
  EXPECT_FLOAT_EQ(CommonUtil::hairLineWidth(*state_), 2.0f);
  EXPECT_FLOAT_EQ(CommonUtil::mediumLineWidth(*state_), 3.0f);
  EXPECT_FLOAT_EQ(CommonUtil::thickLineWidth(*state_), 14.0f);
  EXPECT_FLOAT_EQ(CommonUtil::stackOffset(*state_, 1, -1, 36.0f), 2.0f + 10.0f + 6.0f);

  // The dashed line's width: 2 x (zoom x 0.1 x scale / 100), at least 2.
  auto surface = std::make_unique<RecordingSurface>();
  // Taken before the surface is moved into the hub. Moving the pointer leaves the surface where it
  // is, so the reference stays good while the hub owns it.
  RecordingSurface& recorder = *surface;
  // Gives the hub the state, from which drawDashedLine gets zoom and scale, as it takes neither as
  // an argument.
  ASSERT_TRUE(hub_->setSizeForState(*state_, 10.0f, 10.0f));
  hub_->attachTarget(GraphicsHub::kScreenTarget, std::move(surface));
  state_->documentScalePercent = 250;
  hub_->drawDashedLine(0, 0, 10, 0);
  const auto lines = recorder.calls(test_support::RecordedCall::Kind::StrokeLine);
  ASSERT_EQ(lines.size(), 1u);
  // 2 x (20 x 0.1 x 250 / 100) = 10, and each dash and gap is three times that width.
  EXPECT_FLOAT_EQ(lines[0].stroke.width, 10.0f);
  EXPECT_EQ(lines[0].stroke.dashes, (std::vector<float>{30.0f, 30.0f}));
}

TEST_F(HubStateTest, ConversionsUseTheStateResolutionAndScale) {
  state_->dpi = 96;
  EXPECT_EQ(CommonUtil::mmToPixels(*state_, 25.4f), 96.0f);
  EXPECT_FLOAT_EQ(CommonUtil::pixelsToMm(*state_, 96.0f), 25.4f);
  EXPECT_EQ(CommonUtil::scaleUi(*state_, 7), 7);
  EXPECT_EQ(CommonUtil::unscaleUi(*state_, 7), 7);
}

// The state is passed to each call, so the hub needs no setSizeForState first. Both sides return
// the same 0.92 x 36 = 33.12, and each dot is one drawing.
TEST_F(HubStateTest, DotsUseTheStateSizeUnit) {
  auto surface = std::make_unique<RecordingSurface>();
  RecordingSurface& recorder = *surface;
  hub_->attachTarget(GraphicsHub::kScreenTarget, std::move(surface));
  state_->zoom = 36.0f;
  EXPECT_FLOAT_EQ(UnitDrawing::drawDotRight(*state_, *hub_, 100.0f, 50.0f, 36.0f), 33.12f);
  EXPECT_FLOAT_EQ(UnitDrawing::drawDotLeft(*state_, *hub_, 100.0f, 50.0f, 36.0f), 33.12f);
  EXPECT_EQ(recorder.drawings().size(), 2u);
}

// A spec that matched no registry entry would leave its text without a font; the message names the
// one that failed.
TEST_F(HubStateTest, TheStateFontSpecsNameRegistryEntries) {
  for (const Text& spec : {CommonUtil::symbolFontSpec.get(), CommonUtil::textFontSpec.get()}) {
    EXPECT_NE(registry_->find(spec), nullptr) << toUtf8(spec);
  }
}

}  // namespace
}  // namespace vexnor
