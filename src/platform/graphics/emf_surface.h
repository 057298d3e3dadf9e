// The EMF drawing surface: a picture in the Enhanced Metafile format, written by our own
// record writer so that every reader sees the same thing:
// - the surface's transform is applied here, to the points; the file holds one world
//   transform, from logical units of 1/16 pixel to pixels, for sub-pixel precision;
// - dashed strokes become their dashes as separate solid pieces (readers disagree on
//   dash styles);
// - colours are opaque: alpha is dropped, and a fully transparent colour draws nothing;
// - text, the direct-text font included, is filled glyph outlines;
// - images are not drawn.
// The file appears whole when `finish` writes it, and not at all when the surface is
// dropped before.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/draw_surface.h"
#include "platform/graphics/emf_record_writer.h"

namespace vexnor {

class AtomicFileWriter;

class EmfSurface final : public DrawSurface {
 public:
  // A picture of `width` x `height` pixels (at least 1 each) for `file`; none when the file
  // cannot be created.
  static std::unique_ptr<EmfSurface> create(const std::filesystem::path& file, int width, int height);
  ~EmfSurface() override;

  void scale(double sx, double sy) override;
  void rotate(double radians, double cx, double cy) override;
  AffineTransform transform() const override { return transform_; }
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
  void drawDirectText(const Text& text, float x, float y, const Font& font) override;
  void drawImage(const RasterImage& image, int x, int y) override;

  // Ends the picture and writes the file; drawing stops. False (and reported) when the file
  // could not be written. A second call returns the first result.
  bool finish();
  bool finished() const { return finished_.has_value(); }

 private:
  EmfSurface(std::unique_ptr<AtomicFileWriter> file, std::filesystem::path path, int width, int height);

  struct Pen {
    std::uint32_t style = 0;
    std::uint32_t width = 0;
    std::uint32_t color = 0;
    bool operator==(const Pen&) const = default;
  };
  struct Saved {
    AffineTransform transform;
    ArgbColor color;
    StrokeStyle stroke;
  };

  bool drawable() const;
  void selectBrush(std::uint32_t color);
  void selectPen(const Pen& pen);
  // The path's figures between begin and end path records; false when it draws nothing.
  bool writePath(const VectorPath& path, EmfRect& bounds);

  std::unique_ptr<AtomicFileWriter> file_;
  std::filesystem::path path_;
  EmfRecordWriter writer_;
  AffineTransform transform_;
  ArgbColor color_ = argb::kBlack;
  StrokeStyle stroke_;
  std::vector<Saved> saved_;

  std::optional<std::uint32_t> brushColor_;
  std::uint32_t brushHandle_ = 0;
  std::optional<Pen> pen_;
  std::uint32_t penHandle_ = 0;
  std::optional<std::uint32_t> miterLimit_;
  std::optional<bool> finished_;
};

}  // namespace vexnor
