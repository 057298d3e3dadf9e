// The shipped layout and box definition files: reading one by name and cutting its lines into
// fields and keyword numbers.
#pragma once

#include <optional>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

class CommonUtil;
class PanelItem;
struct StyleValues;

class DefinitionText {
 public:
  DefinitionText() = delete;

  // The text of prefix + name + the definition extension in the shipped folder. Names come
  // from commands, so one that could leave the folder (a path separator, "..") reads nothing.
  static Text read(TextView prefix, TextView name, const CommonUtil& state);
  static bool isSafeName(TextView name);
  // A line's fields: escapes decoded, split at ','.
  static std::vector<Text> fields(TextView line);
  // The index-th '-' part of a keyword field ("#bar-5-0-1": index 1 is 5); none when it is
  // missing or not a whole number.
  static std::optional<int> keywordNumber(TextView field, std::size_t index);
  static Text keywordPart(TextView field, std::size_t index);
  // The item of an item line ("name,text,style,..."): its label decoded, the current style's
  // colours and font as its own, visible, answering the Enter key.
  static PanelItem styledItem(const std::vector<Text>& fields, const StyleValues& style);
};

}  // namespace vexnor
