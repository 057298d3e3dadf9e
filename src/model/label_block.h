// A bar's key signature. For now this holds the static key operations that
// the event heads and the key drawing share: the accidentals a key puts on a
// staff (glyph and key position per accidental), the change from one key to
// the next, and the width of a key text.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class GraphicsHub;

class LabelBlock {
 public:
  // The key's accidentals on a staff of the clef: per accidental the glyph, a
  // comma, its key position index and a semicolon. Empty for a key in
  // neither key list. The clef is a clef name without its offset.
  static Text accidentalsOf(TextView clef, TextView key);
  // Naturals (same positions) for the old key's accidentals that the new
  // key has not, then the new key's whole list.
  static Text keyChangeText(TextView clef, TextView oldKey, TextView newKey);
  // The sum of the widths of the text's characters in the font (at the
  // context's size), each '=' in the second key font. Leaves the context's
  // font set.
  static float measureKeyText(GraphicsHub& graphics, TextView text, TextView fontSpec);
};

}  // namespace vexnor
