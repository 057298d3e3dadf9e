// The embedded form of a font in a PDF: a subset of the font file that keeps only the
// glyphs a document shows, at their original glyph ids (so the ids can serve as the
// character codes of an Identity-H font), and the metrics its font descriptor needs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/font_face.h"

namespace vexnor {

struct PdfFontProgram {
  // A TrueType font file (glyf outlines), or the bare CFF table of an OpenType font.
  std::string bytes;
  bool cff = false;
  std::string postscriptName;  // may be empty
  int unitsPerEm = 1000;
  int boxLeft = 0, boxBottom = 0, boxRight = 0, boxTop = 0;  // font units
  int ascent = 0;
  int descent = 0;  // negative below the baseline
  int capHeight = 0;

  // Whether face `index` of the font file at `path` has outlines a subset can carry
  // (TrueType or CFF); other fonts (Type 1, bitmaps) are drawn as outlines instead.
  static bool canEmbed(const std::string& path, int index);

  // The subset of face `index` of the font file at `path` holding `glyphs` (glyph 0 is
  // always kept); none when the file cannot be read or subset.
  static std::optional<PdfFontProgram> subset(const std::string& path, int index,
                                              const std::vector<GlyphId>& glyphs);
};

}  // namespace vexnor
