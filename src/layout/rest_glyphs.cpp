/*
 * Searches one small table twice: the part's name decides whether it is a rest at all, then the
 * value code picks the glyph.
 */
#include "layout/rest_glyphs.h"

#include <array>

#include "model/layout_node.h"
#include "model/model_texts.h"

namespace vexnor {
namespace {

struct RestGlyph {
  int valueCode;
  char16_t glyph;
};

// restWhole .. rest64th of the music font.
constexpr std::array kRestGlyphs = {
    RestGlyph{-2, u'\uE4E3'}, RestGlyph{-1, u'\uE4E4'}, RestGlyph{0, u'\uE4E5'}, RestGlyph{1, u'\uE4E6'},
    RestGlyph{2, u'\uE4E7'},  RestGlyph{3, u'\uE4E8'},  RestGlyph{4, u'\uE4E9'},
};

std::optional<char16_t> glyphOfCode(int valueCode) {
  for (const RestGlyph& rest : kRestGlyphs) {
    if (rest.valueCode == valueCode) return rest.glyph;
  }
  return std::nullopt;
}

}  // namespace

std::optional<char16_t> restGlyphFor(TextView name, int valueCode) {
  const TextView prefix = texts::kRestGlyphPrefix;
  if (!name.starts_with(prefix)) return std::nullopt;
  const TextView valueName = name.substr(prefix.size());
  for (const RestGlyph& rest : kRestGlyphs) {
    if (valueName != LayoutNode::valueCodeName(rest.valueCode)) continue;
    // The default length code counts as -2, the first table entry. A code outside -2 to 4 finds
    // nothing here, so the glyph matched by name is returned below.
    if (auto byCode = glyphOfCode(valueCode == LayoutNode::kDefaultLengthCode ? -2 : valueCode))
      return byCode;
    return rest.glyph;
  }
  return std::nullopt;
}

}  // namespace vexnor
