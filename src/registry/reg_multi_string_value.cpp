/*
 * Reads, writes and prints a list-of-texts value; each method checks the type first, then works on
 * the cache or hands the new list to the base class.
 */
#include "registry/reg_multi_string_value.h"

#include "registry/reg_texts.h"

namespace vexnor {

std::vector<Text> RegMultiStringValue::getValue() const {
  requireType({&RegValueType::MULTI_SZ});
  const std::vector<Text>* texts = std::get_if<std::vector<Text>>(&cache());
  // No cached list gives an empty vector here, while dataText keeps the two cases apart with its
  // null text.
  return texts != nullptr ? *texts : std::vector<Text>();
}

int RegMultiStringValue::setValue(const std::vector<Text>& value) {
  requireType({&RegValueType::MULTI_SZ});
  return writeTyped(value);
}

Text RegMultiStringValue::dataText() const {
  requireType({&RegValueType::MULTI_SZ});
  const std::vector<Text>* list = std::get_if<std::vector<Text>>(&cache());
  if (list == nullptr) return texts::kRegValueTextNull;
  Text out = texts::kRegValueListOpen;
  for (std::size_t i = 0; i < list->size(); ++i) {
    if (i > 0) out += texts::kRegValueListSeparator;
    out += (*list)[i];
  }
  out += texts::kRegValueListClose;
  return out;
}

}  // namespace vexnor
