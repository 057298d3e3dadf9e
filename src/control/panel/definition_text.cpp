#include "control/panel/definition_text.h"

#include "control/panel/panel_texts.h"
#include "foundation/common_util.h"
#include "foundation/file_util.h"

namespace vexnor {

bool DefinitionText::isSafeName(TextView name) {
  return name.find(u'/') == TextView::npos && name.find(u'\\') == TextView::npos &&
         name.find(u"..") == TextView::npos;
}

Text DefinitionText::read(TextView prefix, TextView name, const CommonUtil& state) {
  if (!isSafeName(name)) return Text();
  return FileUtil::readAppTextFile(Text(prefix) + Text(name) + texts::kDefinitionExtension, state);
}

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
