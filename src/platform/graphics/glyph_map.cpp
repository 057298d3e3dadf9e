#include "platform/graphics/glyph_map.h"

#include <algorithm>
#include <array>

namespace vexnor {
namespace {

// Bracket ends of the staff-group brackets. The bracket painter sizes the symbol font so that
// the end glyph's measured width (at size 36, in whole units) spans the bar, w wide, and draws
// the top end 3.5 s below the bar's top and the bottom end 10 s below its end (s the bar's
// scale; the bar is 4.9 s wide on the start side of a bar line and 6 s on the end side).
// Bravura's ends are the hooks alone, 469 x 295 units, their stem 125 wide on the baseline at
// the left (reversed ends: at the right, from 344). An advance of 0.25 em (9 at size 36, so
// nothing is lost to rounding) with the scale 2 gives the font size 4w and a stem of
// 2 x 0.125 x 4w = w: the stem is the bar's width. The reversed ends move left by
// 2 x 0.344 em to put their stem on the bar.
constexpr float kBracketEndAdvance = 0.25f;
constexpr float kBracketEndScale = 2.0f;
constexpr float kReversedBracketEndDx = -0.688f;
// Vertically the ends move up into the bar a little so that rounding never opens a seam: at the
// start side's size (19.6 s) the top end's baseline lands 1.05 s below the bar's top
// (3.5 s - 0.125 em) and the bottom end's 1.025 s above its end (10 s - 0.5625 em); at the end
// side's size (24 s) they land 0.5 s and 3.5 s inside.
constexpr float kBracketTopDy = -0.125f;
constexpr float kBracketBottomDy = -0.5625f;

// Note heads of staff rows stack in slots of the staff font's height plus two gaps (a gap is
// 0.3 zoom units per 36 of the size), two slots to a staff space. The staff font claims no
// height, so a head's baseline, where a SMuFL head has its middle, is its slot's middle, and the
// staff space is 1.2 zoom x size / 36. The zoom comes from Bravura itself: its five-line staff
// is 18 units at size 36, halved, 9. A SMuFL head is one space high at a quarter of its font
// size, so the staff font draws at 4 x 1.2 x 9 / 36 = 1.2 times its size.
constexpr float kStaffGlyphScale = 4.0f * 1.2f * 9.0f / 36.0f;
// Fret digits of tablature rows (the small note font): the text face's digits at 0.6 of the
// size. The small font claims half an em of height, so a digit, whose figures stand about
// 0.44 em high at that scale, has its middle near the middle of its slot (font height plus a
// gap above and below) and the strings, one slot apart, run through the digits.
constexpr float kFretDigitScale = 0.6f;
constexpr float kSmallFontHeightEm = 0.5f;
// Accidentals of staff rows: the note painter draws them in the small staff font at 4.4 times
// the note's size, on the note's baseline (the staff font's height being none): drawn at the
// staff font's scale they stand at the head's size on its line.
constexpr float kStaffAccidentalScale = kStaffGlyphScale / 4.4f;
constexpr float kStaffAccidentalDy = 0.0f;

// Connector arpeggios (kinds 7 and 8): the symbol-glyph drawing puts the glyph's origin at the
// top of the span, sets the font size so that the advance is 1.5 times the span's width and
// stretches the glyph vertically to 0.325 of the span's height per em. Bravura's arpeggios
// stand 1.504 em tall and 0.229 em wide on their baseline, so they are turned half round
// (scale -2.046: 1.504 x 2.046 x 0.325 = 1, hanging from the origin), moved right by their
// turned width and given an advance that makes their ink 0.7 of the span's width.
constexpr float kArpeggioScale = -2.046f;
constexpr float kArpeggioDx = 0.4685f;
constexpr float kArpeggioAdvance = 0.7f;
// The arrowhead at the foot of a connector column hangs below its origin by its height.
constexpr float kHangingArrowheadDy = 0.299f;

constexpr GlyphMapRow staff(char32_t character, char32_t smufl) {
  return {GlyphSet::Staff, character, {GlyphFace::Music, smufl, 0.0f, 0.0f, 1.0f, std::nullopt}};
}

constexpr GlyphMapRow staffAccidental(char32_t character, char32_t smufl) {
  return {GlyphSet::Staff,
          character,
          {GlyphFace::Music, smufl, 0.0f, kStaffAccidentalDy, kStaffAccidentalScale, std::nullopt}};
}

constexpr GlyphMapRow fret(char32_t digit) {
  return {GlyphSet::Small, digit, {GlyphFace::Text, digit, 0.0f, 0.0f, kFretDigitScale, std::nullopt}};
}

constexpr GlyphMapRow bracketEnd(char32_t smufl, float dx, float dy) {
  return {GlyphSet::Symbol, smufl, {GlyphFace::Music, smufl, dx, dy, kBracketEndScale, kBracketEndAdvance}};
}

constexpr GlyphMapRow connectorArpeggio(char32_t character, char32_t smufl) {
  return {GlyphSet::Symbol,
          character,
          {GlyphFace::Music, smufl, kArpeggioDx, 0.0f, kArpeggioScale, kArpeggioAdvance}};
}

// Flags of beamed-group items: 'A' + n stem up, 'o' + n stem down, n = 1 (eighth) .. 8 (1024th).
// SMuFL flags have their origin at the stem's end, where the drawing code puts the text.
// Note heads of staff rows: 'a' and 'o' (a staff head as entered) filled, 'b' half, 'c' whole.
// Accidentals of staff rows: '#'
// sharp, 'd' flat, 'n' natural.
// clang-format off
constexpr std::array kRows = {
    staffAccidental(U'#', 0xE262),                                                        //
    staff(U'B', 0xE240), staff(U'C', 0xE242), staff(U'D', 0xE244), staff(U'E', 0xE246),  //
    staff(U'F', 0xE248), staff(U'G', 0xE24A), staff(U'H', 0xE24C), staff(U'I', 0xE24E),  //
    staff(U'a', 0xE0A4), staff(U'b', 0xE0A3), staff(U'c', 0xE0A2),                      //
    staffAccidental(U'd', 0xE260), staffAccidental(U'n', 0xE261),                        //
    staff(U'o', 0xE0A4),                                                                 //
    staff(U'p', 0xE241), staff(U'q', 0xE243), staff(U'r', 0xE245), staff(U's', 0xE247),  //
    staff(U't', 0xE249), staff(U'u', 0xE24B), staff(U'v', 0xE24D), staff(U'w', 0xE24F),  //
    fret(U'0'), fret(U'1'), fret(U'2'), fret(U'3'), fret(U'4'),                          //
    fret(U'5'), fret(U'6'), fret(U'7'), fret(U'8'), fret(U'9'),                          //
    // bracketTop, bracketBottom, reversedBracketTop, reversedBracketBottom
    bracketEnd(0xE003, 0.0f, kBracketTopDy),
    bracketEnd(0xE004, 0.0f, kBracketBottomDy),
    bracketEnd(0xE005, kReversedBracketEndDx, kBracketTopDy),
    bracketEnd(0xE006, kReversedBracketEndDx, kBracketBottomDy),
    // Connector arpeggios, arrow up (arpeggiatoDown turned) and arrow down (arpeggiatoUp
    // turned); the hanging arrowheadBlackDown.
    connectorArpeggio(0xF700, 0xE635),
    connectorArpeggio(0xF701, 0xE634),
    GlyphMapRow{GlyphSet::Symbol, 0xF702, {GlyphFace::Music, 0xEB7C, 0.0f, kHangingArrowheadDy, 1.0f, std::nullopt}},
};
// clang-format on

constexpr bool rowLess(const GlyphMapRow& a, const GlyphMapRow& b) {
  return a.set != b.set ? a.set < b.set : a.character < b.character;
}

static_assert(std::is_sorted(kRows.begin(), kRows.end(), rowLess), "glyph map rows must stay sorted");

}  // namespace

namespace {

std::optional<GlyphMapping> findRow(GlyphSet set, char32_t character) {
  const GlyphMapRow key{set, character, {}};
  auto it = std::lower_bound(kRows.begin(), kRows.end(), key, rowLess);
  if (it == kRows.end() || it->set != set || it->character != character) return std::nullopt;
  return it->mapping;
}

}  // namespace

std::optional<GlyphMapping> GlyphMap::find(GlyphSet set, char32_t character) {
  // The small note fonts draw their own rows, then the staff font's glyphs.
  if (set == GlyphSet::Small) {
    if (auto own = findRow(GlyphSet::Small, character)) return own;
    set = GlyphSet::Staff;
  }
  return findRow(set, character);
}

std::span<const GlyphMapRow> GlyphMap::rows() { return kRows; }

GlyphSetShape GlyphMap::shape(GlyphSet set) {
  if (set == GlyphSet::Staff) return {kStaffGlyphScale, 0.0f};
  if (set == GlyphSet::Small) return {1.0f, kSmallFontHeightEm};
  return {};
}

}  // namespace vexnor
