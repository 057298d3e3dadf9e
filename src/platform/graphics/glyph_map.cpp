#include "platform/graphics/glyph_map.h"

#include <algorithm>
#include <array>

namespace vexnor {
namespace {

constexpr GlyphMapRow staff(char32_t character, char32_t smufl) {
  return {GlyphSet::Staff, character, {GlyphFace::Music, smufl, 0.0f, 0.0f, 1.0f}};
}

// Flags of beamed-group items: 'A' + n stem up, 'o' + n stem down, n = 1 (eighth) .. 8 (1024th).
// SMuFL flags have their origin at the stem's end, where the drawing code puts the text.
// Note heads of staff rows: 'a' filled, 'b' half, 'c' whole.
constexpr std::array kRows = {
    staff(U'B', 0xE240), staff(U'C', 0xE242), staff(U'D', 0xE244), staff(U'E', 0xE246),  //
    staff(U'F', 0xE248), staff(U'G', 0xE24A), staff(U'H', 0xE24C), staff(U'I', 0xE24E),  //
    staff(U'a', 0xE0A4), staff(U'b', 0xE0A3), staff(U'c', 0xE0A2),                      //
    staff(U'p', 0xE241), staff(U'q', 0xE243), staff(U'r', 0xE245), staff(U's', 0xE247),  //
    staff(U't', 0xE249), staff(U'u', 0xE24B), staff(U'v', 0xE24D), staff(U'w', 0xE24F),
};

constexpr bool rowLess(const GlyphMapRow& a, const GlyphMapRow& b) {
  return a.set != b.set ? a.set < b.set : a.character < b.character;
}

static_assert(std::is_sorted(kRows.begin(), kRows.end(), rowLess), "glyph map rows must stay sorted");

}  // namespace

std::optional<GlyphMapping> GlyphMap::find(GlyphSet set, char32_t character) {
  const GlyphMapRow key{set, character, {}};
  auto it = std::lower_bound(kRows.begin(), kRows.end(), key, rowLess);
  if (it == kRows.end() || it->set != set || it->character != character) return std::nullopt;
  return it->mapping;
}

std::span<const GlyphMapRow> GlyphMap::rows() { return kRows; }

}  // namespace vexnor
