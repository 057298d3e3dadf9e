/*
 * Serves plain and expandable texts alike, with expansion applied when data takes its cached form.
 */
#include "registry/reg_string_value.h"

#include "registry/reg_key.h"

namespace vexnor {

Text RegStringValue::getValue() const {
  requireType({&RegValueType::SZ, &RegValueType::EXPAND_SZ});
  const Text* text = std::get_if<Text>(&cache());
  return text != nullptr ? *text : Text();
}

int RegStringValue::setValue(const Text& value) {
  requireType({&RegValueType::SZ, &RegValueType::EXPAND_SZ});
  return writeTyped(value);
}

RegTypedData RegStringValue::cacheForm(int code, RegTypedData data) const {
  const Text* text = std::get_if<Text>(&data);
  // Only code 2 expands, and only while the switch is on; plain text with percent signs stays as
  // written.
  if (code == 2 && text != nullptr && RegKey::getExpandStrings()) return RegKey::expandString(*text);
  return data;
}

}  // namespace vexnor
