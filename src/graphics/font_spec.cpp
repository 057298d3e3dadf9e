#include "graphics/font_spec.h"

#include "foundation/text_helpers.h"
#include "graphics/graphics_texts.h"
#include "platform/graphics/font.h"

namespace vexnor {

std::optional<Text> FontSpec::name(TextView spec) {
  if (spec.empty()) return std::nullopt;
  std::vector<Text> parts = TextHelpers::split(spec, texts::kFontSpecSeparator);
  if (parts.empty()) return std::nullopt;
  return std::move(parts.front());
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
