#include "platform/graphics/retained_draw_surface.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/cairo_draw_surface.h"
#include "platform/graphics/raster_image.h"
#include "platform/graphics/vector_path.h"

namespace vexnor {
namespace {

constexpr int kSize = 96;
constexpr ArgbColor kGrey = 0xFF888888;
constexpr ArgbColor kInk = 0xFF000000;
constexpr ArgbColor kRed = 0xFFFF0000;

using Drawing = std::function<void(DrawSurface&)>;

struct Canvas {
  RasterImage image{kSize, kSize};
  RetainedDrawSurface surface{image.createSurface(), kSize, kSize};

  void frame(const Drawing& draw) {
    surface.beginFrame();
    draw(surface);
    surface.endFrame();
  }
};

// A grey ground, as the view's surround, then the shapes.
Drawing onGround(const Drawing& shapes) {
  return [shapes](DrawSurface& s) {
    s.setColor(kGrey);
    s.fillRect(0, 0, kSize, kSize);
    shapes(s);
  };
}

Drawing dot(int x, int y, ArgbColor color) {
  return [x, y, color](DrawSurface& s) {
    s.setColor(color);
    s.fillOval(x, y, 9, 7);
  };
}

// A mitred stroke with a sharp corner: its tip lies past the path's points, across the
// edge of the tile that holds the corner.
Drawing sharpCorner(ArgbColor color) {
  return [color](DrawSurface& s) {
    StrokeStyle stroke;
    stroke.width = 2.0f;
    stroke.join = LineJoin::Miter;
    stroke.miterLimit = 10.0f;
    s.setStroke(stroke);
    s.setColor(color);
    VectorPath path;
    path.moveTo(40.0f, 63.0f);
    path.lineTo(50.0f, 33.0f);
    path.lineTo(60.0f, 63.0f);
    s.strokePath(path);
  };
}

Drawing turned(const Drawing& shapes, float degrees) {
  return [shapes, degrees](DrawSurface& s) {
    s.save();
    s.scale(1.5, 1.5);
    s.rotate(degrees * 3.14159265 / 180.0, 30.0, 30.0);
    shapes(s);
    s.restore();
  };
}

Drawing both(const Drawing& a, const Drawing& b) {
  return [a, b](DrawSurface& s) {
    a(s);
    b(s);
  };
}

int differingPixels(const RasterImage& a, const RasterImage& b) {
  int count = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  }
  return count;
}

TEST(RetainedDrawSurfaceTest, ASecondFrameLooksAsIfDrawnFromNothing) {
  struct Case {
    const char* name;
    Drawing first;
    Drawing second;
    // Whether the second frame redraws anything, and all of the image.
    bool redraws;
    bool redrawsAll;
  };
  const std::vector<Case> cases = {
      {"the same frame again", onGround(dot(10, 10, kInk)), onGround(dot(10, 10, kInk)), false, false},
      {"a shape moved", onGround(dot(10, 10, kInk)), onGround(dot(60, 50, kInk)), true, false},
      {"a shape taken away", onGround(both(dot(10, 10, kInk), dot(70, 70, kRed))),
       onGround(dot(10, 10, kInk)), true, false},
      {"a shape added over others", onGround(dot(10, 10, kInk)),
       onGround(both(dot(10, 10, kInk), dot(13, 12, kRed))), true, false},
      {"a colour changed", onGround(dot(30, 30, kInk)), onGround(dot(30, 30, kRed)), true, false},
      {"a mitred tip recoloured", onGround(both(sharpCorner(kInk), dot(2, 2, kInk))),
       onGround(both(sharpCorner(kRed), dot(2, 2, kInk))), true, false},
      {"a turned shape turned further", onGround(turned(dot(30, 20, kInk), 20.0f)),
       onGround(turned(dot(30, 20, kInk), 35.0f)), true, false},
      {"the ground recoloured", onGround(dot(10, 10, kInk)),
       [](DrawSurface& s) {
         s.setColor(kRed);
         s.fillRect(0, 0, kSize, kSize);
         dot(10, 10, kInk)(s);
       },
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas live;
    live.frame(c.first);
    ASSERT_EQ(live.surface.redrawnTiles(), live.surface.tileCount());
    live.frame(c.second);
    EXPECT_EQ(live.surface.redrawnTiles() > 0, c.redraws);
    EXPECT_EQ(live.surface.redrawnTiles() == live.surface.tileCount(), c.redrawsAll);

    Canvas fresh;
    fresh.frame(c.second);
    EXPECT_EQ(differingPixels(live.image, fresh.image), 0);
  }
}

TEST(RetainedDrawSurfaceTest, DrawingOutsideAFrameMakesTheNextOneRedrawAll) {
  Canvas canvas;
  const Drawing picture = onGround(dot(10, 10, kInk));
  canvas.frame(picture);
  canvas.frame(picture);
  EXPECT_EQ(canvas.surface.redrawnTiles(), 0);

  canvas.surface.setColor(kRed);
  canvas.surface.fillRect(50, 50, 8, 8);
  EXPECT_EQ(canvas.image.pixel(53, 53), kRed);
  canvas.frame(picture);
  EXPECT_EQ(canvas.surface.redrawnTiles(), canvas.surface.tileCount());
  EXPECT_EQ(canvas.image.pixel(53, 53), kGrey);
}

}  // namespace
}  // namespace vexnor
