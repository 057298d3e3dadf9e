/*
 * Computes names, glyphs and outlines from the stored metrics alone. A glyph id is the code point
 * itself, which lets advance look up a per-character width from the id.
 */
#include "support/fixed_metrics_face.h"

namespace vexnor::test_support {

FixedMetricsFace::FixedMetricsFace(std::string family, FixedMetrics metrics, bool bold, bool italic)
    : family_(std::move(family)), metrics_(std::move(metrics)), bold_(bold), italic_(italic) {}

std::string FixedMetricsFace::styleName() const {
  if (bold_ && italic_) return "Bold Italic";
  if (bold_) return "Bold";
  if (italic_) return "Italic";
  return "Regular";
}

std::string FixedMetricsFace::fullName() const {
  return bold_ || italic_ ? family_ + " " + styleName() : family_;
}

GlyphId FixedMetricsFace::glyphIndex(char32_t codePoint) const {
  // A character in both missing and only has no glyph, as missing is checked first.
  if (codePoint == 0 || metrics_.missing.count(codePoint) != 0) return 0;
  if (!metrics_.only.empty() && metrics_.only.count(codePoint) == 0) return 0;
  return static_cast<GlyphId>(codePoint);
}

float FixedMetricsFace::advance(GlyphId glyph) const {
  auto it = metrics_.advances.find(static_cast<char32_t>(glyph));
  return it != metrics_.advances.end() ? it->second : metrics_.advance;
}

VectorPath FixedMetricsFace::outline(GlyphId glyph, bool embolden) const {
  const float grow = embolden ? 20.0f : 0.0f;
  // With advance 500 the box runs from x 50 to 450; emboldened it grows 20 on each side, from 30
  // to 470. An advance of 100 gives no outline unless emboldened.
  const float width = advance(glyph) - 100.0f + 2.0f * grow;
  if (width <= 0.0f) return {};
  return VectorPath::rectangle(50.0f - grow, -700.0f - grow, width, 700.0f + 2.0f * grow);
}

}  // namespace vexnor::test_support
