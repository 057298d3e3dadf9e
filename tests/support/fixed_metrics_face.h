// A font face with fixed, round metrics, so layout tests do not depend on installed fonts.
// 1000 units per em, ascender 800, descender 200; every character has a glyph (its code
// point) with advance 500 unless set otherwise; each glyph's outline is the rectangle
// from x 50 to advance - 50 and from the baseline up to 700 units.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/graphics/font_face.h"

namespace vexnor::test_support {

struct FixedMetrics {
  int unitsPerEm = 1000;
  float ascender = 800.0f;
  float descender = 200.0f;
  float advance = 500.0f;
  // Per-character advances that differ from `advance`.
  std::map<char32_t, float> advances;
  // Characters the face has no glyph for (glyph 0).
  std::set<char32_t> missing;
  // When set, the face has glyphs only for these characters.
  std::set<char32_t> only;
};

class FixedMetricsFace final : public FontFace {
 public:
  explicit FixedMetricsFace(std::string family, FixedMetrics metrics = {}, bool bold = false,
                            bool italic = false);

  std::string familyName() const override { return family_; }
  std::string styleName() const override;
  std::string fullName() const override;
  bool isBold() const override { return bold_; }
  bool isItalic() const override { return italic_; }
  std::string filePath() const override { return {}; }
  int faceIndex() const override { return 0; }
  int unitsPerEm() const override { return metrics_.unitsPerEm; }
  float ascender() const override { return metrics_.ascender; }
  float descender() const override { return metrics_.descender; }
  GlyphId glyphIndex(char32_t codePoint) const override;
  float advance(GlyphId glyph) const override;
  VectorPath outline(GlyphId glyph, bool embolden) const override;
  float emboldenAdvance() const override { return 40.0f; }

 private:
  std::string family_;
  FixedMetrics metrics_;
  bool bold_;
  bool italic_;
};

}  // namespace vexnor::test_support
