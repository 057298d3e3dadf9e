// Staff-group brackets drawn with the shipped symbol font onto a real image. The end glyphs
// must meet the bar: the hook's stem lies on the bar (its outer edge is the bar's edge), there
// is no seam between hook and bar, and the hook reaches past the bar's top and end by its own
// height. The picture is also compared with a stored PNG that was checked by eye;
// VEXNOR_UPDATE_GOLDEN=1 writes the picture over the stored file instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "graphics/graphics_hub.h"
#include "layout/glyph_painter.h"
#include "platform/graphics/font_files.h"
#include "platform/graphics/image_file_writer.h"
#include "platform/graphics/raster_image.h"
#include "support/golden_picture.h"
#include "support/shipped_font_set.h"
#include "support/shipped_fonts.h"
#include "support/test_folder.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;

const std::string kGolden = std::string(VEXNOR_TEST_DATA) + "/layout/golden_brackets.png";

constexpr float kScale = 2.0f;
// Two rows: the bracket opens at the first and closes at the second.
constexpr float kFirstTop = 50.0f;
constexpr float kFirstBottom = 100.0f;
constexpr float kSecondTop = 120.0f;
constexpr float kSecondBottom = 170.0f;

// Bravura's bracket ends are 469 units wide and 295 tall, their stem 125 wide: drawn with the
// stem as wide as the bar (w), the hook reaches 3.752 w sideways and 2.36 w past its baseline.
constexpr float kHookWidthPerBar = 469.0f / 125.0f;
constexpr float kHookHeightPerBar = 295.0f / 125.0f;

struct BracketCase {
  const char* what;
  int kind;
  int side;  // 1 start side of the bar line, 2 end side
  float x;   // the group's x
  // How far each end's baseline lies inside the bar, in scale units (the overlap that keeps
  // rounding from opening a seam).
  float topOverlap;
  float bottomOverlap;

  // The mark boxes of the group drawing: start side x .. x + 4.9 s, end side x - 4 s .. x + 2 s.
  float x1() const { return side == 1 ? x : x - 4.0f * kScale; }
  float x2() const { return side == 1 ? x + 4.9f * kScale : x + 2.0f * kScale; }
  float barWidth() const { return x2() - x1(); }
  bool hookRight() const { return kind == 1; }
  float topReach() const { return kHookHeightPerBar * barWidth() - topOverlap * kScale; }
  float bottomReach() const { return kHookHeightPerBar * barWidth() - bottomOverlap * kScale; }
  // The columns of this bracket's ink, with a margin.
  int firstColumn() const {
    return static_cast<int>(hookRight() ? x1() - 6.0f : x2() - kHookWidthPerBar * barWidth() - 6.0f);
  }
  int lastColumn() const {
    return static_cast<int>(hookRight() ? x1() + kHookWidthPerBar * barWidth() + 6.0f : x2() + 6.0f);
  }
};

// Overlaps: at the start side's width the top end's baseline lies 1.05 s inside the bar and the
// bottom end's 1.025 s; at the end side's width 0.5 s and 3.5 s.
const BracketCase kCases[] = {
    {"bracket at the start side", 1, 1, 20.0f, 1.05f, 1.025f},
    {"bracket at the end side", 1, 2, 100.0f, 0.5f, 3.5f},
    {"reversed bracket at the start side", 2, 1, 200.0f, 1.05f, 1.025f},
    {"reversed bracket at the end side", 2, 2, 270.0f, 0.5f, 3.5f},
};

void drawPicture(GraphicsHub& hub) {
  hub.setColor(0xFFFFFF);
  hub.drawRect(0, 0, static_cast<float>(hub.image()->width()), static_cast<float>(hub.image()->height()));
  hub.setColor(0x000000);
  GlyphPainter painter;
  for (const BracketCase& c : kCases) {
    painter.openOrCloseMark(0, c.side, c.kind, c.x1(), kFirstTop, c.x2(), kFirstBottom, true)->placed = true;
    painter.openOrCloseMark(1, c.side, -c.kind, c.x1(), kSecondTop, c.x2(), kSecondBottom, true)->placed =
        true;
  }
  painter.drawAll(hub, kScale);
}

bool inked(const RasterImage& image, int x, int y) {
  return x >= 0 && y >= 0 && x < image.width() && y < image.height() && argb::red(image.pixel(x, y)) < 128;
}

// The first and last inked row of a band of columns (-1 when there is none).
struct InkRows {
  int first = -1;
  int last = -1;
};
InkRows inkRows(const RasterImage& image, int firstColumn, int lastColumn) {
  InkRows rows;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = firstColumn; x <= lastColumn; ++x) {
      if (!inked(image, x, y)) continue;
      if (rows.first < 0) rows.first = y;
      rows.last = y;
      break;
    }
  }
  return rows;
}

// The outermost inked column of a row on the bar's side: the leftmost for a hook that turns
// right, the rightmost for one that turns left (-1 when the row has no ink).
int barSideEdge(const RasterImage& image, const BracketCase& c, int y) {
  if (c.hookRight()) {
    for (int x = c.firstColumn(); x <= c.lastColumn(); ++x)
      if (inked(image, x, y)) return x;
  } else {
    for (int x = c.lastColumn(); x >= c.firstColumn(); --x)
      if (inked(image, x, y)) return x;
  }
  return -1;
}

void checkBracket(const RasterImage& image, const BracketCase& c) {
  SCOPED_TRACE(c.what);
  const float w = c.barWidth();
  // The hook reaches past the bar's top and end by its height less the overlap.
  const InkRows rows = inkRows(image, c.firstColumn(), c.lastColumn());
  ASSERT_GE(rows.first, 0) << "no ink";
  EXPECT_NEAR(kFirstTop - static_cast<float>(rows.first), c.topReach(), 1.5f);
  EXPECT_NEAR(static_cast<float>(rows.last + 1) - kSecondBottom, c.bottomReach(), 1.5f);

  // The hook's stem lies on the bar: where it stands out past the bar's top and end (its outer
  // side is straight for 117 of the glyph's 125 stem units), its outer edge is the bar's edge.
  const int barEdge = c.hookRight() ? static_cast<int>(c.x1()) : static_cast<int>(c.x2() - 0.5f);
  const int topStem = static_cast<int>(117.0f / 125.0f * w - c.topOverlap * kScale);
  const int bottomStem = static_cast<int>(117.0f / 125.0f * w - c.bottomOverlap * kScale);
  ASSERT_GE(topStem, 2);
  ASSERT_GE(bottomStem, 2);
  for (int y = static_cast<int>(kFirstTop) - topStem; y < static_cast<int>(kFirstTop); ++y)
    EXPECT_NEAR(barSideEdge(image, c, y), barEdge, 1) << "row " << y;
  for (int y = static_cast<int>(kSecondBottom); y < static_cast<int>(kSecondBottom) + bottomStem; ++y)
    EXPECT_NEAR(barSideEdge(image, c, y), barEdge, 1) << "row " << y;

  // No seam: across the bar's width the ink runs unbroken from the top hook to the bottom one.
  const int reachInto = static_cast<int>(0.3f * w);
  for (const float along : {0.2f, 0.5f, 0.8f}) {
    const int x = static_cast<int>(c.x1() + along * w);
    for (int y = static_cast<int>(kFirstTop) - reachInto; y <= static_cast<int>(kSecondBottom) + reachInto;
         ++y)
      ASSERT_TRUE(inked(image, x, y)) << "gap at column " << x << ", row " << y;
  }

  // The hook turns away from the bar by its width.
  int outer = c.hookRight() ? -1 : image.width();
  for (int y = rows.first; y < static_cast<int>(kFirstTop); ++y)
    for (int x = c.firstColumn(); x <= c.lastColumn(); ++x)
      if (inked(image, x, y)) outer = c.hookRight() ? std::max(outer, x + 1) : std::min(outer, x);
  const float expectedOuter = c.hookRight() ? c.x1() + kHookWidthPerBar * w : c.x2() - kHookWidthPerBar * w;
  EXPECT_NEAR(static_cast<float>(outer), expectedOuter, 1.5f);
}

TEST(BracketPicture, EndGlyphsMeetTheBar) {
  VEXNOR_REQUIRE_FONT(test_support::shippedFont(font_files::kMusicFont));
  const test_support::ShippedFontSet fonts;
  GraphicsHub hub(fonts.registry);
  ASSERT_TRUE(hub.setSize(77.0f, 61.0f));
  drawPicture(hub);
  const RasterImage& image = *hub.image();
  const std::string actual =
      (test_support::freshTestFolder("vexnor-brackets") / "brackets_actual.png").string();
  ASSERT_TRUE(ImageFileWriter::write(image, actual, "png"));
  SCOPED_TRACE("the picture drawn is in " + actual);

  for (const BracketCase& c : kCases) checkBracket(image, c);

  test_support::expectLikeGolden(image, kGolden);
}

}  // namespace
}  // namespace vexnor
