#include "platform/graphics/glyph_map.h"

#include <algorithm>
#include <array>

namespace vexnor {
namespace {

constexpr GlyphMapRow flag(char32_t character, char32_t smufl) {
  return {GlyphSet::Staff, character, {GlyphFace::Music, smufl, 0.0f, 0.0f, 1.0f}};
}

// Flags of beamed-group items: 'A' + n stem up, 'o' + n stem down, n = 1 (eighth) .. 8 (1024th).
// SMuFL flags have their origin at the stem's end, where the drawing code puts the text.
constexpr std::array kRows = {
    flag(U'B', 0xE240), flag(U'C', 0xE242), flag(U'D', 0xE244), flag(U'E', 0xE246),  //
    flag(U'F', 0xE248), flag(U'G', 0xE24A), flag(U'H', 0xE24C), flag(U'I', 0xE24E),  //
    flag(U'p', 0xE241), flag(U'q', 0xE243), flag(U'r', 0xE245), flag(U's', 0xE247),  //
    flag(U't', 0xE249), flag(U'u', 0xE24B), flag(U'v', 0xE24D), flag(U'w', 0xE24F),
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
