// A font at a size: a face (possibly with a synthetic bold or italic), its size in user
// units, its glyph set and the faces that characters missing from it fall back to.
// A cheap value: deriving another size copies a few pointers and loads nothing; the faces
// keep the unscaled advances and outlines, so a size change costs no FreeType work.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/text.h"
#include "platform/graphics/font_face.h"
#include "platform/graphics/glyph_map.h"
#include "platform/graphics/vector_path.h"

namespace vexnor {

// Style codes: the sum of kBold and kItalic.
inline constexpr int kFontPlain = 0;
inline constexpr int kFontBold = 1;
inline constexpr int kFontItalic = 2;

// A face chosen for a style, with what the face itself lacks made up by drawing.
struct StyledFace {
  FontFacePtr face;
  bool syntheticBold = false;
  bool syntheticItalic = false;
};

struct FallbackFaces {
  FontFacePtr music;  // Bravura: SMuFL code points and the glyph map's music rows
  FontFacePtr text;   // DejaVu Sans: any other character the font lacks
};

struct PlacedGlyph {
  FontFacePtr face;
  GlyphId glyph = 0;
  char32_t character = 0;  // the text's character the glyph shows; 0 when unknown
  float x = 0.0f;          // pen position along the baseline, user units
  float dx = 0.0f;         // glyph map offset, user units
  float dy = 0.0f;
  float scale = 1.0f;            // user units per font unit
  std::optional<float> advance;  // user units, from the glyph map; none: the glyph's own
  bool embolden = false;
  bool oblique = false;
};

struct GlyphRun {
  std::vector<PlacedGlyph> glyphs;
  float advance = 0.0f;
};

class Font {
 public:
  Font() = default;
  // A size that is not finite or below 0 counts as 0.
  Font(StyledFace face, float size, int style, GlyphSet glyphSet = GlyphSet::None,
       FallbackFaces fallbacks = {});

  bool valid() const { return face_.face != nullptr; }
  const StyledFace& styledFace() const { return face_; }
  const FallbackFaces& fallbacks() const { return fallbacks_; }
  GlyphSet glyphSet() const { return glyphSet_; }

  float size() const { return size_; }
  // The whole-number size: the size rounded half up.
  int wholeSize() const;
  int style() const { return style_; }

  // The face's full name ("DejaVu Sans Bold") and family, UTF-8; empty without a face.
  std::string faceName() const;
  std::string familyName() const;

  // The same faces, size, style and glyph set: two such fonts draw alike.
  bool operator==(const Font& other) const;

  Font withSize(float size) const;
  Font withStyle(StyledFace face, int style) const;

  // Distances from the baseline in user units at this size, both positive: ascent above,
  // descent below. The whole forms round up to whole device units (a box of that height
  // holds the font's extent).
  float ascent() const;
  float descent() const;
  int wholeAscent() const;
  int wholeDescent() const;

  // Sum of the unhinted advances (no kerning), user units.
  float advance(TextView text) const;
  GlyphRun layout(TextView text) const;

  // The run's outline with its baseline starting at (x, y); each glyph is scaled by
  // (sx, sy) about its own origin while the pen positions stay.
  VectorPath outline(const GlyphRun& run, float x, float y, float sx = 1.0f, float sy = 1.0f) const;
  VectorPath outline(TextView text, float x, float y, float sx = 1.0f, float sy = 1.0f) const;

 private:
  PlacedGlyph place(char32_t character) const;
  float unitScale(const FontFace& face) const;

  StyledFace face_;
  float size_ = 0.0f;
  int style_ = kFontPlain;
  GlyphSet glyphSet_ = GlyphSet::None;
  FallbackFaces fallbacks_;
};

}  // namespace vexnor
