/*
 * Loads a definition file by name and turns its lines into fields, keyword parts and panel items.
 * The vector that fields returns is what styledItem takes, and a single field goes to keywordPart
 * or keywordNumber. Nothing is kept between calls.
 */
#include "control/panel/definition_text.h"

#include "control/panel/panel_item.h"
#include "control/panel/panel_texts.h"
#include "control/panel/style_table.h"
#include "foundation/common_util.h"
#include "foundation/file_util.h"
#include "foundation/text_codec.h"

namespace vexnor {

// ".." is refused anywhere, so "a..b" fails as well; an empty name passes.
bool DefinitionText::isSafeName(TextView name) {
  return name.find(u'/') == TextView::npos && name.find(u'\\') == TextView::npos &&
         name.find(u"..") == TextView::npos;
}

Text DefinitionText::read(TextView prefix, TextView name, const CommonUtil& state) {
  if (!isSafeName(name)) return Text();
  return FileUtil::readAppTextFile(Text(prefix) + Text(name) + texts::kDefinitionExtension, state);
}

// With fewer than two fields the item keeps its default name and text but still gets the style,
// visibility and key.
PanelItem DefinitionText::styledItem(const std::vector<Text>& fields, const StyleValues& style) {
  constexpr int kEnterKey = 10;
  PanelItem item;
  if (fields.size() >= 2) {
    item.name = fields[0];
    item.text = TextCodec::decodeIfMarked(fields[1], texts::kCharsetUtf8);
  }
  item.textColour = style.text();
  item.fillColour = style.fill();
  item.stateColour = style.stateColour();
  item.fontText = style.font();
  item.visible = true;
  item.ownColours = true;
  item.keyCode = kEnterKey;
  item.modifiers = 0;
  return item;
}

// Escapes are decoded before the split, so an escaped separator divides fields like a plain one.
std::vector<Text> DefinitionText::fields(TextView line) {
  return TextHelpers::split(TextHelpers::decodeUcEscapes(line), texts::kDefinitionFieldSeparator);
}

Text DefinitionText::keywordPart(TextView field, std::size_t index) {
  const std::vector<Text> parts = TextHelpers::split(field, texts::kKeywordNumberSeparator);
  return index < parts.size() ? parts[index] : Text();
}

std::optional<int> DefinitionText::keywordNumber(TextView field, std::size_t index) {
  return TextHelpers::integerValue(keywordPart(field, index));
}

}  // namespace vexnor
