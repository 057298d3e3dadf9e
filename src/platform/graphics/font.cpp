/*
 * Chooses a glyph for each character, sets the glyphs along a baseline and turns them into one
 * path. layout walks the text by code point, asks place for the face, glyph, scale and offsets,
 * and moves a pen; outline then scales and shifts each glyph's shape. Measuring with advance and
 * outlining a text both go through layout, so their widths agree. A font that isn't valid gives
 * zero metrics and an empty run; place doesn't check this itself and relies on layout having done
 * so.
 */
#include "platform/graphics/font.h"

#include <cmath>

#include "foundation/numbers.h"
#include "foundation/unicode.h"

namespace vexnor {
namespace {

// Shear of a synthetic italic: about 12 degrees.
constexpr float kObliqueShear = 0.21f;

// NaN, infinite, zero and negative sizes all become 0, which makes the font's scale 0 too.
float saneSize(float size) { return std::isfinite(size) && size > 0.0f ? size : 0.0f; }

// Code points of a UTF-16 text; an unpaired surrogate reads as U+FFFD.
template <typename Visit>
void forEachCodePoint(TextView text, Visit visit) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    // A pair is visited once and its second unit skipped. The length test comes before the look
    // ahead, so a high surrogate at the very end counts as unpaired.
    if (unicode::isHighSurrogate(c) && i + 1 < text.size() && unicode::isLowSurrogate(text[i + 1])) {
      visit(unicode::combineSurrogates(c, text[i + 1]));
      ++i;
    } else if (unicode::isSurrogate(c)) {
      visit(static_cast<char32_t>(unicode::kReplacement));
    } else {
      visit(static_cast<char32_t>(c));
    }
  }
}

}  // namespace

Font::Font(StyledFace face, float size, int style, GlyphSet glyphSet, FallbackFaces fallbacks)
    : face_(std::move(face)),
      size_(saneSize(size)),
      style_(style),
      glyphSet_(glyphSet),
      fallbacks_(std::move(fallbacks)) {}

int Font::wholeSize() const { return numbers::roundToInt(size_); }

std::string Font::faceName() const { return valid() ? face_.face->fullName() : std::string(); }

std::string Font::familyName() const { return valid() ? face_.face->familyName() : std::string(); }

bool Font::operator==(const Font& other) const {
  return face_.face == other.face_.face && face_.syntheticBold == other.face_.syntheticBold &&
         face_.syntheticItalic == other.face_.syntheticItalic && size_ == other.size_ &&
         style_ == other.style_ && glyphSet_ == other.glyphSet_ &&
         fallbacks_.music == other.fallbacks_.music && fallbacks_.text == other.fallbacks_.text;
}

Font Font::withSize(float size) const {
  Font copy = *this;
  copy.size_ = saneSize(size);
  return copy;
}

Font Font::withStyle(StyledFace face, int style) const {
  Font copy = *this;
  copy.face_ = std::move(face);
  copy.style_ = style;
  return copy;
}

// Pixels or user units per font unit: size 12 with 2048 units per em gives about 0.0059. A face
// that reports no em size gives 0 instead of a division by zero.
float Font::unitScale(const FontFace& face) const {
  const int unitsPerEm = face.unitsPerEm();
  return unitsPerEm > 0 ? size_ / static_cast<float>(unitsPerEm) : 0.0f;
}

float Font::ascent() const {
  if (!valid()) return 0.0f;
  const GlyphSetShape shape = GlyphMap::shape(glyphSet_);
  // A set that names its height stands it on the baseline.
  if (shape.heightEm) return *shape.heightEm * size_;
  return face_.face->ascender() * unitScale(*face_.face);
}

float Font::descent() const {
  if (!valid()) return 0.0f;
  // Matches ascent: a set with its own height stands on the baseline, so nothing hangs below.
  if (GlyphMap::shape(glyphSet_).heightEm) return 0.0f;
  return face_.face->descender() * unitScale(*face_.face);
}

int Font::wholeAscent() const { return numbers::toInt(std::ceil(ascent())); }

int Font::wholeDescent() const { return numbers::toInt(std::ceil(descent())); }

// Tries the face named by the glyph set's mapping first, then the font's own face, the music
// fallback and the text fallback. If none has the character, the own face is used with the glyph
// left at its default.
PlacedGlyph Font::place(char32_t character) const {
  PlacedGlyph placed;
  char32_t wanted = character;
  float mapScale = 1.0f;
  if (auto mapping = GlyphMap::find(glyphSet_, character)) {
    const FontFacePtr& mapped = mapping->face == GlyphFace::Music ? fallbacks_.music : fallbacks_.text;
    // Stays replaced even when the mapped face is absent or lacks the glyph, so the search below
    // looks for the mapped code point and not the original character.
    wanted = mapping->codePoint;
    if (mapped) {
      // Index 0 is a font's missing glyph and tests false here, so it counts as not found.
      if (GlyphId glyph = mapped->glyphIndex(wanted)) {
        placed.face = mapped;
        placed.glyph = glyph;
        mapScale = mapping->scale;
        // Mapping offsets and advance are in ems: 0.1 at size 20 is 2.
        placed.dx = mapping->dx * size_;
        placed.dy = mapping->dy * size_;
        if (mapping->advance) placed.advance = *mapping->advance * size_;
      }
    }
  }
  if (!placed.face) {
    for (const FontFacePtr& candidate : {face_.face, fallbacks_.music, fallbacks_.text}) {
      if (!candidate) continue;
      if (GlyphId glyph = candidate->glyphIndex(wanted)) {
        placed.face = candidate;
        placed.glyph = glyph;
        break;
      }
    }
  }
  if (!placed.face) placed.face = face_.face;  // its missing glyph
  // The set's scale applies to glyphs from any face, and to offsets and mapped advance alike, so
  // that spacing shrinks or grows with the shapes.
  const float setScale = GlyphMap::shape(glyphSet_).scale;
  placed.scale = unitScale(*placed.face) * mapScale * setScale;
  placed.dx = placed.dx * setScale;
  placed.dy = placed.dy * setScale;
  if (placed.advance) placed.advance = *placed.advance * setScale;
  // Synthetic styles belong to the font's own face; fallback glyphs are drawn as they are.
  const bool ownFace = placed.face == face_.face;
  placed.embolden = ownFace && face_.syntheticBold;
  placed.oblique = ownFace && face_.syntheticItalic;
  return placed;
}

GlyphRun Font::layout(TextView text) const {
  GlyphRun run;
  if (!valid()) return run;
  // An upper bound, since a surrogate pair makes one glyph out of two units.
  run.glyphs.reserve(text.size());
  float pen = 0.0f;
  forEachCodePoint(text, [&](char32_t c) {
    PlacedGlyph placed = place(c);
    placed.character = c;
    placed.x = pen;
    // A mapped advance is already in the font's size and is added as it is. The face's advance is
    // in font units, so the extra for emboldening is added before scaling: 600 + 20 units at 0.01
    // move the pen by 6.2.
    if (placed.advance) {
      pen += *placed.advance;
    } else {
      float units = placed.face->advance(placed.glyph);
      if (placed.embolden) units += placed.face->emboldenAdvance();
      pen += units * placed.scale;
    }
    run.glyphs.push_back(std::move(placed));
  });
  run.advance = pen;
  return run;
}

float Font::advance(TextView text) const { return layout(text).advance; }

VectorPath Font::outline(const GlyphRun& run, float x, float y, float sx, float sy) const {
  VectorPath result;
  for (const PlacedGlyph& g : run.glyphs) {
    VectorPath glyph = g.face->outline(g.glyph, g.embolden);
    // A glyph without a shape, such as a space, adds nothing here; layout has already moved the
    // pen past it.
    if (glyph.empty()) continue;
    AffineTransform t;
    // sx and sy scale only the glyph's shape. Its place along the line is added unscaled below, so
    // the spacing stays that of layout.
    t.xx = static_cast<double>(g.scale) * sx;
    t.yy = static_cast<double>(g.scale) * sy;
    // The shear leans glyphs right as they rise (y points down).
    if (g.oblique) t.xy = -static_cast<double>(kObliqueShear) * g.scale * sy;
    t.x0 = static_cast<double>(x) + g.x + g.dx;
    t.y0 = static_cast<double>(y) + g.dy;
    result.append(glyph.transformed(t));
  }
  return result;
}

VectorPath Font::outline(TextView text, float x, float y, float sx, float sy) const {
  return outline(layout(text), x, y, sx, sy);
}

}  // namespace vexnor
