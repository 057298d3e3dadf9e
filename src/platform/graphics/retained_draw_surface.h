// A drawing surface over a raster image that redraws only where a frame differs from the
// one before. Between beginFrame and endFrame the drawing calls are recorded with the state
// they were made in; endFrame compares the recording with the last frame's, and replays
// onto the image only the calls that meet the rectangle around the tiles touched by what
// changed, clipped to it. The picture is what a full redraw gives: a pixel outside that
// rectangle is painted by the same calls in the same order in both frames.
//
// A caller that knows a piece of its drawing is the same as in the last frame can move that
// piece's recorded calls over instead of making them again; such runs are compared as equal.
//
// Outside a frame every call goes straight to the image, and the next frame redraws all.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/draw_surface.h"
#include "platform/graphics/font.h"

typedef struct _cairo_surface cairo_surface_t;

namespace vexnor {

class CairoDrawSurface;

class RetainedDrawSurface final : public DrawSurface {
 public:
  // Tiles are this many pixels a side.
  static constexpr int kTileSize = 16;

  // Draws on `target`, an image of width x height pixels.
  RetainedDrawSurface(std::unique_ptr<CairoDrawSurface> target, int width, int height);
  ~RetainedDrawSurface() override;
  RetainedDrawSurface(const RetainedDrawSurface&) = delete;
  RetainedDrawSurface& operator=(const RetainedDrawSurface&) = delete;

  void beginFrame();
  void endFrame();
  // The next frame redraws every tile.
  void invalidate() { previousValid_ = false; }
  // The number of the frame begun last, unique among all surfaces; 0 before the first.
  std::uint64_t frameNumber() const { return frameNumber_; }
  bool inFrame() const { return inFrame_; }
  // Calls recorded so far in the current frame.
  std::size_t recordedCalls() const { return current_.ops.size(); }
  // Moves the calls begin..end (end outside) that frame `frame`, the last one ended,
  // recorded into the current frame, as if they were made again now. Refused (false,
  // nothing moved) outside a frame, for another frame, for a range outside it, and for one
  // that starts before the end of a range already moved in this frame: the runs keep their
  // order, so a pixel that only they and unchanged calls paint keeps its value.
  bool repeatLastFrameCalls(std::uint64_t frame, std::size_t begin, std::size_t end);
  // Tiles that changed in the last endFrame, and all tiles of the image.
  int redrawnTiles() const { return redrawnTiles_; }
  int tileCount() const { return tilesWide_ * tilesHigh_; }
  // The pixels the last endFrame drew: the rectangle around the changed tiles (empty when
  // none changed), as left, top, right, bottom with right and bottom outside.
  std::array<int, 4> redrawnArea() const {
    return {redrawn_.left, redrawn_.top, redrawn_.right, redrawn_.bottom};
  }

  void scale(double sx, double sy) override;
  void rotate(double radians, double cx, double cy) override;
  AffineTransform transform() const override;
  void setTransform(const AffineTransform& transform) override;
  void save() override;
  void restore() override;

  void setColor(ArgbColor color) override { color_ = color; }
  ArgbColor color() const override { return color_; }
  void setStroke(const StrokeStyle& stroke) override { stroke_ = stroke; }
  const StrokeStyle& stroke() const override { return stroke_; }

  void fillPath(const VectorPath& path) override;
  void strokePath(const VectorPath& path) override;
  void fillRect(int x, int y, int width, int height) override;
  void strokeRect(int x, int y, int width, int height) override;
  void fillOval(int x, int y, int width, int height) override;
  void strokeOval(int x, int y, int width, int height) override;
  void strokeLine(float x1, float y1, float x2, float y2) override;
  void fillGlyphRun(const Font& font, const GlyphRun& run, float x, float y, float sx, float sy) override;
  void drawDirectText(const Text& text, float x, float y, const Font& font) override;
  void drawImage(const RasterImage& image, int x, int y) override;

 private:
  enum class Kind : std::uint8_t {
    FillPath,
    StrokePath,
    FillRect,
    StrokeRect,
    FillOval,
    StrokeOval,
    StrokeLine,
    DirectText,
    Image
  };
  // Device pixels, right and bottom exclusive.
  struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
  };
  struct Op {
    Kind kind = Kind::FillPath;
    ArgbColor color = 0;
    // Into the frame's strokes; only strokes read it.
    int stroke = 0;
    AffineTransform transform;
    VectorPath path;
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    PixelBox box;
    // Direct text only.
    Text text;
    std::optional<Font> font;
    // Another image's pixels, referenced until the frame is cleared; such a call differs
    // from every other.
    cairo_surface_t* image = nullptr;
  };
  struct Frame {
    std::vector<Op> ops;
    std::vector<StrokeStyle> strokes;
    void clear();
  };
  // Calls now..now + count of the current frame are calls before..before + count of the
  // last one, moved over.
  struct Repeat {
    std::size_t now = 0;
    std::size_t before = 0;
    std::size_t count = 0;
  };

  bool sameOp(const Op& a, const Frame& fa, const Op& b, const Frame& fb) const;
  Op& record(Kind kind);
  void setPathBox(Op& op, bool stroked) const;
  void setBox(Op& op, float left, float top, float right, float bottom, float grow) const;
  void markTiles(const PixelBox& box);
  // Marks what differs between the calls now[nowBegin, nowEnd) and before[beforeBegin,
  // beforeEnd): everything between their common start and their common end.
  void markChanges(std::size_t nowBegin, std::size_t nowEnd, std::size_t beforeBegin, std::size_t beforeEnd);
  void replay(const Op& op, const Frame& frame);
  // A call outside a frame: drawn at once, and the image no longer matches a recording.
  void syncTarget(ArgbColor color, const StrokeStyle& stroke);
  const AffineTransform& currentTransform() const;

  std::unique_ptr<CairoDrawSurface> target_;
  int width_ = 0;
  int height_ = 0;
  int tilesWide_ = 0;
  int tilesHigh_ = 0;
  std::vector<std::uint8_t> dirty_;
  int redrawnTiles_ = 0;
  PixelBox redrawn_;
  bool inFrame_ = false;
  bool previousValid_ = false;
  Frame current_;
  Frame previous_;
  std::vector<Repeat> repeats_;
  std::uint64_t frameNumber_ = 0;
  // The number of the frame previous_ holds; 0 for none.
  std::uint64_t previousNumber_ = 0;
  ArgbColor color_ = argb::kBlack;
  StrokeStyle stroke_;
  std::vector<std::pair<ArgbColor, StrokeStyle>> saved_;
  mutable std::optional<AffineTransform> transform_;
};

}  // namespace vexnor
