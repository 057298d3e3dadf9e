// The vertical geometry of a row's line system, written down once so that
// everything drawn on a staff (its lines, clefs, key accidentals, time
// signatures, heads and stems) agrees by construction.
//
// The lines fill the middle four fifths of the row's line height: a five-line
// staff has four spaces of a fifth of the line height each, and the six lines
// of tablature share the same span. Music fonts are designed with one em
// equal to four staff spaces, so a glyph drawn at glyphSize() with its origin
// on the staff position its font names stands on the staff as engraved.
#pragma once

namespace vexnor {

class StaffGeometry {
 public:
  static constexpr int kStaffLines = 5;
  static constexpr int kTablatureLines = 6;
  // Staff positions count lines and spaces upwards from the bottom line (0):
  // on a five-line staff the middle line is 4 and the top line 8.
  static constexpr int kBottomLine = 0;
  static constexpr int kMiddleLine = 4;
  static constexpr int kTopLine = 8;

  // The staff space of a row whose line is lineHeight high.
  static constexpr float spaceOf(float lineHeight) { return lineHeight * kSpaceShare; }
  // The font size at which music-font glyphs fit that row's staff.
  static constexpr float glyphSizeOf(float lineHeight) { return kSpacesPerEm * spaceOf(lineHeight); }

  // The lines of a row whose line is lineHeight high, centred on middle.
  static constexpr StaffGeometry around(float middle, float lineHeight, int lineCount = kStaffLines) {
    return StaffGeometry(middle, spaceOf(lineHeight), lineCount);
  }
  // The same for a row whose line starts at lineTop.
  static constexpr StaffGeometry below(float lineTop, float lineHeight, int lineCount = kStaffLines) {
    const float middle = lineTop + lineHeight / 2.0f;
    return around(middle, lineHeight, lineCount);
  }

  constexpr float middle() const { return middle_; }
  constexpr float space() const { return space_; }
  constexpr float glyphSize() const { return kSpacesPerEm * space_; }
  constexpr float height() const { return kSpacesPerEm * space_; }
  constexpr float top() const { return middle_ - height() / 2.0f; }
  constexpr float bottom() const { return middle_ + height() / 2.0f; }
  constexpr int lineCount() const { return lineCount_; }
  // The distance of two neighbouring lines: the space on a five-line staff.
  constexpr float lineGap() const { return height() / static_cast<float>(lineCount_ - 1); }
  // The y of line i, counted from the top line (0).
  constexpr float lineY(int i) const { return top() + lineGap() * static_cast<float>(i); }
  // The y of a staff position (see kBottomLine).
  constexpr float positionY(int position) const {
    const float halfSpace = space_ / 2.0f;
    return middle_ + halfSpace * static_cast<float>(kMiddleLine - position);
  }
  // A stem reaches this far beyond the head at its end.
  constexpr float stemLength() const { return kStemSpaces * space_; }
  constexpr float stemThickness() const { return kStemThicknessSpaces * space_; }
  // Tablature glyphs (its clef) are drawn as for lines one and a half of their
  // own spaces apart, which keeps them inside the six lines.
  constexpr float tablatureGlyphSize() const { return kSpacesPerEm * lineGap() / kTablatureGapSpaces; }
  // The size of the glyphs that stand across the whole row (clef, time signature figures).
  constexpr float headerGlyphSize() const {
    return lineCount_ == kTablatureLines ? tablatureGlyphSize() : glyphSize();
  }

 private:
  static constexpr float kSpaceShare = 0.2f;
  static constexpr float kSpacesPerEm = 4.0f;
  static constexpr float kStemSpaces = 3.5f;
  static constexpr float kStemThicknessSpaces = 0.12f;
  static constexpr float kTablatureGapSpaces = 1.5f;

  constexpr StaffGeometry(float middle, float space, int lineCount)
      : middle_(middle), space_(space), lineCount_(lineCount < 2 ? 2 : lineCount) {}

  float middle_;
  float space_;
  int lineCount_;
};

}  // namespace vexnor
