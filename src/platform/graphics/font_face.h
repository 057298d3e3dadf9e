// One loaded font face: the data of one font file (or of a test stand-in) in font units.
// Sizes are applied by Font; a face is shared by every Font made from it.
//
// Implementations are safe to call from several threads at once.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics/vector_path.h"

namespace vexnor {

using GlyphId = unsigned int;

class FontFace {
 public:
  virtual ~FontFace() = default;

  // Family ("DejaVu Sans"), style ("Bold") and full face name ("DejaVu Sans Bold"), UTF-8.
  virtual std::string familyName() const = 0;
  virtual std::string styleName() const = 0;
  virtual std::string fullName() const = 0;
  virtual bool isBold() const = 0;
  virtual bool isItalic() const = 0;

  // The font file and face index behind this face; an empty path for faces with no file.
  virtual std::string filePath() const = 0;
  virtual int faceIndex() const = 0;

  virtual int unitsPerEm() const = 0;
  // Distances from the baseline in font units: ascender above (positive), descender below
  // (positive too), from the font's own metrics tables rather than any rounded pixel size.
  virtual float ascender() const = 0;
  virtual float descender() const = 0;

  // 0 (the missing glyph) when the face has no glyph for the character.
  virtual GlyphId glyphIndex(char32_t codePoint) const = 0;
  // Unhinted horizontal advance in font units.
  virtual float advance(GlyphId glyph) const = 0;
  // Unhinted outline in font units with y pointing down (baseline at y = 0). `embolden`
  // thickens the outline for a bold style the face does not have.
  virtual VectorPath outline(GlyphId glyph, bool embolden) const = 0;
  // How much `embolden` widens a glyph's advance, in font units.
  virtual float emboldenAdvance() const = 0;
};

using FontFacePtr = std::shared_ptr<const FontFace>;

}  // namespace vexnor
