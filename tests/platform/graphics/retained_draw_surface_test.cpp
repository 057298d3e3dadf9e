/*
 * Checks a surface that records the drawing calls made between beginFrame and endFrame and
 * repaints only the tiles of its image that a new frame changes. Pictures are built as functions,
 * so the same picture can be drawn on several surfaces: one that has been through two frames must
 * match, pixel for pixel, one that draws the last picture from nothing. The later tests also copy
 * runs of calls from the previous frame, named by frame number and index range, and pin down when
 * such a copy is refused.
 */
#include "platform/graphics/retained_draw_surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/cairo_draw_surface.h"
#include "platform/graphics/raster_image.h"
#include "platform/graphics/vector_path.h"

namespace vexnor {
namespace {

constexpr int kSize = 96;
// The colours are fully opaque, so a pixel wholly covered by one reads back as the same value.
constexpr ArgbColor kGrey = 0xFF888888;
constexpr ArgbColor kInk = 0xFF000000;
constexpr ArgbColor kRed = 0xFFFF0000;

using Drawing = std::function<void(DrawSurface&)>;

struct Canvas {
  RasterImage image{kSize, kSize};
  // The surface draws into the image's pixels, so the image has to be declared first: members are
  // built in that order and destroyed in reverse.
  RetainedDrawSurface surface{image.createSurface(), kSize, kSize};

  void frame(const Drawing& draw) {
    surface.beginFrame();
    draw(surface);
    surface.endFrame();
  }
};

// A grey ground, as the view's surround, then the shapes.
Drawing onGround(const Drawing& shapes) {
  // The shapes are captured by value, so a Drawing built from temporaries stays valid after this
  // function returns.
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
    // The corner at (50, 33) opens 10 across for 30 down on either side, which makes the mitre
    // about 3.16 stroke widths long. That is below the limit of 10, so the corner stays pointed
    // and its tip reaches up to about y 29.8.
    path.lineTo(50.0f, 33.0f);
    path.lineTo(60.0f, 63.0f);
    s.strokePath(path);
  };
}

Drawing turned(const Drawing& shapes, float degrees) {
  return [shapes, degrees](DrawSurface& s) {
    // Without save and restore the scale and turn would carry over into whatever the frame draws
    // next.
    s.save();
    s.scale(1.5, 1.5);
    s.rotate(degrees * 3.14159265 / 180.0, 30.0, 30.0);
    shapes(s);
    s.restore();
  };
}

Drawing both(const Drawing& a, const Drawing& b) {
  return [a, b](DrawSurface& s) {
    // The second is painted over the first, and starts with the colour and stroke the first left
    // behind.
    a(s);
    b(s);
  };
}

int differingPixels(const RasterImage& a, const RasterImage& b) {
  int count = 0;
  for (int y = 0; y < kSize; ++y) {
    // The comparison is exact, so an antialiased edge blended twice over old pixels counts as a
    // difference.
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
    // A first frame has no earlier one to be compared with, so it paints every tile.
    ASSERT_EQ(live.surface.redrawnTiles(), live.surface.tileCount());
    live.frame(c.second);
    // The flags are tested for equality, so redrawing too much fails just as redrawing too little
    // does, even when the image is right.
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
  // Outside a frame the fill reaches the image at once, with no endFrame.
  EXPECT_EQ(canvas.image.pixel(53, 53), kRed);
  canvas.frame(picture);
  // The picture equals the last frame's, so comparing recorded calls alone would redraw nothing
  // and leave the red square standing.
  EXPECT_EQ(canvas.surface.redrawnTiles(), canvas.surface.tileCount());
  EXPECT_EQ(canvas.image.pixel(53, 53), kGrey);
}

// A frame of three pieces after the ground; the second frame repeats some of them from the
// first by their recorded calls and draws the others afresh.
TEST(RetainedDrawSurfaceTest, RepeatedCallsLookAsIfDrawnAgain) {
  const Drawing pieceA = both(dot(5, 5, kInk), dot(20, 8, kRed));
  const Drawing pieceB = dot(40, 40, kInk);
  const Drawing movedB = dot(44, 52, kRed);
  const Drawing pieceC = both(sharpCorner(kInk), dot(80, 80, kInk));
  struct Case {
    const char* name;
    bool repeatA;
    Drawing secondB;
    bool repeatC;
    bool redraws;
  };
  const std::vector<Case> cases = {
      {"all repeated but a moved piece", true, movedB, true, true},
      {"the first piece repeated, the others drawn again", true, movedB, false, true},
      {"the last piece repeated after a changed one", false, movedB, true, true},
      {"everything repeated or drawn alike", true, pieceB, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas live;
    live.surface.beginFrame();
    onGround([](DrawSurface&) {})(live.surface);
    // Positions count drawings, not state changes: the ground's fill is call 0, so the two dots of
    // pieceA run from 1 up to, but not including, 3.
    const std::size_t a = live.surface.recordedCalls();
    pieceA(live.surface);
    const std::size_t b = live.surface.recordedCalls();
    pieceB(live.surface);
    const std::size_t cStart = live.surface.recordedCalls();
    pieceC(live.surface);
    const std::size_t end = live.surface.recordedCalls();
    live.surface.endFrame();
    const std::uint64_t first = live.surface.frameNumber();

    live.surface.beginFrame();
    onGround([](DrawSurface&) {})(live.surface);
    if (c.repeatA) {
      ASSERT_TRUE(live.surface.repeatLastFrameCalls(first, a, b));
    } else {
      pieceA(live.surface);
    }
    c.secondB(live.surface);
    if (c.repeatC) {
      // The stroke the repeated calls were made with, not the one in force now.
      live.surface.setStroke(StrokeStyle{});
      // The range still counts in the first frame, whatever this one has recorded so far. Runs
      // have to be taken in ascending order, so pieceA's comes before this one.
      ASSERT_TRUE(live.surface.repeatLastFrameCalls(first, cStart, end));
    } else {
      pieceC(live.surface);
    }
    live.surface.endFrame();
    EXPECT_EQ(live.surface.redrawnTiles() > 0, c.redraws);
    // The ground stays the same and the changed dot covers a small part of it, so some tiles must
    // be kept in each case.
    EXPECT_LT(live.surface.redrawnTiles(), live.surface.tileCount());

    Canvas fresh;
    fresh.frame(onGround(both(both(pieceA, c.secondB), pieceC)));
    EXPECT_EQ(differingPixels(live.image, fresh.image), 0);
  }
}

TEST(RetainedDrawSurfaceTest, RepeatsThatCannotBeMadeAreRefused) {
  Canvas canvas;
  canvas.frame(onGround(both(dot(5, 5, kInk), dot(40, 40, kInk))));
  const std::uint64_t first = canvas.surface.frameNumber();
  EXPECT_FALSE(canvas.surface.repeatLastFrameCalls(first, 1, 2)) << "outside a frame";

  canvas.surface.beginFrame();
  EXPECT_FALSE(canvas.surface.repeatLastFrameCalls(first + 1, 1, 2)) << "not the last frame";
  // The last frame holds three drawings, the ground and two dots, so 3 is the highest end a range
  // may have.
  EXPECT_FALSE(canvas.surface.repeatLastFrameCalls(first, 1, 4)) << "past its end";
  EXPECT_FALSE(canvas.surface.repeatLastFrameCalls(first, 2, 1)) << "a reversed range";
  // A refused repeat records nothing, so a caller can still draw the piece itself.
  EXPECT_EQ(canvas.surface.recordedCalls(), 0u);
  EXPECT_TRUE(canvas.surface.repeatLastFrameCalls(first, 2, 3));
  EXPECT_FALSE(canvas.surface.repeatLastFrameCalls(first, 1, 2)) << "before a run already repeated";
  EXPECT_FALSE(canvas.surface.repeatLastFrameCalls(first, 2, 3)) << "the same run again";
  EXPECT_EQ(canvas.surface.recordedCalls(), 1u);
  canvas.surface.endFrame();

  // Frames are numbered across surfaces: another surface's frame names none of this one's.
  Canvas other;
  other.frame(onGround(dot(5, 5, kInk)));
  canvas.surface.beginFrame();
  // This canvas's last frame held one call, the repeated dot, so 0 to 1 would be in range: the
  // frame number alone causes the refusal.
  EXPECT_FALSE(canvas.surface.repeatLastFrameCalls(other.surface.frameNumber(), 0, 1));
  canvas.surface.endFrame();

  // A frame left unfinished after a repeat took calls out of the frame before it.
  Canvas aborted;
  aborted.frame(onGround(dot(5, 5, kInk)));
  const std::uint64_t drawn = aborted.surface.frameNumber();
  aborted.surface.beginFrame();
  EXPECT_TRUE(aborted.surface.repeatLastFrameCalls(drawn, 0, 2));
  // Begins again without endFrame, after the repeat took both calls of the finished frame.
  aborted.surface.beginFrame();
  EXPECT_FALSE(aborted.surface.repeatLastFrameCalls(drawn, 0, 2));
  aborted.surface.endFrame();
  // With the earlier calls gone there is nothing left to compare with, so even this empty frame
  // redraws every tile.
  EXPECT_EQ(aborted.surface.redrawnTiles(), aborted.surface.tileCount());
}

}  // namespace
}  // namespace vexnor
