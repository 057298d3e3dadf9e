/*
 * Checks that the recording surface keeps transform and colour through save and restore, and logs
 * each drawing call with its arguments and the state it was made in.
 */
#include "support/recording_surface.h"

#include <gtest/gtest.h>

#include "platform/graphics/raster_image.h"

namespace vexnor::test_support {
namespace {

using Kind = RecordedCall::Kind;

TEST(RecordingSurface, ScalesAccumulateAndRestoreBringsBackTheState) {
  RecordingSurface surface;
  surface.scale(2.0, 2.0);
  surface.save();
  surface.scale(2.0, 2.0);
  surface.setColor(0xFF112233);
  // Scales multiply, 2 times 2; the later one does not replace the earlier.
  EXPECT_EQ(surface.transform(), AffineTransform::scaling(4.0, 4.0));
  surface.restore();
  EXPECT_EQ(surface.transform(), AffineTransform::scaling(2.0, 2.0));
  // Black is the colour in force before any setColor, so restore has undone the one made after
  // save.
  EXPECT_EQ(surface.color(), argb::kBlack);
  surface.restore();  // unmatched: recorded, changes nothing
  EXPECT_EQ(surface.transform(), AffineTransform::scaling(2.0, 2.0));
}

TEST(RecordingSurface, RecordsArgumentsAndTheStateOfEachCall) {
  RecordingSurface surface;
  StrokeStyle dashed;
  dashed.width = 3.0f;
  dashed.dashes = {9.0f, 9.0f};
  surface.setStroke(dashed);
  surface.setColor(0x80FF0000);
  surface.fillRect(1, 2, 3, 4);
  surface.strokeLine(0.5f, 1.5f, 2.5f, 3.5f);
  VectorPath triangle;
  triangle.moveTo(0, 0);
  triangle.lineTo(4, 0);
  triangle.lineTo(0, 4);
  triangle.close();
  surface.fillPath(triangle);
  RasterImage image(7, 3);
  surface.drawImage(image, 10, 20);

  const auto drawings = surface.drawings();
  // The stroke and colour were set as well, but drawings() leaves out such state calls.
  ASSERT_EQ(drawings.size(), 4u);
  EXPECT_EQ(drawings[0].kind, Kind::FillRect);
  EXPECT_EQ(drawings[0].args, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(drawings[0].color, 0x80FF0000u);
  EXPECT_EQ(drawings[1].args, (std::vector<double>{0.5, 1.5, 2.5, 3.5}));
  EXPECT_EQ(drawings[1].stroke, dashed);
  EXPECT_EQ(drawings[2].path, triangle);
  // The image's own size, 7 by 3, follows its position in the arguments.
  EXPECT_EQ(drawings[3].args, (std::vector<double>{10, 20, 7, 3}));
  EXPECT_EQ(surface.count(Kind::SetColor), 1u);
}

}  // namespace
}  // namespace vexnor::test_support
