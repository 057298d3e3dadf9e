// A drawing surface that records every call with its arguments, for exact geometry tests
// of the drawing code. It keeps the transform, colour and stroke like a real surface, and
// each record carries the state in force when the call was made.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/graphics/draw_surface.h"

namespace vexnor::test_support {

struct RecordedCall {
  enum class Kind {
    Scale,
    Rotate,
    SetTransform,
    Save,
    Restore,
    SetColor,
    SetStroke,
    // The drawing calls come last, from FillPath on (drawings() relies on it).
    FillPath,
    StrokePath,
    FillRect,
    StrokeRect,
    FillOval,
    StrokeOval,
    StrokeLine,
    DirectText,
    DrawImage,
  };

  Kind kind;
  // The numeric arguments in call order: Scale (sx, sy); Rotate (radians, cx, cy);
  // SetColor (argb); the rectangle and oval calls (x, y, width, height); StrokeLine
  // (x1, y1, x2, y2); DirectText (x, y, font size); DrawImage (x, y, width, height).
  std::vector<double> args;
  VectorPath path;       // FillPath, StrokePath
  Text text;             // DirectText
  std::string fontName;  // DirectText and the FillPath of a glyph run: the font's face name
  // State in force at the call (after it, for the state-setting calls).
  AffineTransform transform;
  ArgbColor color = argb::kBlack;
  StrokeStyle stroke;
};

const char* kindName(RecordedCall::Kind kind);

class RecordingSurface final : public DrawSurface {
 public:
  void scale(double sx, double sy) override;
  void rotate(double radians, double cx, double cy) override;
  AffineTransform transform() const override { return transform_; }
  void setTransform(const AffineTransform& transform) override;
  void save() override;
  void restore() override;

  void setColor(ArgbColor color) override;
  ArgbColor color() const override { return color_; }
  void setStroke(const StrokeStyle& stroke) override;
  const StrokeStyle& stroke() const override { return stroke_; }

  void fillPath(const VectorPath& path) override;
  void strokePath(const VectorPath& path) override;
  void fillRect(int x, int y, int width, int height) override;
  void strokeRect(int x, int y, int width, int height) override;
  void fillOval(int x, int y, int width, int height) override;
  void strokeOval(int x, int y, int width, int height) override;
  void strokeLine(float x1, float y1, float x2, float y2) override;
  // The run's outline, recorded as a FillPath that names the run's font.
  void fillGlyphRun(const Font& font, const GlyphRun& run, float x, float y, float sx, float sy) override;
  void drawDirectText(const Text& text, float x, float y, const Font& font) override;
  void drawImage(const RasterImage& image, int x, int y) override;

  const std::vector<RecordedCall>& calls() const { return calls_; }
  // The calls of one kind, in order.
  std::vector<RecordedCall> calls(RecordedCall::Kind kind) const;
  std::size_t count(RecordedCall::Kind kind) const;
  // The drawing calls only (paths, shapes, lines, text, images): what would reach the pixels.
  std::vector<RecordedCall> drawings() const;
  void clear() { calls_.clear(); }

 private:
  RecordedCall& record(RecordedCall::Kind kind, std::vector<double> args = {});

  std::vector<RecordedCall> calls_;
  AffineTransform transform_;
  ArgbColor color_ = argb::kBlack;
  StrokeStyle stroke_;
  struct Saved {
    AffineTransform transform;
    ArgbColor color;
    StrokeStyle stroke;
  };
  std::vector<Saved> saved_;
};

}  // namespace vexnor::test_support
