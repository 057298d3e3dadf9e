/*
 * Checks conversions between millimetres, pixels, points and font-relative lengths, and the
 * reading of colour texts. Exact comparisons stand where the rounding itself is part of the
 * result, and tolerant ones where only the value matters. Several lengths build on others: the
 * decoration and stack offsets contain the gap width, and the stack offset also the thin line
 * width.
 */
#include "foundation/unit_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vexnor {
namespace {

// An inch is 25.4 mm, so at 96 pixels to the inch that length is 96 pixels. A resolution of zero
// gives 0 instead of a division by zero.
TEST(UnitHelpers, MillimetresAndPixelsConvertBothWays) {
  EXPECT_EQ(UnitHelpers::mmToPixelsAt(25.4f, 96), 96.0f);
  EXPECT_FLOAT_EQ(UnitHelpers::pixelsToMmAt(96.0f, 96), 25.4f);
  // The product is formed in double and rounded once: 210 / 25.4 x 96 = 793.70...
  EXPECT_EQ(UnitHelpers::mmToPixelsAt(210.0f, 96), static_cast<float>(210.0 / 25.4 * 96));
  EXPECT_EQ(UnitHelpers::pixelsToMmAt(96.0f, 0), 0.0f);
}

// The base resolution is 240: 100 at 480 becomes 100 x 480 / 240 = 200.
TEST(UnitHelpers, UiScaleKeepsValuesAtTheBaseResolution) {
  for (int a : {0, 7, 240, -13}) {
    EXPECT_EQ(UnitHelpers::scaleUi(a, 240), a);
    EXPECT_EQ(UnitHelpers::unscaleUi(a, 240), a);
  }
  EXPECT_EQ(UnitHelpers::scaleUi(100, 480), 200);
  EXPECT_EQ(UnitHelpers::unscaleUi(200, 480), 100);
  EXPECT_EQ(UnitHelpers::unscaleUi(7, 0), 0);  // no division by zero
}

// A unit is 0.3 points and the fraction is cut towards zero: 105 gives 31.5 and then 31, and -105
// gives -31, where rounding down would give -32. NaN gives 0.
TEST(UnitHelpers, UnitsToWholePoints) {
  struct Case {
    float units;
    float points;
  };
  for (const Case& c : {Case{100.0f, 30.0f}, Case{105.0f, 31.0f}, Case{-105.0f, -31.0f}, Case{0.0f, 0.0f}}) {
    EXPECT_EQ(UnitHelpers::unitsToPoints(c.units), c.points) << c.units;
  }
  EXPECT_EQ(UnitHelpers::unitsToPoints(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_EQ(UnitHelpers::pointsToUnits(30.0f), 100.0f);
}

// 36 is the reference size, at which the factor is 1. The gap is 0.3 of the zoom and the narrow
// gap 0.23. With g = 10.8 and d = 0.62 x 36 = 22.32, level 2 lies at g + 2 x (g + d) = 77.04, but
// level 0 at g + d / 6 = 14.52.
TEST(UnitHelpers, FontRelativeLengths) {
  EXPECT_FLOAT_EQ(UnitHelpers::scaleByZoom(20.0f, 36.0f), 20.0f);
  EXPECT_FLOAT_EQ(UnitHelpers::scaleBySize(20.0f, 18.0f, 2.0f), 20.0f);
  EXPECT_FLOAT_EQ(UnitHelpers::gapWidth(36.0f, 36.0f), 10.8f);
  EXPECT_FLOAT_EQ(UnitHelpers::narrowGapWidth(36.0f, 36.0f), 8.28f);
  EXPECT_FLOAT_EQ(UnitHelpers::decorationOffset(36.0f, 0, 36.0f), 14.52f);
  EXPECT_FLOAT_EQ(UnitHelpers::decorationOffset(36.0f, 2, 36.0f), 77.04f);
}

TEST(UnitHelpers, GapFollowsTheWrittenFloatOrder) {
  // zoom x 0.3 x size / 36 and size x (zoom x 0.3) / 36 round differently for some values;
  // each function keeps its own order.
  const float zoom = 13.7f;
  const float size = 29.3f;
  // The literals must stay float and the factors in this order, since the comparison is exact to
  // the last bit.
  EXPECT_EQ(UnitHelpers::gapWidth(zoom, size), zoom * 0.3f * size / 36.0f);
  const float g = size * (zoom * 0.3f) / 36.0f;
  const float d = (zoom * 0.62f) * size / 36.0f;
  EXPECT_EQ(UnitHelpers::decorationOffset(zoom, 3, size), g + 3.0f * (g + d));
}

// The negative direction adds the gap width for 20 at size 36, which is 20 x 0.3 = 6.
TEST(UnitHelpers, StackOffsetAddsAGapBelow) {
  EXPECT_EQ(UnitHelpers::stackOffset(20.0f, 100, 0, 1, 36.0f), 0.0f);
  EXPECT_FLOAT_EQ(UnitHelpers::stackOffset(20.0f, 100, 0, -1, 36.0f), 6.0f);
  // Thin width 2 plus half a unit of 10, twice.
  EXPECT_FLOAT_EQ(UnitHelpers::stackOffset(20.0f, 100, 2, 1, 36.0f), 24.0f);
}

// The lower limit applies after scaling: at 10 percent the thin line would be 0.2 and becomes 1,
// while the thick one, 14 x 0.1 = 1.4, is above the limit and is not rounded.
TEST(UnitHelpers, LineWidthsAreAtLeastOne) {
  struct Case {
    int scalePercent;
    float thin, hair, medium, thick;
  };
  for (const Case& c : {Case{100, 2.0f, 2.0f, 3.0f, 14.0f}, Case{10, 1.0f, 1.0f, 1.0f, 1.4f},
                        Case{-1, 1.0f, 1.0f, 1.0f, 1.0f}}) {
    EXPECT_FLOAT_EQ(UnitHelpers::thinLineWidth(20.0f, c.scalePercent), c.thin) << c.scalePercent;
    EXPECT_FLOAT_EQ(UnitHelpers::hairLineWidth(20.0f, c.scalePercent), c.hair) << c.scalePercent;
    EXPECT_FLOAT_EQ(UnitHelpers::mediumLineWidth(20.0f, c.scalePercent), c.medium) << c.scalePercent;
    EXPECT_FLOAT_EQ(UnitHelpers::thickLineWidth(20.0f, c.scalePercent), c.thick) << c.scalePercent;
  }
}

// The arguments are the angle in degrees, then y before x for the point and again for the centre.
// The result is cy + (y - cy) x cos - (x - cx) x sin, so the last row gives 1 + 2 x -1 = -1.
TEST(UnitHelpers, RotateYTurnsAboutTheCentre) {
  EXPECT_EQ(UnitHelpers::rotateY(0.0f, 5.0f, 3.0f, 1.0f, 1.0f), 5.0f);
  EXPECT_FLOAT_EQ(UnitHelpers::rotateY(90.0f, 0.0f, 1.0f, 0.0f, 0.0f), -1.0f);
  EXPECT_FLOAT_EQ(UnitHelpers::rotateY(180.0f, 3.0f, 0.0f, 1.0f, 0.0f), -1.0f);
}

// The text is read as a signed 32-bit hexadecimal number and the high byte is then set to FF. That
// is why "-1" gives white, while "80000000", one above the largest signed value, counts as not
// set.
TEST(UnitHelpers, ColourTextsReadAsOpaqueRgbOrNotSet) {
  struct Case {
    const char16_t* text;
    std::optional<std::uint32_t> color;
  };
  const Case cases[] = {
      {u"ff0000", 0xFFFF0000u},
      {u"00FF7f", 0xFF00FF7Fu},
      {u"1", 0xFF000001u},
      {u"7FFFFFFF", 0xFFFFFFFFu},  // the high byte is not alpha: the colour is opaque
      {u"-1", 0xFFFFFFFFu},
      {u"", std::nullopt},
      {u"none", std::nullopt},
      {u"zz", std::nullopt},
      {u"#ff0000", std::nullopt},
      {u"80000000", std::nullopt},
      {u"-", std::nullopt},
      {u"123456789abcdef", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnitHelpers::colorFromText(c.text), c.color) << std::u16string_view(c.text).size();
  }
}

// Here the number is unsigned: eight digits up to "ffffffff" are read and a minus is refused. The
// alpha in the text is replaced, so "800000ff" comes out as opaque blue.
TEST(UnitHelpersColours, OpaqueColourReadsTheUnsignedArgbText) {
  struct Case {
    const char16_t* text;
    std::optional<std::uint32_t> color;
  };
  const Case cases[] = {
      {u"ff0000ff", 0xFF0000FFu}, {u"800000ff", 0xFF0000FFu},   {u"444444", 0xFF444444u},
      {u"ffffffff", 0xFFFFFFFFu}, {u"1ffffffff", std::nullopt}, {u"-1", std::nullopt},
      {u"none", std::nullopt},    {u"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(UnitHelpers::opaqueColorFromText(c.text), c.color);
}

}  // namespace
}  // namespace vexnor
