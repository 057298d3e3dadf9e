// The glyph map: which real glyph a character of a music font entry is drawn with.
//
// The drawing code writes glyph texts of its own (for example the flag of a beamed-group
// item is the character 65 + n for stem up and 111 + n for stem down, n being the number of
// beams). The glyph map turns such a character, in the glyph set of the font entry it is
// drawn in, into a glyph of a real face with an offset and a scale, so those texts stay as
// they are and the page shows proper engraving glyphs (Bravura, SMuFL).
//
// Rule, applied by Font for every character of a text:
//   1. When the font's glyph set has a row for the character, the row decides: the face
//      (the music face or the text fallback face), the code point looked up in that face,
//      an offset (dx, dy) in ems of the font size (y down), a scale of the font size and,
//      when set, an advance in ems of the font size that replaces the glyph's own (so a
//      measured width can stand for a part of the glyph, the rest overhanging).
//      When the row's face is not loaded, rule 2 applies to the row's code point.
//   2. Otherwise the character is looked up in the font's own face; when that face has no
//      glyph for it, in the music face (so SMuFL code points, U+E000..U+F8FF, written as
//      code-point escapes in fixed glyph texts, draw in any entry), then in the text
//      fallback face; when none has it, the own face's missing glyph is drawn.
// A font registry entry names its glyph set when it makes its Font; text fonts use None.
// To extend: add rows below (in glyph_map.cpp), one per (set, character), kept sorted by set
// and then character; every row's code point must exist in Bravura 1.392.
#pragma once

#include <optional>
#include <span>

namespace vexnor {

enum class GlyphSet {
  None,    // text fonts: rule 2 only
  Staff,   // the staff font: flags at 65 + n (stem up) and 111 + n (stem down), note heads
           // a and o (filled), b (half), c (whole); engraved to fit the staff (see shape)
  Small,   // the small note fonts: fret digits of their own, then the staff font's rows, at
           // the font's own size and half an em high (see shape)
  Symbol,  // the symbol fonts: SMuFL code points through rule 2, except the bracket ends
           // (U+E003..U+E006), sized and placed for the staff-group brackets
};

// How a glyph set draws every glyph of its fonts, mapped or not: a scale of the font size
// (applied on top of a row's own scale, offset and advance) and, when set, the font's height
// in ems of its size in place of the face's ascent and descent.
struct GlyphSetShape {
  float scale = 1.0f;
  std::optional<float> heightEm;
};

enum class GlyphFace { Music, Text };

struct GlyphMapping {
  GlyphFace face = GlyphFace::Music;
  char32_t codePoint = 0;
  float dx = 0.0f;  // ems of the font size, right
  float dy = 0.0f;  // ems of the font size, down
  float scale = 1.0f;
  std::optional<float> advance;  // ems of the font size; none keeps the glyph's own advance
};

struct GlyphMapRow {
  GlyphSet set;
  char32_t character;
  GlyphMapping mapping;
};

class GlyphMap {
 public:
  static std::optional<GlyphMapping> find(GlyphSet set, char32_t character);
  static GlyphSetShape shape(GlyphSet set);
  static std::span<const GlyphMapRow> rows();
};

}  // namespace vexnor
