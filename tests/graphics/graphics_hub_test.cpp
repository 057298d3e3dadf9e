/*
 * Drives the drawing context through its public calls and checks what reaches its target, what
 * state it keeps and what it measures. A recording surface usually stands in as the target, so
 * tests read back calls, colours, strokes and transforms; a few open real images and read size or
 * pixels. Fonts come from a fixed source with known metrics, which makes widths and heights
 * computable by hand. The later tests switch fonts and sizes back and forth and compare the
 * results with a hub that has no measurements kept.
 */
#include "graphics/graphics_hub.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "graphics/font_folder.h"
#include "graphics/font_registry.h"
#include "graphics/graphics_texts.h"
#include "graphics/vector_target_factory.h"
#include "platform/graphics/raster_image.h"
#include "support/fixed_font_source.h"
#include "support/recording_surface.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

using test_support::RecordedCall;
using test_support::RecordingSurface;
using Kind = RecordedCall::Kind;

// NaN compares false with everything, so a plain range check such as "below zero" would let it
// through; the tests pass it wherever a number is accepted.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Vector surfaces that record, and a file that cannot be created on request.
class FakeVectorTargets final : public VectorTargetFactory {
 public:
  // The request is noted before the failure is decided, so a refused creation is on record too. A
  // failed call leaves the pointer to the last surface as it was.
  std::unique_ptr<DrawSurface> create(int type, int widthPx, int heightPx, const std::string& path) override {
    requests.push_back({type, widthPx, heightPx, path});
    if (failing) return nullptr;
    auto surface = std::make_unique<RecordingSurface>();
    // Taken before ownership passes to the caller. It is a plain observer and dangles once the
    // surface's owner replaces it.
    made = surface.get();
    return surface;
  }
  // Succeeds only for the surface created last, so a true result also shows that the hub passed
  // its current target.
  bool finish(DrawSurface& surface) override {
    finished.push_back(&surface);
    return &surface == made;
  }

  struct Request {
    int type;
    int width;
    int height;
    std::string path;
  };
  std::vector<Request> requests;
  std::vector<DrawSurface*> finished;
  RecordingSurface* made = nullptr;
  bool failing = false;
};

class GraphicsHubTest : public ::testing::Test {
 protected:
  GraphicsHubTest() : registry_(FontFolder(u"/nonexistent/"), fonts_), hub_(registry_) {}

  // Makes a recording surface the hub's target.
  RecordingSurface& record() {
    auto surface = std::make_unique<RecordingSurface>();
    // The reference is taken before the pointer is moved into the hub. The hub owns the surface
    // from then on, so a test may use the recorder only as long as it does not open or attach
    // another target.
    RecordingSurface& recorder = *surface;
    hub_.attachTarget(GraphicsHub::kScreenTarget, std::move(surface));
    return recorder;
  }

  // The order of these members counts: the registry is built from the font source and the hub from
  // the registry, and C++ initialises members in declaration order and destroys them in reverse.
  test_support::FixedFontSource fonts_;
  FontRegistry registry_;
  GraphicsHub hub_;
};

TEST_F(GraphicsHubTest, StartsWithTheDocumentedState) {
  EXPECT_EQ(hub_.target(), nullptr);
  EXPECT_EQ(hub_.targetType(), GraphicsHub::kScreenTarget);
  EXPECT_EQ(hub_.getFontSize(), 25.0f);
  EXPECT_EQ(hub_.getFontSpec(), u"");
  EXPECT_EQ(hub_.zoom(), 100.0f);
  EXPECT_EQ(hub_.strokeWidth(), 1.0f);
  EXPECT_EQ(hub_.paintMode(), 0);
  EXPECT_TRUE(hub_.drawingEnabled());
  // Without a target nothing is drawn and nothing fails.
  hub_.drawRect(0, 0, 10, 10);
  hub_.drawLine(0, 0, 10, 10);
  hub_.setZoom(200.0f);
  hub_.undoZoom();
}

// Sizes are compared after rounding. 210.4 x 297.6 and 209.6 x 297.5 both become 210 x 298, so the
// second call succeeds without opening anything.
TEST_F(GraphicsHubTest, SizeRoundsToWholeMillimetresAndReopensOnlyOnChange) {
  ASSERT_TRUE(hub_.setSize(210.4f, 297.6f));
  EXPECT_EQ(hub_.widthMm(), 210);
  EXPECT_EQ(hub_.heightMm(), 298);
  const DrawSurface* opened = hub_.target();
  ASSERT_NE(opened, nullptr);
  // A marker: a reopened target would start again at zoom 100, so finding 150 after the second
  // call shows that the old one was kept.
  hub_.setZoom(150.0f);
  EXPECT_TRUE(hub_.setSize(209.6f, 297.5f));
  EXPECT_EQ(hub_.target(), opened);
  EXPECT_EQ(hub_.zoom(), 150.0f);
  EXPECT_TRUE(hub_.setSize(100.0f, 100.0f));
  EXPECT_NE(hub_.target(), opened);
  EXPECT_EQ(hub_.zoom(), 100.0f);  // a new size starts at zoom 100, with no scale on the target
  EXPECT_TRUE(hub_.target()->transform().isIdentity());
  // A refused size leaves the stored one in place.
  EXPECT_FALSE(hub_.setSize(kNaN, 100.0f));
  EXPECT_EQ(hub_.widthMm(), 100);
}

TEST_F(GraphicsHubTest, ScreenImageComesFromTheStoredSizeAtTheResolution) {
  ASSERT_TRUE(hub_.setSize(210.0f, 297.0f));
  // 96 dpi: 210 / 25.4 x 96 = 793.7 and 297 / 25.4 x 96 = 1122.5, truncated.
  ASSERT_NE(hub_.image(), nullptr);
  EXPECT_EQ(hub_.image()->width(), 793);
  EXPECT_EQ(hub_.image()->height(), 1122);
  // The size arguments of the screen type are ignored; the export image takes them.
  ASSERT_TRUE(hub_.openTarget(GraphicsHub::kScreenTarget, 10.0f, 10.0f, u""));
  EXPECT_EQ(hub_.image()->width(), 793);
  // One inch by two, so 96 and 192 pixels. The export image takes the arguments and not the 210 x
  // 297 stored by setSize.
  ASSERT_TRUE(hub_.openTargetDefault(GraphicsHub::kExportImageTarget, 25.4f, 50.8f));
  EXPECT_EQ(hub_.targetType(), GraphicsHub::kExportImageTarget);
  EXPECT_EQ(hub_.image()->width(), 96);
  EXPECT_EQ(hub_.image()->height(), 192);
}

// Opening a target directly keeps the zoom and applies it to the new surface, whereas a changed
// setSize goes back to 100.
TEST_F(GraphicsHubTest, ANewTargetCarriesTheZoom) {
  ASSERT_TRUE(hub_.setSize(10.0f, 10.0f));
  hub_.setZoom(200.0f);
  ASSERT_TRUE(hub_.openTarget(GraphicsHub::kScreenTarget, 0, 0, u""));
  EXPECT_EQ(hub_.target()->transform(), AffineTransform::scaling(2.0, 2.0));
}

// Each zoom multiplies the transform by its percentage: 200 twice gives 2 x 2 = 4, and undoing
// takes away only the last factor, which leaves 2.
TEST_F(GraphicsHubTest, ZoomAccumulatesAndUndoTakesOneStepBack) {
  RecordingSurface& surface = record();
  hub_.setZoom(200.0f);
  hub_.setZoom(200.0f);
  EXPECT_EQ(surface.transform(), AffineTransform::scaling(4.0, 4.0));
  hub_.undoZoom();
  EXPECT_EQ(surface.transform(), AffineTransform::scaling(2.0, 2.0));
  EXPECT_EQ(hub_.zoom(), 200.0f);
  // A zoom that would make the transform singular is ignored.
  for (float bad : {0.0f, -50.0f, kNaN, std::numeric_limits<float>::infinity()}) hub_.setZoom(bad);
  EXPECT_EQ(hub_.zoom(), 200.0f);
  EXPECT_EQ(surface.transform(), AffineTransform::scaling(2.0, 2.0));
}

// The angle is given in degrees and reaches the surface in radians, with the centre after it.
TEST_F(GraphicsHubTest, RotatesAboutAPoint) {
  RecordingSurface& surface = record();
  hub_.rotate(10.0f, 20.0f, 90.0f);
  const auto rotations = surface.calls(Kind::Rotate);
  ASSERT_EQ(rotations.size(), 1u);
  // The comparison is exact, so the expected value goes through float and back to double as well;
  // half of pi in double precision would differ in the last digits.
  EXPECT_EQ(rotations[0].args[0], static_cast<double>(static_cast<float>(0.5 * 3.141592653589793)));
  EXPECT_EQ(rotations[0].args[1], 10.0);
  EXPECT_EQ(rotations[0].args[2], 20.0);
  // A centre that is not a number is refused before it reaches the surface, so the count stays at
  // one.
  hub_.rotate(kNaN, 0.0f, 10.0f);
  EXPECT_EQ(surface.count(Kind::Rotate), 1u);
}

// A line is filled as a closed outline of five points: start, end, end again, then the end and the
// start moved sideways by the stroke width. The given points form one edge of the band and not its
// middle.
TEST_F(GraphicsHubTest, LinesAreBandsGrowingByTheStrokeWidth) {
  RecordingSurface& surface = record();
  hub_.setStrokeWidth(2.0f);
  struct Case {
    float x1, y1, x2, y2;
    std::vector<PointF> points;
  };
  // The sideways step for (0,0) to (6,8) with width 2: the length is 10, so it is (8 / 10 x 2, -6
  // / 10 x 2) = (1.6, -1.2), and the end (6,8) moves to (7.6, 6.8). Drawing the same line
  // backwards uses the same step, so both directions cover the same area.
  const Case cases[] = {
      {0, 0, 10, 0, {{0, 0}, {10, 0}, {10, 0}, {10, 2}, {0, 2}}},
      {10, 0, 0, 0, {{10, 0}, {0, 0}, {0, 0}, {0, 2}, {10, 2}}},
      {0, 0, 0, 10, {{0, 0}, {0, 10}, {0, 10}, {2, 10}, {2, 0}}},
      {0.4f, 0.6f, 9.5f, 0.5f, {{0, 1}, {10, 1}, {10, 1}, {10, 3}, {0, 3}}},  // rounded ends
      {3, 4, 3.4f, 4.4f, {{3, 4}, {3, 4}, {3, 4}, {3, 4}, {3, 4}}},           // a point: empty
      // Sloped lines grow straight across themselves, towards the lower right.
      {0, 0, 6, 8, {{0, 0}, {6, 8}, {6, 8}, {7.6f, 6.8f}, {1.6f, -1.2f}}},
      {6, 8, 0, 0, {{6, 8}, {0, 0}, {0, 0}, {1.6f, -1.2f}, {7.6f, 6.8f}}},
      {0, 8, 6, 0, {{0, 8}, {6, 0}, {6, 0}, {7.6f, 1.2f}, {1.6f, 9.2f}}},
  };
  for (const Case& c : cases) {
    // Drops the calls of the case before, so that exactly one fill is expected each time.
    surface.clear();
    hub_.drawLine(c.x1, c.y1, c.x2, c.y2);
    const auto fills = surface.calls(Kind::FillPath);
    ASSERT_EQ(fills.size(), 1u);
    const std::vector<PointF>& points = fills[0].path.points();
    // The sizes have to agree before the loop indexes both lists.
    ASSERT_EQ(points.size(), c.points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      // Sloped bands involve a division by the length, so the points are compared with a small
      // tolerance instead of exactly.
      EXPECT_NEAR(points[i].x, c.points[i].x, 1e-5) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
      EXPECT_NEAR(points[i].y, c.points[i].y, 1e-5) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
    EXPECT_EQ(fills[0].path.verbs().back(), VectorPath::Verb::Close);
  }
}

// The ink of a line on the screen image is its length times the stroke width, whichever
// way it runs.
TEST_F(GraphicsHubTest, ALineCoversTheSameInkInEveryDirection) {
  const struct {
    int dx, dy;
  } directions[] = {
      {50, 0},    {-50, 0}, {0, 50},   {0, -50},  {30, 40},   {40, 30}, {40, -30}, {-30, 40},
      {-40, -30}, {35, 35}, {35, -35}, {-35, 35}, {-35, -35}, {49, 1},  {1, 49},   {1, -49},
  };
  const float width = 4.0f;
  // Lines start at the middle, (60, 60), and reach at most 50 pixels out, so even with their width
  // no ink is cut off at the border.
  ASSERT_TRUE(hub_.setSize(32.0f, 32.0f));  // 120 x 120 pixels at 96 dpi
  for (const auto& d : directions) {
    // A new image for each direction; otherwise the ink of the earlier lines would be counted
    // again.
    ASSERT_TRUE(hub_.openTarget(GraphicsHub::kScreenTarget, 0, 0, u""));
    hub_.setColor(0x000000);
    hub_.setStrokeWidth(width);
    hub_.drawLine(60.0f, 60.0f, 60.0f + d.dx, 60.0f + d.dy);
    const RasterImage& image = *hub_.image();
    double ink = 0.0;
    for (int y = 0; y < image.height(); ++y) {
      // Alpha divided by 255 is the share of a pixel that is covered, so partly covered edge
      // pixels count as fractions. The sum works as an area because the untouched background is
      // transparent.
      for (int x = 0; x < image.width(); ++x) ink += argb::alpha(image.pixel(x, y)) / 255.0;
    }
    // For (30, 40) the length is 50, so 50 x 4 = 200 pixels of ink, with 4 allowed either way for
    // antialiasing.
    const double expected = std::hypot(d.dx, d.dy) * width;
    EXPECT_NEAR(ink, expected, expected * 0.02) << d.dx << "," << d.dy;
  }
}

// The same four numbers give a rectangle of 11 x 6 and an oval of 10 x 5. The circle rounds its
// corner and its diameter: 10 - 2.4 = 7.6 becomes 8, and 4.8 becomes 5.
TEST_F(GraphicsHubTest, RectanglesOvalsAndCirclesRoundTheirOwnWay) {
  RecordingSurface& surface = record();
  hub_.drawRect(0.4f, 0.4f, 10.6f, 5.5f);
  hub_.drawOval(0.4f, 0.4f, 10.6f, 5.5f);
  hub_.drawCircle(10.0f, 10.0f, 2.4f);
  hub_.drawRect(10.0f, 0.0f, 5.0f, 5.0f);  // negative width: nothing
  hub_.setPaintMode(1);
  hub_.drawRect(1, 2, 3, 4);
  hub_.drawOval(1, 2, 3, 4);
  const auto drawn = surface.drawings();
  // Five drawings from six calls, since the rectangle whose right edge lies left of its left edge
  // leaves no call behind.
  ASSERT_EQ(drawn.size(), 5u);
  EXPECT_EQ(drawn[0].kind, Kind::FillRect);
  EXPECT_EQ(drawn[0].args, (std::vector<double>{0, 0, 11, 6}));
  EXPECT_EQ(drawn[1].kind, Kind::FillOval);
  EXPECT_EQ(drawn[1].args, (std::vector<double>{0, 0, 10, 5}));
  EXPECT_EQ(drawn[2].kind, Kind::FillOval);
  EXPECT_EQ(drawn[2].args, (std::vector<double>{8, 8, 5, 5}));
  EXPECT_EQ(drawn[3].kind, Kind::StrokeRect);
  EXPECT_EQ(drawn[4].kind, Kind::StrokeOval);
}

// Mode 0 fills and mode 1 strokes shapes and text; any other value is stored and makes them draw
// nothing. Lines do not consult the mode.
TEST_F(GraphicsHubTest, OtherPaintModesDrawNoShapesButLinesStillDraw) {
  RecordingSurface& surface = record();
  hub_.setFont(texts::kFontPlainText);
  for (int mode : {2, -1}) {
    surface.clear();
    hub_.setPaintMode(mode);
    hub_.drawRect(0, 0, 10, 10);
    hub_.drawOval(0, 0, 10, 10);
    hub_.drawCircle(5, 5, 5);
    hub_.drawText(u"Ab", 0, 20);
    // Checked before the lines are drawn, because text and solid lines both arrive as filled paths
    // and could not be told apart afterwards.
    EXPECT_TRUE(surface.drawings().empty()) << mode;
    hub_.drawLine(0, 0, 10, 0);
    hub_.drawDashedLine(0, 0, 10, 0);
    EXPECT_EQ(surface.count(Kind::FillPath), 1u) << mode;
    EXPECT_EQ(surface.count(Kind::StrokeLine), 1u) << mode;
  }
}

// The dashed line ignores the stroke width of 3 that was set and takes its own of 2. Its ends are
// rounded as for a solid line, so 20.6 becomes 21.
TEST_F(GraphicsHubTest, DashedLineUsesItsOwnStrokeAndLeavesASolidOne) {
  RecordingSurface& surface = record();
  hub_.setStrokeWidth(3.0f);
  hub_.drawDashedLine(0.4f, 0.0f, 20.6f, 0.0f);
  const auto lines = surface.calls(Kind::StrokeLine);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].args, (std::vector<double>{0, 0, 21, 0}));
  // With no size unit yet the width is its least, 2.
  StrokeStyle dashed;
  dashed.width = 2.0f;
  dashed.cap = LineCap::Butt;
  dashed.join = LineJoin::Round;
  dashed.miterLimit = 2.0f;
  dashed.dashes = {6.0f, 6.0f};
  EXPECT_EQ(lines[0].stroke, dashed);
  StrokeStyle solid;
  solid.width = 2.0f;
  // After the call the surface holds a solid stroke 2 wide, while the hub still reports 3: the two
  // differ at this point, so the hub's value does not tell what the surface would stroke with.
  EXPECT_EQ(surface.stroke(), solid);
  EXPECT_EQ(hub_.strokeWidth(), 3.0f);
}

TEST_F(GraphicsHubTest, AlphaOutsideItsRangeIsRefused) {
  RecordingSurface& surface = record();
  // setColor makes every colour opaque: the top byte 12 is replaced by FF.
  hub_.setColor(0x12345678);
  EXPECT_EQ(hub_.getColor(), 0xFF345678u);
  EXPECT_FALSE(hub_.setColorAlpha(0x00FF0000, 256));
  EXPECT_FALSE(hub_.setColorAlpha(0x00FF0000, -1));
  // A refused alpha changes neither the colour nor the surface.
  EXPECT_EQ(surface.color(), 0xFF345678u);
  // Alpha comes from the second argument alone; the 77 in the colour's top byte is dropped. The
  // bounds 0 and 255 are inclusive as far as 0 is shown here, with 256 and -1 outside.
  EXPECT_TRUE(hub_.setColorAlpha(0x7700FF00, 0));
  EXPECT_EQ(hub_.getColor(), 0x0000FF00u);
  EXPECT_TRUE(hub_.setColorAlpha(0x00FF0000, 128));
  EXPECT_EQ(hub_.getColor(), 0x80FF0000u);
}

// The switch suppresses drawing calls only. Colour, stroke, zoom and font size still go through to
// the surface and the font, so drawing can be switched on again without setting them anew.
TEST_F(GraphicsHubTest, DisabledDrawingStillChangesState) {
  RecordingSurface& surface = record();
  hub_.setFont(texts::kFontPlainText);
  hub_.setDrawingEnabled(false);
  hub_.setColor(0x00FF00);
  hub_.setStrokeWidth(4.0f);
  hub_.setZoom(50.0f);
  hub_.setFontSize(12.0f);
  hub_.drawRect(0, 0, 5, 5);
  hub_.drawOval(0, 0, 5, 5);
  hub_.drawLine(0, 0, 5, 5);
  hub_.drawDashedLine(0, 0, 5, 5);
  hub_.drawText(u"A", 0, 0);
  EXPECT_TRUE(surface.drawings().empty());
  EXPECT_EQ(surface.color(), 0xFF00FF00u);
  EXPECT_EQ(surface.stroke().width, 4.0f);
  EXPECT_EQ(surface.transform(), AffineTransform::scaling(0.5, 0.5));
  EXPECT_EQ(hub_.font().size(), 12.0f);
}

TEST_F(GraphicsHubTest, StrokeWidthIsNeverNegative) {
  RecordingSurface& surface = record();
  hub_.setStrokeWidth(-3.0f);
  EXPECT_EQ(hub_.strokeWidth(), 0.0f);
  // After a negative width has become 0, NaN must not get into the stored width or the surface's
  // stroke.
  hub_.setStrokeWidth(kNaN);
  EXPECT_EQ(hub_.strokeWidth(), 0.0f);
  EXPECT_EQ(surface.stroke().width, 0.0f);
}

// One bad value is enough to drop the whole call, whether it is a coordinate, an extent or a
// radius. The font is set first so that the text call would have a glyph to draw.
TEST_F(GraphicsHubTest, CoordinatesThatAreNotFiniteDrawNothing) {
  RecordingSurface& surface = record();
  hub_.setFont(texts::kFontPlainText);
  hub_.drawRect(kNaN, 0, 5, 5);
  hub_.drawOval(0, 0, kNaN, 5);
  hub_.drawCircle(0, 0, kNaN);
  hub_.drawLine(0, 0, std::numeric_limits<float>::infinity(), 5);
  hub_.drawDashedLine(kNaN, 0, 5, 5);
  hub_.drawText(u"A", kNaN, 0);
  EXPECT_TRUE(surface.drawings().empty());
}

// Offsets are cut towards zero, not rounded: 3.9 becomes 3 and -2.7 becomes -2. The image is 37 x
// 18 because 10 mm and 5 mm are 37.8 and 18.9 pixels. Switching drawing off does not stop it,
// since it paints onto someone else's surface; the NaN offset does.
TEST_F(GraphicsHubTest, PaintsItsImageOntoAnotherSurface) {
  ASSERT_TRUE(hub_.setSize(10.0f, 5.0f));
  RecordingSurface window;
  hub_.setDrawingEnabled(false);
  hub_.paintImage(window, 3.9f, -2.7f);
  hub_.paintImage(window, kNaN, 0.0f);
  const auto images = window.calls(Kind::DrawImage);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].args, (std::vector<double>{3, -2, 37, 18}));
}

// The three file types need a factory, which is not set here, and 5 and -1 are no types at all. In
// both cases openTarget returns false and leaves the target and its type untouched.
TEST_F(GraphicsHubTest, UnknownTypesAndMissingVectorTargetsKeepTheTarget) {
  ASSERT_TRUE(hub_.setSize(10.0f, 10.0f));
  const DrawSurface* screen = hub_.target();
  for (int type : {GraphicsHub::kPdfTarget, GraphicsHub::kSvgTarget, GraphicsHub::kEmfTarget, 5, -1}) {
    EXPECT_FALSE(hub_.openTarget(type, 10.0f, 10.0f, u"out.pdf")) << type;
    EXPECT_EQ(hub_.target(), screen);
    EXPECT_EQ(hub_.targetType(), GraphicsHub::kScreenTarget);
  }
  // The current target is the screen, so there is no EMF to finish.
  EXPECT_FALSE(hub_.finishEmf());
}

TEST_F(GraphicsHubTest, VectorTargetsGetTheirFileAndDeviceSize) {
  FakeVectorTargets factory;
  hub_.setVectorTargets(&factory);
  ASSERT_TRUE(hub_.setSize(10.0f, 10.0f));
  const RasterImage* screenImage = hub_.image();
  hub_.setZoom(200.0f);
  ASSERT_TRUE(hub_.openTarget(GraphicsHub::kPdfTarget, 25.4f, 50.8f, u"a.pdf"));
  EXPECT_EQ(hub_.targetType(), GraphicsHub::kPdfTarget);
  EXPECT_EQ(hub_.target(), factory.made);
  // Read before the next openTarget, because the factory's pointer moves on to each new surface.
  EXPECT_EQ(factory.made->transform(), AffineTransform::scaling(2.0, 2.0));
  EXPECT_EQ(hub_.image(), screenImage);  // the window goes on painting the last screen image
  ASSERT_TRUE(hub_.openTarget(GraphicsHub::kEmfTarget, 25.4f, 25.4f, u"ab"));
  ASSERT_TRUE(hub_.openTarget(GraphicsHub::kSvgTarget, 25.4f, 25.4f, u"ignored.svg"));
  ASSERT_EQ(factory.requests.size(), 3u);
  // Only the PDF request carries the caller's path here: "ab" is replaced by a default EMF name,
  // and the SVG request gets an empty path whatever was passed.
  EXPECT_EQ(factory.requests[0].path, "a.pdf");
  EXPECT_EQ(factory.requests[0].width, 96);
  EXPECT_EQ(factory.requests[0].height, 192);
  EXPECT_EQ(factory.requests[1].path, "export.emf");  // no state yet: no user data folder
  EXPECT_EQ(factory.requests[2].path, "");
}

// The new surface has to be obtained before the old one is given up; otherwise a failed export
// would leave the hub with nothing to draw on.
TEST_F(GraphicsHubTest, AFileThatCannotBeCreatedLeavesTheTargetAsItWas) {
  FakeVectorTargets factory;
  factory.failing = true;
  hub_.setVectorTargets(&factory);
  ASSERT_TRUE(hub_.setSize(10.0f, 10.0f));
  const DrawSurface* screen = hub_.target();
  EXPECT_FALSE(hub_.openTarget(GraphicsHub::kPdfTarget, 10.0f, 10.0f, u"/no/such/folder/x.pdf"));
  EXPECT_EQ(hub_.targetType(), GraphicsHub::kScreenTarget);
  EXPECT_EQ(hub_.target(), screen);
}

// For a PDF target finishEmf returns false without asking the factory, which is why a single
// finished surface is on record at the end.
TEST_F(GraphicsHubTest, FinishEmfOnlyFinishesAnEmfTarget) {
  FakeVectorTargets factory;
  hub_.setVectorTargets(&factory);
  ASSERT_TRUE(hub_.openTarget(GraphicsHub::kPdfTarget, 10.0f, 10.0f, u"a.pdf"));
  EXPECT_FALSE(hub_.finishEmf());
  ASSERT_TRUE(hub_.openTarget(GraphicsHub::kEmfTarget, 10.0f, 10.0f, u"a.emf"));
  EXPECT_TRUE(hub_.finishEmf());
  ASSERT_EQ(factory.finished.size(), 1u);
  EXPECT_EQ(hub_.target(), factory.made);  // kept until the next openTarget
}

TEST_F(GraphicsHubTest, FontsComeFromTheRegistryBySpec) {
  record();
  hub_.setFont(u"Serif:bold:bold");
  EXPECT_EQ(hub_.getFontSpec(), u"Serif:bold:bold");
  // Style words are summed, so bold given twice is italic.
  EXPECT_EQ(hub_.font().style(), kFontItalic);
  EXPECT_TRUE(hub_.font().styledFace().face->isItalic());
  EXPECT_EQ(hub_.font().size(), 25.0f);

  // Naming the current face switches nothing, not even the style.
  hub_.setFont(u"DejaVu Sans");
  // To change the style of the font in force, a caller of setFont first has to go through another
  // font; this spec is ignored as a whole and the stored one stays.
  hub_.setFont(u"DejaVu Sans:bold");
  EXPECT_EQ(hub_.getFontSpec(), u"DejaVu Sans");
  EXPECT_EQ(hub_.font().style(), kFontPlain);

  // Unknown names and empty specs leave everything as it was.
  for (const char16_t* spec : {u"dejavu sans", u"", u":bold", u"No Such Font"}) {
    hub_.setFont(spec);
    EXPECT_EQ(hub_.getFontSpec(), u"DejaVu Sans");
  }
}

// Guards the shortcut for a repeated font text: it may only compare with the font in force, not
// with any text seen before, or the third call would leave the sans font active.
TEST_F(GraphicsHubTest, ASpecNamedAgainAfterOtherChangesIsAppliedAgain) {
  record();
  hub_.setFont(u"Serif:bold:bold");
  hub_.setFont(u"DejaVu Sans");
  hub_.setFont(u"Serif:bold:bold");  // the same text as two calls ago
  EXPECT_EQ(hub_.getFontSpec(), u"Serif:bold:bold");
  EXPECT_TRUE(hub_.font().styledFace().face->isItalic());

  // Size and font are independent: a size set under one font stays when the same text is named
  // again and when another font takes over.
  hub_.setFontSize(40.0f);
  hub_.setFont(u"Serif:bold:bold");
  EXPECT_EQ(hub_.font().size(), 40.0f);
  hub_.setFont(u"DejaVu Sans");
  EXPECT_EQ(hub_.font().size(), 40.0f);
  EXPECT_FALSE(hub_.font().styledFace().face->isItalic());
}

TEST(GraphicsHub, EntriesSharingAFaceStillSwitchGlyphSets) {
  // Two entries from one file (its face is named "Shared" by the fixed source), as the music
  // entries share Bravura.
  const test_support::TestFolder base("vexnor-shared-face");
  // The file has to exist before its entries are added, or they would fall back to system fonts
  // and not share a face.
  std::filesystem::create_directories(base / "data/fonts/x");
  std::ofstream(base / "data/fonts/x/Shared.otf") << "font";
  test_support::FixedFontSource fonts;
  const FontFolder folder(fromUtf8(base.string() + "/"));
  FontRegistry registry(folder, fonts);
  registry.addFont(folder, u"Shared", u"x/Shared.otf", GlyphSet::Symbol);
  registry.addFont(folder, u"Notes", u"x/Shared.otf", GlyphSet::Staff);
  GraphicsHub hub(registry);
  hub.attachTarget(GraphicsHub::kScreenTarget, std::make_unique<RecordingSurface>());
  hub.setFont(u"Notes");
  EXPECT_EQ(hub.font().glyphSet(), GlyphSet::Staff);
  // The case that needs care: the font in force belongs to "Notes", but its face is called
  // "Shared" as well. Comparing the request with the face name alone would skip the switch and
  // keep the Staff glyphs.
  hub.setFont(u"Shared");
  EXPECT_EQ(hub.getFontSpec(), u"Shared");
  EXPECT_EQ(hub.font().glyphSet(), GlyphSet::Symbol);
  hub.setFont(u"Shared:bold");  // the same entry: nothing
  EXPECT_EQ(hub.getFontSpec(), u"Shared");
}

// The whole part of the current size is compared with the full new size, so the check is not
// symmetric: 24 to 24.3 is a change, 24.3 to 24 is not. NaN and negative sizes are refused.
TEST_F(GraphicsHubTest, FontSizeChangesOnlyWhenTheWholeSizeDiffers) {
  record();
  hub_.setFont(u"DejaVu Sans:bold");
  hub_.setFontSize(24.0f);
  EXPECT_EQ(hub_.getFontSize(), 24.0f);
  EXPECT_EQ(hub_.font().style(), kFontBold);  // the style comes from the stored spec
  hub_.setFontSize(24.3f);                    // whole size 24 is not 24.3: set
  EXPECT_EQ(hub_.getFontSize(), 24.3f);
  hub_.setFontSize(24.0f);  // whole size of 24.3 is 24: nothing
  EXPECT_EQ(hub_.getFontSize(), 24.3f);
  for (float bad : {kNaN, -1.0f}) hub_.setFontSize(bad);
  EXPECT_EQ(hub_.getFontSize(), 24.3f);
}

TEST_F(GraphicsHubTest, FontHeightIsAscentMinusDescent) {
  record();
  hub_.setFont(texts::kFontPlainText);
  // Fixed metrics: ascender 800, descender 200 per 1000 units; at 25: 20 and 5.
  EXPECT_EQ(hub_.getFontHeight(), 15);
  hub_.setFontSize(26.0f);  // 20.8 and 5.2 round up to 21 and 6
  // Ascent and descent are rounded up separately before the subtraction, so 21 - 6 gives the same
  // 15 as 20 - 5 did at size 25.
  EXPECT_EQ(hub_.getFontHeight(), 15);
  // Advances of 500 units: 13 each at 26, rounded half up.
  EXPECT_EQ(hub_.getTextWidth(u"abc"), 39);
  hub_.setFontSize(25.0f);
  // The sum is rounded, not each glyph: 3 x 12.5 = 37.5 becomes 38, while rounding every 12.5 to
  // 13 first would give 39.
  EXPECT_EQ(hub_.getTextWidth(u"abc"), 38);  // 37.5
}

TEST_F(GraphicsHubTest, TextIsDrawnAsOutlinesAtTheRoundedPosition) {
  RecordingSurface& surface = record();
  hub_.setFont(texts::kFontPlainText);
  // The position becomes (10, 21), with 20.5 rounding up. Paint mode 0 fills the outlines and mode
  // 1 strokes them.
  hub_.drawText(u"A", 10.4f, 20.5f);
  hub_.setPaintMode(1);
  hub_.drawText(u"A", 10.4f, 20.5f);
  const auto drawn = surface.drawings();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].kind, Kind::FillPath);
  EXPECT_EQ(drawn[1].kind, Kind::StrokePath);
  // The fixed glyph spans x 50..450 units and rises 700 units from the baseline.
  const auto box = drawn[0].path.bounds();
  ASSERT_TRUE(box.has_value());
  // At size 25 a unit is 0.025, so the left edge of 50 units lies 1.25 to the right of the origin
  // and the height of 700 units is 17.5.
  EXPECT_FLOAT_EQ(box->left, 10.0f + 1.25f);
  EXPECT_FLOAT_EQ(box->bottom, 21.0f);
  EXPECT_FLOAT_EQ(box->top, 21.0f - 17.5f);
}

TEST_F(GraphicsHubTest, KeptTextWidthsFollowTheFontAndSize) {
  record();
  hub_.setFont(u"DejaVu Sans");
  // Measured before the metrics change, so the plain face is already in use with its narrow
  // glyphs.
  EXPECT_EQ(hub_.getTextWidth(u"abc"), 38);  // advances of 500 units at 25: 37.5
  // Faces made from now on (the bold and italic ones here) have wider glyphs.
  fonts_.metrics.advance = 1000.0f;
  struct Step {
    const char16_t* fontText;
    float size;
    const char16_t* text;
    int width;
  };
  // Plain text at 26 is 3 x 13 = 39 and the styled faces give 3 x 26 = 78, so a width kept for the
  // wrong font shows up at once. Changes of size alone and of text alone are mixed in, because a
  // kept width depends on font, size and text together.
  for (const Step& step : {
           Step{u"DejaVu Sans", 26.0f, u"abc", 39},
           Step{u"DejaVu Sans", 25.0f, u"abc", 38},
           Step{u"Serif:bold", 25.0f, u"abc", 75},
           Step{u"Serif:bold", 25.0f, u"ab", 50},
           Step{u"DejaVu Sans", 25.0f, u"abc", 38},
           Step{u"Serif:bold", 26.0f, u"abc", 78},
           Step{u"DejaVu Sans", 26.0f, u"abc", 39},
           Step{u"Serif:bold:bold", 26.0f, u"abc", 78},
           Step{u"DejaVu Sans", 26.0f, u"", 0},
           Step{u"DejaVu Sans", 26.0f, u"ab", 26},
       }) {
    hub_.setFont(step.fontText);
    hub_.setFontSize(step.size);
    EXPECT_EQ(hub_.getTextWidth(step.text), step.width) << toUtf8(step.fontText) << " " << step.size;
    // The sample memo follows every change of font as the kept widths do.
    EXPECT_EQ(hub_.getSampleWidth(step.text), step.width) << toUtf8(step.fontText) << " " << step.size;
  }
}

TEST_F(GraphicsHubTest, SwitchingBackToAFontMeasuresAsAFreshHubDoes) {
  record();
  // Bar layout alternates header and row fonts: every measure after a switch back must be
  // the one of the font now in force, not of the font kept from before.
  for (const float size : {20.0f, 31.0f}) {
    for (const char16_t* fontText : {u"DejaVu Sans", u"Serif:bold", u"DejaVu Sans", u"Serif:bold"}) {
      hub_.setFont(fontText);
      hub_.setFontSize(size);
      // A new hub on the same registry has the same fonts to choose from but no font left behind
      // and no widths kept, so it has to measure everything itself.
      GraphicsHub fresh(registry_);
      fresh.setFont(fontText);
      fresh.setFontSize(size);
      const std::string step = toUtf8(fontText) + " " + std::to_string(size);
      EXPECT_EQ(hub_.getFontHeight(), fresh.getFontHeight()) << step;
      EXPECT_EQ(hub_.getSampleWidth(u"W"), fresh.getSampleWidth(u"W")) << step;
      EXPECT_EQ(hub_.getTextWidth(u"abc"), fresh.getTextWidth(u"abc")) << step;
      EXPECT_EQ(hub_.font().style(), fresh.font().style()) << step;
      EXPECT_EQ(hub_.font().size(), fresh.font().size()) << step;
    }
  }
}

// What a fresh hub asked for the same font text and size measures: the oracle for the kept fonts.
void expectMeasuresAsFresh(GraphicsHub& hub, const FontRegistry& registry, const char16_t* fontText,
                           float size) {
  // The hub under test must have just been given this font text and size. The spec is compared
  // too, so a request that hub ignored is reported as a difference even where the widths happen to
  // agree.
  GraphicsHub fresh(registry);
  fresh.setFont(fontText);
  fresh.setFontSize(size);
  const std::string step = toUtf8(fontText) + " " + std::to_string(size);
  EXPECT_EQ(hub.getFontSpec(), fresh.getFontSpec()) << step;
  EXPECT_EQ(hub.font().style(), fresh.font().style()) << step;
  EXPECT_EQ(hub.font().size(), fresh.font().size()) << step;
  EXPECT_EQ(hub.getFontHeight(), fresh.getFontHeight()) << step;
  EXPECT_EQ(hub.getSampleWidth(u"W"), fresh.getSampleWidth(u"W")) << step;
  // A second sample text right after the first catches a memo that remembers the width but not
  // which text it was for.
  EXPECT_EQ(hub.getSampleWidth(u"abc"), fresh.getSampleWidth(u"abc")) << step;
  EXPECT_EQ(hub.getTextWidth(u"abcd"), fresh.getTextWidth(u"abcd")) << step;
}

TEST_F(GraphicsHubTest, SizeAndFontSwitchesMeasureAsAFreshHubDoes) {
  record();
  struct Step {
    const char16_t* fontText;
    float size;
  };
  // Back and forth by size alone (the font left is brought back), by style, and a font text asked
  // again after a size change (kept) or after another font text (applied again).
  for (const Step& step : {
           // The list never changes the style while the name stays the same. Such a step would be
           // ignored by the hub but taken by the fresh one, and the comparison would fail, so put
           // another font in between when adding steps.
           Step{u"DejaVu Sans", 20.0f},
           Step{u"DejaVu Sans", 31.0f},
           Step{u"DejaVu Sans", 20.0f},
           Step{u"DejaVu Sans", 31.0f},
           Step{u"Serif:bold", 31.0f},
           Step{u"Serif:bold", 20.0f},
           Step{u"DejaVu Sans", 20.0f},
           Step{u"Serif:bold", 20.0f},
           Step{u"Serif:bold", 44.0f},
           Step{u"DejaVu Sans:bold", 20.0f},
           Step{u"DejaVu Sans:bold", 44.0f},
           Step{u"Serif:bold:bold", 31.0f},
           Step{u"Serif:bold:bold", 20.0f},
       }) {
    // Font first and size second, the same order as in the fresh hub.
    hub_.setFont(step.fontText);
    hub_.setFontSize(step.size);
    expectMeasuresAsFresh(hub_, registry_, step.fontText, step.size);
  }
}

TEST_F(GraphicsHubTest, AFontLeftBeforeItsWidthsWereDroppedMeasuresAgain) {
  record();
  hub_.setFont(u"DejaVu Sans");
  // As many sizes as the hub keeps widths for; then the first one again, and a new one, whose
  // widths drop the kept set while the first is the font left.
  constexpr int kSizes = 64;
  // Sizes 10 to 73 fill the kept set. Four glyphs of half the size each make the width twice the
  // size: 2 x 10 = 20 up to 2 x 73 = 146. If the hub's limit changes, this count has to follow, or
  // the test no longer reaches the point where widths are dropped.
  for (int i = 0; i < kSizes; ++i) {
    hub_.setFontSize(static_cast<float>(10 + i));
    EXPECT_EQ(hub_.getTextWidth(u"abcd"), 2 * (10 + i)) << i;
  }
  // 74 is the 65th size, and 10 is the font left when it is measured. Returning to 10 must
  // therefore not reach for widths that went with the dropped set; 73 checks a size that was in
  // the set but was not the font left.
  for (const float size : {10.0f, 74.0f, 10.0f, 74.0f, 73.0f, 10.0f}) {
    hub_.setFontSize(size);
    expectMeasuresAsFresh(hub_, registry_, u"DejaVu Sans", size);
  }
}

TEST_F(GraphicsHubTest, ARestoredStateBringsBackItsHeightWidthsAndStyle) {
  record();
  hub_.setFont(u"DejaVu Sans:bold");
  hub_.setFontSize(25.0f);
  // Taken before anything is measured in this font, so the state may not rely on a height or width
  // having been worked out when it was kept.
  const GraphicsHub::DrawState saved = hub_.drawState();
  const int height = hub_.getFontHeight();
  const int width = hub_.getSampleWidth(u"W");
  hub_.setFont(u"Serif");
  hub_.setFontSize(50.0f);
  // Fixed metrics scale with the size: 40 - 10 = 30 at 50 against 20 - 5 = 15 at 25.
  EXPECT_EQ(hub_.getFontHeight(), 2 * height);
  EXPECT_NE(hub_.getSampleWidth(u"W"), width);
  EXPECT_EQ(hub_.getSampleWidth(u"W"), hub_.getTextWidth(u"W"));

  // Font, size and measurements have to come back together; bringing back only the font would
  // leave the height and sample width of Serif at 50 in force.
  hub_.restoreDrawState(saved);
  EXPECT_EQ(hub_.getFontHeight(), height);
  EXPECT_EQ(hub_.getSampleWidth(u"W"), width);
  // A size change after the restore keeps the restored font text's style.
  hub_.setFontSize(30.0f);
  // A size change derives the font anew from the stored spec, so this fails if the restore brings
  // back the font but not its spec.
  EXPECT_EQ(hub_.font().style(), kFontBold);
}

}  // namespace
}  // namespace vexnor
