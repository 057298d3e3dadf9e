#include "graphics/font_spec.h"

#include "foundation/text_helpers.h"
#include "graphics/graphics_texts.h"
#include "platform/graphics/font.h"

namespace vexnor {

std::optional<Text> FontSpec::name(TextView spec) {
  // As the first piece of a split, without the pieces: fonts are set for every bar laid out.
  // A spec of separators only has no piece.
  const TextView separator = texts::kFontSpecSeparator;
  if (spec.empty()) return std::nullopt;
  std::size_t at = 0;
  while (spec.substr(at).starts_with(separator)) at += separator.size();
  if (at == spec.size()) return std::nullopt;
  return Text(spec.substr(0, spec.find(separator)));
}

int FontSpec::style(TextView spec) {
  const std::vector<Text> parts = TextHelpers::split(spec, texts::kFontSpecSeparator);
  int style = kFontPlain;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (parts[i] == texts::kBoldWord) style += kFontBold;
    if (parts[i] == texts::kItalicWord) style += kFontItalic;
  }
  // More words than bold italic make no style of their own: such a font is plain.
  return style <= (kFontBold | kFontItalic) ? style : kFontPlain;
}

}  // namespace vexnor
